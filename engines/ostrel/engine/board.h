// The Ostrel position: a 64-square board copied whole for every ply, the
// move word, board geometry and the attack tests.
#pragma once

#include <cstdint>

#include "ostrel/engine/config.h"
#include "ostrel/engine/keys.h"

OSTREL_NAMESPACE_BEGIN

enum Piece : std::uint8_t { NoPiece = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };
enum Side : std::uint8_t { Black = 0, White = 1, NoSide = 0xFF };

// Castling rights.
enum : std::uint8_t { WhiteShort = 1, WhiteLong = 2, BlackShort = 4, BlackLong = 8 };

// Squares are numbered rank * 8 + file (a1 = 0, h1 = 7, h8 = 63).
constexpr int square_of(int file, int rank) { return rank * 8 + file; }
constexpr int file_of(int sq) { return sq & 7; }
constexpr int rank_of(int sq) { return sq >> 3; }
constexpr bool light_square(int sq) { return ((file_of(sq) + rank_of(sq)) & 1) != 0; }

inline constexpr int SqA1 = 0, SqB1 = 1, SqC1 = 2, SqD1 = 3, SqE1 = 4, SqF1 = 5, SqG1 = 6, SqH1 = 7;
inline constexpr int SqA8 = 56, SqB8 = 57, SqC8 = 58, SqD8 = 59, SqE8 = 60, SqF8 = 61, SqG8 = 62, SqH8 = 63;

struct OstrelSquare {
  std::uint8_t piece;  // Piece
  std::uint8_t side;   // Side; NoSide on an empty square
};

inline constexpr OstrelSquare kEmpty{NoPiece, NoSide};

struct OstrelPosition {
  OstrelSquare board[64];
  std::uint8_t side;       // side to move
  std::uint8_t castling;   // rights
  std::uint8_t ep;         // en-passant target square, 0 none
  std::uint16_t fifty;     // plies since the last capture or pawn move
  std::uint8_t castled[2];  // by side
  std::uint8_t king[2];     // king squares by side
  std::uint8_t in_check;    // the side to move is in check
  std::uint8_t pieces[2];   // men other than pawns, king included, by side
  std::int32_t balance;     // material from the side to move's view
  std::uint32_t last_move;
  std::uint64_t key;
};

// The move word: byte 0 from, byte 1 to, byte 2 flags, byte 3 promotion piece.
using OstrelMove = std::uint32_t;
enum MoveFlag : std::uint8_t {
  FlagCapture = 0x01,
  FlagCastling = 0x02,
  FlagEnPassant = 0x04,
  FlagDoubleStep = 0x08,
  FlagPawnMove = 0x10,
  FlagPromotion = 0x20,
};

constexpr OstrelMove make_move_word(int from, int to, int flags, int promotion = 0) {
  return static_cast<OstrelMove>(from) | static_cast<OstrelMove>(to) << 8 |
         static_cast<OstrelMove>(flags) << 16 | static_cast<OstrelMove>(promotion) << 24;
}
constexpr int move_from(OstrelMove m) { return m & 0xff; }
constexpr int move_to(OstrelMove m) { return (m >> 8) & 0xff; }
constexpr int move_flags(OstrelMove m) { return (m >> 16) & 0xff; }
constexpr int move_promotion(OstrelMove m) { return (m >> 24) & 0xff; }

// Board geometry, computed at compile time.
struct Geometry {
  // Directions 0-3 are straight (north, south, east, west), 4-7 diagonal
  // (north-east, north-west, south-east, south-west).
  std::uint8_t ray[64][8][7];
  std::uint8_t ray_length[64][8];
  std::int8_t direction[64][64];  // direction from a to b when they share a line, else -1
  bool knight_jump[64][64];
  std::uint8_t knight[64][8];
  std::uint8_t knight_count[64];
  std::uint8_t king[64][8];
  std::uint8_t king_count[64];
};

constexpr bool is_diagonal(int direction) { return direction >= 4; }

