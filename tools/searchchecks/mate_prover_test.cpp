// The prover that the mate checks trust: known mates are found at their
// length and not one move sooner, selfmates likewise, and a mate that looks
// forced but is not (the king takes the checking queen) is refuted.
#include <gtest/gtest.h>

#include "claims.h"
#include "hostchess/notation.h"
#include "mate_prover.h"

namespace searchchecks {
namespace {

hostchess::Position position(const char* fen) {
  hostchess::Position pos;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, pos, error)) << error;
  return pos;
}

Proof prove(const char* fen, Goal goal, int plies, bool side_to_move_chooses = true) {
  const hostchess::Position pos = position(fen);
  ProofBudget budget;
  return forced(pos, side_to_move_chooses ? pos.side : 1 - pos.side, goal, plies, budget);
}

TEST(MateProver, FindsMatesAtTheirLengthOnly) {
  struct Case {
    const char* fen;
    Goal goal;
    int plies;
    bool side_to_move_chooses;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", Goal::Mate, 1, true},
      {"1r4k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", Goal::Mate, 3, true},
      {"3k4/8/2K5/6N1/5p2/8/8/2R5 w - - 0 1", Goal::Mate, 5, true},       // quiet key
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", Goal::Mate, 2, false},            // Black to move is mated
      {"8/5N2/7B/8/4R3/5q1k/Q7/6K1 w - - 0 1", Goal::Selfmate, 2, true},
      {"7K/5kp1/2R5/8/3B2Q1/8/6q1/8 w - - 0 1", Goal::Selfmate, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    EXPECT_EQ(prove(c.fen, c.goal, c.plies, c.side_to_move_chooses), Proof::Yes);
    EXPECT_EQ(prove(c.fen, c.goal, c.plies - 2, c.side_to_move_chooses), Proof::No);
  }
  // A stalemate is no mate.
  EXPECT_EQ(prove("k7/8/1Q6/8/8/8/8/K7 b - - 0 1", Goal::Mate, 2, false), Proof::No);
}

TEST(MateProver, RunsOutOfBudgetWithoutGuessing) {
  const hostchess::Position pos = position("rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 1");
  ProofBudget small;
  small.nodes = 100;
  EXPECT_EQ(forced(pos, pos.side, Goal::Mate, 5, small), Proof::Unknown);
  ProofBudget enough;
  EXPECT_EQ(forced(pos, pos.side, Goal::Mate, 5, enough), Proof::Yes);
}

TEST(MateClaims, LinesAndProofsDecide) {
  const PluginTraits moves{};
  const PluginTraits plies{false, MateUnit::Plies};
  auto line = [](std::initializer_list<const char*> texts, const hostchess::Position& root) {
    Claim c;
    hostchess::Position pos = root;
    for (const char* t : texts) {
      hostchess::Move m;
      std::string error;
      EXPECT_TRUE(hostchess::parse_move(pos, t, m, error)) << error;
      c.line.push_back({m.from, m.to, 0, m.promotion});
      pos = hostchess::make_move(pos, m);
    }
    return c;
  };
  // The king simply takes the queen: no mate in 3 plies.
  const hostchess::Position queen = position("8/8/p1Q3K1/3B4/1k6/6p1/4N3/8 w - - 5 64");
  Claim c = line({"c6c4", "b4a5", "c4b4"}, queen);
  c.value = 3;
  EXPECT_EQ(check_claim(queen, c, plies, host::ModeDepth).verdict, Verdict::Refuted);
  // A mate in 4 claimed as 3 with its first move alone.
  const hostchess::Position four = position("3Q4/6k1/1P6/8/6KP/8/5P2/8 w - - 11 77");
  c = line({"d8e7"}, four);
  c.value = 3;
  EXPECT_EQ(check_claim(four, c, moves, host::ModeClock).verdict, Verdict::Refuted);
  c.value = 4;
  EXPECT_EQ(check_claim(four, c, moves, host::ModeClock).verdict, Verdict::Proven);
  // A line that ends in the mate proves it; being mated is negative.
  const hostchess::Position mated = position("k7/8/1K6/8/8/8/8/7R b - - 0 1");
  c = line({"a8b8", "h1h8"}, mated);
  c.value = -1;
  EXPECT_EQ(check_claim(mated, c, moves, host::ModeDepth).verdict, Verdict::Proven);
  c.value = -2;
  EXPECT_EQ(check_claim(mated, c, plies, host::ModeDepth).verdict, Verdict::Proven);
  c.value = 1;
  EXPECT_EQ(check_claim(mated, c, moves, host::ModeDepth).verdict, Verdict::Refuted);
}

}  // namespace
}  // namespace searchchecks
