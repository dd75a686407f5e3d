// Table sizes, memory figures, time budgets and the draw score as tables of cases.
#include <gtest/gtest.h>

#include "quorrin/glue/budget.h"
#include "quorrin/glue/reports.h"
#include "interface/host_records.h"

using namespace quorrin;

TEST(TableSizes, FromHashMemory) {
  struct Case {
    int kb;
    std::uint64_t e, p;
    int kb_figure;
  } cases[] = {
      {1024, 8192, 8192, 928},   // B / 106 = 9892; (B - 96 E) / 20 = 13107
      {0, 4096, 4096, 464},      // the pawn share underflows and is capped by E
      {-5, 4096, 4096, 464},     // a negative memory counts as none
      {32768, 262144, 262144, 29696},
  };
  for (const Case& c : cases) {
    const TableSizes s = compute_table_sizes(c.kb);
    EXPECT_EQ(s.entries, c.e) << c.kb;
    EXPECT_EQ(s.pawn_entries, c.p) << c.kb;
    EXPECT_EQ(std::uint64_t{1} << s.entries_log2, s.entries);
    EXPECT_EQ(std::uint64_t{1} << s.pawn_entries_log2, s.pawn_entries);
    EXPECT_EQ(memory_figure(s, false), c.kb_figure) << c.kb;
    EXPECT_EQ(static_cast<std::uint64_t>(memory_figure(s, true)), 96 * c.e + 20 * c.p) << c.kb;
  }
}

TEST(TableSizes, LargestMemoryDoesNotOverflow) {
  // K x 1024 exceeds 32 bits: the sizes grow instead of wrapping to the minimum.
  const TableSizes s = compute_table_sizes(INT32_MAX);
  EXPECT_EQ(s.entries, std::uint64_t{1} << 34);
  EXPECT_LE(s.pawn_entries, s.entries);
  EXPECT_EQ(memory_figure(s, true), INT32_MAX);  // saturates
}

TEST(TimeBudget, ClockCases) {
  struct Case {
    int rest_s, inc_s, moves_to_go;
    int target, hard;
  } cases[] = {
      {300, 0, 40, 750, 4500},                           // 5 minutes for 40 moves
      {20, 2, host::MovesToGoRestOfGame, 200, 1000},     // below 30 s: T = inc, not halved
      {10, 2, host::MovesToGoRestOfGame, 100, 500},      // below 15 s: T = inc / 2
      {600, 0, host::MovesToGoRestOfGame, 1714, 10284},  // no increment: rest / 35
      {600, 5, host::MovesToGoRestOfGame, 500 + 2000, 30000},
      {60, 0, 0, 6000, 3000},                            // no moves to go: the rest itself
  };
  for (const Case& c : cases) {
    const TimeBudget b = compute_time_budget(c.rest_s, c.inc_s, static_cast<std::int16_t>(c.moves_to_go),
                                             host::ModeClock, 7);
    EXPECT_EQ(b.target, c.target) << c.rest_s << " " << c.inc_s << " " << c.moves_to_go;
    EXPECT_EQ(b.hard, c.hard) << c.rest_s << " " << c.inc_s << " " << c.moves_to_go;
    EXPECT_EQ(b.remaining, c.rest_s * 100);
    EXPECT_EQ(b.depth_limit, 0);
  }
}

TEST(TimeBudget, DepthModesHaveNoTimeLimit) {
  for (std::int16_t mode : {std::int16_t{host::ModeDepth}, std::int16_t{host::ModeAllMoves}}) {
    const TimeBudget b = compute_time_budget(300, 0, 40, mode, 7);
    EXPECT_EQ(b.depth_limit, 7);
    EXPECT_EQ(b.target, NoTimeLimit);
    EXPECT_EQ(b.hard, NoTimeLimit);
  }
  // Depth 0 or less would mean "no limit" and an endless search.
  EXPECT_EQ(compute_time_budget(300, 0, 40, host::ModeDepth, 0).depth_limit, 1);
  EXPECT_EQ(compute_time_budget(300, 0, 40, host::ModeDepth, -3).depth_limit, 1);
  // Infinite and clock modes keep the clock limits and no depth limit.
  EXPECT_EQ(compute_time_budget(300, 0, 40, host::ModeInfinite, 7).target, 750);
  EXPECT_EQ(compute_time_budget(300, 0, 40, host::ModeInfinite, 7).depth_limit, 0);
}

