// The two transposition tables (one per side to move) and the evaluation
// cache.
#pragma once

#include <cstdint>

#include "lumbra/engine/config.h"

namespace lumbra {

constexpr int BoundExact = 1;
constexpr int BoundLower = 2;
constexpr int BoundUpper = 4;

#pragma pack(push, 1)
struct TtEntry {
  std::uint32_t key;   // key half A; 0 empty
  std::int32_t score;  // mate scores relative to the node that stored them
  std::int16_t age;    // game length at the root of the search that stored it
  std::uint8_t unused[2];
  std::uint32_t move;
  std::uint8_t bound;
  std::uint8_t depth;  // MateDepthBonus added for a mate score
  std::uint8_t unused2[2];
};
#pragma pack(pop)
static_assert(sizeof(TtEntry) == TtEntryBytes);

// Table sizes for a hash size: d = kilobytes * 1024 / 40 entries a table,
// n the largest power of two not above d - 8, m = (d - n) / 16; a table has
// n + 4m entries.
struct TtSizes {
  std::int64_t n = 0;
  std::int64_t m = 0;
  std::int64_t entries() const { return n + 4 * m; }
  // Kilobytes of both tables together.
  int kilobytes() const { return static_cast<int>(2 * entries() * TtEntryBytes / 1024); }
};
TtSizes lumbra_tt_sizes(int hash_kb);

// Each owns its memory: freed by release() or at the end of its engine.
struct TranspositionTables {
  TtEntry* table[2] = {nullptr, nullptr};
  TtSizes sizes;

  TranspositionTables() = default;
  TranspositionTables(const TranspositionTables&) = delete;
  TranspositionTables& operator=(const TranspositionTables&) = delete;
  ~TranspositionTables() { release(); }

  bool exists() const { return table[0] != nullptr; }
  // Allocates both tables (halving both sizes while that fails, giving up
  // below a floor); answers the kilobytes allocated, 0 for none.
  int allocate(int hash_kb);
  void release();
  void clear();
};

// A probe's findings: the slot of the key (-1 none) and the hash move.
struct TtProbe {
  int slot = -1;
  std::uint32_t move = 0;
};

// Applies a stored bound to the window: BoundExact sets the score (the
// node's value); a lower bound above alpha raises it, an upper bound below
// beta lowers it (score then holds the bound); otherwise 0.  A mate score
// counts only as the bound it is sure to be: a mate for the side to move as a
// lower bound (a deeper search may find a faster one), a mate against it as
// an upper bound.
int lumbra_apply_bound(int bound, int value, int& alpha, int& beta, int& score);

// Looks the position up for a search of `depth` at `ply` and applies what
// it finds (lumbra_apply_bound); the hash move is noted unless the entry is
// an upper bound.
int lumbra_tt_probe(const TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b, int depth,
                    int& alpha, int& beta, int& score, int ply, TtProbe& probe);

// The move stored for the position (none for an upper bound), whatever its
// depth.
std::uint32_t lumbra_tt_move(const TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b);

// Stores a node's result (bound from the window), keeping a deeper entry
// of the same position where the rules say so.
void lumbra_tt_store(TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b, int depth,
                     int score, int alpha, int beta, std::uint32_t move, int ply, int age, int slot);

// Evaluation cache: per side 131072 entries by key half B, checked with A.
struct EvalCacheEntry {
  std::uint32_t key;
  std::int16_t score;
  std::uint16_t bits;
};
static_assert(sizeof(EvalCacheEntry) == 8);

struct EvalCache {
  EvalCacheEntry* entries = nullptr;  // 2 x EvalCacheEntries

  EvalCache() = default;
  EvalCache(const EvalCache&) = delete;
  EvalCache& operator=(const EvalCache&) = delete;
  ~EvalCache() { release(); }
  bool allocate();
  void release();
  void clear();
  bool probe(int side, std::uint32_t key_a, std::uint32_t key_b, int& score, int& bits) const;
  void store(int side, std::uint32_t key_a, std::uint32_t key_b, int score, int bits);
};

// Mate scores go into the tables relative to the node and come back
// relative to the probing node.
constexpr int score_to_table(int score, int ply) {
  return score >= MateBand ? score + ply : score <= -MateBand ? score - ply : score;
}
constexpr int score_from_table(int score, int ply) {
  return score >= MateBand ? score - ply : score <= -MateBand ? score + ply : score;
}

}  // namespace lumbra
