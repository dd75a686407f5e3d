// Clock readings and the time target.
#include "lumbra/engine/clock.h"

#include "platform/win32.h"

namespace lumbra {
namespace {

// Measures time in whole seconds and decides when a search must stop. Setting a mode fills both
// sides alike and restarts the clock through a check; each check refreshes the elapsed time, the
// speed and the next node count due before it decides. A ponder hit leaves a credit and a pending
// restart for the next check.
std::int64_t clamp_seconds(std::int64_t s) { return s < -SecondsLimit ? -SecondsLimit : s > SecondsLimit ? SecondsLimit : s; }

}  // namespace

std::int64_t lumbra_clock_elapsed(const Clock& c) {
  // Unsigned subtraction survives the tick counter's wrap: start 0xFFFFFF00 and now 0x300 give
  // 1024 ms, so 1 second.
  const std::uint32_t now = GetTickCount();
  return static_cast<std::int64_t>((now - c.start_ms.load(std::memory_order_relaxed)) / 1000u);
}

void lumbra_clock_setup(Clock& c, int mode, std::int64_t seconds, int moves_to_go, std::int64_t increment) {
  c.mode = mode;
  for (int side = 0; side < 2; ++side) {
    c.seconds[side] = clamp_seconds(seconds);
    c.moves_to_go[side] = moves_to_go;
  }
  c.moves_setting = moves_to_go;
  c.increment = clamp_seconds(increment);
  lumbra_clock_check(c, true, 0, 0, true);
}

bool lumbra_clock_check(Clock& c, bool restart, std::uint32_t nodes, int iteration_depth, bool pondering) {
  if (c.restart_pending.exchange(false, std::memory_order_relaxed)) restart = true;
  if (restart) c.start_ms.store(GetTickCount(), std::memory_order_relaxed);
  c.elapsed = lumbra_clock_elapsed(c);
  c.next_check = nodes + c.interval;
  const std::int64_t spent = c.elapsed + c.credit.load(std::memory_order_relaxed);
  // Less than a whole second spent takes the fixed rate, which avoids dividing by zero.
  c.nps = spent > 0 ? nodes / spent : NpsWithoutTime;
  if (pondering) return false;
  if (c.mode == ClockInfinite) return c.elapsed >= c.seconds[0];
  if (iteration_depth <= 1) return false;
  if (c.elapsed > c.target + c.extension) return true;
  return c.hard_limit > 0 && c.elapsed >= c.hard_limit;
}

std::int64_t lumbra_time_target(const Clock& c, int side) {
  if (c.mode == ClockInfinite) return c.seconds[side];
  const std::int64_t t = c.seconds[side];
  const std::int64_t g = c.moves_to_go[side] < 0 ? 0 : c.moves_to_go[side];
  const std::int64_t m = c.moves_setting < 0 ? 0 : c.moves_setting;
  // With T = 300, g = 40 and M = 40, v is 300 / 43 = 6, then 6 + 240 / 81 = 8.
  std::int64_t v = t / (g + 3);
  v = v + g * v / (2 * m + 1);
  return v < 1 ? 1 : v;
}

int lumbra_clock_ponder_off(Clock& c) {
  // Read before the restart is requested, since the next check moves the start.
  const std::int64_t seconds = lumbra_clock_elapsed(c);
  const int credit = static_cast<int>(seconds > SecondsLimit ? SecondsLimit : seconds);
  c.credit.store(credit, std::memory_order_relaxed);
  c.restart_pending.store(true, std::memory_order_relaxed);
  return credit;
}

}  // namespace lumbra
