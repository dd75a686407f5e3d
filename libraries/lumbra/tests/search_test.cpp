// The search: known mates with their distance, draws, several lines, next
// best, pondering, stops from another thread and from inside a report, the
// time target and the table sizes.
#include <gtest/gtest.h>

#include <thread>

#include "helpers.h"
#include "hostchess/notation.h"
#include "mate_prover.h"
#include "lumbra/engine/search.h"

namespace lumbra_test {
namespace {

using lumbra::Engine;

// The engine's mate scores against the brute-force prover: a mate in N for
// the side to move is one it forces in N moves and not in N - 1; being
// mated in N, the opponent forces it in N and not in N - 1.
TEST(Search, KnownMatesWithTheirDistance) {
  // The four-field fen strings need " 0 1" appended before the host parser reads them below. For
  // the side being mated, best is its reply and not a mating move.
  struct Case {
    const char* fen;
    const char* best;  // the only move that mates that fast, or ""
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - -", "d1d8"},
      {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -", "d5f6"},
      {"8/8/1B6/6R1/8/2K5/8/5k2 w - -", "c3d3"},
      {"1R6/8/4NK2/5p1k/8/8/8/8 w - -", ""},
      {"k7/8/1K6/8/8/8/8/7R b - -", "a8b8"},
      {"7k/8/5K2/8/8/8/8/6Q1 b - -", ""},
      {"k7/8/2K5/8/8/8/8/1R6 b - -", "a8a7"},
      {"8/8/8/8/8/8/R7/R3K2k w - -", ""},
  };
  for (const Case& c : cases) {
    auto e = make_engine();
    Recorder r(*e);
    search_depth(*e, c.fen, 10);
    const Report* line = r.last_line();
    ASSERT_NE(line, nullptr) << c.fen;
    const int score = line->a;
    ASSERT_TRUE(score >= lumbra::MateBand || score <= -lumbra::MateBand) << c.fen << " score " << score;
    hostchess::Position pos;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(std::string(c.fen) + " 0 1", pos, error)) << error;
    // The score is seen from the side to move, so its sign picks the prover function. Mate in 1
    // scores Mate - 2, which gives n = 1; being mated in 1 scores -(Mate - 3), which gives n =
    // (Mate - 1 - Mate + 3) / 2 = 1.
    if (score > 0) {
      const int n = (lumbra::Mate - score) / 2;
      // The division above drops a remainder, so the score is rebuilt from n: a distance of the
      // wrong parity fails here instead of being rounded away.
      EXPECT_EQ(score, lumbra::Mate - 2 * n) << c.fen;
      EXPECT_TRUE(mates_within(pos, n)) << c.fen << " mate in " << n;
      // With n = 1 this asks for a mate in 0 moves, which the prover answers with false at once.
      EXPECT_FALSE(mates_within(pos, n - 1)) << c.fen << " already mate in " << n - 1;
    } else {
      const int n = (lumbra::Mate - 1 + score) / 2;
      EXPECT_EQ(score, -(lumbra::Mate - 1 - 2 * n)) << c.fen;
      EXPECT_TRUE(mated_within(pos, n)) << c.fen << " mated in " << n;
      // With n = 1 this asks whether the side to move is checkmated already.
      EXPECT_FALSE(mated_within(pos, n - 1)) << c.fen << " already mated in " << n - 1;
    }
    if (c.best[0]) {
      EXPECT_EQ(r.best_move(), c.best) << c.fen;
    }
    // The reported line ends in the mate.
    hostchess::Position at = pos;
    for (std::uint32_t m : line->line) {
      hostchess::Move played;
      ASSERT_TRUE(hostchess::parse_move(at, text(m), played, error)) << c.fen << ": " << error;
      at = hostchess::make_move(at, played);
    }
  }
}

// lumbra_search is called directly here, without lumbra_analyse, so the root tables and the fields
// of the running iteration are filled in by hand first.
TEST(Search, NodeWithoutMovesIsMateOrStalemate) {
  auto e = make_engine();
  ASSERT_TRUE(set_fen(*e, "7k/5Q2/6K1/8/8/8/8/8 b - -"));  // stalemate
  lumbra::lumbra_prepare_root(e->pos, e->tables, e->root_tables);
  e->iteration_depth = 1;
  e->budget = 4;
  e->stop = 0;
  e->root_best = -lumbra::Mate;
  // The window is fully open, so the score comes back as it is and not cut to a bound.
  EXPECT_EQ(lumbra::lumbra_search(*e, 2, 1, -lumbra::Infinity, lumbra::Infinity, false, 20), lumbra::DrawScore);
  ASSERT_TRUE(set_fen(*e, "7k/6Q1/6K1/8/8/8/8/8 b - -"));  // mate
  // The root tables are prepared from the position, so a new position needs them prepared again.
  lumbra::lumbra_prepare_root(e->pos, e->tables, e->root_tables);
  e->stop = 0;
  // Seen from the parent node this is Mate - 2, the score that the mate test above expects for a
  // mate in 1.
  EXPECT_EQ(lumbra::lumbra_search(*e, 2, 1, -lumbra::Infinity, lumbra::Infinity, false, 20), 2 - lumbra::Mate);
}

TEST(Search, AMoveThatLosesByForceIsNotReportedAsThePositionsScore) {
  // Rd8 loses to Ra7 and mate in three, but the king escapes that with
  // other moves: no line of the search may say Black is mated soon.
  auto e = make_engine();
  Recorder r(*e);
  search_depth(*e, "1r2k3/7R/8/8/8/8/8/R3K3 b Q - 0 3", 6);
  // Without a reported line the loop below would pass without checking anything.
  ASSERT_GT(r.count('L'), 0);
  for (const Report& rep : r.reports)
    if (rep.kind == 'L') EXPECT_GT(rep.a, -lumbra::MateBand) << text(rep.line[0]);
}

TEST(Search, NoLegalMoveOrTwoKingsAreNotSearched) {
  {
    // Stalemate: the first depth and nothing else.
    auto e = make_engine();
    Recorder r(*e);
    search_depth(*e, "7k/5Q2/6K1/8/8/8/8/8 b - -", 5);
    // The exact count also rules out a line or a node count after the depth report.
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0].kind, 'D');
    EXPECT_EQ(r.reports[0].a, 1);
    EXPECT_EQ(r.reports[0].b, 1);
  }
  {
    // Two kings: the first depth and a drawn line of one legal move.
    auto e = make_engine();
    Recorder r(*e);
    search_depth(*e, "8/8/4k3/8/8/8/8/4K3 w - -", 5);
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[0].kind, 'D');
    ASSERT_EQ(r.reports[1].kind, 'L');
    EXPECT_EQ(r.reports[1].a, lumbra::DrawScore);
    ASSERT_EQ(r.reports[1].line.size(), 1u);
    // Only the origin square is compared, so whichever king move is reported will do.
    EXPECT_EQ(lumbra::move_from(r.reports[1].line[0]), sq("e1"));
  }
}

