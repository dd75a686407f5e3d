// The shipped plug-in, loaded as the host loads it, through the recording
// host: entry points, identity, call order, stops, pondering and reports.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ostrel/engine/config.h"
#include "hostplugin/plugin.h"
#include "hostplugin/reports.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace ostrel_test {
namespace {

using ostrel::kVersion;

// The plug-in, loaded once for the whole program.
const hostplugin::PluginEntries& entries() {
  // The static is built on the first call and shared by all tests in this program. A failed load
  // is tried again, and reported again, at the next call. The check is an EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  static hostplugin::LoadedPlugin plugin;
  if (!plugin.loaded()) {
    std::string error;
    EXPECT_TRUE(plugin.load(OSTREL_PLUGIN, error)) << error;
  }
  return plugin.entries();
}

testkit::Contract contract() {
  testkit::Contract c;
  c.identity = {"Dov Ellamar", kVersion.engine_name, 2200, 0x2010};
  // Versions that write no figure keep the default of the contract, so the check follows the
  // version under test.
  if (kVersion.writes_memory_figure) c.memory_figure = 1024;
  return c;
}

TEST(Plugin, KeepsTheHostContract) { testkit::check_contract(entries(), contract()); }

TEST(Plugin, AllMovesModeSearchesUntilStopped) {
  testkit::Contract c = contract();
  // The depth of 3 stays in the request on purpose. If the plug-in still obeyed it in this mode,
  // the search would end by itself before the stop arrived.
  c.unlimited = testkit::depth_request(3);
  c.unlimited.mode = host::ModeAllMoves;
  testkit::check_stop_from_other_thread(entries(), c);
}

TEST(Plugin, StopInsideADepthReportEndsTheSearchSilently) {
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportDepth, 2);
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportMainline, 1);
}

TEST(Plugin, MemoryFigureIsTheRequestInWholeMegabytes) {
  // 3000 divided by 1024 is 2 whole megabytes, reported as 2 * 1024 = 2048. The last argument
  // leaves the start to the test, so that the record can be filled first.
  testkit::Session session(entries(), 3000, false);
  // The pattern makes an untouched field visible: a version that writes no figure must leave
  // 0x77777777 there, which a zeroed record could not tell from a written 0.
  session.records().fill_bodies(0x77);
  ASSERT_EQ(session.start(), 0);
  EXPECT_EQ(session.records().memory()->memory, kVersion.writes_memory_figure ? 2048 : 0x77777777);
}

TEST(Plugin, StartFailsWhenTheTablesCannotBeHad) {
  {
    // The block ends this session before the next one uses the same loaded plug-in. The second
    // session then shows that a failed start does not prevent a later one from succeeding.
    testkit::Session session(entries(), INT_MAX, false);
    EXPECT_EQ(session.start(), 2);
    EXPECT_EQ(entries().eng5(), 0);
  }
  testkit::Session session(entries());
  EXPECT_EQ(entries().eng5(), 1);
}

TEST(Plugin, NoSearchBeforeStartOrForAnUnusableRequest) {
  {
    // This session is never started, so the search has to return without a single call to the
    // host.
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.search(testkit::depth_request(3)), 0);
    EXPECT_TRUE(session.host().calls().empty());
  }
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(3, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // The king is removed after the request is built, so the FEN itself stays valid and the refusal
  // has to come from the plug-in's own loading of the board.
  r.board[host::host_square(4, 7)] = host::PieceEmpty;  // no black king
  EXPECT_EQ(session.search(r), 0);
  EXPECT_TRUE(session.host().calls().empty());
  session.expect_no_faults();
}

TEST(Plugin, RootWithoutMovesGetsOneEmptyLine) {
  struct Case {
    const char* fen;
    int kind;
  } cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", host::ScoreMate},        // mate 0
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", host::ScoreCentipawns},  // 0 centipawns
  };
  for (const Case& c : cases) {
    testkit::Session session(entries());
    EXPECT_EQ(session.search(testkit::depth_request(5, c.fen)), 0);
    // The whole sequence is compared, so a depth report would fail the test: no iteration is begun
    // when the root has no moves.
    EXPECT_EQ(session.host().codes(), (std::vector<int>{host::ReportNewAnalysis, host::ReportNodes,
                                                         host::ReportMainline}))
        << c.fen;
    testkit::Call line;
    ASSERT_TRUE(session.host().last(host::ReportMainline, line));
    EXPECT_EQ(line.mainline().pv_length, 0);
    EXPECT_EQ(line.mainline().score, 0);
    // Score and line length are 0 for both positions, so the kind alone separates checkmate from
    // stalemate.
    EXPECT_EQ(line.mainline().score_kind, c.kind);
    session.expect_no_faults();
  }
}

