// The engine's one-time tables: key words, per-square bytes, the rank-bit
// lookups and the difference tables.  They depend on nothing but the board
// geometry and are computed at compile time; `engine_tables_init` is kept
// as the start-up step that makes them available.
#pragma once

#include <cstdint>

#include "belvane/engine/config.h"

BELVANE_NAMESPACE_BEGIN

// Bits of the difference tables (X - T for a piece on X and a target T).
inline constexpr std::uint8_t kMoveNear = 0x80;       // diff_moves: adjacent or a knight's jump
inline constexpr std::uint8_t kMoveWhitePush = 0x04;  // diff_moves
inline constexpr std::uint8_t kMoveBlackPush = 0x08;
inline constexpr std::uint8_t kMoveWhiteDouble = 0x10;
inline constexpr std::uint8_t kMoveBlackDouble = 0x20;
inline constexpr std::uint8_t kMoveCastle = 0x40;
inline constexpr std::uint8_t kAttWhitePawn = 0x01;   // diff_attacks
inline constexpr std::uint8_t kAttBlackPawn = 0x02;
inline constexpr std::uint8_t kAttStraight = 0x04;
inline constexpr std::uint8_t kAttDiagonal = 0x08;
inline constexpr std::uint8_t kAttKnight = 0x10;
inline constexpr std::uint8_t kAttAdjacent = 0x20;
inline constexpr std::uint8_t kAttOffFile = 0x40;
inline constexpr std::uint8_t kAttOnFile = 0x80;
inline constexpr std::uint8_t kAttContact = kAttKnight | kAttAdjacent;
inline constexpr std::uint8_t kAttLines = kAttStraight | kAttDiagonal;

struct Tables {
  // Key words: [kind - 1][rank * 16 + file], black's 8 words to the right.
  std::uint32_t key[6][128];
  // Difference tables indexed by X - T + kDiffOffset.
  static constexpr int kDiffOffset = 120;
  std::int8_t diff_step[240];
  std::uint8_t diff_moves[240];
  std::uint8_t diff_attacks[240];
  std::uint8_t diff_distance[240];  // larger of file and rank distance
  // Per-cell bytes (indexed by cell, guard cells 0).
  std::uint8_t cell_rank_bit[kBoardCells];
  std::uint8_t cell_castle_mask[kBoardCells];
  std::uint8_t cell_ranks_above[kBoardCells];
  std::uint8_t cell_ranks_below[kBoardCells];
  std::uint8_t cell_colour[kBoardCells];  // 0 dark (a1), 4 light
  std::uint8_t cell_pawn_ranks[kBoardCells];
  std::int8_t cell_pattern[kBoardCells];
  // Rank (0..7) of the lowest and highest set bit of a byte of rank bits, -1 for none.
  std::int8_t lowest_rank[256];
  std::int8_t highest_rank[256];
};

