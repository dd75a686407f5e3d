// The shipped Belvane 3 plug-in, loaded as the host loads it, through the
// recording host: the call-order contract, start and memory figure,
// refused requests, mates, several lines, next best.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostplugin/plugin.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace belvane_plugin_test {
namespace {

// The static object loads the plug-in on the first call and is shared by the tests after it. A
// failed load is recorded as a test failure with the loader's message, but does not stop the
// caller.
const hostplugin::PluginEntries& entries() {
  static hostplugin::LoadedPlugin plugin;
  if (!plugin.loaded()) {
    std::string error;
    EXPECT_TRUE(plugin.load(BELVANE3_PLUGIN, error)) << error;
  }
  return plugin.entries();
}

testkit::Contract contract() {
  testkit::Contract c;
  c.identity = {"Piet Vandro", "Belvane 3.2", 2450, 0x3070};
  c.memory_figure = 1024;
  return c;
}

TEST(Belvane3, KeepsTheHostContract) { testkit::check_contract(entries(), contract()); }

TEST(Belvane3, StopInsideReportsEndsTheSearchSilently) {
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(9), host::ReportDepth, 3);
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(9), host::ReportMainline, 2);
}

TEST(Belvane3, MemoryFigureIsTheHashInKilobytes) {
  // The figures fit whole steps of 256 KB with a floor and a ceiling: 1000 KB holds three steps,
  // so 768; 100 and -1 both come out at one step, 256; 300000 comes out at 131072. The false given
  // to Session leaves the start to the test, which calls start() itself.
  struct Case {
    int kb;
    int figure;
  } cases[] = {{100, 256}, {1000, 768}, {300000, 131072}, {-1, 256}};
  for (const Case& c : cases) {
    testkit::Session session(entries(), c.kb, false);
    ASSERT_EQ(session.start(), 0);
    EXPECT_EQ(session.records().memory()->memory, c.figure) << c.kb;
  }
}

TEST(Belvane3, NoSearchBeforeStartOrWithoutAMainLineRecord) {
  {
    // This session was never started, so even the report that opens an analysis must not come.
    testkit::Session session(entries(), 1024, false);
    session.search(testkit::depth_request(3));
    EXPECT_TRUE(session.host().calls().empty());
  }
  testkit::Session session(entries(), 1024, false);
  // All five display records are null, yet the start succeeds and eng5 answers 1. The search
  // request alone is refused, and it must make no host call.
  ASSERT_EQ(entries().eng1(nullptr, nullptr, nullptr, nullptr, nullptr, 1024, 0, 0), 0);
  EXPECT_EQ(entries().eng5(), 1);
  host::AnalyseRequest r = testkit::depth_request(3);
  entries().eng9(&r);
  EXPECT_TRUE(session.host().calls().empty());
  EXPECT_EQ(entries().eng2(), 1);
}

TEST(Belvane3, NoStartFinishOrSecondSearchInsideAReport) {
  testkit::Session session(entries());
  // The two answers begin at -1, a value neither expectation accepts, so the test also fails if
  // the hook is never run.
  int eng1 = -1, eng2 = -1, eng9_calls = 0;
  session.host().at_report(host::ReportMainline, 1, [&] {
    eng1 = entries().eng1(session.records().mainline(), nullptr, nullptr, nullptr, nullptr, 1024, 0, 0);
    eng2 = entries().eng2();
    host::AnalyseRequest inner = testkit::depth_request(2);
    // The outer search has already made calls by now, so only the difference across the inner eng9
    // counts as the inner request's doing.
    const std::size_t before = session.host().calls().size();
    entries().eng9(&inner);
    eng9_calls = static_cast<int>(session.host().calls().size() - before);
  });
  session.search(testkit::depth_request(4));
  // A start that is accepted answers 0, so 1 is the refusal. The 1 from eng2 is also what it
  // answers outside a report; it is eng5 still answering 1 afterwards that shows the plug-in
  // stayed started.
  EXPECT_EQ(eng1, 1);
  EXPECT_EQ(eng2, 1);
  EXPECT_EQ(eng9_calls, 0);
  EXPECT_EQ(entries().eng5(), 1);
  session.expect_no_faults();
}

