// The Tarvik clock: the clock modes set by the four clock functions, the
// time budget per mode with its extra time, and the time test the clock
// thread and the drivers apply.  The budget rules are pure functions of the
// clock values; the clock state is shared with the clock thread, so its
// words are atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "tarvik/engine/config.h"

namespace tarvik {

// What a budget is computed from.
struct ClockSetting {
  int mode = ModeUnlimited;
  int seconds = UnlimitedSeconds;  // seconds left (modes 8 and 1)
  int moves_to_go = UnlimitedMoves;
  int increment = 0;
  int depth_cap = DepthCap;
};

// Seconds; every value lies within MaxClockSeconds.
struct Budget {
  std::int32_t total = 0;   // the seconds the budget was taken from
  std::int32_t budget = 1;  // at least 1
};
constexpr std::int32_t MaxClockSeconds = 0x7fffffff / 20;

// The setter behind SetTime (kind = moves to go, at least 1), SetBlitz
// (kind -1), SetDepth (kind -2) and SetInfinite (kind -4); answers what the
// export answers.
int tarvik_set_clock(ClockSetting& clock, int value, int kind, int increment);

// The budget at the start of a search.
Budget tarvik_time_budget(const ClockSetting& clock, int moves_since_setup);
// Extra time a / b of the budget, replacing the extra time held.
std::int32_t tarvik_set_extra(const Budget& b, std::int32_t extra, int num, int den);
// Extra time a / b of the budget, added to the extra time held.
std::int32_t tarvik_add_extra(const Budget& b, std::int32_t extra, int num, int den);
// True when the time is up: the iteration depth has passed the cap, or the
// elapsed tenths exceed (budget + extra) seconds.
bool tarvik_time_is_up(int iteration_depth, int depth_cap, std::int64_t budget, std::int64_t extra,
                       std::int64_t elapsed_tenths);

// The clock values of a running search, read by the clock thread.
struct SearchClock {
  std::atomic<std::uint32_t> start_ms{0};
  std::atomic<std::int32_t> elapsed{0};  // tenths
  std::atomic<std::int32_t> largest{0};  // tenths
  std::atomic<std::int32_t> budget{1};
  std::atomic<std::int32_t> extra{0};
  std::atomic<std::int32_t> total{0};
  std::atomic<std::int32_t> depth_cap{DepthCap};
  std::atomic<std::int32_t> iteration_depth{0};

  Budget current_budget() const { return {total.load(std::memory_order_relaxed), budget.load(std::memory_order_relaxed)}; }
};

// Elapsed tenths since the search started, on the tick counter (unsigned
// millisecond difference, so a counter that wrapped still gives the time).
std::int32_t tarvik_elapsed_tenths(const SearchClock& clock, std::uint32_t now_ms);

}  // namespace tarvik
