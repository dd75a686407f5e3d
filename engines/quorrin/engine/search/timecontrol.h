// The time check of the search: whether the running search should stop now.
#pragma once

#include <cstdint>

#include "quorrin/engine/config.h"

QUORRIN_NAMESPACE_BEGIN

struct Engine;

// The limits of one search, in centiseconds, and the depth limit (0 none).
struct TimeBudget {
  std::int32_t remaining = 0;  // R: time on the engine's clock
  std::int32_t target = 0;     // T
  std::int32_t hard = 0;       // H
  std::int32_t depth_limit = 0;
};

constexpr std::int32_t NoTimeLimit = 0x40000000;

// What the decision depends on; all times in centiseconds.
struct TimeCheckInputs {
  std::int64_t elapsed = 0;
  std::int64_t target = 0;     // T
  std::int64_t hard = 0;       // H
  std::int64_t remaining = 0;  // R
  int iteration = 0;
  bool unlimited = false;
  bool easy_move = false;
  bool failed_low = false;
  bool one_move_taken = false;  // exactly one root move taken so far
  int root_value = 0;           // v
  int window_alpha = 0;         // the iteration's alpha
  int last_score = 0;           // g
};

// The decision itself, for any inputs: true means stop.  `f` is the answer
// for the undecided middle ground (1 before a root move, 0 inside the tree).
bool time_decision(const TimeCheckInputs& in, bool f);

// The decision for the running search.
bool time_is_up(Engine& e, bool f);

// Centiseconds since the search started.
std::int64_t elapsed_cs(const Engine& e);

// Root moves whose taken flag is set.
int taken_root_moves(const Engine& e);

QUORRIN_NAMESPACE_END
