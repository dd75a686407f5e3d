// Masks of the evaluation, computed at compile time from the square
// numbering (square s is bit 63 - s): spans ahead of a pawn, neighbour
// files, the distance between squares, and the per-side square helpers the
// pawn and king terms share.
#pragma once

#include <cstdint>

#include "quorrin/engine/types.h"

QUORRIN_NAMESPACE_BEGIN

constexpr Bitboard bit_of(int s) { return Bitboard(1) << (63 - s); }

// Squares and ranks seen from a side: white keeps them, black mirrors the ranks.
constexpr int relative_square(int side, int s) { return side == kWhite ? s : s ^ 56; }
constexpr int relative_rank(int side, int s) { return side == kWhite ? rank_of(s) : 7 - rank_of(s); }
// One step towards the side's promotion rank.
constexpr int forward(int side) { return side == kWhite ? 8 : -8; }
constexpr int abs_int(int v) { return v < 0 ? -v : v; }
constexpr int file_distance(int a, int b) { return abs_int(file_of(a) - file_of(b)); }
constexpr int rank_distance(int a, int b) { return abs_int(rank_of(a) - rank_of(b)); }
// The larger of the file and the rank distance.
constexpr int distance(int a, int b) {
  int f = file_distance(a, b), r = rank_distance(a, b);
  return f > r ? f : r;
}
// Bit 128 >> file of the file mask convention (a-file = 128).
constexpr std::uint8_t file_bit(int file) { return static_cast<std::uint8_t>(0x80 >> file); }
// Files that hold a set bit of the board, as a file mask.
constexpr std::uint8_t files_of(Bitboard b) {
  b |= b >> 32;
  b |= b >> 16;
  b |= b >> 8;
  return static_cast<std::uint8_t>(b & 0xff);
}
// Dark squares are those of a1 and h8.
constexpr bool is_dark_square(int s) { return ((file_of(s) + rank_of(s)) & 1) == 0; }

struct EvalMasks {
  Bitboard file[8];
  Bitboard rank[8];
  Bitboard adjacent_files[8];
  Bitboard dark_squares;
  Bitboard front[2][64];        // by side: the squares ahead on the same file
  Bitboard attack_span[2][64];  // the squares ahead on the neighbour files
  Bitboard passed[2][64];       // both: an enemy pawn there stops a passed pawn
};

constexpr EvalMasks build_eval_masks() {
  EvalMasks m{};
  for (int s = 0; s < 64; ++s) {
    m.file[file_of(s)] |= bit_of(s);
    m.rank[rank_of(s)] |= bit_of(s);
    if (is_dark_square(s)) m.dark_squares |= bit_of(s);
  }
  for (int f = 0; f < 8; ++f) {
    if (f > 0) m.adjacent_files[f] |= m.file[f - 1];
    if (f < 7) m.adjacent_files[f] |= m.file[f + 1];
  }
  for (int s = 0; s < 64; ++s) {
    for (int t = 0; t < 64; ++t) {
      int df = file_of(t) - file_of(s);
      if (df < -1 || df > 1) continue;
      for (int side = 0; side < 2; ++side) {
        bool ahead = side == kWhite ? rank_of(t) > rank_of(s) : rank_of(t) < rank_of(s);
        if (!ahead) continue;
        if (df == 0) m.front[side][s] |= bit_of(t);
        else m.attack_span[side][s] |= bit_of(t);
      }
    }
    for (int side = 0; side < 2; ++side) m.passed[side][s] = m.front[side][s] | m.attack_span[side][s];
  }
  return m;
}

inline constexpr EvalMasks kEvalMasks = build_eval_masks();

// The passed-pawn mask: a pawn of the side on the square is passed when no
// enemy pawn stands in it.  The search uses it for its pawn-push extension.
constexpr Bitboard passed_pawn_mask(int side, int square) { return kEvalMasks.passed[side][square]; }

// Square of the most advanced pawn of the side among the given pawns (64 for none).
constexpr int most_advanced(int side, Bitboard pawns) {
  if (!pawns) return 64;
  return side == kWhite ? 63 - __builtin_ctzll(pawns) : __builtin_clzll(pawns);
}
// Square of the rearmost pawn of the side among the given pawns (64 for none).
constexpr int rearmost(int side, Bitboard pawns) { return most_advanced(opponent(side), pawns); }

// Board shifts by one rank: towards the eighth and towards the first rank.
constexpr Bitboard shift_north(Bitboard b) { return b >> 8; }
constexpr Bitboard shift_south(Bitboard b) { return b << 8; }

QUORRIN_NAMESPACE_END
