// Clock modes, budgets and the time test.  Products and sums are taken in
// 64 bits and the results kept within MaxClockSeconds, so no clock value
// from outside can overflow them.
#include "tarvik/engine/timecontrol.h"

#include <algorithm>

namespace tarvik {
namespace {

// Turns one of four clock modes into a search budget in whole seconds, then sizes extra time
// against that budget and tests both against elapsed tenths. The ClockSetting filled by
// tarvik_set_clock goes to tarvik_time_budget, and the Budget it returns is what the two
// extra-time functions scale and bound. Nothing is stored here, so the caller keeps the returned
// extra time and passes it back in.
std::int32_t clamp_seconds(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -MaxClockSeconds, MaxClockSeconds));
}

}  // namespace

int tarvik_set_clock(ClockSetting& c, int value, int kind, int increment) {
  // Reset before the mode is chosen, so that a depth cap of 5 from an earlier fixed-depth setting
  // cannot cut short a later timed search.
  c.depth_cap = DepthCap;
  c.increment = 0;
  if (kind > 0) {
    c.seconds = value;
    c.moves_to_go = kind;
    c.increment = increment;
    c.mode = ModeMovesToGo;
    return kind;
  }
  if (kind == -1) {
    c.seconds = value;
    c.mode = ModeWholeGame;
    return value;
  }
  if (kind == -2) {
    c.mode = ModeFixedDepth;
    if (value <= 0) {
      // Zero (and anything below it) means one ply.
      c.depth_cap = 1;
      return 1;
    }
    c.depth_cap = std::min(value, DepthCap);
    // The answer is the depth asked for, even when the stored cap is lower.
    return value;
  }
  c.seconds = UnlimitedSeconds;
  c.moves_to_go = UnlimitedMoves;
  c.mode = ModeUnlimited;
  return kind;
}

Budget tarvik_time_budget(const ClockSetting& c, int moves_since_setup) {
  std::int64_t total, divisor;
  std::int64_t increment = 0;
  if (c.mode == ModeMovesToGo) {
    total = c.seconds;
    divisor = static_cast<std::int64_t>(c.moves_to_go) + 2;
    if (divisor <= 0) divisor = 1;
    increment = c.increment;
  } else if (c.mode == ModeWholeGame) {
    total = c.seconds;
    // The divisor falls by one for each 8 counted moves and stops at 10, reached at 280: 45 - 280
    // / 8 = 10.
    divisor = std::max<std::int64_t>(45 - moves_since_setup / 8, 10);
  } else {
    total = UnlimitedSeconds;
    divisor = 1;
  }
  Budget b;
  b.total = clamp_seconds(total);
  std::int64_t budget = b.total / divisor + increment;
  if (budget < 1) {
    b.budget = 1;
    return b;
  }
  // With 300 seconds, 40 moves to go and no increment, the divisor is 42, the share 300 / 42 = 7,
  // and the boost 7 >> 1 = 3 makes 10.
  if (c.mode == ModeMovesToGo && divisor >= 6) {
    if (divisor <= 10)
      budget += budget >> 3;
    else if (divisor <= 20)
      budget += budget >> 2;
    else
      budget += budget >> 1;
  }
  b.budget = std::max<std::int32_t>(1, clamp_seconds(budget));
  return b;
}

std::int32_t tarvik_set_extra(const Budget& b, std::int32_t extra, int num, int den) {
  if (den == 0) return extra;
  const std::int64_t e = static_cast<std::int64_t>(num) * b.budget / den;
  // Keeps 20 seconds in reserve: with total 40, budget 10 and a ratio of 1/1, e is 10 and the
  // bound 40 - 10 - 10 - 20 = 0, so no extra is given.
  const std::int64_t bound = static_cast<std::int64_t>(b.total) - b.budget - e - 20;
  return clamp_seconds(std::max<std::int64_t>(0, std::min(e, bound)));
}

std::int32_t tarvik_add_extra(const Budget& b, std::int32_t extra, int num, int den) {
  // Extra time stops growing once it has reached five budgets.
  if (den == 0 || static_cast<std::int64_t>(extra) >= 5 * static_cast<std::int64_t>(b.budget)) return extra;
  const std::int64_t add = static_cast<std::int64_t>(num) * b.budget / den;
  if (add <= 0) return extra;
  const std::int64_t now = extra + add;
  const std::int64_t bound = static_cast<std::int64_t>(b.total) - b.budget - now - 20;
  return clamp_seconds(std::max<std::int64_t>(0, std::min(now, bound)));
}

bool tarvik_time_is_up(int iteration_depth, int depth_cap, std::int64_t budget, std::int64_t extra,
                       std::int64_t elapsed_tenths) {
  if (iteration_depth > depth_cap) return true;
  return (budget + extra) * 10 < elapsed_tenths;
}

std::int32_t tarvik_elapsed_tenths(const SearchClock& clock, std::uint32_t now_ms) {
  const std::uint32_t ms = now_ms - clock.start_ms.load(std::memory_order_relaxed);
  return static_cast<std::int32_t>(ms / 100u);
}

}  // namespace tarvik
