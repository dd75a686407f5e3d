// The entry points through a recording host: lifecycle, identity, the order
// of reports, stops and ponder hits from inside a report or another thread.
#include <atomic>
#include <thread>

#include "quorrin/engine/config.h"
#include "plugin_fixture.h"

using quorrin::kVersion;

namespace {
// A null FEN stands for the initial position.
constexpr const char* kStart = nullptr;
constexpr const char* kMiddle = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

// A pondering request whose clock, once the ponder hit comes, holds the
// given seconds for one move.
hostchess::SearchSettings ponder_settings(int seconds) {
  hostchess::SearchSettings s;
  s.ponder = host::PonderPermanentBrain;
  s.remaining_seconds = seconds;
  // With one move to go, the whole remaining time belongs to the move being searched.
  s.moves_to_go = 1;
  return s;
}
}  // namespace

TEST_F(PluginTest, IdentityAnswersAtAnyTime) {
  EXPECT_STREQ(Eng6(), "Oren Talmic");
  EXPECT_STREQ(Eng7(), kVersion.engine_name);
  EXPECT_EQ(Eng8(), 2400);
  EXPECT_EQ(Eng12(0), kVersion.capabilities);
  // The argument makes no difference to the answer.
  EXPECT_EQ(Eng12(-12345), Eng12(7));
  EXPECT_EQ(Eng5(), 0);
  EXPECT_EQ(Eng4(), 0);
}

TEST_F(PluginTest, StartTwiceStopTwice) {
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(Eng5(), 1);
  // Both figures are the same amount in different units: 116 * 8192 is 950272 bytes, which is 928
  // kilobytes. It stays below the 1024 asked for.
  EXPECT_EQ(memory.memory, kVersion.memory_in_bytes ? 96 * 8192 + 20 * 8192 : 928);
  EXPECT_EQ(start(), 1);
  // Eng2 answers 1 when it frees a started engine and 0 when there is nothing to free. The second,
  // refused start did not add anything that would need a second call.
  EXPECT_EQ(Eng2(), 1);
  EXPECT_EQ(Eng2(), 0);
  EXPECT_EQ(Eng5(), 0);
  EXPECT_EQ(start(), 0);
}

TEST_F(PluginTest, NullMemoryDisplayStartsWithoutFigure) {
  EXPECT_EQ(Eng1(&mainline, &current, &depth, &nodes, nullptr, 1024, 0, 0), 0);
  EXPECT_EQ(Eng5(), 1);
}

TEST_F(PluginTest, UnallocatableTablesFailTheStart) {
  // A marker that shows whether a failed start writes to the display: it must still be there
  // afterwards.
  memory.memory = -7;
  EXPECT_EQ(start(INT32_MAX), 2);
  EXPECT_EQ(Eng5(), 0);
  EXPECT_EQ(memory.memory, -7);
  EXPECT_EQ(start(1024), 0);  // the plug-in is still usable
}

TEST_F(PluginTest, SearchBeforeStartSendsNothing) {
  host::AnalyseRequest r = request(kStart, "", depth_settings(2));
  Eng9(&r);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Eng9(nullptr), 0);
}

TEST_F(PluginTest, NewAnalysisComesFirstThenDepthsAndLines) {
  ASSERT_EQ(start(), 0);
  search(kStart, "e2e4 e7e5", depth_settings(4));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().code, host::ReportNewAnalysis);
  EXPECT_EQ(count(host::ReportNewAnalysis), 1);
  // One depth report for each finished iteration.
  EXPECT_EQ(count(host::ReportDepth), 4);
  EXPECT_GE(count(host::ReportMainline), 1);
  // Depth 5 and below: no current-move and no node reports.
  EXPECT_EQ(count(host::ReportCurrentMove), 0);
  EXPECT_EQ(count(host::ReportNodes), 0);
  for (const Report& r : reports) {
    EXPECT_EQ(r.word8, 88);
    EXPECT_EQ(r.word16, 1616);
  }
  const Report* last = last_mainline();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->mainline.flags, host::FlagsSingleLine);
  // With a single line wanted, the result is in `pv` and the table of several lines stays empty.
  EXPECT_EQ(last->mainline.line_count, 0);
  EXPECT_EQ(last->mainline.move_list_count, 0);
  EXPECT_GE(last->mainline.pv_length, 1);
  EXPECT_EQ(Eng4(), 0);
}

TEST_F(PluginTest, DeepSearchSendsCurrentMoveAndNodes) {
  ASSERT_EQ(start(), 0);
  search(kMiddle, "", depth_settings(9));
  EXPECT_GT(count(host::ReportCurrentMove), 0);
  EXPECT_GT(count(host::ReportNodes), 0);
  for (const Report& r : reports) {
    if (r.code == host::ReportCurrentMove) {
      EXPECT_GE(r.current.number, 1);
      EXPECT_LE(r.current.number, r.current.count);
    }
  }
}

TEST_F(PluginTest, StopInsideNewAnalysisEndsTheSearch) {
  ASSERT_EQ(start(), 0);
  on_report = [](const Report& r) {
    if (r.code == host::ReportNewAnalysis) Eng3();
  };
  search(kStart, "", depth_settings(6));
  // Comparing the whole list also rules out any depth or main line report after the stop.
  EXPECT_EQ(codes(), std::vector<int>{host::ReportNewAnalysis});
}

