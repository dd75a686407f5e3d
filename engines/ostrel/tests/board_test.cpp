// Generation, make, exchange and set-up checks of the board.
#include <algorithm>

#include "helpers.h"
#include "ostrel/engine/makemove.h"
#include "ostrel/engine/movegen.h"
#include "ostrel/engine/ordering.h"

namespace ostrel_test {
namespace {

// Checks the board code on small hand-made positions: what the generator lists, what the make
// refuses, the static exchange value and which set-ups are accepted. Typically a case builds a
// position from FEN, looks up a move by its text and plays it on a copy. A listed move is not yet
// a legal one, so listing and making are checked separately.
MoveList generate(const OstrelPosition& p) {
  MoveList list;
  ostrel_generate(p, list, Ordering{});
  return list;
}

// The answer points into the list, which must outlive it. A promotion is found only with its
// letter, as in a7a8q.
const MoveEntry* find(const MoveList& list, const std::string& text) {
  for (int i = 0; i < list.count; ++i)
    if (move_text(list.entry[i].move) == text) return &list.entry[i];
  return nullptr;
}

// "d6" gives file 3 and rank 5, so 5 * 8 + 3 = 43; the name is not checked.
int square(const char* name) { return square_of(name[0] - 'a', name[1] - '1'); }

TEST(Board, CastlingThroughAttackedSquareIsRefusedByTheMake) {
  // The rook on f8 attacks f1, which the king crosses; g1 itself is not attacked.
  const OstrelPosition p = position("4kr2/8/8/8/8/8/8/4K2R w K - 0 1");
  const MoveList list = generate(p);
  const MoveEntry* castle = find(list, "e1g1");
  ASSERT_NE(castle, nullptr) << "the generator offers castling whenever the right stands";
  OstrelPosition copy = p;
  EXPECT_EQ(ostrel_make_move(copy, castle->move), 0);

  const OstrelPosition free_path = position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  OstrelPosition made = free_path;
  // The temporary list lives to the end of the full expression, so find's pointer is still good
  // when the move is read.
  ASSERT_EQ(ostrel_make_move(made, find(generate(free_path), "e1g1")->move), 1);
  EXPECT_EQ(made.board[square("f1")].piece, Rook);
  EXPECT_EQ(made.board[square("g1")].piece, King);
  // castled notes that White has castled; castling holds the rights still left, here none.
  EXPECT_EQ(made.castled[White], 1);
  EXPECT_EQ(made.castling, 0);
  EXPECT_EQ(ostrel_position_fault(made), nullptr);
}

TEST(Board, PromotionGivesFourEntriesQueenFirst) {
  const MoveList list = generate(position("8/P7/8/8/8/8/8/k6K w - - 0 1"));
  std::vector<const MoveEntry*> promotions;
  for (int i = 0; i < list.count; ++i)
    if (move_flags(list.entry[i].move) & FlagPromotion) promotions.push_back(&list.entry[i]);
  // A fatal check, so the indexing below cannot run past a shorter vector.
  ASSERT_EQ(promotions.size(), 4u);
  EXPECT_EQ(move_promotion(promotions[0]->move), Queen);
  EXPECT_EQ(promotions[0]->score, 20000000);
  EXPECT_GT(promotions[1]->score, promotions[2]->score);
  EXPECT_GT(promotions[2]->score, promotions[3]->score);
}

TEST(Board, InCheckOnlyEvasionsAreListedInOstrel4) {
  // The rook on e8 checks; c1-b2 neither blocks nor captures.
  const OstrelPosition p = position("4r2k/8/8/8/8/8/8/2B1K3 w - - 0 1");
  const MoveList list = generate(p);
  if (kVersion.check_filter) {
    EXPECT_EQ(find(list, "c1b2"), nullptr);
    // The filtered list must be playable throughout: e1e2, still on the rook's file, would fail
    // here if it were listed.
    for (int i = 0; i < list.count; ++i) {
      OstrelPosition copy = p;
      EXPECT_EQ(ostrel_make_move(copy, list.entry[i].move), 1) << move_text(list.entry[i].move);
    }
  } else {
    EXPECT_NE(find(list, "c1b2"), nullptr);
  }
}

TEST(Board, EnPassantNeedsTheDoubleSteppedPawnAndACapturer) {
  // The square is kept only with the enemy pawn on d5, d6 empty and a white pawn beside it. A 0
  // can mean none because square 0 is a1, never an en-passant target.
  EXPECT_EQ(position("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1").ep, square("d6"));
  EXPECT_EQ(position("4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1").ep, 0) << "no pawn on d5";
  EXPECT_EQ(position("4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1").ep, 0) << "no white pawn beside it";
  EXPECT_EQ(position("4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1").ep, 0) << "the passed square is taken";
  EXPECT_EQ(position("4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1").ep, square("d3"));

  // A make never takes an empty square en passant.
  OstrelPosition p = position("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1");
  // Set by hand, since position() drops this square when d5 is empty; the make has to notice that
  // for itself.
  p.ep = static_cast<std::uint8_t>(square("d6"));
  EXPECT_EQ(ostrel_make_move(p, make_move_word(square("e5"), square("d6"), FlagEnPassant | FlagPawnMove)), 0);
}

TEST(Board, MakeRefusesMovesThatDoNotFitTheBoard) {
  const OstrelPosition p = position("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  struct Case {
    OstrelMove move;
    const char* why;
  } cases[] = {
      {make_move_word(square("e8"), square("e7"), 0), "not the mover's piece"},
      {make_move_word(square("d4"), square("d5"), 0), "empty from-square"},
      {make_move_word(square("e1"), square("e2"), 0), "own piece on the target"},
      {make_move_word(square("e2"), square("e3"), FlagPawnMove | FlagDoubleStep), "double step of one square"},
      {make_move_word(square("e1"), square("g1"), FlagCastling), "castling without the right"},
      {make_move_word(70, square("e3"), 0), "square off the board"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps a refused make from influencing the next one.
    OstrelPosition copy = p;
    EXPECT_EQ(ostrel_make_move(copy, c.move), 0) << c.why;
  }
}

// The values follow from pawn 100, knight 330 and rook 550. Rook takes pawn and is retaken: 100 -
// 550 = -450. With the queen behind the rook she wins the recapturing pawn: 100 - 550 + 100 =
// -350. The knight gives 100 - 330 = -230. With two rooks against one, 100 - 550 + 550 = 100.
TEST(Board, StaticExchange) {
  struct Case {
    const char* fen;
    const char* from;
    const char* to;
    int value;
  } cases[] = {
      {"4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5", 100},         // undefended pawn
      {"4k3/8/4p3/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5", -450},      // pawn defends
      {"4k3/8/4p3/3p4/8/8/3R4/3QK3 w - - 0 1", "d2", "d5", -350},    // queen behind the rook recaptures
      {"4k3/8/4p3/3p4/8/2N5/8/4K3 w - - 0 1", "c3", "d5", -230},     // knight for a pawn
      {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", 100},      // rook d8 recaptures, rook d1 again
  };
  for (const Case& c : cases) {
    const OstrelPosition p = position(c.fen);
    EXPECT_EQ(ostrel_see(square(c.to), p, White, square(c.from)), c.value) << c.fen;
  }
}

// The side to move may stand in check, but the other side may not, as its king could be taken at
// once.
TEST(Board, SetUpRefusesBoardsTheSearchCannotUse) {
  struct Case {
    const char* fen;
    bool accepted;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", false},          // no black king
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", false},       // two white kings
      {"4k3/8/8/8/8/8/8/4K2r w - - 0 1", true},        // White in check, to move
      {"4k2R/8/8/8/8/8/8/4K3 w - - 0 1", false},       // Black in check, White to move
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},       // pawn on the last rank
  };
  for (const Case& c : cases) {
    OstrelPosition p;
    // An empty reason means the board was accepted.
    EXPECT_EQ(setup_error(c.fen, p).empty(), c.accepted) << c.fen;
  }
}

TEST(Board, CastlingRightsNeedKingAndRookAtHome) {
  // The text claims all four rights, but h1 and h8 are empty. The short rights must go, because
  // the generator offers castling whenever a right stands.
  const OstrelPosition p = position("r3k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1");
  EXPECT_EQ(p.castling, WhiteLong | BlackLong);
}

TEST(Board, MoveListAppendsAreBounded) {
  MoveList list;
  for (int i = 0; i < kMaxMoves + 40; ++i) list.add(static_cast<OstrelMove>(i + 1), i);
  EXPECT_EQ(list.count, kMaxMoves);
  // Moves are numbered from 1, so the last slot holds kMaxMoves. This shows that the 40 surplus
  // appends were dropped and did not overwrite it.
  EXPECT_EQ(list.entry[kMaxMoves - 1].move, static_cast<OstrelMove>(kMaxMoves));

  // A garbage board of 26 queens and seven pawns about to promote: the
  // generators stay inside the list (the sanitizer build watches the writes).
  // Not a position a host may send (Black stands in check), so it is built
  // square by square.
  const char* ranks[8] = {"K.QQQ.Q.", "QQ....Q.", "...Q...Q", "Q....Q..",
                          "Q.Q....Q", "Q...QQQ.", "PPPPPPP.", ".......k"};
  OstrelPosition p{};
  for (int sq = 0; sq < 64; ++sq) {
    // ranks[0] is the first rank, the reverse of FEN order, so the pawns stand on the seventh and
    // the black king on h8.
    const char c = ranks[rank_of(sq)][file_of(sq)];
    p.board[sq] = c == 'Q' ? OstrelSquare{Queen, White}
                  : c == 'P' ? OstrelSquare{Pawn, White}
                  : c == 'K' ? OstrelSquare{King, White}
                  : c == 'k' ? OstrelSquare{King, Black}
                             : kEmpty;
  }
  p.side = White;
  ASSERT_TRUE(ostrel_finish_position(p));
  ostrel_generate(p, list, Ordering{});
  // The lower bound proves the board is crowded enough for the limit below to mean something.
  EXPECT_GT(list.count, 200);
  EXPECT_LE(list.count, kMaxMoves);
  ostrel_generate_captures(p, list, 0);
  EXPECT_LE(list.count, kMaxMoves);
}

}  // namespace
}  // namespace ostrel_test
