// The engine's small board: 64 squares numbered a8 = 0 .. h1 = 63 (row =
// 8 - rank, column = file), piece codes 1 pawn .. 6 king of White and 9 .. 14
// of Black, with 0x10 on a king or rook that may still castle; the side to
// move, the pawn that may be taken en passant, each king's square, and the
// stack of moves made on it.
#pragma once

#include <cstdint>

#include "endbase/engine/config.h"

ENDBASE_NAMESPACE_BEGIN

constexpr int kSquares = 64;
constexpr int kWhite = 0;
constexpr int kBlack = 1;
constexpr int kBlackPiece = 8;
constexpr int kCastleMark = 0x10;
constexpr int kNoSquare = -1;

// Castling rights as the set-up takes them.
constexpr int kWhiteLong = 1;
constexpr int kWhiteShort = 2;
constexpr int kBlackLong = 4;
constexpr int kBlackShort = 8;

// Squares of the kings and rooks at home.
constexpr int kA8 = 0, kE8 = 4, kH8 = 7, kA1 = 56, kE1 = 60, kH1 = 63;

// Steps of the pieces in (rows, columns).
inline constexpr int kKnightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
inline constexpr int kKingSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
inline constexpr int kStraight[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
inline constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

constexpr bool on_board(int row, int column) { return row >= 0 && row < 8 && column >= 0 && column < 8; }
constexpr int row_of(int square) { return square >> 3; }
constexpr int column_of(int square) { return square & 7; }
constexpr int square_at(int row, int column) { return row * 8 + column; }
constexpr int piece_type(int code) { return code & 7; }
constexpr int piece_side(int code) { return (code & kBlackPiece) ? kBlack : kWhite; }

// A move: to-square in bits 0..5, from-square in bits 6..11, kind in 12..15.
using Move = std::uint16_t;
enum MoveKind : int {
  kOrdinary = 1,
  kDoubleStep = 2,
  kLongCastling = 3,
  kShortCastling = 4,
  kPromoteKnight = 5,
  kPromoteBishop = 6,
  kPromoteRook = 7,
  kPromoteQueen = 8,
  kEnPassant = 9,
};
constexpr Move make_move(int from, int to, int kind) {
  return static_cast<Move>(to | (from << 6) | (kind << 12));
}
constexpr int move_to(Move m) { return m & 63; }
constexpr int move_from(Move m) { return (m >> 6) & 63; }
constexpr int move_kind(Move m) { return m >> 12; }

// What a move changed, to take it back.
struct Undo {
  Move move;
  std::uint8_t moved;     // the piece as it stood on the from-square
  std::uint8_t captured;  // what stood on the captured square
  std::uint8_t rook;      // the castling rook as it stood at home
  int captured_square;
  int ep_pawn;            // before the move
};

constexpr int kMaxPlies = 64;

struct Board {
  std::uint8_t squares[kSquares] = {};
  int side = kWhite;  // to move
  int ep_pawn = 0;    // square of a pawn that has just made a double step, 0 none
  int king[2] = {kNoSquare, kNoSquare};
  Undo undo[kMaxPlies];
  int plies = 0;
};

enum class SetUp {
  Ok,
  NoPosition,  // a code that is no piece, not one king a side, or the side not to move in check
};

// Sets up a position from 64 squares of plain piece codes (no castling
// marks), the side to move, the en-passant file (1..8, else none) and the
// castling rights.  A right marks its king and rook only while both stand at
// home; the en-passant file counts only when a pawn of the side not to move
// stands there, on rank 4 or 5, with the two squares it passed empty.
SetUp endbase_set_position(Board& board, const std::uint8_t squares[kSquares], int side, int ep_file,
                           int castling);

// True when a piece of `by` attacks the square.
bool endbase_attacked(const Board& board, int square, int by);

// True when the king of `side` is attacked.
bool endbase_in_check(const Board& board, int side);

// Rebuilds the king squares from the board and compares: the check the
// tests run after every move.
bool endbase_board_is_ok(const Board& board);

ENDBASE_NAMESPACE_END
