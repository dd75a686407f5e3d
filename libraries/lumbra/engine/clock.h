// The clock: whole seconds since its start on the platform's tick counter,
// the clock modes, the time target of a search and the node-count schedule
// on which the search reads the clock.
#pragma once

#include <atomic>
#include <cstdint>

#include "lumbra/engine/config.h"

namespace lumbra {

struct Clock {
  int mode = ClockInfinite;                 // ClockInfinite, ClockMovesToGo or ClockBlitz
  std::int64_t seconds[2] = {InfiniteSeconds, InfiniteSeconds};
  int moves_to_go[2] = {1, 1};
  std::int64_t increment = 0;
  int moves_setting = 1;                    // the moves to go the mode was set with
  std::atomic<std::uint32_t> start_ms{0};   // tick count at the clock's start
  std::int64_t elapsed = 0;                 // whole seconds since the start
  std::atomic<int> credit{0};               // seconds pondered before the ponder hit
  std::atomic<bool> restart_pending{false}; // the ponder hit restarts the clock at the next reading
  std::int64_t target = 1;                  // seconds the search aims at
  std::int64_t extension = 0;               // seconds it may go beyond (negative: fewer)
  std::int64_t limit = 1;                   // the target the time policy set after an iteration
  std::int64_t hard_limit = 0;              // never beyond this in a timed mode (0 none)
  std::int64_t nps = NpsWithoutTime;
  std::uint32_t next_check = NodeCheckStart;
  std::uint32_t interval = NodeCheckStart;
};

// Seconds since the clock's start, never below 0.
std::int64_t lumbra_clock_elapsed(const Clock& c);

// Sets a clock mode for both sides and restarts the clock.
void lumbra_clock_setup(Clock& c, int mode, std::int64_t seconds, int moves_to_go, std::int64_t increment);

// Reads the clock: elapsed seconds, the next reading due after another
// interval of nodes, the nodes-per-second estimate.  Answers true when the
// search must stop: not pondering, and either the time limit of the
// untimed mode has passed, or in a timed mode at an iteration depth above 1
// the elapsed time exceeds the target with its extension or the hard limit.
bool lumbra_clock_check(Clock& c, bool restart, std::uint32_t nodes, int iteration_depth, bool pondering);

// The time target of a search for the side to move: with the side's
// seconds T, its moves to go g (negative counts as 0) and the moves-to-go
// setting M: v = T / (g + 3), then v + g * v / (2M + 1), at least 1 second.
std::int64_t lumbra_time_target(const Clock& c, int side);

// The ponder hit: the seconds pondered become the time credit, and the
// clock starts anew at its next reading.  Answers those seconds.
int lumbra_clock_ponder_off(Clock& c);

}  // namespace lumbra