TEST(Plugin, MatesAreReportedInPlies) {
  struct Case {
    const char* fen;
    // Plies from the root, positive when the side to move mates. In the last case Black plays a8b8
    // and the rook mates on h8: two plies, hence -2.
    int value;
    const char* best;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - - 0 1", 1, "d1d8"},
      {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 3, "d5f6"},  // mates with its second move
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", -2, "a8b8"},
  };
  for (const Case& c : cases) {
    testkit::Session session(entries());
    session.search(testkit::depth_request(6, c.fen));
    testkit::Call line;
    ASSERT_TRUE(session.host().last(host::ReportMainline, line));
    EXPECT_EQ(line.mainline().score_kind, host::ScoreMate) << c.fen;
    EXPECT_EQ(line.mainline().score, c.value) << c.fen;
    // The line must run right up to the mate, so its length equals the distance without its sign.
    EXPECT_EQ(line.mainline().pv_length, c.value < 0 ? -c.value : c.value) << c.fen;
    EXPECT_EQ(session.best_move_text(), c.best);
    session.expect_no_faults();
  }
}

TEST(Plugin, RepetitionThroughTheGameMoves) {
  testkit::Session session(entries());
  // The four king moves lead back to the FEN position, so h1g1 now repeats a position of the game.
  // White is a queen down and takes the 0; the plug-in can only find this if it hands the game's
  // earlier positions to the search.
  session.search(testkit::depth_request(4, "7k/6pp/8/q7/8/8/6PP/7K w - - 0 1", "h1g1 h8g8 g1h1 g8h8"));
  testkit::Call line;
  ASSERT_TRUE(session.host().last(host::ReportMainline, line));
  EXPECT_EQ(session.best_move_text(), "h1g1");
  EXPECT_EQ(line.mainline().score_kind, host::ScoreCentipawns);
  EXPECT_EQ(line.mainline().score, 0);
  session.expect_no_faults();
}

TEST(Plugin, DepthLimitAndCurrentMoveReports) {
  testkit::Session session(entries());
  session.search(testkit::depth_request(7));
  std::vector<int> depths;
  bool shown_before_six = false;
  for (const testkit::Call& c : session.host().calls()) {
    if (c.code == host::ReportDepth) depths.push_back(c.depth().depth);
    // Current-move reports may appear from iteration 6 on. The depth limit of 7 leaves two
    // iterations in which they can occur, which the count below relies on.
    if (c.code == host::ReportCurrentMove && depths.back() < 6) shown_before_six = true;
  }
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(shown_before_six);
  EXPECT_GT(session.host().count(host::ReportCurrentMove), 0);
  testkit::Call move;
  ASSERT_TRUE(session.host().last(host::ReportCurrentMove, move));
  // Moves are numbered from 1, while the count field is left at 0.
  EXPECT_GE(move.current_move().number, 1);
  EXPECT_EQ(move.current_move().count, 0);
  session.expect_no_faults();
}

// The node count of the last 343 report of a fixed-depth search.
std::uint64_t nodes_of(const host::AnalyseRequest& request) {
  // Each call opens its own session, so a second count does not come from a search that merely
  // continues the first. The count arrives in two halves and is joined before it is compared.
  testkit::Session session(entries());
  session.search(request);
  testkit::Call nodes;
  EXPECT_TRUE(session.host().last(host::ReportNodes, nodes));
  return hostplugin::node_count(nodes.nodes().nodes_low, nodes.nodes().nodes_high);
}

TEST(Plugin, FixedDepthNodeCountsRepeat) {
  const host::AnalyseRequest r =
      testkit::depth_request(5, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10");
  const std::uint64_t first = nodes_of(r);
  // Without this check two searches that counted nothing would pass as equal.
  EXPECT_GT(first, 0u);
  EXPECT_EQ(nodes_of(r), first);
}

}  // namespace
}  // namespace ostrel_test
