// King safety and development.
#include <gtest/gtest.h>

#include "quorrin/engine/makemove.h"
#include "quorrin/engine/eval/king_safety.h"
#include "quorrin/engine/eval/pawns.h"
#include "eval_fixture.h"

namespace quorrin::test {
namespace {

int king_term(EvalSetup& s, KingInfo& kings) {
  return king_safety(s.t(), s.state, pawn_structure(s.t(), s.state), kRootPly, kings);
}

TEST(KingSafety, NoTricksPenaltyOnlyWhenSwitchedOff) {
  // The root side's king on g1 behind an open h-file, the opponent with rook and queen.
  const char* fen = "r4rk1/ppq2pp1/2n1pn2/8/8/2N1PN2/PPQ2PP1/R4RK1 w - - 0 15";
  KingInfo kings;
  auto on = eval_setup(fen, Phase::Middlegame, 1);
  auto off = eval_setup(fen, Phase::Middlegame, 0);
  EXPECT_EQ(king_term(*off, kings) - king_term(*on, kings), -kNoTricksPenalty);
  // Black searching: the mirrored case.
  auto black_on = eval_setup(mirror_fen(fen), Phase::Middlegame, 1);
  auto black_off = eval_setup(mirror_fen(fen), Phase::Middlegame, 0);
  EXPECT_EQ(king_term(*black_off, kings) - king_term(*black_on, kings), kNoTricksPenalty);
  // The full evaluation carries it for the side to move.
  EXPECT_EQ(on->eval() - off->eval(), kNoTricksPenalty);
}

TEST(KingSafety, CountersNeedMaterialOnBothSides) {
  // White has two rooks and a knight (12 units): no danger counted on either side.
  auto s = eval_setup("r4rk1/ppq2ppp/8/8/8/8/PP3PPP/R1N2RK1 w - - 0 1");
  KingInfo kings;
  EXPECT_EQ(king_term(*s, kings), 0);
  EXPECT_EQ(kings.danger[kWhite], 0);
  EXPECT_EQ(kings.danger[kBlack], 0);
}

TEST(KingSafety, CounterIsCappedAndTargetsShiftOffTheRookFiles) {
  // Kings without a pawn in front of them, in the open centre.
  auto s = eval_setup("r2qk2r/8/8/8/4K3/8/8/R2Q3R w - - 0 1");
  KingInfo kings;
  king_term(*s, kings);
  EXPECT_EQ(kings.danger[kWhite], kKingDangerMax);
  EXPECT_LE(kings.danger[kBlack], kKingDangerMax);
  auto corner = eval_setup("r2q3k/6pp/8/8/8/8/PP6/K2Q3R w - - 0 1");
  king_term(*corner, kings);
  EXPECT_EQ(kings.target[kWhite], B1);
  EXPECT_EQ(kings.target[kBlack], G8);
}

TEST(KingSafety, CastledShelterCountsAgainstTheAttackersMaterial) {
  // The same king position, once with an intact shelter and once with the
  // g-pawn gone: the weaker shelter costs the defender.
  KingInfo intact_kings, broken_kings;
  auto intact = eval_setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  auto broken = eval_setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2P1P/R1BQ1RK1 w - - 0 7");
  const int a = king_term(*intact, intact_kings), b = king_term(*broken, broken_kings);
  EXPECT_GT(broken_kings.danger[kWhite], intact_kings.danger[kWhite]);
  EXPECT_LT(b, a);
}

TEST(Development, LosingTheCastlingRightsInTheSearchCosts) {
  auto s = eval_setup("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", Phase::Opening, 1, 3);
  Tree& t = s->t();
  const PawnStructure ps = pawn_structure(t, s->state);
  const int before = development(t, s->state, ps, kRootPly);
  make_move(t, kRootPly, encode_move(E1, E2, kKing), kWhite);
  ASSERT_EQ(t.state[kRootPly + 1].castling[kWhite], 0);
  const int after = development(t, s->state, ps, kRootPly + 1);
  const int units = t.piece_units[kBlack];
  const int lost = kVersion.castling_penalty_by_units ? kUnitsLostCastlingRoot * units / kUnitsLostCastlingDivisor
                       : kLostCastlingRoot * kLostCastlingWeight;
  const int not_castled = kVersion.castling_penalty_by_units ? kUnitsNotCastled * units / kUnitsNotCastledDivisor : kNotCastled;
  EXPECT_EQ(before - after, lost - not_castled);
}

TEST(Development, UndevelopedPiecesAndEarlyQueen) {
  // White's queen is out while three minor pieces stay at home.
  auto s = eval_setup("rnbqkbnr/pppp1ppp/8/4p3/4P3/5Q2/PPPP1PPP/RNB1KBNR b KQkq - 1 2", Phase::Opening, 1, 2);
  auto home = eval_setup("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 1 2", Phase::Opening, 1, 2);
  const PawnStructure ps = pawn_structure(s->t(), s->state);
  EXPECT_EQ(development(s->t(), s->state, ps, kRootPly) - development(home->t(), home->state, ps, kRootPly),
            -kEarlyQueen);
}

}  // namespace
}  // namespace quorrin::test
