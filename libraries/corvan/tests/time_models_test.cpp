// The budget of each time model as a pure function.
#include <gtest/gtest.h>

#include "corvan/engine/time_models.h"

namespace {

using namespace corvan;

// Each row feeds one set of arguments to time_budget and holds the target, soft and hard limits it
// must return, in milliseconds. The first test walks these rows; the second checks the floor of
// the target and the effect of used time by comparison instead of by exact numbers.
struct Case {
  int model;
  // The meaning depends on the model: {5} is seconds per move and gives a target of 5000, while
  // {360, 1} is seconds followed by moves to go.
  std::int32_t t[4];
  int n;
  std::int32_t used;
  Budget expected;
  const char* what;
};

TEST(TimeModels, Budgets) {
  const Case cases[] = {
      {TmFixedDepth, {70, 0, 0, 0}, 1, 0, {0, 0, 0}, "fixed depth: no timer"},
      {TmMovesToGo, {60, 0, 0, 0}, 1, 0, {1843, 11800, 29500}, "moves to go unknown"},
      {TmMovesToGo, {360, 1, 0, 0}, 1, 0, {179500, 269250, 269250}, "one move to go: hard raised to soft"},
      {TmSecondsPerMove, {5, 0, 0, 0}, 1, 0, {5000, 40000, 40000}, "seconds per move"},
      {TmSuddenDeath, {300, 0, 0, 0}, 1, 0, {4838, 59800, 149500}, "sudden death at move 1"},
      {TmSuddenDeath, {300, 0, 0, 0}, 40, 0, {9343, 59800, 149500}, "sudden death beyond move 30"},
      {TmIncrement, {300, 2, 0, 0}, 1, 0, {6903, 68200, 150500}, "increment adds to target and soft"},
      {TmFixedTime, {3, 0, 0, 0}, 1, 0, {2250, 3000, 3000}, "fixed time"},
      {TmFixedTime, {0, 0, 0, 0}, 1, 0, {750, 1000, 1000}, "fixed time of 0 seconds is 1"},
      {TmFixedTime, {-5, 0, 0, 0}, 1, 0, {750, 1000, 1000}, "negative fixed time is 1"},
      {TmClassical, {7200, 40, 3600, 20}, 1, 0, {175585, 1889737, 3599500}, "first period"},
      {TmClassical, {7200, 40, 3600, 20}, 45, 0, {635235, 3037218, 5399500}, "second period"},
      {TmClassical, {7200, 40, 3600, 0}, 45, 0, {337468, 2159800, 5399500}, "rest of the game after the first"},
      {TmMovesToGo, {0, 0, 0, 0}, 1, 0, {150, -200, -200}, "no time left: the target's floor"},
      {TmSecondsPerMove, {600000, 0, 0, 0}, 1, 0, {600000000, 2147483647, 2147483647}, "products beyond 32 bits clamp"},
  };
  for (const Case& c : cases) {
    const Budget b = time_budget(c.model, c.t, c.n, c.used);
    // The three limits are compared separately and without ending the loop, so one run shows every
    // wrong value of every row.
    EXPECT_EQ(b.target, c.expected.target) << c.what;
    EXPECT_EQ(b.soft, c.expected.soft) << c.what;
    EXPECT_EQ(b.hard, c.expected.hard) << c.what;
  }
}

TEST(TimeModels, TargetFloor) {
  const std::int32_t t[4] = {1, 0, 0, 0};
  // 1 s of sudden death: the target comes out below the floor and is raised.
  EXPECT_EQ(time_budget(TmSuddenDeath, t, 1, 0).target, kVersion.min_target_ms);
  // Used time comes off the allowance.
  const std::int32_t sd[4] = {300, 0, 0, 0};
  // Only the direction is checked. The 300 s matter: unused, they give a target of 4838, well
  // above the floor, whereas with 1 s both targets could sit on the floor and the strict
  // comparison would fail.
  EXPECT_LT(time_budget(TmSuddenDeath, sd, 1, 100000).target, time_budget(TmSuddenDeath, sd, 1, 0).target);
}

}  // namespace
