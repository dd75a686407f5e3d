// Static tables built once at start-up (masks, attack tables for the rotated
// boards, rays, bit-scan tables, hash keys) and the bit routines.
#pragma once

#include <bit>
#include <cstdint>

#include "quorrin/engine/tree.h"
#include "quorrin/engine/types.h"

QUORRIN_NAMESPACE_BEGIN

// Directions as square steps; index order of Tables::ray.
constexpr int kDirections[8] = {1, -1, 8, -8, 9, -9, 7, -7};
// Index in kDirections of a step (-9..9), -1 for a step that is none.
constexpr int direction_index(int step) {
  for (int k = 0; k < 8; ++k)
    if (kDirections[k] == step) return k;
  return -1;
}
constexpr bool is_straight(int step) { return step == 1 || step == -1 || step == 8 || step == -8; }

struct Tables {
  Tables();  // builds everything

  Bitboard set_mask[64];
  Bitboard clear_mask[64];
  Bitboard leading_ones[65];   // the n most significant bits (the n lowest squares)
  Bitboard trailing_ones[65];  // the n least significant bits (the n highest squares)

  Bitboard knight_attacks[64];
  Bitboard king_attacks[64];
  Bitboard pawn_attacks[2][64];  // by side: the squares a pawn of that side attacks

  // Sliding attacks by square and the 8-bit state of its line.  The state of
  // a square's rank is occupancy >> rank_shift[s] & 0xff, of its file
  // rotated90 >> file_shift[s] & 0xff, of its diagonals
  // rotated45 >> diag45_shift[s] & diag45_mask[s] and likewise 315.
  Bitboard rank_attacks[64][256];
  Bitboard file_attacks[64][256];
  Bitboard diag45_attacks[64][256];
  Bitboard diag315_attacks[64][256];
  std::uint8_t rank_shift[64];
  std::uint8_t file_shift[64];
  std::uint8_t diag45_shift[64];
  std::uint8_t diag45_mask[64];
  std::uint8_t diag45_length[64];
  std::uint8_t diag315_shift[64];
  std::uint8_t diag315_mask[64];
  std::uint8_t diag315_length[64];
  // Each square's bit in the three rotated boards.
  struct RotatedBits {
    Bitboard r90, r45, r315;
  } rotated_bit[64];

  Bitboard file_mask[8];
  Bitboard rank_mask[8];
  Bitboard between[64][64];  // squares strictly between two squares on a line, else 0
  Bitboard ray[8][64];       // by direction index (kDirections) and square, the square excluded
  Bitboard lines_from[64];   // every square on a rank, file or diagonal through the square
  std::int8_t direction[64][64];  // the step from one square towards another on a line, else 0

  // Bit scans of a byte: index of the most significant set bit counted from
  // bit 7, of the least significant set bit counted from bit 7, and 7 - j for
  // the lowest pair of adjacent set bits j, j + 1 (8 when none).
  std::uint8_t first_one8[256];
  std::uint8_t last_one8[256];
  std::uint8_t adjacent_pair8[256];

  // Hash keys.
  Key piece_key[2][8][64];   // by side, code, square
  Key castle_key[2][2];      // by side; [0] short, [1] long
  Key ep_key[64];            // square 0 has key 0
  PawnKey pawn_key[2][64];   // by side, square
};

extern const Tables tables;

// Bit routines.  first_one / last_one: the lowest / highest square number of
// a set bit, 64 for an empty value.
// The scans work on 32-bit halves, which a 32-bit build does in registers.
inline Bitboard square_bit(int s) { return Bitboard(1) << (63 - s); }
inline int first_one(Bitboard b) {
  const auto high = static_cast<std::uint32_t>(b >> 32), low = static_cast<std::uint32_t>(b);
  return high ? std::countl_zero(high) : low ? 32 + std::countl_zero(low) : 64;
}
inline int last_one(Bitboard b) {
  const auto high = static_cast<std::uint32_t>(b >> 32), low = static_cast<std::uint32_t>(b);
  return low ? 63 - std::countr_zero(low) : high ? 31 - std::countr_zero(high) : 64;
}
inline int population_count(Bitboard b) {
  return std::popcount(static_cast<std::uint32_t>(b >> 32)) + std::popcount(static_cast<std::uint32_t>(b));
}

// Takes the square nearest the given side's opponent: for white the highest
// square, for black the lowest (the order in which the generators scan).
template <int Side>
inline int pop_square(Bitboard& b) {
  if constexpr (Side == kWhite) {
    int s = last_one(b);
    b &= b - 1;
    return s;
  } else {
    int s = first_one(b);
    b ^= Bitboard(1) << (63 - s);
    return s;
  }
}

// Sliding attacks given the current occupancy.
inline Bitboard rook_attacks(const Position& p, int s) {
  const Tables& t = tables;
  return t.rank_attacks[s][(p.occupied() >> t.rank_shift[s]) & 0xff] |
         t.file_attacks[s][(p.rotated90 >> t.file_shift[s]) & 0xff];
}
inline Bitboard bishop_attacks(const Position& p, int s) {
  const Tables& t = tables;
  return t.diag45_attacks[s][(p.rotated45 >> t.diag45_shift[s]) & t.diag45_mask[s]] |
         t.diag315_attacks[s][(p.rotated315 >> t.diag315_shift[s]) & t.diag315_mask[s]];
}
inline Bitboard queen_attacks(const Position& p, int s) { return rook_attacks(p, s) | bishop_attacks(p, s); }

// The squares attacked by a man of the given code on the square (a pawn of
// the given side).
inline Bitboard piece_attacks(const Position& p, int code, int s, int side) {
  switch (code) {
    case kPawn: return tables.pawn_attacks[side][s];
    case kKnight: return tables.knight_attacks[s];
    case kKing: return tables.king_attacks[s];
    case kBishop: return bishop_attacks(p, s);
    case kRook: return rook_attacks(p, s);
    case kQueen: return queen_attacks(p, s);
    default: return 0;
  }
}

QUORRIN_NAMESPACE_END
