// A small plug-in that exists only for the tests of the host side: it
// plays the first legal move (or the last, or the next one after each next
// best), reporting 341, 344, 342, 343 and 340 at a few depths.
#pragma once

#include <atomic>
#include <cstdint>

#include "interface/displays.h"

namespace testplugin {

constexpr const char* Author = "Host Test Kit";
constexpr const char* Name = "Test Plugin 1.0";
constexpr int Rating = 1234;
constexpr int Capability = 0x1234;
constexpr int ClockDepth = 3;         // depth of a clock-mode search and after a ponder hit
constexpr int MaxDepth = 64;          // highest depth of a fixed-depth search
constexpr int UnlimitedPauseMs = 5;   // pause between iterations of an unlimited search
constexpr int ReportedRootMoves = 3;  // root moves sent as 342 per iteration

// The plug-in's whole state.
struct State {
  std::atomic<int> initialised{0};
  std::atomic<int> busy{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> ponder_hit{false};
  std::atomic<int> next_best{0};
  host::HeldDisplays displays;
  // Applied parameter values.
  bool play_last = false;
  int score_offset = 0;
};

State& state();

// Applies the parameter list's current values.
void apply_parameters();

// One whole search for Eng9.
int search(const host::AnalyseRequest& request);

}  // namespace testplugin