TEST(Belvane3, RequestsAnsweredWithoutASearch) {
  struct Case {
    const char* what;
    host::AnalyseRequest request;
    std::vector<int> codes;
  };
  host::AnalyseRequest no_king = testkit::depth_request(4, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // File 4 and rank 7, both counted from 0, are e8, where the FEN put the black king.
  no_king.board[host::host_square(4, 7)] = host::PieceEmpty;
  host::AnalyseRequest all_moves = testkit::depth_request(4);
  all_moves.mode = host::ModeAllMoves;
  // The codes are compared as a whole sequence, so an extra report fails just as a missing one
  // does. The board without a king gets no node report; the other three cases do.
  const Case cases[] = {
      {"a board without black king", no_king, {host::ReportNewAnalysis}},
      {"mode 3", all_moves, {host::ReportNewAnalysis, host::ReportNodes}},
      {"stalemate", testkit::depth_request(4, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"),
       {host::ReportNewAnalysis, host::ReportNodes}},
      {"checkmate", testkit::depth_request(4, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"),
       {host::ReportNewAnalysis, host::ReportNodes}},
  };
  for (const Case& c : cases) {
    testkit::Session session(entries());
    session.search(c.request);
    EXPECT_EQ(session.host().codes(), c.codes) << c.what;
    session.expect_no_faults();
  }
}

TEST(Belvane3, MatesAreReportedInMoves) {
  struct Case {
    const char* fen;
    int depth;
    // Counted in moves of the side to move, negative when that side is mated: in the third case
    // h8g8 is forced and a1a8 mates, hence -1.
    int value;
    // Null leaves the first move unchecked; kind and distance of the score are still tested.
    const char* best;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - - 0 1", 4, 1, "d1d8"},
      {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 6, 2, nullptr},
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", 4, -1, "h8g8"},
  };
  for (const Case& c : cases) {
    testkit::Session session(entries());
    session.search(testkit::depth_request(c.depth, c.fen));
    testkit::Call line;
    // The last main line is the one to judge, since shallower iterations may report before the
    // mate is found.
    ASSERT_TRUE(session.host().last(host::ReportMainline, line)) << c.fen;
    EXPECT_EQ(line.mainline().score_kind, host::ScoreMate) << c.fen;
    EXPECT_EQ(line.mainline().score, c.value) << c.fen;
    if (c.best) {
      EXPECT_EQ(session.best_move_text(), c.best);
    }
    session.expect_no_faults();
  }
}

TEST(Belvane3, SeveralLinesComeAsALineTable) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(7);
  r.lines_wanted = 3;
  session.search(r);
  testkit::Call line;
  ASSERT_TRUE(session.host().last(host::ReportMainline, line));
  EXPECT_TRUE(line.mainline().flags & host::HasLines);
  // This has to be an ASSERT, because the loops below read three entries of the table.
  ASSERT_EQ(line.mainline().line_count, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(host::same_move(line.mainline().line_moves[i][0], line.mainline().line_moves[j][0]));
  // Below depth 6 the table comes once per iteration, after it.
  int early = 0;
  // Depth 0 together with flags equal to FlagsMultiLine, and nothing more, picks out the tables
  // sent after an iteration.
  for (const testkit::Call& c : session.host().calls())
    if (c.code == host::ReportMainline && c.mainline().depth == 0 && c.mainline().flags == host::FlagsMultiLine)
      ++early;
  // Iterations 1 to 5 of the seven give one table each.
  EXPECT_EQ(early, 5);
  session.expect_no_faults();
}

TEST(Belvane3, NextBestLeavesOutTheMoveGiven) {
  testkit::Session session(entries());
  host::HostMove given{};
  bool asked = false;
  session.host().at_report(host::ReportDepth, 6, [&] {
    // The best move is read before eng11 is called, because the next pass will report other moves
    // in its place.
    asked = session.best_move(given);
    entries().eng11();
  });
  session.search(testkit::depth_request(6));
  ASSERT_TRUE(asked);
  // The next pass starts again from depth 1 and never names the move given.
  int depth_reports = 0, lines_after = 0;
  bool restarted = false;
  for (const testkit::Call& c : session.host().calls()) {
    // The count goes up on depth reports only. The first pass's own depth 1 is report number 1 and
    // is passed over; a depth 1 after the sixth report marks the restart.
    if (c.code == host::ReportDepth && ++depth_reports > 6 && c.depth().depth == 1) restarted = true;
    if (restarted && c.code == host::ReportMainline && c.mainline().pv_length > 0) {
      ++lines_after;
      EXPECT_FALSE(host::same_move(c.mainline().pv[0], given));
    }
  }
  EXPECT_TRUE(restarted);
  // Without this the test would pass with no line compared at all.
  EXPECT_GT(lines_after, 0);
  session.expect_no_faults();
}

TEST(Belvane3, NextBestWithOneLegalMoveIsDeclined) {
  testkit::Session session(entries());
  session.host().at_report(host::ReportMainline, 1, [&] { entries().eng11(); });
  session.search(testkit::depth_request(10, "k7/8/8/8/8/8/1r6/K7 w - - 0 1"));
  std::vector<int> depths;
  for (const testkit::Call& c : session.host().calls())
    if (c.code == host::ReportDepth) depths.push_back(c.depth().depth);
  // A granted request would show as a second run starting at 1. The list ends at 4 although depth
  // 10 was asked for, because a single legal root move ends the deepening after the fourth
  // iteration.
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(session.best_move_text(), "a1b2");
  session.expect_no_faults();
}

}  // namespace
}  // namespace belvane_plugin_test
