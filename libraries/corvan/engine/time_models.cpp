// Budgets in 64-bit arithmetic, clamped to the 32-bit milliseconds they
// are kept in.
#include "corvan/engine/time_models.h"

#include <algorithm>

// Turns a time model and its values into three limits in milliseconds: target, soft and hard. Each
// case of the switch works out raw figures, and the shared steps at the end put them in order and
// clamp them. Fixed depth returns early with zeros, so it skips the minimum target as well.
CORVAN_NAMESPACE_BEGIN

namespace {

using i64 = std::int64_t;

std::int32_t clamp32(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

constexpr i64 kReserve = kVersion.budget_reserve ? 1000 : 0;

// Models 5 and 6: the allowance b over d moves to go.
void common_tail(i64 b, i64 d, i64& target, i64& soft, i64& hard) {
  b -= kReserve;
  // Zero d means no known number of moves to go. With b at 60000 after the reserve and d = 10,
  // target is 5454, soft 18000 and hard 30000. At d = 1 soft is three quarters of b, above hard,
  // and time_budget then lifts hard to soft.
  if (d > 0) {
    target = b / (d + 1);
    soft = b * (d + 2) / (4 * d);
  } else {
    target = b / kVersion.budget_divisor;
    soft = b / 5;
  }
  hard = b / 2;
}

}  // namespace

Budget time_budget(int model, const std::int32_t tv[4], int move_number, std::int32_t used) {
  const i64 t1 = tv[0], t2 = tv[1], t3 = tv[2], t4 = tv[3];
  const i64 n = move_number;
  const i64 a = used;
  i64 target = 0, soft = 0, hard = 0;
  switch (model) {
    case TmFixedDepth:
      return Budget{0, 0, 0};
    case TmSecondsPerMove:
      target = 1000 * t1;
      soft = hard = 8000 * t1;
      break;
    case TmSuddenDeath:
    case TmIncrement: {
      const i64 i = model == TmIncrement ? 1000 * t2 : 0;
      const i64 b = 1000 * t1 + i * n - a - kReserve;
      if (n > 30) {
        target = b / kVersion.budget_divisor;
      } else {
        // Move 30 at most gets here, so the divisor is never below 2.
        target = (500 * t1 + i * n - a) / (32 - n);
        if (n > 18) target = std::max(target, b / 50);
        target = std::min(target, b / 20);
      }
      target += i;
      soft = b / 5;
      if constexpr (kVersion.soft_plus_increment) {
        if (i > 0) soft += 4 * i;
      }
      hard = b / 2;
      if (hard < soft) soft = hard;
      break;
    }
    case TmFixedTime: {
      const i64 t = t1 <= 0 ? 1 : t1;
      target = 750 * t;
      soft = hard = 1000 * t;
      break;
    }
    case TmClassical: {
      i64 d = 0, b = 0;
      if (t2 <= 0) {
        b = 1000 * t1 - a;
      } else if (n <= t2) {
        d = t2 - n + 1;
        b = 1000 * t1 - a;
      } else if (t4 <= 0) {
        b = 1000 * (t1 + t3) - a;
      } else {
        // Counts the moves left in the current period, this one included: with t2 = 40 and t4 =
        // 20, move 41 gives 20, move 60 gives 1 and move 61 gives 20 again, with a second t3 added
        // to b.
        d = t4 - ((n - t2 - 1) % t4);
        b = 1000 * (t1 + t3 * (1 + (n - t2 - 1) / t4)) - a;
      }
      common_tail(b, d, target, soft, hard);
      break;
    }
    case TmMovesToGo:
    default:
      common_tail(1000 * t1, t2 > 0 ? t2 : 0, target, soft, hard);
      break;
  }
  if (hard < soft) hard = soft;
  if (target > soft) target = soft;
  // Comes after the cap by soft, so the minimum wins even when soft is smaller.
  if (target <= kVersion.min_target_ms) target = kVersion.min_target_ms;
  return Budget{clamp32(target), clamp32(soft), clamp32(hard)};
}

CORVAN_NAMESPACE_END
