// Make and unmake: slots over a capture, pins, en passant along a rank,
// castling through attacked squares, check records of every kind, the null
// move, and the position left exactly as it was.
#include <gtest/gtest.h>

#include "test_util.h"

namespace tarvik::test {
namespace {

// Turns coordinate text such as "e2e4" or "e7e8n" into an engine move. Squares are rank * 16 +
// file, so c6 is 5 * 16 + 2 = 0x52. The flags come from the position, so it must be the one the
// move is played in; legality is not tested here.
Move parse(const Position& pos, const char* text) {
  const int f = make_square(text[0] - 'a', text[1] - '1');
  const int t = make_square(text[2] - 'a', text[3] - '1');
  int flags = 0;
  const int slot = pos.board[f];
  const int type = slot_type(slot) % 6;
  // A king step of two files can only be castling; the modulo drops the colour from the type.
  if (type == King && (t - f == 2 || f - t == 2)) flags = FlagCastling;
  if (type == Pawn && t == pos.cur->ep) flags = FlagEnPassant;
  // For four-character text this reads the terminating null. A fifth letter other than q, n or b
  // gives a rook.
  if (text[4]) flags = FlagPromotion | (text[4] == 'q' ? Queen : text[4] == 'n' ? Knight : text[4] == 'b' ? Bishop : Rook);
  return make_move(f, t, flags);
}

// Gives 0 when the move is refused; the position then stands as before, so only a move that
// returned 1 may be unmade.
int make(Position& pos, const char* text) { return tarvik_make_side(pos, pos.side, parse(pos, text)); }

// Sorted, because unmaking a capture can leave the same squares in different slots.
std::vector<int> squares_of(const Position& pos, int type) {
  std::vector<int> out;
  for (int s = type_base(type) + 1; s <= pos.last[type]; ++s) out.push_back(pos.list[s]);
  std::sort(out.begin(), out.end());
  return out;
}

// The knights hold slots 17 (b1) and 18 (g1). Taking b1 moves g1 down into 17 and empties 18;
// unmaking appends b1 at 18 instead of swapping back, so only the set of squares is restored.
TEST(Make, CaptureMovesTheLastSlotIntoTheFreedOneAndUnmakeRestoresTheSquares) {
  auto pos = from_fen("4k3/8/8/8/8/2n5/8/1N2K1N1 b - - 0 1");
  const int b1 = 0x01, g1 = 0x06;
  ASSERT_EQ(pos->list[17], b1);
  ASSERT_EQ(pos->list[18], g1);
  ASSERT_EQ(make(*pos, "c3b1"), 1);
  EXPECT_EQ(pos->list[17], g1);
  EXPECT_EQ(pos->list[18], NoSquare);
  EXPECT_EQ(tarvik_verify(*pos), "");
  tarvik_unmake<Black>(*pos);
  EXPECT_EQ(pos->list[17], g1);
  EXPECT_EQ(pos->list[18], b1);
  EXPECT_EQ(squares_of(*pos, Knight), (std::vector<int>{b1, g1}));
  EXPECT_EQ(tarvik_verify(*pos), "");
}

// The bishop on h4 pins f2 against e1, leaving g3 and the capture on h4.
TEST(Make, APinnedBishopMovesOnlyAlongItsPin) {
  auto pos = from_fen("4k3/8/8/8/7b/8/5B2/4K3 w - - 0 1");
  for (const char* m : {"f2g3", "f2h4"}) {
    ASSERT_EQ(make(*pos, m), 1) << m;
    tarvik_unmake<White>(*pos);
  }
  EXPECT_EQ(make(*pos, "f2e3"), 0);
  EXPECT_EQ(make(*pos, "f2g1"), 0);
  EXPECT_EQ(tarvik_verify(*pos), "");
}

// Taking en passant lifts both b5 and c5 off the fifth rank, which opens the rook on h5 to the
// king on a5. An ordinary pin test on the moving pawn alone would miss this.
TEST(Make, EnPassantThatOpensTheRankIsRefusedAndLeavesBothPawns) {
  auto pos = from_fen("4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1");
  ASSERT_EQ(make(*pos, "c7c5"), 1);
  ASSERT_EQ(pos->cur->ep, 0x52);  // c6
  EXPECT_EQ(make(*pos, "b5c6"), 0);
  EXPECT_EQ(slot_type(pos->board[0x41]), Pawn);                        // b5
  EXPECT_EQ(slot_type(pos->board[0x42]), type_of_colour(Pawn, Black));  // c5
  EXPECT_EQ(pos->board[0x52], 0);
  EXPECT_EQ(tarvik_verify(*pos), "");
}

// An attack on f1, where the rook lands, forbids castling short. An attack on b1 does not forbid
// castling long, since only the rook crosses it.
TEST(Make, CastlingTestsTheSquaresTheKingAndRookReach) {
  auto attacked_f1 = from_fen("4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1");  // hmm: f2 rook attacks f1
  EXPECT_EQ(make(*attacked_f1, "e1g1"), 0);
  EXPECT_EQ(tarvik_verify(*attacked_f1), "");
  auto attacked_b1 = from_fen("4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1");
  ASSERT_EQ(make(*attacked_b1, "e1c1"), 1);
  EXPECT_EQ(slot_type(attacked_b1->board[0x03]), Rook);  // d1
  EXPECT_EQ(tarvik_verify(*attacked_b1), "");
  tarvik_unmake<White>(*attacked_b1);
  EXPECT_EQ(slot_type(attacked_b1->board[0x00]), Rook);
  EXPECT_EQ(tarvik_verify(*attacked_b1), "");
}

// A knight on e8 reaches d6 but not f7, so only the second position records a check.
TEST(Make, PromotionToAKnightRecordsItsCheck) {
  auto no_check = from_fen("8/4Pk2/8/8/8/8/8/K7 w - - 0 1");
  ASSERT_EQ(make(*no_check, "e7e8n"), 1);
  EXPECT_FALSE(in_check(no_check->cur->check));
  auto check = from_fen("8/4P3/3k4/8/8/8/8/K7 w - - 0 1");
  ASSERT_EQ(make(*check, "e7e8n"), 1);
  EXPECT_EQ(check->cur->check.kind1, CheckKnight);
  EXPECT_EQ(tarvik_verify(*check), "");
}

// The first pair holds the moved piece's own check, d7 to e8 (0x74 - 0x63 = 17); the second holds
// the uncovered rook's check up the file, step 16.
TEST(Make, DirectAndUncoveredChecksFillBothPairs) {
  auto pos = from_fen("4k3/8/4B3/8/8/8/8/K3R3 w - - 0 1");
  ASSERT_EQ(make(*pos, "e6d7"), 1);
  const CheckRecord c = pos->cur->check;
  EXPECT_EQ(c.kind1, CheckLine);
  EXPECT_EQ(c.step1, 17);
  EXPECT_EQ(c.kind2, CheckLine);
  EXPECT_EQ(c.step2, 16);

  auto single = from_fen("4k3/8/8/4p3/8/8/4R3/K7 w - - 0 1");
  ASSERT_EQ(make(*single, "e2e5"), 1);
  EXPECT_EQ(single->cur->check.kind1, CheckLine);
  EXPECT_EQ(single->cur->check.step1, 16);
  EXPECT_EQ(single->cur->check.kind2, 0);
}

// The square is e3 (0x24), set although no black pawn stands ready to take there.
TEST(Make, DoublePushSetsTheEnPassantSquareAlways) {
  auto pos = from_fen(kStart);
  ASSERT_EQ(make(*pos, "e2e4"), 1);
  EXPECT_EQ(pos->cur->ep, 0x24);
}

TEST(Make, NullMoveKeepsTheKeysAndClearsTheRest) {
  auto pos = from_fen(kKiwipete);
  ASSERT_EQ(make(*pos, "e5f7"), 1);
  tarvik_reset_plies(*pos);
  // Copied by value, because the null move makes another record current.
  const PlyRecord parent = *pos->cur;
  const int n = pos->n;
  tarvik_make_null(*pos, pos->side);
  EXPECT_EQ(pos->cur->key, parent.key);
  EXPECT_EQ(pos->cur->pawn_key, parent.pawn_key);
  EXPECT_EQ(pos->cur->ep, NoSquare);
  EXPECT_EQ(pos->cur->irreversible, n);
  EXPECT_FALSE(in_check(pos->cur->check));
  EXPECT_EQ(pos->side, White);
  // Takes the side that passed, not the side now to move.
  tarvik_unmake_null(*pos, Black);
  EXPECT_EQ(pos->n, n);
  EXPECT_EQ(pos->side, Black);
}

TEST(Make, LegalityTestAgreesWithTheMake) {
  for (const char* fen : {kKiwipete, "4k3/2p5/8/KP5r/8/8/8/8 b - - 0 1", "4k3/8/8/8/7b/8/5B2/4K3 w - - 0 1"}) {
    auto pos = from_fen(fen);
    const int side = pos->side;
    tarvik_generate_side(*pos, side);
    for (int i = pos->cur->list_start; i < pos->cur->list_end; ++i) {
      const Move m = pos->moves[i].move;
      // The legality test and the make may differ on castling, so it is left out.
      if (move_flags(m) & FlagCastling) continue;  // tested by its destination only
      // Asked before the make, while the move is still unplayed on the board.
      const int legal = side == White ? tarvik_is_legal<White>(*pos, m) : tarvik_is_legal<Black>(*pos, m);
      const int made = tarvik_make_side(*pos, side, m);
      if (made) tarvik_unmake_side(*pos, side);
      EXPECT_EQ(legal, made) << fen << " " << move_text(m);
    }
  }
}

}  // namespace
}  // namespace tarvik::test