TEST_F(PluginTest, NothingAfterAStopFromAReport) {
  ASSERT_EQ(start(), 0);
  on_report = [](const Report& r) {
    if (r.code == host::ReportMainline) Eng3();
  };
  search(kMiddle, "", depth_settings(8));
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.back().code, host::ReportMainline);
  EXPECT_EQ(count(host::ReportMainline), 1);
  // The next request is heard again.
  on_report = nullptr;
  reports.clear();
  search(kMiddle, "", depth_settings(2));
  EXPECT_EQ(reports.front().code, host::ReportNewAnalysis);
  EXPECT_GE(count(host::ReportMainline), 1);
}

TEST_F(PluginTest, PonderHitInsideNewAnalysisMakesTheSearchTimed) {
  ASSERT_EQ(start(), 0);
  // Each clock read takes 20 ms, so the two seconds are used up after about 100 reads. Were the
  // early hit lost, the search would go on pondering and not return.
  use_test_clock(20);
  const hostchess::SearchSettings s = ponder_settings(2);
  on_report = [](const Report& r) {
    if (r.code == host::ReportNewAnalysis) Eng10();
  };
  search(kMiddle, "", s);  // returns by itself: timed from the start
  EXPECT_GE(count(host::ReportMainline), 1);
}

TEST_F(PluginTest, PonderingRunsUntilPonderHit) {
  ASSERT_EQ(start(), 0);
  use_test_clock(100);
  const hostchess::SearchSettings s = ponder_settings(1);
  int depths = 0;
  DWORD hit_at = 0;
  on_report = [&](const Report& r) {
    // The counter rises only for depth reports, and the comparison with 6 lets the hit through
    // once. Reading `clock_.now` directly does not advance the clock.
    if (r.code == host::ReportDepth && ++depths == 6) {
      hit_at = clock_.now;
      Eng10();
    }
  };
  search(kMiddle, "", s);
  // Far past the one-second budget by the test clock before the hit, the search
  // went on; after it, the limits applied and the search ended.
  EXPECT_GE(depths, 6);
  // The clock starts at 1000 and the budget is 1000 ms, so a hit later than 2000 proves that
  // pondering ignored the limit.
  EXPECT_GT(hit_at, 1000u + 1000u);
  EXPECT_GE(count(host::ReportMainline), 1);
}

TEST_F(PluginTest, InfiniteSearchStopsFromAnotherThread) {
  ASSERT_EQ(start(), 0);
  // An infinite search can send many reports and no main line is read here, so the records are not
  // copied.
  keep_mainline = false;
  // Written by the searching thread inside the callback and read by the stopper, hence atomic;
  // `reports` itself has no such protection and is left alone by the stopper.
  std::atomic<int> depth_seen{0};
  on_report = [&](const Report& r) {
    if (r.code == host::ReportDepth) depth_seen.store(r.depth.depth);
  };
  std::atomic<bool> busy_seen{false};
  std::thread stopper([&] {
    while (depth_seen.load() < 3) std::this_thread::yield();
    // Busy has to be read before the stop, since afterwards the search may already be over.
    // Waiting for depth 3 makes sure that it is running by then.
    busy_seen.store(Eng4() == 1);
    Eng3();
  });
  hostchess::SearchSettings s;
  s.mode = host::ModeInfinite;
  search(kMiddle, "", s);
  // The thread refers to locals of this test, so it must end before they go; only then is its
  // answer read.
  stopper.join();
  EXPECT_TRUE(busy_seen.load());
  EXPECT_EQ(Eng4(), 0);
  // Eng2 is refused while a search runs; here the search is over.
  EXPECT_EQ(Eng2(), 1);
}

TEST_F(PluginTest, StopAndFreeDuringSearchFreeNothing) {
  ASSERT_EQ(start(), 0);
  // No expected answer is -1, so a value left at -1 shows that the callback never got to the call.
  int nested_free = -1;
  int nested_search = -1;
  int nested_start = -1;
  on_report = [&](const Report& r) {
    if (r.code != host::ReportDepth || r.depth.depth != 2) return;
    nested_free = Eng2();
    host::AnalyseRequest inner = request(kStart, "", depth_settings(3));
    const std::size_t before = reports.size();
    nested_search = Eng9(&inner);
    EXPECT_EQ(reports.size(), before);  // the nested request sent nothing
    nested_start = start();
  };
  search(kMiddle, "", depth_settings(4));
  EXPECT_EQ(nested_free, 0);
  EXPECT_EQ(nested_search, 0);
  EXPECT_EQ(nested_start, 1);
  // The outer search finishes all four iterations, untouched by the three calls made from inside
  // it.
  EXPECT_EQ(count(host::ReportDepth), 4);
  EXPECT_EQ(Eng5(), 1);
}

TEST_F(PluginTest, NextBestIsAcceptedAndIgnored) {
  ASSERT_EQ(start(), 0);
  on_report = [](const Report& r) {
    if (r.code == host::ReportDepth) Eng11();
  };
  // Eng11 is called after each iteration, and the search must still go through all three.
  search(kStart, "", depth_settings(3));
  EXPECT_EQ(count(host::ReportDepth), 3);
}
