// The clock: budgets as functions of the clock values, the clock setters'
// answers, the time test, the node fold, and the clock thread started and
// ended many times, reporting and ending a timed search by a test clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <thread>

#include "platform/win32.h"
#include "tarvik/engine/engine.h"

namespace tarvik::test {
namespace {

Budget budget_of(int mode, int seconds, int moves_to_go, int increment, int moves_since_setup = 0) {
  ClockSetting c;
  c.mode = mode;
  c.seconds = seconds;
  c.moves_to_go = moves_to_go;
  c.increment = increment;
  return tarvik_time_budget(c, moves_since_setup);
}

TEST(Clock, BudgetsFollowTheClockValues) {
  EXPECT_EQ(budget_of(ModeMovesToGo, 300, 38, 0).budget, 10);  // 300 / 40 = 7, + 7/2
  EXPECT_EQ(budget_of(ModeMovesToGo, 10, 1, 0).budget, 3);     // divisor 3: nothing added
  EXPECT_EQ(budget_of(ModeMovesToGo, 2, 38, 0).budget, 1);     // below a second: one second
  EXPECT_EQ(budget_of(ModeMovesToGo, 60, 5, 2).budget, 10 + 10 / 8);
  EXPECT_EQ(budget_of(ModeMovesToGo, 60, 12, 0).budget, 4 + 1);
  EXPECT_EQ(budget_of(ModeWholeGame, 600, 0, 0, 0).budget, 13);  // divisor 45
  EXPECT_EQ(budget_of(ModeWholeGame, 600, 0, 0, 280).budget, 60);  // divisor 10 from 280 moves on
  EXPECT_EQ(budget_of(ModeWholeGame, 600, 0, 0, 400).budget, 60);
  EXPECT_EQ(budget_of(ModeFixedDepth, 0, 0, 0).budget, UnlimitedSeconds);
  EXPECT_EQ(budget_of(ModeUnlimited, 0, 0, 0).total, UnlimitedSeconds);
}

TEST(Clock, OutlandishClockValuesStayInRange) {
  for (int seconds : {INT32_MIN, -1, 0, INT32_MAX})
    for (int moves : {INT32_MIN, -3, -2, 1, INT32_MAX})
      for (int inc : {INT32_MIN, 0, INT32_MAX}) {
        const Budget b = budget_of(ModeMovesToGo, seconds, moves, inc);
        EXPECT_GE(b.budget, 1);
        EXPECT_LE(b.budget, MaxClockSeconds);
        EXPECT_GE(tarvik_add_extra(b, 0, 4, 1), 0);
        EXPECT_GE(tarvik_set_extra(b, 0, 1, 1), 0);
      }
}

TEST(Clock, ExtraTimeIsBoundedByWhatIsLeft) {
  const Budget tight{10, 10};
  EXPECT_EQ(tarvik_set_extra(tight, 0, 1, 1), 0);  // 10 - 10 - 10 - 20 is negative
  const Budget roomy{1000, 20};
  EXPECT_EQ(tarvik_set_extra(roomy, 0, 1, 2), 10);
  EXPECT_EQ(tarvik_set_extra(roomy, 5, 0, 1), 0);
  EXPECT_EQ(tarvik_set_extra(roomy, 5, 1, 0), 5);
  EXPECT_EQ(tarvik_add_extra(roomy, 10, 1, 1), 30);
  EXPECT_EQ(tarvik_add_extra(roomy, 100, 1, 1), 100);  // already five budgets
  const Budget unlimited{UnlimitedSeconds, UnlimitedSeconds};
  EXPECT_EQ(tarvik_add_extra(unlimited, 0, 4, 1), 0);  // four budgets would overflow 32 bits
}

TEST(Clock, SettersAnswerAsTheExports) {
  ClockSetting c;
  EXPECT_EQ(tarvik_set_clock(c, 0, -2, 0), 1);
  EXPECT_EQ(c.depth_cap, 1);
  EXPECT_EQ(tarvik_set_clock(c, 40, -2, 0), 40);
  EXPECT_EQ(c.depth_cap, 32);
  EXPECT_EQ(c.mode, ModeFixedDepth);
  EXPECT_EQ(tarvik_set_clock(c, 300, 40, 5), 40);
  EXPECT_EQ(c.mode, ModeMovesToGo);
  EXPECT_EQ(c.depth_cap, 32);
  EXPECT_EQ(c.increment, 5);
  EXPECT_EQ(tarvik_set_clock(c, 600, -1, 9), 600);
  EXPECT_EQ(c.increment, 0);
  EXPECT_EQ(tarvik_set_clock(c, 0, -4, 0), -4);
  EXPECT_EQ(c.seconds, UnlimitedSeconds);
  EXPECT_EQ(c.moves_to_go, UnlimitedMoves);
  Engine& e = *new Engine;
  EXPECT_EQ(tarvik_set_time(e, 10, 0, 0), 1);  // no moves to go is one move
  delete &e;
}

TEST(Clock, TimeIsUpPastTheDepthCapOrTheBudget) {
  EXPECT_FALSE(tarvik_time_is_up(5, 5, 1, 0, 10));
  EXPECT_TRUE(tarvik_time_is_up(6, 5, 1, 0, 10));
  EXPECT_TRUE(tarvik_time_is_up(1, 5, 1, 0, 11));
  EXPECT_FALSE(tarvik_time_is_up(1, 5, 1, 1, 11));
  EXPECT_FALSE(tarvik_time_is_up(1, 32, UnlimitedSeconds, 0, 999999990));
}

// The search thread raises the counter while another thread folds: the
// total loses no count.
TEST(Clock, FoldsLoseNoCount) {
  auto e = std::make_unique<Engine>();
  tarvik_clear_position(e->pos);
  e->nodes.reset(e->pos);
  std::atomic<bool> done{false};
  std::thread folder([&] {
    while (!done) e->nodes.fold(e->pos);
  });
  constexpr std::uint32_t made = 3000000;
  for (std::uint32_t i = 0; i < made; ++i)
    e->pos.nodes.store(e->pos.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  done = true;
  folder.join();
  EXPECT_EQ(e->nodes.fold(e->pos), made);
}

// A test clock the tests move by hand.
std::atomic<DWORD> g_now{100000};
DWORD test_ticks(void*) { return g_now.load(); }

struct NodeReports {
  static std::atomic<int> count;
  static std::atomic<std::uint32_t> low;
  static void record(std::uint32_t l, std::uint32_t) {
    low = l;
    ++count;
  }
};
std::atomic<int> NodeReports::count{0};
std::atomic<std::uint32_t> NodeReports::low{0};

class ClockThread : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_tick_source(test_ticks, nullptr);
    e = std::make_unique<Engine>();
    tarvik_clear_position(e->pos);
    e->listener.nodes = NodeReports::record;
    NodeReports::count = 0;
  }
  void TearDown() override {
    tarvik_quit_engine(*e);
    platform::set_tick_source(nullptr, nullptr);
  }
  // Waits (a guard, not a timing) until the count of node reports reaches n.
  static bool reports_reach(int n) {
    for (int i = 0; i < 500 && NodeReports::count < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return NodeReports::count >= n;
  }
  std::unique_ptr<Engine> e;
};

int thread_count() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
}

// The number of threads the system lists settles at `n` (it may list an
// ended thread for a moment after its join).
bool threads_settle_at(int n) {
  for (int i = 0; i < 200 && thread_count() != n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return thread_count() == n;
}

TEST_F(ClockThread, StartsAndEndsCleanlyManyTimes) {
  // The test program runs on its main thread alone (where the system lists
  // threads at all).
  const int before = threads_settle_at(1) ? 1 : thread_count();
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(tarvik_init_engine(*e, 1, nullptr), 1);
    const std::uintptr_t handle = e->clock_thread;
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 0), WAIT_TIMEOUT);
    EXPECT_EQ(tarvik_quit_engine(*e), 0);  // no learn file
#if !defined(_WIN32)
    // QuitEngine came back only after the thread had ended (on Windows the
    // handle itself is gone by then).
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 0), WAIT_OBJECT_0);
#endif
    EXPECT_TRUE(threads_settle_at(before));
  }
}

