// Set-up of the engine's board and the attack test.
#include "endbase/engine/board.h"

#include <cstring>
#include <initializer_list>

// Builds a board from an array of piece codes and answers whether a side attacks a square. Set-up
// copies the squares, finds the kings and only then tests for check, since that test reads the
// king squares just recorded. Castling rights are kept as marks on the king and rook themselves,
// so piece comparisons in the attack test mask the mark off. The consistency check finds the kings
// afresh and compares them with the stored squares.
ENDBASE_NAMESPACE_BEGIN

namespace {

// The low four bits are type and colour; dropping the rest lets a king or rook with a castling
// mark compare equal to its plain code.
int piece_of(const Board& b, int row, int column) { return b.squares[square_at(row, column)] & 15; }

// A slider of one of the two types met first along each of the directions.
bool slider_attacks(const Board& b, int row, int column, const int (&dirs)[4][2], int by, int type_a,
                    int type_b) {
  for (const auto& d : dirs) {
    // The walk starts one step away, so whatever stands on the target square itself plays no part.
    for (int r = row + d[0], c = column + d[1]; on_board(r, c); r += d[0], c += d[1]) {
      int p = piece_of(b, r, c);
      if (!p) continue;
      if (piece_side(p) == by && (piece_type(p) == type_a || piece_type(p) == type_b)) return true;
      // The first piece met closes the line, whichever side it belongs to.
      break;
    }
  }
  return false;
}

bool step_attacks(const Board& b, int row, int column, const int (&steps)[8][2], int piece) {
  for (const auto& s : steps) {
    int r = row + s[0], c = column + s[1];
    if (on_board(r, c) && piece_of(b, r, c) == piece) return true;
  }
  return false;
}

// Marks a king and rook that stand at home for one castling right.
void mark_castling(Board& b, int king_square, int rook_square, int colour) {
  int king = kKing | (colour == kBlack ? kBlackPiece : 0);
  int rook = kRook | (colour == kBlack ? kBlackPiece : 0);
  // A right whose king or rook is not at home is dropped silently. The mask matters for the second
  // right of a colour, when the king already carries the mark from the first.
  if ((b.squares[king_square] & 15) != king || (b.squares[rook_square] & 15) != rook) return;
  b.squares[king_square] |= kCastleMark;
  b.squares[rook_square] |= kCastleMark;
}

}  // namespace

// Looks outward from the square for pieces of side `by` that reach it. Pins are not considered,
// and the square may be empty or occupied.
bool endbase_attacked(const Board& b, int square, int by) {
  int row = row_of(square), column = column_of(square);
  int colour = by == kBlack ? kBlackPiece : 0;
  // A white pawn attacks towards row 0, so it stands one row below.
  int pawn_row = by == kWhite ? row + 1 : row - 1;
  for (int dc : {-1, 1})
    if (on_board(pawn_row, column + dc) && piece_of(b, pawn_row, column + dc) == (kPawn | colour)) return true;
  return step_attacks(b, row, column, kKnightSteps, kKnight | colour) ||
         step_attacks(b, row, column, kKingSteps, kKing | colour) ||
         slider_attacks(b, row, column, kStraight, by, kRook, kQueen) ||
         slider_attacks(b, row, column, kDiagonal, by, kBishop, kQueen);
}

bool endbase_in_check(const Board& b, int side) {
  int king = b.king[side];
  // A side with no king recorded counts as not in check.
  return king != kNoSquare && endbase_attacked(b, king, 1 - side);
}

SetUp endbase_set_position(Board& b, const std::uint8_t squares[kSquares], int side, int ep_file,
                           int castling) {
  // The board is overwritten before anything is tested, so after NoPosition its former contents
  // are gone.
  b = Board{};
  std::memcpy(b.squares, squares, kSquares);
  b.side = side ? kBlack : kWhite;
  int kings[2] = {0, 0};
  for (int sq = 0; sq < kSquares; ++sq) {
    int p = b.squares[sq];
    // Codes above 15 are refused, so castling marks can come only from the castling argument.
    if (p > 15 || (p && (piece_type(p) == 0 || piece_type(p) == 7))) return SetUp::NoPosition;
    if (piece_type(p) != kKing) continue;
    ++kings[piece_side(p)];
    b.king[piece_side(p)] = sq;
  }
  if (kings[kWhite] != 1 || kings[kBlack] != 1) return SetUp::NoPosition;
  // The side that has just moved may not have left its king attacked.
  if (endbase_in_check(b, 1 - b.side)) return SetUp::NoPosition;

  if (castling & kWhiteShort) mark_castling(b, kE1, kH1, kWhite);
  if (castling & kWhiteLong) mark_castling(b, kE1, kA1, kWhite);
  if (castling & kBlackShort) mark_castling(b, kE8, kH8, kBlack);
  if (castling & kBlackLong) mark_castling(b, kE8, kA8, kBlack);

  if (ep_file >= 1 && ep_file <= 8) {
    // With White to move a black pawn has come from row 1 to row 3 (rank
    // 5); with Black to move a white pawn from row 6 to row 4 (rank 4).
    int column = ep_file - 1;
    int them = 1 - b.side;
    int row = them == kBlack ? 3 : 4, step = them == kBlack ? -1 : 1;
    int pawn = kPawn | (them == kBlack ? kBlackPiece : 0);
    // For example, ep_file 5 with White to move needs a black pawn on e5 and both e6 and e7 empty.
    // Otherwise the file is ignored and set-up still succeeds. What is stored is the pawn's
    // square, not the one it passed over.
    if (b.squares[square_at(row, column)] == pawn && !b.squares[square_at(row + step, column)] &&
        !b.squares[square_at(row + 2 * step, column)])
      b.ep_pawn = square_at(row, column);
  }
  return SetUp::Ok;
}

bool endbase_board_is_ok(const Board& b) {
  int kings[2] = {kNoSquare, kNoSquare};
  for (int sq = 0; sq < kSquares; ++sq) {
    int p = b.squares[sq];
    if (p & ~(kCastleMark | 15)) return false;
    if ((p & kCastleMark) && piece_type(p) != kKing && piece_type(p) != kRook) return false;
    if (piece_type(p) == kKing) {
      if (kings[piece_side(p)] != kNoSquare) return false;
      kings[piece_side(p)] = sq;
    }
  }
  // A missing king is accepted here as long as the board also records kNoSquare for it.
  if (kings[0] != b.king[0] || kings[1] != b.king[1]) return false;
  // Zero stands for no en passant pawn; set-up only ever stores squares on rows 3 and 4.
  if (b.ep_pawn && piece_type(b.squares[b.ep_pawn]) != kPawn) return false;
  return b.plies >= 0 && b.plies <= kMaxPlies;
}

ENDBASE_NAMESPACE_END
