// Legal move generation for the engine's board.
#include "endbase/engine/movegen.h"

#include <initializer_list>

#include "endbase/engine/makemove.h"

// Walks the board in square order and turns each man of the side to move into candidate moves by
// its type. Every candidate goes through add, which plays it on the caller's own board, tests the
// mover's king and takes it back. The board therefore changes during generation but is restored
// between candidates, so the piece methods can keep reading it.
ENDBASE_NAMESPACE_BEGIN

namespace {

// Collects pseudo-legal moves and keeps those that leave the mover's king
// unattacked.
class Generator {
 public:
  // The side is copied once because b_.side flips while a candidate is on the board.
  Generator(Board& board, MoveList& list) : b_(board), list_(list), us_(board.side) {}

  void run() {
    list_.count = 0;
    for (int sq = 0; sq < kSquares; ++sq) {
      int p = b_.squares[sq];
      if (!p || piece_side(p) != us_) continue;
      int row = row_of(sq), column = column_of(sq);
      switch (piece_type(p)) {
        case kPawn: pawn(sq, row, column); break;
        case kKnight: steps(sq, row, column, kKnightSteps); break;
        case kBishop: slides(sq, row, column, kDiagonal); break;
        case kRook: slides(sq, row, column, kStraight); break;
        case kQueen:
          slides(sq, row, column, kStraight);
          slides(sq, row, column, kDiagonal);
          break;
        case kKing:
          steps(sq, row, column, kKingSteps);
          if (p & kCastleMark) castling(sq);
          break;
        default: break;
      }
    }
  }

 private:
  bool own(int square) const { return b_.squares[square] && piece_side(b_.squares[square]) == us_; }
  bool enemy(int square) const { return b_.squares[square] && piece_side(b_.squares[square]) != us_; }

  void add(int from, int to, int kind) {
    if (list_.count >= MoveList::kCapacity) return;
    Move m = make_move(from, to, kind);
    if (!endbase_make(b_, m)) return;
    // Tests us_, the side that just moved, not b_.side, which is now the opponent. This one test
    // covers pins, king steps into attack and en passant captures that open a line.
    bool legal = !endbase_in_check(b_, us_);
    endbase_unmake(b_);
    if (legal) list_.moves[list_.count++] = m;
  }

  void steps(int from, int row, int column, const int (&table)[8][2]) {
    for (const auto& s : table) {
      int r = row + s[0], c = column + s[1];
      if (on_board(r, c) && !own(square_at(r, c))) add(from, square_at(r, c), kOrdinary);
    }
  }

  void slides(int from, int row, int column, const int (&dirs)[4][2]) {
    for (const auto& d : dirs) {
      for (int r = row + d[0], c = column + d[1]; on_board(r, c); r += d[0], c += d[1]) {
        int to = square_at(r, c);
        if (own(to)) break;
        add(from, to, kOrdinary);
        // An enemy man is captured and then blocks the ray. The square still shows its old
        // occupant here because add has undone the move.
        if (b_.squares[to]) break;
      }
    }
  }

  // A pawn move to the last row comes as its four promotions.
  void pawn_to(int from, int to) {
    int last = us_ == kWhite ? 0 : 7;
    if (row_of(to) != last) {
      add(from, to, kOrdinary);
      return;
    }
    for (int kind = kPromoteKnight; kind <= kPromoteQueen; ++kind) add(from, to, kind);
  }

  // White pawns move towards row 0.  A pawn that stands on its last row (a
  // garbage board) has no move.
  void pawn(int from, int row, int column) {
    int dir = us_ == kWhite ? -1 : 1;
    int ahead = row + dir;
    if (ahead < 0 || ahead > 7) return;
    int one = square_at(ahead, column);
    if (!b_.squares[one]) {
      pawn_to(from, one);
      int start = us_ == kWhite ? 6 : 1;
      int two = square_at(row + 2 * dir, column);
      // The row test must come first: a White pawn on row 1 gives row -1 for the second square,
      // which must not be read. From row 6 the squares are rows 5 and 4.
      if (row == start && !b_.squares[two]) add(from, two, kDoubleStep);
    }
    for (int dc : {-1, 1}) {
      int c = column + dc;
      if (c < 0 || c > 7) continue;
      int to = square_at(ahead, c);
      if (enemy(to)) pawn_to(from, to);
      // The en passant victim stands beside the pawn, not on the target. If a black pawn steps
      // from row 1 to row 3, a White pawn on row 3 next to it lands on row 2. A zero ep_pawn means
      // there is none.
      if (b_.ep_pawn && b_.ep_pawn == square_at(row, c) && !b_.squares[to]) add(from, to, kEnPassant);
    }
  }

  // Castling with a marked rook at home, the squares between empty and the
  // king's square and the two it crosses not attacked.
  void castling(int king) {
    if (king != (us_ == kWhite ? kE1 : kE8)) return;
    int row = row_of(king), them = 1 - us_;
    auto marked_rook = [&](int column) {
      int p = b_.squares[square_at(row, column)];
      return (p & kCastleMark) && piece_type(p) == kRook && piece_side(p) == us_;
    };
    auto empty = [&](int column) { return !b_.squares[square_at(row, column)]; };
    auto safe = [&](int column) { return !endbase_attacked(b_, square_at(row, column), them); };
    // Column 4 is the king's own square, so a king in check cannot castle either way.
    if (!safe(4)) return;
    if (marked_rook(7) && empty(5) && empty(6) && safe(5) && safe(6))
      add(king, square_at(row, 6), kShortCastling);
    // Column 1 must be empty for the rook to pass but may be attacked, since the king only crosses
    // column 3 and lands on column 2.
    if (marked_rook(0) && empty(1) && empty(2) && empty(3) && safe(3) && safe(2))
      add(king, square_at(row, 2), kLongCastling);
  }

  Board& b_;
  MoveList& list_;
  int us_;
};

}  // namespace

void endbase_generate(Board& board, MoveList& list) { Generator(board, list).run(); }

ENDBASE_NAMESPACE_END
