// Static evaluation: colour symmetry over a table of positions, drawn
// material, the lazy cut-off, opposite-coloured bishops and the phase set-up.
#include <gtest/gtest.h>

#include "quorrin/engine/eval/king_safety.h"
#include "quorrin/engine/eval/pawns.h"
#include "quorrin/engine/eval/pieces.h"
#include "eval_fixture.h"

namespace quorrin::test {
namespace {

struct MirrorCase {
  const char* name;
  const char* fen;
  Phase phase;
  int no_tricks;
};

const MirrorCase kMirrorCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", Phase::Opening, 1},
    {"ruy_lopez", "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3", Phase::Opening, 1},
    {"italian", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5", Phase::Opening, 1},
    {"white_castled", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4", Phase::Opening, 1},
    {"kings_indian", "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP3PPP/R1BQKB1R w KQ - 1 6", Phase::Opening, 1},
    {"castled_both", "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7", Phase::Middlegame, 1},
    {"long_castled", "2kr3r/pppq1ppp/2n1bn2/3p4/3P4/2N1BN2/PPPQ1PPP/2KR3R b - - 0 10", Phase::Middlegame, 1},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", Phase::Middlegame, 1},
    {"pinned_bishops", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", Phase::Middlegame, 1},
    {"dragon", "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9", Phase::Middlegame, 1},
    {"storm", "2kr3r/ppp2ppp/2n5/3q4/6P1/5P1P/PPP1Q3/R1B2RK1 w - - 0 15", Phase::Middlegame, 1},
    {"rooks_seventh", "r5k1/1R3ppp/p7/8/8/8/5PPP/3R2K1 w - - 0 25", Phase::Middlegame, 1},
    {"open_h_file_tricks", "r4rk1/ppq2pp1/2n1pn2/8/8/2N1PN2/PPQ2PP1/R4RK1 w - - 0 15", Phase::Middlegame, 0},
    {"trapped_bishop", "r2qk2r/Bpp2ppp/2n2n2/4p3/4P3/2N5/PPP2PPP/R2QK2R b KQkq - 0 10", Phase::Middlegame, 1},
    {"outside_passer", "8/5pk1/6p1/1P6/8/6P1/5PK1/8 w - - 0 40", Phase::Endgame, 1},
    {"race_one_side", "8/8/k7/7p/P7/K7/8/8 w - - 0 1", Phase::Endgame, 1},
    {"race_both", "4k3/8/8/8/P7/8/7p/4K3 b - - 0 1", Phase::Endgame, 1},
    {"king_and_pawn", "3k4/8/3K4/3P4/8/8/8/8 b - - 0 1", Phase::Endgame, 1},
    {"pawn_ending", "8/8/3k4/3p4/8/3K4/3P4/8 w - - 0 1", Phase::Endgame, 1},
    {"rook_pawn_ending", "8/8/4k3/8/4P3/8/4K3/r6R w - - 0 1", Phase::Endgame, 1},
    {"bishop_knight_mate", "8/8/8/4k3/8/8/8/4KBN1 w - - 0 1", Phase::Endgame, 1},
    {"queen_mate", "8/8/8/3k4/8/8/8/3QK3 b - - 0 1", Phase::Endgame, 1},
    {"wrong_bishop", "7k/8/8/8/8/8/7P/1B4K1 w - - 0 1", Phase::Endgame, 1},
    {"knight_against_pawn", "8/8/4k3/4p3/8/8/8/4K1N1 w - - 0 1", Phase::Endgame, 1},
    {"opposite_bishops", "4k3/3pr3/2b5/8/8/4B3/3PR3/4K3 w - - 0 1", Phase::Endgame, 1},
    {"connected_passers", "8/1PP5/8/8/8/8/8/k5K1 w - - 0 1", Phase::Endgame, 1},
    {"rook_and_passer", "2r3k1/5pp1/7p/3P4/8/6P1/5P1P/3R2K1 w - - 0 30", Phase::Endgame, 1},
    {"hidden_passer", "6k1/2p5/2P5/1P6/8/8/8/6K1 w - - 0 1", Phase::Endgame, 1},
    {"backward_pawn", "4k3/pp3ppp/3p4/2pP4/2P5/8/PP3PPP/4K3 w - - 0 1", Phase::Endgame, 1},
    {"rook_endgame_many", "6k1/5ppp/8/p7/P7/8/5PPP/R5K1 b - - 0 35", Phase::Endgame, 1},
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.fen; }

class MirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// A colour-mirrored position gets the same score for the side to move, and
// each position is evaluated the same way again from a fresh state.
TEST_P(MirrorTest, MirroredPositionScoresTheSame) {
  const MirrorCase& c = GetParam();
  auto original = eval_setup(c.fen, c.phase, c.no_tricks);
  auto mirrored = eval_setup(mirror_fen(c.fen), c.phase, c.no_tricks);
  const int score = original->eval();
  EXPECT_EQ(score, mirrored->eval()) << c.fen << " / " << mirror_fen(c.fen);
  EXPECT_EQ(score, original->eval()) << "a second evaluation (pawn structure reused) differs";

  // The same with the other side as the root side (a node deeper in the
  // search): the root-side terms move to the other colour in both.
  prepare_evaluation(original->t(), original->state, opponent(original->side), 10);
  prepare_evaluation(mirrored->t(), mirrored->state, opponent(mirrored->side), 10);
  EXPECT_EQ(original->eval(), mirrored->eval()) << c.fen << " with the other root side";
}

INSTANTIATE_TEST_SUITE_P(Positions, MirrorTest, ::testing::ValuesIn(kMirrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawMaterial, DeadDrawsAndSidesThatCannotWin) {
  struct Case {
    const char* fen;
    int expected;
  } cases[] = {
      {"8/8/8/4k3/8/8/8/4K1N1 w - - 0 1", 1},         // king and knight against king
      {"7k/8/8/8/8/8/7P/1B4K1 w - - 0 1", 1},         // h-pawn, light bishop, king on h8
      {"7k/8/8/8/8/8/7P/2B3K1 w - - 0 1", -2},        // the right bishop: only black cannot win
      {"8/8/8/8/8/2k5/P7/K7 w - - 0 1", -2},          // the black king is not in front of the pawn
      {"k7/8/8/8/8/8/P6P/K7 w - - 0 1", -2},          // pawns on both rook files
      {"8/8/4k3/4p3/8/8/8/4K1N1 w - - 0 1", -1},      // the knight's side cannot win
      {"8/8/4k3/4p3/8/8/8/1N2K1N1 w - - 0 1", 0},     // two knights are not treated so
      {"8/p7/8/8/k7/8/1K6/8 w - - 0 1", 1},          // a-pawn of black, white king in front
      {"8/8/k7/7p/P7/K7/8/8 w - - 0 1", 0},          // the defender's own pawn still runs
  };
  for (const Case& c : cases) {
    auto s = eval_setup(c.fen, Phase::Endgame);
    EXPECT_EQ(draw_material(s->pos()), c.expected) << c.fen;
  }
}

TEST(Evaluate, DrawnMaterialAnswersTheDrawScoreForTheSideToMove) {
  auto dead = eval_setup("8/8/8/4k3/8/8/8/4K1N1 w - - 0 1", Phase::Endgame);
  dead->state.root_draw = -66;
  EXPECT_EQ(dead->eval(), -66);
  // Not the root side to move: the draw is worth the opposite.
  EXPECT_EQ(evaluate(dead->t(), dead->state, kRootPly, kBlack, -99999, 99999), 66);

  // The knight's side is ahead in material but cannot win: draw score.
  auto knight = eval_setup("8/8/4k3/4p3/8/8/8/4K1N1 w - - 0 1", Phase::Endgame);
  knight->state.root_draw = -20;
  EXPECT_EQ(knight->eval(), -20);
  // Four pawns against the knight: the score in the pawns' favour stands.
  auto pawns = eval_setup("8/8/3kp3/3pp3/4p3/8/8/4K1N1 b - - 0 1", Phase::Endgame);
  pawns->state.root_draw = 0;
  EXPECT_GT(pawns->eval(), 0);
}

TEST(Evaluate, LazyCutOffAnswersTheWindowBound) {
  // A rook up: the cheap score is some 500 beyond the window.
  auto s = eval_setup("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", Phase::Endgame);
  const int full = s->eval();
  ASSERT_GT(full, 400);
  // The margin now covers this position's piece terms: a window around the
  // score gets the full score.
  EXPECT_EQ(evaluate(s->t(), s->state, kRootPly, kWhite, full - 10, full + 10), full);
  s->state.lazy_margin = 60;
  EXPECT_EQ(evaluate(s->t(), s->state, kRootPly, kWhite, -100, 0), 0);
  EXPECT_EQ(evaluate(s->t(), s->state, kRootPly, kBlack, 0, 100), 0);  // black: far below alpha
}

TEST(Evaluate, LazyMarginGrowsToTheLargestPieceTerm) {
  auto s = eval_setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  s->state.lazy_margin = 0;
  s->eval();
  const int grown = s->state.lazy_margin;
  EXPECT_GT(grown, 0);
  s->state.lazy_margin = 1000;
  s->eval();
  EXPECT_EQ(s->state.lazy_margin, 1000);
}

TEST(Evaluate, OppositeColouredBishopsHalveTheScore) {
  // Rook and bishop each (8 units): the whole score halves.
  auto opposite = eval_setup("4k3/3pr3/2b5/8/8/4B3/3PR3/4K3 w - - 0 1", Phase::Endgame);
  EXPECT_EQ(scale_opposite_bishops(opposite->pos(), 101), 50);
  EXPECT_EQ(scale_opposite_bishops(opposite->pos(), -101), -50);
  auto same = eval_setup("4k3/3pr3/2b5/8/8/5B2/3PR3/4K3 w - - 0 1", Phase::Endgame);
  EXPECT_EQ(scale_opposite_bishops(same->pos(), 101), 101);
  // Rook, bishop and knight each (10 units): only the part above the material.
  auto heavier = eval_setup("4k3/3pr1n1/2b5/8/8/4B3/3PR1N1/4K3 w - - 0 1", Phase::Endgame);
  ASSERT_EQ(heavier->pos().material, 0);
  EXPECT_EQ(scale_opposite_bishops(heavier->pos(), 80), 40);
  auto extra_pawn = eval_setup("4k3/3pr1n1/2b5/8/8/4B3/2PPR1N1/4K3 w - - 0 1", Phase::Endgame);
  EXPECT_EQ(scale_opposite_bishops(extra_pawn->pos(), 180), 140);
}

TEST(Evaluate, MopUpDrivesTheLoneKing) {
  // King and queen, the kings two squares apart: the lone king in the corner
  // is worse for it than in the centre, and a closer king helps.
  auto corner = eval_setup("k7/8/2K5/8/8/8/8/3Q4 b - - 0 1", Phase::Endgame);
  auto centre = eval_setup("8/8/8/3k4/8/3K4/8/3Q4 b - - 0 1", Phase::Endgame);
  auto far = eval_setup("k7/8/8/8/8/8/8/3QK3 b - - 0 1", Phase::Endgame);
  EXPECT_GT(mop_up(corner->pos()), mop_up(centre->pos()));
  EXPECT_GT(mop_up(corner->pos()), mop_up(far->pos()));
  EXPECT_EQ(mop_up(corner->pos()), kMopUpKingStep + kEdgeTable[A8]);
  // Bishop and knight: the corners of the bishop's colour count (f1: light).
  auto light_corner = eval_setup("k7/8/8/8/8/8/8/4KBN1 b - - 0 1", Phase::Endgame);
  auto dark_corner = eval_setup("7k/8/8/8/8/8/8/4KBN1 b - - 0 1", Phase::Endgame);
  EXPECT_EQ(mop_up(light_corner->pos()), kBishopKnightByDistance[0]);
  EXPECT_EQ(mop_up(dark_corner->pos()), kBishopKnightByDistance[7]);
}

TEST(PrepareEvaluation, PhaseMovesOnBeforeASearch) {
  const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  EXPECT_EQ(eval_setup(start, Phase::Opening, 1, 10)->state.opening, 1);
  auto late = eval_setup(start, Phase::Opening, 1, 26);
  EXPECT_EQ(late->state.opening, 0);
  EXPECT_EQ(late->state.middlegame, 1);
  // No rights left and the minor pieces developed: the opening is over.
  auto developed = eval_setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R2Q1RK1 w - - 0 7",
                              Phase::Opening, 1, 7);
  EXPECT_EQ(developed->state.middlegame, 1);
  // Both sides at 13 units or less: the endgame.
  auto endgame = eval_setup("r3k3/ppp2ppp/2n5/8/8/2N5/PPP2PPP/R3K3 w - - 0 30", Phase::Middlegame);
  EXPECT_EQ(endgame->state.endgame, 1);
  EXPECT_EQ(endgame->state.middlegame, 0);
}

TEST(PrepareEvaluation, ChangedRootSideStripsStoredBounds) {
  auto s = eval_setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  Tree& t = s->t();
  advance_hash_age(t.hash);
  store_hash(t, kRootPly, 300, kWhite, kBoundExact, 25, false);
  int alpha = -100, beta = 100;
  ASSERT_EQ(probe_hash(t, kRootPly, 240, kWhite, alpha, beta), kProbeExact);
  // The same root side and phase again: the bound stands.
  prepare_evaluation(t, s->state, kWhite, 10);
  alpha = -100, beta = 100;
  EXPECT_EQ(probe_hash(t, kRootPly, 240, kWhite, alpha, beta), kProbeExact);
  // Another root side: only the move guidance is left.
  prepare_evaluation(t, s->state, kBlack, 10);
  alpha = -100, beta = 100;
  EXPECT_NE(probe_hash(t, kRootPly, 240, kWhite, alpha, beta), kProbeExact);
}

}  // namespace
}  // namespace quorrin::test
