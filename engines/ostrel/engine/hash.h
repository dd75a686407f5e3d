// The transposition table (depth-preferred and always-replace halves) and the
// pawn table of the Ostrel engine.
#pragma once

#include <cstdint>

#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

enum Bound : std::uint8_t { BoundUpper = 1, BoundLower = 2, BoundExact = 3, BoundUnusable = 255 };

// 20 bytes.  Depth is in quarter plies; it needs more than a byte once an
// iteration passes 31 plies, and the quiescence results are stored below 0.
struct TTEntry {
  std::uint32_t check;  // low word of the key
  std::int32_t score;
  std::uint8_t bound;
  std::uint8_t unused;
  std::int16_t depth;
  std::uint32_t move;
  std::int32_t age;  // search number
};
static_assert(sizeof(TTEntry) == 20);

// 8 bytes.  Each runaway term is a whole number of runaway pawns, so it is
// kept as that count and handed back exactly.
struct PawnEntry {
  std::uint32_t check;
  std::int16_t score;  // pawn structure and king shelter, White's view
  std::uint8_t white_runaways;
  std::uint8_t black_runaways;
};
static_assert(sizeof(PawnEntry) == 8);

struct PawnValue {
  int score;
  int white_term;  // added for White, 0 or more
  int black_term;  // added for Black's side, 0 or less
};

struct TableSizes {
  std::uint64_t pawn_entries;
  std::uint64_t tt_entries;
};

// Entry counts for M megabytes: pawn entries the largest power of two below
// min(M * 31250, 250000), transposition entries the largest power of two below
// (M * 1000000 - 8 * P) / 20, each at least 2.  Below one megabyte the tables
// are sized as for one.  Computed in 64 bits.
TableSizes ostrel_table_sizes(std::int64_t megabytes);

class HashTables {
 public:
  HashTables() = default;
  HashTables(const HashTables&) = delete;
  HashTables& operator=(const HashTables&) = delete;
  ~HashTables() { release(); }

  // Frees the old tables and allocates new ones for M megabytes; answers
  // false (with no tables) when they cannot be had.
  bool size_hash(std::int64_t megabytes);
  void release();
  bool allocated() const { return tt_ != nullptr; }
  std::uint64_t tt_entries() const { return std::uint64_t{half_} * 2; }
  std::uint64_t pawn_entries() const { return pawn_count_; }

  // Next search number: 1 again after 1000.
  void new_search();
  std::int32_t search_number() const { return search_number_; }

  // Stores a node's result; `ply` is the node's distance from the root, used
  // to make mate scores relative to the node.  `quality` below 3 (below 2 for
  // the always-replace half) stores an unusable bound in Ostrel 3.
  void tt_store(std::uint64_t key, int score, int alpha, int beta, int depth, OstrelMove move, int ply,
                int quality = 3);
  // A usable score for (alpha, beta, depth) at `ply`, or kNoHashValue.  Clears
  // `null_ok` when the entry says a null move would fail; `bound` receives the
  // entry's bound when one matched.
  int tt_probe(std::uint64_t key, int alpha, int beta, int depth, int ply, bool& null_ok,
               int* bound = nullptr) const;
  // The best move of a matching entry in either half, else 0.
  OstrelMove tt_move(std::uint64_t key) const;

  void pawn_store(std::uint64_t key, const PawnValue& value);
  bool pawn_probe(std::uint64_t key, PawnValue& value) const;

  // For tests: the two slots a key maps to.
  const TTEntry& depth_slot(std::uint64_t key) const { return tt_[index(key)]; }
  const TTEntry& always_slot(std::uint64_t key) const { return tt_[half_ + index(key)]; }

 private:
  std::uint32_t index(std::uint64_t key) const { return static_cast<std::uint32_t>(key >> 32) & (half_ - 1); }
  const TTEntry* find(std::uint64_t key) const;

  TTEntry* tt_ = nullptr;
  std::uint32_t half_ = 0;
  PawnEntry* pawns_ = nullptr;
  std::uint32_t pawn_count_ = 0;
  std::int32_t search_number_ = 0;
};

OSTREL_NAMESPACE_END
