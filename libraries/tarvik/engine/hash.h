// The three hash tables of the Tarvik engine (main, quiescence, pawn):
// their sizes from the hash memory, allocation, release and clearing.  The
// probes and stores belong to the search and the pawn evaluation.
#pragma once

#include <cstdint>

#include "tarvik/engine/config.h"

namespace tarvik {

#pragma pack(push, 1)
// Main table entry: check word, move (from and to squares), depth, flags
// (HashHasMove, HashLower, HashUpper, HashLearned), score from White's view.
struct MainEntry {
  std::uint32_t check;
  std::uint16_t move;
  std::uint8_t depth;
  std::uint8_t flags;
  std::int16_t score;
};
static_assert(sizeof(MainEntry) == 10);

struct QuiesceEntry {
  std::uint32_t check;
  std::uint16_t move;
  std::int16_t score;
  std::uint8_t flags;
};
static_assert(sizeof(QuiesceEntry) == 9);

// Pawn table entry: the check word carries the variant in its low three
// bits; four bytes of file masks or passed-pawn squares.
struct PawnEntry {
  std::uint32_t check;
  std::int16_t score;
  std::uint8_t data[4];
};
static_assert(sizeof(PawnEntry) == 10);
#pragma pack(pop)

// Table sizes for a hash memory of K kilobytes (clamped to the range a
// 32-bit process can have): B = K * 1024 bytes, P the largest power of two
// not above B / 30 + 1, N = (B - 14 P) / 10 main entries.
struct HashSizes {
  std::int64_t kilobytes = 0;
  std::uint32_t main_entries = 0;     // N, without the spare entries
  std::uint32_t quiesce_entries = 0;  // P
  std::uint32_t pawn_entries = 0;     // P / 2
  std::int64_t bytes = 0;             // everything allocated, spares included
};
HashSizes tarvik_hash_sizes(std::int64_t kilobytes);

struct HashTables {
  MainEntry* main = nullptr;
  QuiesceEntry* quiesce = nullptr;
  PawnEntry* pawn = nullptr;
  HashSizes sizes{};
};

// Releases what is held, then allocates the three tables and clears them;
// false when any allocation fails (tables allocated before stay held until
// the next release).
bool tarvik_alloc_hash(HashTables& tables, std::int64_t kilobytes);
void tarvik_free_hash(HashTables& tables);
// Zeroes all three tables, spare entries included.
void tarvik_zero_hash(HashTables& tables);

}  // namespace tarvik
