// Make and unmake with an undo record per move.
#include "endbase/engine/makemove.h"

// Plays a move on the board in place and pushes a record of what it overwrote; unmake pops that
// record and puts the men, king square and en passant pawn back. Calls must pair in last-in,
// first-out order, since a record only fits the position its own move left behind. The side to
// move is not recorded, as both directions simply flip it.
ENDBASE_NAMESPACE_BEGIN

bool endbase_make(Board& b, Move move) {
  if (b.plies >= kMaxPlies) return false;
  int from = move_from(move), to = move_to(move), kind = move_kind(move);
  Undo& u = b.undo[b.plies++];
  u.move = move;
  u.moved = b.squares[from];
  u.ep_pawn = b.ep_pawn;
  u.rook = 0;
  u.captured_square = kind == kEnPassant ? b.ep_pawn : to;
  u.captured = b.squares[u.captured_square];

  int colour = b.side == kBlack ? kBlackPiece : 0;
  int piece = u.moved & ~kCastleMark;  // a king or rook that moves gives up castling
  if (kind >= kPromoteKnight && kind <= kPromoteQueen) piece = (kind - kPromoteKnight + kKnight) | colour;
  // Clear the captured square before writing the target: except in en passant they are the same
  // square, and the other order would erase the moved man.
  b.squares[u.captured_square] = 0;
  b.squares[from] = 0;
  b.squares[to] = static_cast<std::uint8_t>(piece);
  if (piece_type(piece) == kKing) b.king[b.side] = to;
  if (kind == kShortCastling || kind == kLongCastling) {
    int row = row_of(from);
    int rook_from = square_at(row, kind == kShortCastling ? 7 : 0);
    int rook_to = square_at(row, kind == kShortCastling ? 5 : 3);
    u.rook = b.squares[rook_from];
    b.squares[rook_from] = 0;
    b.squares[rook_to] = static_cast<std::uint8_t>(u.rook & ~kCastleMark);
  }
  b.ep_pawn = kind == kDoubleStep ? to : 0;
  b.side = 1 - b.side;
  return true;
}

void endbase_unmake(Board& b) {
  if (b.plies == 0) return;
  const Undo& u = b.undo[--b.plies];
  // Flipped back first, so that b.side names the mover when its king square is restored below.
  b.side = 1 - b.side;
  int from = move_from(u.move), to = move_to(u.move), kind = move_kind(u.move);
  if (kind == kShortCastling || kind == kLongCastling) {
    int row = row_of(from);
    b.squares[square_at(row, kind == kShortCastling ? 5 : 3)] = 0;
    b.squares[square_at(row, kind == kShortCastling ? 7 : 0)] = u.rook;
  }
  // The target is emptied before the captured man returns, because both are usually one square.
  b.squares[to] = 0;
  b.squares[u.captured_square] = u.captured;
  b.squares[from] = u.moved;
  if (piece_type(u.moved) == kKing) b.king[b.side] = from;
  b.ep_pawn = u.ep_pawn;
}

ENDBASE_NAMESPACE_END