constexpr Geometry build_geometry() {
  Geometry g{};
  constexpr int df[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  constexpr int dr[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  constexpr int nf[8] = {1, 2, 2, 1, -1, -2, -2, -1};
  constexpr int nr[8] = {2, 1, -1, -2, -2, -1, 1, 2};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) g.direction[a][b] = -1;
  for (int sq = 0; sq < 64; ++sq) {
    const int f = file_of(sq), r = rank_of(sq);
    for (int d = 0; d < 8; ++d) {
      int n = 0;
      for (int x = f + df[d], y = r + dr[d]; x >= 0 && x < 8 && y >= 0 && y < 8; x += df[d], y += dr[d]) {
        const int to = square_of(x, y);
        g.ray[sq][d][n++] = static_cast<std::uint8_t>(to);
        g.direction[sq][to] = static_cast<std::int8_t>(d);
      }
      g.ray_length[sq][d] = static_cast<std::uint8_t>(n);
      const int kx = f + df[d], ky = r + dr[d];
      if (kx >= 0 && kx < 8 && ky >= 0 && ky < 8) g.king[sq][g.king_count[sq]++] = static_cast<std::uint8_t>(square_of(kx, ky));
      const int jx = f + nf[d], jy = r + nr[d];
      if (jx >= 0 && jx < 8 && jy >= 0 && jy < 8) {
        const int to = square_of(jx, jy);
        g.knight[sq][g.knight_count[sq]++] = static_cast<std::uint8_t>(to);
        g.knight_jump[sq][to] = true;
      }
    }
  }
  return g;
}

inline constexpr Geometry kGeometry = build_geometry();

// The key of one square's contents.
inline std::uint64_t square_key(OstrelSquare s, int sq) {
  return kKeys.square[s.side == NoSide ? 2 : s.side][s.piece][sq];
}

// True when `by` attacks `sq`: diagonals (pawn or king on the first step,
// bishop or queen further), ranks and files (king first, rook or queen
// further) and knights.
bool ostrel_attacked(const OstrelPosition& p, int sq, int by);

// True when the side to move's king is attacked.
inline bool ostrel_in_check(const OstrelPosition& p) {
  return ostrel_attacked(p, p.king[p.side], p.side ^ 1);
}

// True when a slider of `by` attacks `king_sq` along the line through
// `through` (used after a piece has left `through`).
bool ostrel_discovered(const OstrelPosition& p, int king_sq, int through, int by);

// True when the piece on `from` (of side `side`) attacks `target` on the
// current board.
bool ostrel_piece_attacks(const OstrelPosition& p, int from, int target);

// The full key of the board, side, castling and en passant; also fills the
// material balance and piece counts of `p` on the way.
std::uint64_t ostrel_key_of(OstrelPosition& p);

// Completes a position whose board, side, castling rights and en-passant
// square are set: king squares, piece counts, balance, key, in-check flag.
// Answers false unless each side has exactly one king.
bool ostrel_finish_position(OstrelPosition& p);

// Sets the en-passant square for a pawn of the side not to move that has just
// made a double step on `file` (0..7); kept only when that pawn stands there,
// the square it passed is empty and a pawn of the side to move stands beside it.
void ostrel_set_en_passant(OstrelPosition& p, int file);

// Keeps only the castling rights whose king and rook stand at home.
std::uint8_t ostrel_castling_at_home(const OstrelPosition& p, std::uint8_t rights);

// The standard initial position, White to move.
void ostrel_initial_position(OstrelPosition& p);

// Checks the incremental state against a recomputation from the board: key
// (with `key_extra` folded in), balance, piece counts, king squares and the
// in-check flag.  Answers the first difference found, or null.
const char* ostrel_position_fault(const OstrelPosition& p, std::uint64_t key_extra = 0);

// Board checks for a position from outside: exactly one king a side, no pawn
// on the first or last rank, the side not to move not in check.  Answers the
// reason a board is refused, or null.
const char* ostrel_board_fault(const OstrelPosition& p);

OSTREL_NAMESPACE_END
