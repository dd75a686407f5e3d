// The host's own chess position: a plain 64-square board in host square
// order (file * 8 + rank) holding host piece codes, so that it maps onto the
// request records without conversion.  Host code, not a hot path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interface/host_records.h"

namespace hostchess {

constexpr int White = 0;
constexpr int Black = 1;
constexpr int NoSquare = -1;

struct Position {
  std::uint8_t board[64] = {};  // HostPieceCode per HostSquare
  int side = White;             // side to move
  std::uint8_t castling = 0;    // CastlingRights bits
  int ep_square = NoSquare;     // square a pawn passed over with a double step, or NoSquare
  int halfmove_clock = 0;
  int fullmove_number = 1;
};

// Colour of a host piece code (only meaningful for a non-empty square).
constexpr int piece_colour(int code) { return host::host_piece_is_black(code) ? Black : White; }
constexpr std::uint8_t make_piece(int type, int colour) {
  return static_cast<std::uint8_t>(type | (colour == Black ? host::PieceBlack : 0));
}
// True for the seven codes a well-formed board holds (empty or a piece of
// either colour).
constexpr bool valid_piece_code(int code) {
  return code == 0 || ((code & ~0x0f) == 0 && (code & 7) >= 1 && (code & 7) <= 6);
}

// The standard initial position.
Position start_position();

// Reads a FEN (placement, side, castling, en-passant square, and optionally
// the two move counters) and checks that the position can be played: one
// king a side, no pawn on the first or last rank, the side not to move not
// in check, castling rights whose king and rook stand at home, an
// en-passant square behind a pawn that has just made a double step.
// Answers false with a message naming the fault.
bool parse_fen(std::string_view fen, Position& out, std::string& error);

// Checks the rules above for a position built some other way; answers false
// with a message naming the fault.
bool validate_position(const Position& pos, std::string& error);

// The FEN of a position.
std::string to_fen(const Position& pos);

// The placement field of a FEN for a host board; squares holding a code that
// is no piece show as '?'.
std::string fen_placement(const std::uint8_t board[64]);

// Square name such as "e4"; "??" for a number outside the board.
std::string square_name(int square);

}  // namespace hostchess