namespace detail {

constexpr int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
constexpr int absolute(int v) { return v < 0 ? -v : v; }

// One step of a 16-bit shift register: the new low bit is bit 15 XOR bit 8.
constexpr std::uint32_t step_register(std::uint32_t r) {
  return ((r << 1) | (((r >> 15) ^ (r >> 8)) & 1)) & 0xffff;
}

constexpr Tables build_tables() {
  Tables t{};
  // Key bytes from three shift registers, read as little-endian words.
  std::uint32_t x = 0x1234, y = 0x5678, z = 0xabcd;
  for (int i = 0; i < 3072; ++i) {
    x = step_register(x);
    y = step_register(step_register(y));
    z = step_register(step_register(step_register(z)));
    const std::uint32_t s = (x + y + z) & 0xffff;
    const std::uint32_t byte = ((s & 0xff) + (s >> 8)) & 0xff;
    t.key[i / 512][(i % 512) / 4] |= byte << (8 * (i % 4));
  }
  // Difference tables over every on-board pair.
  for (int xs = 0; xs < 64; ++xs)
    for (int ts = 0; ts < 64; ++ts) {
      const int xr = xs >> 3, xf = xs & 7, tr = ts >> 3, tf = ts & 7;
      const int d = (xr - tr) * 16 + (xf - tf) + Tables::kDiffOffset;
      const int dr = xr - tr, df = xf - tf;
      const int adr = absolute(dr), adf = absolute(df);
      const bool same = xs == ts;
      const bool straight = !same && (dr == 0 || df == 0);
      const bool diagonal = !same && adr == adf;
      std::uint8_t moves = 0, attacks = 0;
      if (straight || diagonal) {
        t.diff_step[d] = static_cast<std::int8_t>(16 * sign(dr) + sign(df));
        moves |= df == 0 ? 0 : dr == 0 ? 1 : dr == -df ? 2 : 3;
      }
      if (df == 0 && dr == -1) moves |= kMoveWhitePush;
      if (df == 0 && dr == 1) moves |= kMoveBlackPush;
      if (df == 0 && dr == -2) moves |= kMoveWhiteDouble;
      if (df == 0 && dr == 2) moves |= kMoveBlackDouble;
      if (dr == 0 && adf == 2) moves |= kMoveCastle;
      const bool adjacent = !same && adr <= 1 && adf <= 1;
      const bool knight = (adr == 1 && adf == 2) || (adr == 2 && adf == 1);
      if (adjacent || knight) moves |= kMoveNear;
      if (dr == -1 && adf == 1) attacks |= kAttWhitePawn;
      if (dr == 1 && adf == 1) attacks |= kAttBlackPawn;
      if (straight) attacks |= kAttStraight;
      if (diagonal) attacks |= kAttDiagonal;
      if (knight) attacks |= kAttKnight;
      if (adjacent) attacks |= kAttAdjacent;
      if (df != 0 || same) attacks |= kAttOffFile;
      if (df == 0 && !same) attacks |= kAttOnFile;
      t.diff_moves[d] = moves;
      t.diff_attacks[d] = attacks;
      t.diff_distance[d] = static_cast<std::uint8_t>(adr > adf ? adr : adf);
    }
  // Per-square bytes.
  constexpr std::int8_t pattern[8][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, -8, -8, 8, 8, 0, 0},    {0, -8, 8, -16, 16, -8, 16, 0},
      {0, 8, -8, 16, -16, 8, -8, 0},   {0, -8, 8, -16, 16, -8, 8, 0}, {0, 8, -8, 16, -16, 8, -16, 0},
      {0, 0, 8, 8, -8, -8, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0}};
  constexpr std::uint8_t pawn_ranks[8] = {0x00, 0x02, 0x06, 0x0c, 0x18, 0x30, 0x60, 0x40};
  for (int r = 0; r < 8; ++r)
    for (int f = 0; f < 8; ++f) {
      const int c = cell_of(f, r);
      t.cell_rank_bit[c] = static_cast<std::uint8_t>(1 << r);
      t.cell_ranks_above[c] = static_cast<std::uint8_t>(0xff << (r + 1));
      t.cell_ranks_below[c] = static_cast<std::uint8_t>((1 << r) - 1);
      t.cell_colour[c] = ((r + f) & 1) ? 4 : 0;
      t.cell_pawn_ranks[c] = pawn_ranks[r];
      t.cell_pattern[c] = pattern[r][f];
      t.cell_castle_mask[c] = 0xff;
    }
  t.cell_castle_mask[cell_of(0, 0)] = static_cast<std::uint8_t>(~kCastleWL);
  t.cell_castle_mask[cell_of(4, 0)] = static_cast<std::uint8_t>(~(kCastleWL | kCastleWS));
  t.cell_castle_mask[cell_of(7, 0)] = static_cast<std::uint8_t>(~kCastleWS);
  t.cell_castle_mask[cell_of(0, 7)] = static_cast<std::uint8_t>(~kCastleBL);
  t.cell_castle_mask[cell_of(4, 7)] = static_cast<std::uint8_t>(~(kCastleBL | kCastleBS));
  t.cell_castle_mask[cell_of(7, 7)] = static_cast<std::uint8_t>(~kCastleBS);
  for (int b = 0; b < 256; ++b) {
    t.lowest_rank[b] = -1;
    t.highest_rank[b] = -1;
    for (int r = 7; r >= 0; --r)
      if (b & (1 << r)) t.lowest_rank[b] = static_cast<std::int8_t>(r);
    for (int r = 0; r < 8; ++r)
      if (b & (1 << r)) t.highest_rank[b] = static_cast<std::int8_t>(r);
  }
  return t;
}

}  // namespace detail

inline constexpr Tables kTables = detail::build_tables();

// Lookups by cell difference.
inline int diff_step(int d) { return kTables.diff_step[d + Tables::kDiffOffset]; }
inline std::uint8_t diff_moves(int d) { return kTables.diff_moves[d + Tables::kDiffOffset]; }
inline std::uint8_t diff_attacks(int d) { return kTables.diff_attacks[d + Tables::kDiffOffset]; }
inline int distance(int a, int b) { return kTables.diff_distance[a - b + Tables::kDiffOffset]; }

// The key word of a piece (position-record code) on a cell.
inline std::uint32_t key_word(int piece, int cell) {
  return kTables.key[(piece & 7) - 1][cell_index88(cell) + ((piece & kBlackPiece) ? 8 : 0)];
}

// Start-up of the tables; answers 1.
int engine_tables_init();

BELVANE_NAMESPACE_END