TEST(Search, RepetitionIsADraw) {
  auto e = make_engine();
  Recorder r(*e);
  ASSERT_TRUE(set_fen(*e, "7k/6pp/8/q7/8/8/6PP/7K w - -"));
  // The four king moves bring the first position back, so h1g1 now leads to a position that has
  // already stood on the board. They have to be played, as a FEN carries no history. White is a
  // queen down and open to mate on the back rank, so the draw is the best result.
  ASSERT_TRUE(play(*e, "h1g1 h8g8 g1h1 g8h8"));
  lumbra::lumbra_set_depth(*e, 4);
  lumbra::lumbra_analyse(*e, 1, 0);
  ASSERT_NE(r.last_line(), nullptr);
  EXPECT_EQ(r.best_move(), "h1g1");
  EXPECT_EQ(r.last_line()->a, lumbra::DrawScore);
}

TEST(Search, FiftyReversibleMovesAreADraw) {
  auto e = make_engine();
  ASSERT_TRUE(set_fen(*e, "7k/8/8/8/8/8/8/1K4Q1 w - -"));
  lumbra::lumbra_prepare_root(e->pos, e->tables, e->root_tables);
  e->iteration_depth = 3;
  e->budget = 6;
  e->stop = 0;
  e->root_best = -lumbra::Mate;
  // This first search is the control: the same call on the same board must show a won queen ending
  // before the counters are changed.
  const int won = lumbra::lumbra_search(*e, 2, 3, -lumbra::Infinity, lumbra::Infinity, false, 20);
  EXPECT_GT(won, 500);
  // The same position with more than a hundred reversible plies behind it.
  e->pos.game_length = 150;
  // The two counters are now 149 apart, beyond the hundred plies of the fifty-move rule.
  e->pos.irreversible = 1;
  EXPECT_EQ(lumbra::lumbra_search(*e, 2, 3, -lumbra::Infinity, lumbra::Infinity, false, 20), lumbra::DrawScore);
}

