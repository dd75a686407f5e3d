// Basic types of the engine: bitboards, keys, board codes, squares and the
// 21-bit move word.
#pragma once

#include <cstdint>

#include "quorrin/engine/config.h"

QUORRIN_NAMESPACE_BEGIN

// Square s is bit 63 - s: a1 is the most significant bit.
using Bitboard = std::uint64_t;
using Key = std::uint64_t;
using PawnKey = std::uint32_t;
// from | to << 6 | piece << 12 | captured << 15 | promotion << 18; 0 is the null move.
using Move = std::uint32_t;

// Sides: 1 white, 0 black.  Arrays by side use these.
constexpr int kBlack = 0;
constexpr int kWhite = 1;
constexpr int opponent(int side) { return side ^ 1; }
// Board codes are positive for white, negative for black.
constexpr int side_sign(int side) { return side == kWhite ? 1 : -1; }

// Board and piece codes without colour.  Code 4 never occurs on the board;
// codes above 4 slide (5 and 7 diagonally, 6 and 7 straight).
constexpr int kEmpty = 0;
constexpr int kPawn = 1;
constexpr int kKnight = 2;
constexpr int kKing = 3;
constexpr int kBishop = 5;
constexpr int kRook = 6;
constexpr int kQueen = 7;
constexpr bool is_piece_code(int code) { return code >= 1 && code <= 7 && code != 4; }

// Squares: rank * 8 + file, a1 = 0, h8 = 63.
constexpr int square_of(int file, int rank) { return rank * 8 + file; }
constexpr int file_of(int square) { return square & 7; }
constexpr int rank_of(int square) { return square >> 3; }
enum Square : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
};

// Castling state of a side: bit 1 short, bit 2 long; negative once castled.
constexpr int kCastleShort = 1;
constexpr int kCastleLong = 2;
constexpr int kCastled = -4;

// Search depth is counted in sixtieths of a ply.
constexpr int kPly = 60;
// Deepest ply of the search; per-ply arrays hold plies 0..kMaxPly + 1.
constexpr int kMaxPly = 64;
constexpr int kPlySlots = kMaxPly + 2;
// Moves one position can have: a side has at most 16 men (check_board), so
// 15 queens and a king bound it by 15 * 27 + 8 + 2.
constexpr int kMaxMoves = 448;
constexpr int kMoveStackSize = kPlySlots * kMaxMoves;

// Move word fields.
constexpr int move_from(Move m) { return static_cast<int>(m & 63); }
constexpr int move_to(Move m) { return static_cast<int>((m >> 6) & 63); }
constexpr int move_piece(Move m) { return static_cast<int>((m >> 12) & 7); }
constexpr int move_captured(Move m) { return static_cast<int>((m >> 15) & 7); }
constexpr int move_promotion(Move m) { return static_cast<int>((m >> 18) & 7); }
constexpr Move encode_move(int from, int to, int piece, int captured = 0, int promotion = 0) {
  return static_cast<Move>(from | to << 6 | piece << 12 | captured << 15 | promotion << 18);
}
constexpr Move kMoveMask = (Move(1) << 21) - 1;
constexpr Move kWhiteShortCastle = 0x3184;  // e1g1
constexpr Move kWhiteLongCastle = 0x3084;   // e1c1
constexpr Move kBlackShortCastle = encode_move(E8, G8, kKing);
constexpr Move kBlackLongCastle = encode_move(E8, C8, kKing);

// Material balance values by code (white minus black, centipawns).
inline constexpr int kMaterialValue[8] = {0, 100, 300, 0, 0, 300, 500, kVersion.queen_value};
// Piece units: knight 2, bishop 3, rook 5, queen 9.
inline constexpr int kPieceUnits[8] = {0, 0, 2, 0, 0, 3, 5, 9};
inline constexpr int kMinorCount[8] = {0, 0, 1, 0, 0, 1, 0, 0};
inline constexpr int kMajorUnits[8] = {0, 0, 0, 0, 0, 0, 1, 2};
// Exchange and capture-ordering values; the king is worth more than everything.
inline constexpr int kExchangeValue[8] = {0, 100, 300, 40000, 0, 300, 500, kVersion.queen_value};

QUORRIN_NAMESPACE_END
