// The time check.
#include "quorrin/engine/search/timecontrol.h"

#include "platform/win32.h"
#include "quorrin/engine/search/engine.h"

// Decides whether the search must stop on time. time_is_up gathers clock, limits and root state
// into TimeCheckInputs, and time_decision judges them by value, in hundredths of a second.
QUORRIN_NAMESPACE_BEGIN
namespace {

constexpr std::int64_t EasyMinTarget = 100;  // an easy move stops early only with T above 1 s
constexpr std::int64_t SafetyMargin = 500;   // keep 5 s on the clock
constexpr int SteadyDrop = 33;               // the score fell by at most this: steady
constexpr int FallDrop = 67;                 // the score fell by more than this: in trouble
constexpr int ClearAdvantage = 350;
constexpr int TroubleCeiling = 550;

}  // namespace

// f is the answer where no rule settles the matter; a single taken root move turns it to true.
bool time_decision(const TimeCheckInputs& in, bool f) {
  if (in.one_move_taken) f = true;
  // Stands before the hard limit, so the first two iterations are not cut short by the clock.
  if (in.iteration <= 2) return false;
  if (in.unlimited) return false;
  const std::int64_t el = in.elapsed;
  const std::int64_t t = in.target;
  if (el > in.hard) return true;
  if (in.easy_move) {
    if (t > EasyMinTarget && el < t / 3) return false;
  } else if (el < t) {
    return false;
  }
  const int v = in.root_value;
  const int g = in.last_score;
  if (v == in.window_alpha && !in.failed_low && in.one_move_taken) return true;
  // With a last score of 410, a value of 360 passes by the second half: above 350 and down by only
  // 50.
  if ((v >= g - SteadyDrop && !in.failed_low) || (v > ClearAdvantage && v >= g - FallDrop))
    return el > 2 * t ? true : f;
  // For a target of 300 the search goes on until 750, or until 500 remain.
  if (2 * el < 5 * t && el + SafetyMargin < in.remaining) return false;
  if ((v < g - FallDrop || in.failed_low) && v <= TroubleCeiling)
    return el >= 6 * t || el + SafetyMargin >= in.remaining;
  return f;
}

std::int64_t elapsed_cs(const Engine& e) {
  // The unsigned 32-bit difference stays right when the tick count wraps past zero.
  return static_cast<std::uint32_t>(GetTickCount() - e.search.start_ms) / 10;
}

int taken_root_moves(const Engine& e) {
  int n = 0;
  const int count = e.tree->ply[1].last - e.tree->ply[1].first;
  for (int i = 0; i < count; ++i) n += e.tree->root_taken[i] != 0;
  return n;
}

bool time_is_up(Engine& e, bool f) {
  const SearchState& s = e.search;
  TimeCheckInputs in;
  in.elapsed = elapsed_cs(e);
  in.target = e.limits.target;
  in.hard = e.limits.hard;
  in.remaining = e.limits.remaining;
  in.iteration = s.iteration;
  in.unlimited = e.control.unlimited.load(std::memory_order_relaxed);
  in.easy_move = s.easy_move;
  in.failed_low = s.fail_low;
  in.one_move_taken = taken_root_moves(e) == 1;
  in.root_value = s.root_value;
  in.window_alpha = s.alpha;
  in.last_score = s.last_score;
  return time_decision(in, f);
}

QUORRIN_NAMESPACE_END