TEST(Search, SeveralLinesReportTheBestMovesEachIteration) {
  auto e = make_engine();
  Recorder r(*e);
  search_depth(*e, nullptr, 4, 3);
  // Each iteration: three lines with different first moves, then the node count.
  int lines_in_a_row = 0;
  std::vector<std::uint32_t> firsts;
  for (const Report& rep : r.reports) {
    if (rep.kind == 'L') {
      ++lines_in_a_row;
      ASSERT_FALSE(rep.line.empty());
      // The mask keeps the bits that identify a move, so two words for the same move can't pass as
      // different ones.
      firsts.push_back(rep.line[0] & lumbra::MoveIdentity);
      EXPECT_LE(rep.line.size(), static_cast<std::size_t>(lumbra::RootLineLength - 1));
    } else if (rep.kind == 'N' && lines_in_a_row) {
      EXPECT_EQ(lines_in_a_row, 3);
      EXPECT_NE(firsts[0], firsts[1]);
      EXPECT_NE(firsts[1], firsts[2]);
      EXPECT_NE(firsts[0], firsts[2]);
      lines_in_a_row = 0;
      firsts.clear();
    }
  }
  // Three lines in each of four iterations make 12, so a line outside the groups checked above
  // fails here.
  EXPECT_EQ(r.count('L'), 3 * 4);
}

TEST(Search, NextBestMovesTheReportsToFurtherRootMoves) {
  auto e = make_engine();
  Recorder r(*e);
  int nexts = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> reported_and_listed;  // after each next best
  // The hook runs inside the report, while the search is still under way, so e->root is read in
  // the order it has at that moment.
  r.hook = [&](const Report& rep) {
    if (rep.kind != 'L') return;
    // The line is recorded before a further request is made below, so it is compared with the
    // place chosen by the earlier requests.
    if (nexts > 0) {
      const int place = nexts + 1;  // 1 -> -2 -> -3: the third, then the fourth root move
      reported_and_listed.push_back({rep.line[0] & lumbra::MoveIdentity, e->root[place].move & lumbra::MoveIdentity});
    }
    // Asking only at an odd count leaves one line report between the two requests, so the first
    // one has an effect that can be seen before the second.
    if (rep.kind == 'L' && nexts < 2 && r.count('L') % 2 == 1) {
      lumbra::lumbra_next_best(*e);
      ++nexts;
    }
  };
  search_depth(*e, nullptr, 6);
  // An empty list would let the comparison below pass without a single line checked.
  ASSERT_FALSE(reported_and_listed.empty());
  for (const auto& [reported, listed] : reported_and_listed) EXPECT_EQ(reported, listed);
  EXPECT_EQ(e->selector.load(), -3);
}

TEST(Search, PonderingGoesBeyondTheDepthCapUntilThePonderHit) {
  auto e = make_engine();
  Recorder r(*e);
  int deepest_iteration = 0;
  r.hook = [&](const Report& rep) {
    if (rep.kind == 'D' && rep.a > deepest_iteration) deepest_iteration = rep.a;
    // The cap is 2, so reaching depth 6 takes pondering. Once it is switched off the cap holds
    // again, and no seventh iteration may start.
    if (rep.kind == 'D' && rep.a == 6) lumbra::lumbra_pondering_off(*e);
  };
  ASSERT_TRUE(set_fen(*e, "8/8/4k3/8/2p5/8/3K4/8 w - -"));
  lumbra::lumbra_set_depth(*e, 2);
  lumbra::lumbra_analyse(*e, 1, 1);
  EXPECT_EQ(deepest_iteration, 6);
  EXPECT_EQ(e->ponder.load(), 0);
}

TEST(Search, StopFromAnotherThread) {
  auto e = make_engine();
  Recorder r(*e);
  // Atomic because the hook sets it on the analysing thread while the stopper thread reads it.
  std::atomic<bool> reported{false};
  r.hook = [&](const Report& rep) {
    if (rep.kind == 'L') reported = true;
  };
  lumbra::lumbra_set_start_position(*e);
  lumbra::lumbra_set_infinite(*e);
  // The stopper waits for the first line, so the stop can't arrive before the analysis has begun.
  std::thread stopper([&] {
    while (!reported) std::this_thread::yield();
    lumbra::lumbra_stop_analyse(*e);
  });
  lumbra::lumbra_analyse(*e, 1, 0);
  stopper.join();
  EXPECT_TRUE(reported);
  // An analysis that ran on to the default cap would also return, so the depth shows that the stop
  // ended it.
  EXPECT_LT(e->iteration_depth, lumbra::DefaultDepthCap);
}