TEST_F(ClockThread, ReportsOnceASecondOnlyWhileSearching) {
  ASSERT_EQ(tarvik_init_engine(*e, 1, nullptr), 1);
  g_now += 3000;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(NodeReports::count, 0);  // idle: no report
  e->search_state = StatePondering;
  e->nodes.reset(e->pos);
  e->pos.nodes = 1234;
  g_now += 1000;
  ASSERT_TRUE(reports_reach(1));
  EXPECT_EQ(NodeReports::low, 1234u);
  EXPECT_EQ(e->stop, 0);  // pondering: never ended by the clock
  e->search_state = StateIdle;
}

TEST_F(ClockThread, EndsATimedSearchWhoseTimeIsUp) {
  ASSERT_EQ(tarvik_init_engine(*e, 1, nullptr), 1);
  e->clock.start_ms = g_now.load();
  e->clock.budget = 1;
  e->clock.extra = 0;
  e->clock.depth_cap = 32;
  e->clock.iteration_depth = 3;
  e->search_state = StateTimed;
  tarvik_clock_tick(*e, g_now + 900);
  EXPECT_EQ(e->stop, 0);
  tarvik_clock_tick(*e, g_now + 1100);
  EXPECT_EQ(e->stop, 1);
  e->stop = 0;
  g_now += 5000;
  const int seen = NodeReports::count;
  ASSERT_TRUE(reports_reach(seen + 1));
  EXPECT_EQ(e->stop, 1);
  e->search_state = StateIdle;
}

TEST_F(ClockThread, APonderHitBeforeTheSearchMakesItTimed) {
  tarvik_pondering_off(*e);
  EXPECT_EQ(e->search_state, StateIdle);  // nothing runs yet
  EXPECT_EQ(e->ponder_hit, 1);
  tarvik_set_start_position(*e);
  EXPECT_EQ(e->ponder_hit, 0);  // a new request forgets it
}

}  // namespace
}  // namespace tarvik::test
