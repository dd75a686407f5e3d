// The fixed geometry and key tables of the Tarvik engine: per-slot types and
// values, the Zobrist keys, the difference tables that say how two squares
// lie to each other, distances, and the knight and king target lists.  They
// depend on nothing but the board layout, so they are built at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "tarvik/engine/config.h"

namespace tarvik {

// ---- Per-slot tables ----------------------------------------------------------

struct SlotTables {
  std::array<std::uint8_t, SlotCount> type{};   // NoType for slots of no piece kind
  std::array<std::int32_t, SlotCount> value{};  // fixed value; 0 for kings and non-pieces
};

constexpr SlotTables build_slot_tables() {
  SlotTables t{};
  for (int s = 0; s < SlotCount; ++s) {
    t.type[s] = NoType;
    t.value[s] = 0;
  }
  for (int type = 0; type < TypeCount; ++type) {
    const int base = type_base(type);
    const int first = type % 6 == King ? base + KingSlot : base + 1;
    const int count = type_capacity(type);
    for (int s = first; s < first + count; ++s) {
      t.type[s] = static_cast<std::uint8_t>(type);
      t.value[s] = fixed_value(type);
    }
  }
  return t;
}

inline constexpr SlotTables slot_tables = build_slot_tables();

constexpr int slot_type(int slot) { return slot_tables.type[slot & 0xff]; }
constexpr int slot_value(int slot) { return slot_tables.value[slot & 0xff]; }
constexpr int slot_side(int slot) { return (slot & BlackBit) ? Black : White; }

// ---- Zobrist keys -------------------------------------------------------------

struct ZobristTable {
  std::array<std::uint64_t, TypeCount * BoardSize> key{};  // high word << 32 | low word
};

// The minimal standard generator, in 32-bit steps without overflow.
constexpr std::int32_t park_miller(std::int32_t x) {
  const std::int32_t hi = x / 127773;
  const std::int32_t lo = x % 127773;
  std::int32_t next = 16807 * lo - 2836 * hi;
  if (next <= 0) next += 2147483647;
  return next;
}

constexpr ZobristTable build_zobrist() {
  ZobristTable z{};
  std::int32_t x = 4711;
  for (int i = 0; i < 30; ++i) x = park_miller(x);
  for (int i = 0; i < TypeCount * BoardSize; ++i) {
    x = park_miller(x);
    const std::uint32_t r1 = static_cast<std::uint32_t>(x);
    x = park_miller(x);
    const std::uint32_t r2 = static_cast<std::uint32_t>(x);
    const std::uint32_t low = r1 | (r2 << 31);
    const std::uint32_t high = (low << 31) | r2;
    z.key[i] = (static_cast<std::uint64_t>(high) << 32) | low;
  }
  return z;
}

inline constexpr ZobristTable zobrist_table = build_zobrist();

constexpr std::uint64_t zobrist(int type, int square) {
  return zobrist_table.key[type * BoardSize + square];
}

constexpr std::uint32_t key_high(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
constexpr std::uint32_t key_low(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

// ---- Difference tables ------------------------------------------------------

// Indexed by the difference target - origin (-119..119) of two squares.
constexpr int KindRank = 0x01;
constexpr int KindFile = 0x02;
constexpr int KindDiag15 = 0x04;
constexpr int KindDiag17 = 0x08;
constexpr int KindKingStep = 0x10;
constexpr int KindKnightStep = 0x20;
constexpr int KindWhitePawn = 0x40;  // a White pawn's capture step (+15, +17)
constexpr int KindBlackPawn = 0x80;  // a Black pawn's capture step (-15, -17)
constexpr int KindStraight = KindRank | KindFile;
constexpr int KindDiagonal = KindDiag15 | KindDiag17;

constexpr int AttackerRook = 64;
constexpr int AttackerBishop = 32;
constexpr int AttackerKing = 1;
constexpr int AttackerKnight = 0x10;
constexpr int AttackerPawn = 8;

constexpr int DiffOffset = 119;
constexpr int DiffSize = 239;

struct DifferenceTables {
  std::array<std::uint8_t, DiffSize> kind{};
  std::array<std::uint8_t, DiffSize> attacker{};
  std::array<std::int8_t, DiffSize> step{};
  std::array<std::uint8_t, DiffSize> file_distance{};
  std::array<std::uint8_t, DiffSize> distance{};      // the larger of file and rank distance
  std::array<std::uint8_t, DiffSize> sum_distance{};  // file plus rank distance
};

constexpr int abs_int(int v) { return v < 0 ? -v : v; }

constexpr DifferenceTables build_difference_tables() {
  DifferenceTables t{};
  constexpr int knight[8] = {33, 31, 18, 14, -14, -18, -31, -33};
  for (int dr = -7; dr <= 7; ++dr) {
    for (int df = -7; df <= 7; ++df) {
      if (dr == 0 && df == 0) continue;
      const int d = dr * 16 + df + DiffOffset;
      int kind = 0, attacker = 0, step = 0;
      const int sr = dr > 0 ? 1 : (dr < 0 ? -1 : 0);
      const int sf = df > 0 ? 1 : (df < 0 ? -1 : 0);
      if (dr == 0) {
        kind |= KindRank;
        attacker |= AttackerRook;
        step = sf;
      } else if (df == 0) {
        kind |= KindFile;
        attacker |= AttackerRook;
        step = sr * 16;
      } else if (abs_int(dr) == abs_int(df)) {
        kind |= (dr == df) ? KindDiag17 : KindDiag15;
        attacker |= AttackerBishop;
        step = sr * 16 + sf;
      }
      if (abs_int(dr) <= 1 && abs_int(df) <= 1) {
        kind |= KindKingStep;
        attacker |= AttackerKing;
      }
      if (dr == 1 && abs_int(df) == 1) {
        kind |= KindWhitePawn;
        attacker |= AttackerPawn;
      }
      if (dr == -1 && abs_int(df) == 1) {
        kind |= KindBlackPawn;
        attacker |= AttackerPawn;
      }
      for (int k : knight) {
        if (dr * 16 + df == k) {
          kind |= KindKnightStep;
          attacker |= AttackerKnight;
          step = k;
        }
      }
      t.kind[d] = static_cast<std::uint8_t>(kind);
      t.attacker[d] = static_cast<std::uint8_t>(attacker);
      t.step[d] = static_cast<std::int8_t>(step);
      t.file_distance[d] = static_cast<std::uint8_t>(abs_int(df));
      t.distance[d] = static_cast<std::uint8_t>(abs_int(df) > abs_int(dr) ? abs_int(df) : abs_int(dr));
      t.sum_distance[d] = static_cast<std::uint8_t>(abs_int(df) + abs_int(dr));
    }
  }
  return t;
}

inline constexpr DifferenceTables difference_tables = build_difference_tables();

// How `to` lies from `from`, and the unit step from `from` towards `to`.
constexpr int line_kind(int from, int to) { return difference_tables.kind[to - from + DiffOffset]; }
constexpr int line_attacker(int from, int to) { return difference_tables.attacker[to - from + DiffOffset]; }
constexpr int line_step(int from, int to) { return difference_tables.step[to - from + DiffOffset]; }
constexpr int king_distance(int a, int b) { return difference_tables.distance[b - a + DiffOffset]; }
constexpr int file_distance(int a, int b) { return difference_tables.file_distance[b - a + DiffOffset]; }
constexpr int sum_distance(int a, int b) { return difference_tables.sum_distance[b - a + DiffOffset]; }

// ---- Target lists -------------------------------------------------------------

// Per 0x88 square up to eight targets on the board, in the fixed order of
// the offsets, ended by 255.
struct TargetLists {
  std::array<std::array<std::uint8_t, 9>, BoardSize> knight{};
  std::array<std::array<std::uint8_t, 9>, BoardSize> king{};
};

inline constexpr int KnightOffsets[8] = {33, 31, 18, 14, -14, -18, -31, -33};
inline constexpr int KingOffsets[8] = {17, 16, 15, 1, -1, -15, -16, -17};

constexpr TargetLists build_target_lists() {
  TargetLists t{};
  for (int s = 0; s < BoardSize; ++s) {
    int n = 0, k = 0;
    for (int i = 0; i < 9; ++i) t.knight[s][i] = t.king[s][i] = NoSquare;
    if (off_board(s)) continue;
    for (int off : KnightOffsets)
      if (s + off >= 0 && !off_board(s + off)) t.knight[s][n++] = static_cast<std::uint8_t>(s + off);
    for (int off : KingOffsets)
      if (s + off >= 0 && !off_board(s + off)) t.king[s][k++] = static_cast<std::uint8_t>(s + off);
  }
  return t;
}

inline constexpr TargetLists target_lists = build_target_lists();

// ---- Small tables ---------------------------------------------------------------

constexpr std::array<std::uint8_t, 256> build_bit_count() {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int n = 0;
    for (int b = i; b; b >>= 1) n += b & 1;
    t[i] = static_cast<std::uint8_t>(n);
  }
  return t;
}

inline constexpr std::array<std::uint8_t, 256> bit_count = build_bit_count();

// Rank counted from a side's own first rank (0..7).
template <int S>
constexpr int relative_rank(int s) {
  return S == White ? rank_of(s) : 7 - rank_of(s);
}

// A square's colour: 0 dark (a1), 1 light.
constexpr int square_colour(int s) { return (rank_of(s) + file_of(s)) & 1; }

}  // namespace tarvik