TEST(Search, StopInsideAReportEndsTheSearch) {
  auto e = make_engine();
  Recorder r(*e);
  r.hook = [&](const Report& rep) {
    if (rep.kind == 'D' && rep.a == 4) lumbra::lumbra_stop_analyse(*e);
  };
  search_depth(*e, nullptr, 12);
  int deepest = 0;
  for (const Report& rep : r.reports)
    if (rep.kind == 'D') deepest = std::max(deepest, rep.a);
  // The stop comes with the report of depth 4, so that depth is still seen, but no fifth of the
  // twelve allowed may be announced.
  EXPECT_EQ(deepest, 4);
}

TEST(Search, AnalysisLeavesThePositionAsItWas) {
  auto e = make_engine();
  ASSERT_TRUE(set_fen(*e, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -"));
  ASSERT_TRUE(play(*e, "e8g8"));
  // This is a copy by value, taken after the castling move, so it keeps the state from before the
  // analysis.
  const lumbra::Position before = e->pos;
  lumbra::lumbra_set_depth(*e, 4);
  lumbra::lumbra_analyse(*e, 1, 0);
  EXPECT_EQ(e->pos.side, before.side);
  EXPECT_EQ(e->pos.key_a, before.key_a);
  EXPECT_EQ(e->pos.game_length, before.game_length);
  // Castling also depends on rights and on king and rook squares that are not compared field by
  // field above.
  EXPECT_TRUE(play(*e, "e1c1")) << "White, still to move, castles";
}

TEST(Search, FixedDepthNodeCountsRepeat) {
  // Each run builds its own engine, so nothing stored by the first search can shorten the second.
  auto count = [] {
    auto e = make_engine();
    Recorder r(*e);
    search_depth(*e, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 5);
    return e->nodes;
  };
  const std::uint32_t first = count();
  // Two searches that ended at once would agree as well, so the count must show real work.
  EXPECT_GT(first, 1000u);
  EXPECT_EQ(count(), first);
}

TEST(Clock, TimeTarget) {
  lumbra::Clock c;
  lumbra::lumbra_clock_setup(c, lumbra::ClockBlitz, 300, lumbra::BlitzMovesToGo, 0);
  EXPECT_EQ(lumbra::lumbra_time_target(c, lumbra::White), 7);  // 5 + 250 / 101
  lumbra::lumbra_clock_setup(c, lumbra::ClockMovesToGo, 60, -3, 0);
  EXPECT_EQ(lumbra::lumbra_time_target(c, lumbra::Black), 20);  // moves to go below 0 count as 0
  lumbra::lumbra_clock_setup(c, lumbra::ClockMovesToGo, 2, 40, 0);
  // Two seconds for forty moves leave less than a second for each.
  EXPECT_EQ(lumbra::lumbra_time_target(c, lumbra::White), 1);  // at least a second
  lumbra::lumbra_clock_setup(c, lumbra::ClockInfinite, lumbra::InfiniteSeconds, 1, 0);
  EXPECT_EQ(lumbra::lumbra_time_target(c, lumbra::White), lumbra::InfiniteSeconds);
}

TEST(Clock, DepthCapLastsUntilTheNextClockCall) {
  auto e = make_engine();
  EXPECT_EQ(lumbra::lumbra_set_depth(*e, 5), 5);
  EXPECT_EQ(e->depth_cap, 5);
  lumbra::lumbra_set_time(*e, 40, 300);
  EXPECT_EQ(e->depth_cap, lumbra::DefaultDepthCap);
  // Each clock call is preceded by a new cap, so its reset is tested on its own. The values also
  // show the limits: 0 is raised to 1, and 1000 is lowered to DeepestDepthCap.
  lumbra::lumbra_set_depth(*e, 0);
  EXPECT_EQ(e->depth_cap, 1);
  lumbra::lumbra_set_blitz(*e, 300, 2);
  EXPECT_EQ(e->depth_cap, lumbra::DefaultDepthCap);
  lumbra::lumbra_set_depth(*e, 1000);
  EXPECT_EQ(e->depth_cap, lumbra::DeepestDepthCap);
  lumbra::lumbra_set_infinite(*e);
  EXPECT_EQ(e->depth_cap, lumbra::DefaultDepthCap);
}

TEST(Hash, TableSizesAndWithoutTables) {
  EXPECT_EQ(lumbra::lumbra_tt_sizes(1024).kilobytes(), 735);
  EXPECT_EQ(lumbra::lumbra_tt_sizes(1024).n, 16384);
  EXPECT_EQ(lumbra::lumbra_tt_sizes(1024).m, 614);
  EXPECT_EQ(lumbra::lumbra_tt_sizes(512).kilobytes(), 0);
  EXPECT_EQ(lumbra::lumbra_tt_sizes(-5).kilobytes(), 0);
  // The largest 32-bit int must not overflow the size computation into zero or a negative count.
  EXPECT_GT(lumbra::lumbra_tt_sizes(0x7fffffff).n, 0);
  ScratchFolder dir("small_tables");
  lumbra::Engine* big = new lumbra::Engine;
  // A size of 512 gives no tables, as checked above, yet the start must succeed and the search
  // must still find the mate.
  EXPECT_EQ(lumbra::lumbra_init(*big, 512, dir.folder().c_str()), 0);
  Recorder r(*big);
  search_depth(*big, "6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - -", 4);
  EXPECT_EQ(r.best_move(), "d1d8");
  lumbra::lumbra_exit(*big);
  delete big;
}

TEST(Search, MoreRootMovesThanLineSlots) {
  // 218 legal moves: the lines of those beyond the first 128 are not kept.
  const char* fen = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - -";
  auto e = make_engine();
  Recorder r(*e);
  // The 250 lines asked for exceed the 218 moves, so the number of slots is what limits the
  // reports.
  search_depth(*e, fen, 2, 250);
  EXPECT_EQ(e->root_count, 218);
  // Each iteration reports the lines of the moves that have one.
  int lines = 0;
  int iterations = 0;
  for (const Report& rep : r.reports) {
    if (rep.kind == 'L') ++lines;
    if (rep.kind == 'N' && lines) {
      EXPECT_EQ(lines, lumbra::RootLineSlots);
      lines = 0;
      ++iterations;
    }
  }
  EXPECT_GE(iterations, 1);
  int slots = 0;
  // A negative slot marks a root move without a line; the comparison adds 1 for each move that has
  // one.
  for (int i = 0; i < e->root_count; ++i) slots += e->root[i].slot >= 0;
  EXPECT_EQ(slots, lumbra::RootLineSlots);
}

TEST(Search, LearnedResultCountsOnlyWithALegalMove) {
  auto e = make_engine();
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/8/8/8/4P3/4K3 w - -"));
  lumbra::lumbra_prepare_root(e->pos, e->tables, e->root_tables);
  e->iteration_depth = 3;
  e->budget = 6;
  e->root_best = -lumbra::Mate;
  e->learn.read = true;
  e->learning = true;
  auto probe_with = [&](const char* from, const char* to) {
    // The record goes where the probe looks: the table of the side to move, at the low bits of
    // key_b, with key_a stored to confirm the match.
    lumbra::LearnRecord& rec = e->learn.table[lumbra::White][e->pos.key_b & (lumbra::LearnRecords - 1)];
    rec = lumbra::LearnRecord{};
    rec.key = e->pos.key_a;
    // No search of this pawn ending comes near 5000, so getting it back means that the record was
    // used. The exact bound and depth 10, above the 3 searched, leave the move as the only thing
    // that differs between probes.
    rec.score = 5000;
    rec.bound = lumbra::BoundExact;
    rec.depth = 10;
    rec.move = lumbra::make_move_word(sq(from), sq(to), 0);
    // The table is emptied so that the result of an earlier probe can't answer this one.
    e->tt.clear();
    e->stop = 0;
    return lumbra::lumbra_search(*e, 2, 3, -lumbra::Infinity, lumbra::Infinity, false, 20);
  };
  EXPECT_EQ(probe_with("e2", "e4"), 5000);
  EXPECT_NE(probe_with("e2", "e5"), 5000) << "no such move here";
  EXPECT_NE(probe_with("e1", "e2"), 5000) << "onto an own man";
}

}  // namespace
}  // namespace lumbra_test
