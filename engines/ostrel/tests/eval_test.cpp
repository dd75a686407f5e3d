// Static evaluation: symmetry, the draw rule, the trapped bishop, the stage
// and the pawn table.
#include "ostrel/engine/evaluate.h"
#include "helpers.h"

namespace ostrel_test {
namespace {

// The colour-mirrored position: ranks flipped, colours swapped, the other
// side to move.
OstrelPosition mirrored(const OstrelPosition& p) {
  OstrelPosition m = p;
  for (int sq = 0; sq < 64; ++sq) {
    OstrelSquare s = p.board[square_of(file_of(sq), 7 - rank_of(sq))];
    if (s.piece != NoPiece) s.side ^= 1;
    m.board[sq] = s;
  }
  m.side = p.side ^ 1;
  m.castled[White] = p.castled[Black];
  m.castled[Black] = p.castled[White];
  m.castling = 0;
  m.ep = 0;
  EXPECT_TRUE(ostrel_finish_position(m));
  return m;
}

int evaluate(const OstrelPosition& p, HashTables* tables = nullptr) {
  return ostrel_evaluate(p, ostrel_set_stage(p), tables);
}

TEST(Evaluate, InitialPositionIsLevelForEitherSide) {
  OstrelPosition p;
  ostrel_initial_position(p);
  EXPECT_EQ(ostrel_set_stage(p), 0);
  EXPECT_EQ(evaluate(p), 0);
  p.side = Black;
  ostrel_finish_position(p);
  EXPECT_EQ(evaluate(p), 0);
}

// A single bishop is weighed against the pawns on its own square colour,
// which the mirror swaps, so the positions here have no bishops or pairs.
TEST(Evaluate, MirroredPositionsScoreAlike) {
  const char* fens[] = {
      "r2q1rk1/pp3ppp/2n1pn2/3p4/2PP4/2N2N2/PP3PPP/R2QK2R w KQ - 0 8",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1",
      "2r3k1/5ppp/8/3P4/8/8/5PPP/2R3K1 w - - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  };
  for (const char* fen : fens) {
    OstrelPosition p = position(fen);
    p.castled[White] = 1;  // castled terms too
    EXPECT_EQ(evaluate(p), evaluate(mirrored(p))) << fen;
  }
}

TEST(Evaluate, BareMinorPieceCannotWin) {
  EXPECT_EQ(evaluate(position("8/8/4k3/8/8/2N5/8/4K3 w - - 0 1")), 0);
  EXPECT_EQ(evaluate(position("8/8/4k3/8/8/2N5/8/4K3 b - - 0 1")), 0);
  EXPECT_EQ(evaluate(position("8/8/4k3/8/8/2b5/8/4K3 w - - 0 1")), 0);
  EXPECT_GT(evaluate(position("8/8/4k3/8/8/2R5/8/4K3 w - - 0 1")), 400);
}

TEST(Evaluate, TrappedBishopCostsWhite430AndBlack230) {
  // The same trap for either colour: the difference of the two views is the
  // difference of the two penalties.
  const OstrelPosition white_trapped = position("4k3/B1p5/1p6/8/8/8/5PPP/6K1 w - - 0 1");
  EXPECT_EQ(evaluate(white_trapped) - evaluate(mirrored(white_trapped)),
            kTrappedBlackBishop - kTrappedWhiteBishop);
  // Freeing the bishop (no pawn on c7, one on c6 instead) gains far more than
  // the pawn move is worth.
  EXPECT_GT(evaluate(position("4k3/B7/1pp5/8/8/8/5PPP/6K1 w - - 0 1")) - evaluate(white_trapped), 350);
}

TEST(Evaluate, Stages) {
  struct Case {
    const char* fen;
    int stage;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"r1bq1rk1/pp3ppp/2n1pn2/3p4/3P4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8", 1},
      {"r4rk1/pp3ppp/2n5/8/8/2N5/PP3PPP/R4RK1 w - - 0 1", 2},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ostrel_set_stage(position(c.fen)), c.stage) << c.fen;
}

TEST(Evaluate, PawnTableGivesBackExactlyWhatWasComputed) {
  // Stage 3, White's passed pawn on the seventh with Black to move and White
  // without pieces: the runaway term counts.
  const OstrelPosition p = position("8/1P2k3/8/8/8/8/6p1/4K3 b - - 0 1");
  ASSERT_EQ(ostrel_set_stage(p), 3);
  const PawnValue fresh = ostrel_pawn_structure(p, 3);
  EXPECT_EQ(fresh.white_term, kVersion.runaway_terms ? kRunawayValue : 0);
  HashTables tables;
  ASSERT_TRUE(tables.size_hash(1));
  const int uncached = evaluate(p);
  EXPECT_EQ(evaluate(p, &tables), uncached);  // computed and stored
  EXPECT_EQ(evaluate(p, &tables), uncached);  // found
  PawnValue cached{};
  ASSERT_TRUE(tables.pawn_probe(ostrel_pawn_key(p, 3), cached));
  EXPECT_EQ(cached.score, fresh.score);
  EXPECT_EQ(cached.white_term, fresh.white_term);
  EXPECT_EQ(cached.black_term, fresh.black_term);
}

}  // namespace
}  // namespace ostrel_test