TEST(TimeBudget, OutOfRangeClockFieldsSaturate) {
  const TimeBudget b = compute_time_budget(INT32_MAX, INT32_MAX, host::MovesToGoRestOfGame, host::ModeClock, 1);
  EXPECT_EQ(b.remaining, INT32_MAX);
  EXPECT_EQ(b.target, INT32_MAX);
  const TimeBudget n = compute_time_budget(-100, 0, 40, host::ModeClock, 1);
  EXPECT_LT(n.target, 0);
}

TEST(DrawScore, ByMoveNumberPhaseAndMode) {
  struct Case {
    int contempt, mode, move, middle;
    int root_side_score;
  } cases[] = {
      {0, 0, 1, 0, -66},  {0, 0, 30, 1, -66}, {0, 0, 31, 1, -33}, {0, 0, 31, 0, 0},
      {-50, 0, 1, 1, -116}, {-50, 1, 1, 1, -50}, {20, 1, 80, 0, 20},
  };
  for (const Case& c : cases) {
    const DrawInputs in{c.contempt, c.mode, c.move, c.middle};
    EXPECT_EQ(draw_score(in, true), c.root_side_score);
    EXPECT_EQ(draw_score(in, false), -c.root_side_score);
  }
  // A contempt far beyond its list limits still gives a centipawn score.
  EXPECT_EQ(draw_score(DrawInputs{INT32_MAX, 1, 1, 0}, true), DrawScoreLimit);
  EXPECT_EQ(draw_score(DrawInputs{-INT32_MAX, 0, 1, 0}, true), -DrawScoreLimit);
}

TEST(ScoreToHost, MateBandAndContempt) {
  struct Case {
    int score, contempt, value, kind;
  } cases[] = {
      {32766, 0, 1, host::ScoreMate},   {-32767, 0, 0, host::ScoreMate},
      {-32765, 0, -1, host::ScoreMate}, {32667, 0, 32667, host::ScoreCentipawns},
      {32669, 0, 49, host::ScoreMate},  {32668, 0, 50, host::ScoreMate},
      {32762, 0, 3, host::ScoreMate},   {40000, 0, 0, host::ScoreMate},
      {-50, -50, 0, host::ScoreCentipawns}, {-49, -50, -49, host::ScoreCentipawns},
      {0, -50, 0, host::ScoreCentipawns},   {123, 0, 123, host::ScoreCentipawns},
  };
  for (const Case& c : cases) {
    const host::HostScore s = score_to_host(c.score, c.contempt);
    EXPECT_EQ(s.value, c.value) << c.score;
    EXPECT_EQ(s.kind, c.kind) << c.score;
  }
}

TEST(MoveToHost, SquaresAndPromotions) {
  // e2e4: engine squares 12 -> 28; host squares e2 = 4 * 8 + 1, e4 = 4 * 8 + 3.
  host::HostMove m = move_to_host(12 | 28 << 6 | 1 << 12);
  EXPECT_EQ(m.from, 33);
  EXPECT_EQ(m.to, 35);
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.promotion, 0);
  // b7-b8 promotions: knight 2 -> 3, bishop 5 -> 4, rook 6 -> 5, queen 7 -> 2.
  const int from = 49, to = 57;
  const std::pair<int, int> promotions[] = {{2, 3}, {5, 4}, {6, 5}, {7, 2}};
  for (auto [engine, hostcode] : promotions) {
    m = move_to_host(static_cast<std::uint32_t>(from | to << 6 | 1 << 12 | engine << 18));
    EXPECT_EQ(m.from, 8 + 6);
    EXPECT_EQ(m.to, 8 + 7);
    EXPECT_EQ(m.promotion, hostcode);
  }
}
