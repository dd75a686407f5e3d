// Table allocation, probing and the replacement rules.
#include "lumbra/engine/hash.h"

#include <cstdlib>
#include <cstring>

namespace lumbra {

TtSizes lumbra_tt_sizes(int hash_kb) {
  TtSizes s;
  if (hash_kb < TtMinimumKb) return s;
  // Computed in 64 bits, because kilobytes * 1024 can overflow an int. With 20-byte entries in two
  // tables, 1024 KB gives d = 26214.
  const std::int64_t d = static_cast<std::int64_t>(hash_kb) * 1024 / (2 * TtEntryBytes);
  std::int64_t n = 1;
  while (n * 2 <= d - 8 && n * 2 <= TtMaximumEntries) n *= 2;
  s.n = n;
  // With d = 26214 and n = 16384, m is 614.
  s.m = (d - n) / 16;
  // Beyond the largest table the extra slots do not grow either.
  if (s.m > n / 4) s.m = n / 4;
  return s;
}

int TranspositionTables::allocate(int hash_kb) {
  // The old tables go first, so their contents are lost even when the new allocation fails.
  release();
  TtSizes s = lumbra_tt_sizes(hash_kb);
  while (s.n >= TtFloorEntries) {
    const std::size_t bytes = static_cast<std::size_t>(s.entries()) * sizeof(TtEntry);
    if (static_cast<std::int64_t>(bytes) / static_cast<std::int64_t>(sizeof(TtEntry)) == s.entries()) {
      // calloc zeroes the memory, and key 0 marks an empty entry.
      table[0] = static_cast<TtEntry*>(std::calloc(static_cast<std::size_t>(s.entries()), sizeof(TtEntry)));
      table[1] = static_cast<TtEntry*>(std::calloc(static_cast<std::size_t>(s.entries()), sizeof(TtEntry)));
      if (table[0] && table[1]) {
        sizes = s;
        return s.kilobytes();
      }
      // One of the two tables may have been allocated; release() frees it before the smaller try.
      release();
    }
    // Halving keeps n a power of two, which slot_of relies on.
    s.n /= 2;
    s.m /= 2;
  }
  return 0;
}

void TranspositionTables::release() {
  std::free(table[0]);
  std::free(table[1]);
  // Clearing the pointers lets release() run again, as the destructor does, without a double free.
  table[0] = table[1] = nullptr;
  sizes = TtSizes{};
}

void TranspositionTables::clear() {
  if (!exists()) return;
  for (TtEntry* t : table) std::memset(t, 0, static_cast<std::size_t>(sizes.entries()) * sizeof(TtEntry));
}

int lumbra_apply_bound(int bound, int value, int& alpha, int& beta, int& score) {
  // Mate scores are turned into bounds first, so the tests below see the new kind.
  if (bound == BoundExact && value >= MateBand) bound = BoundLower;
  if (bound == BoundExact && value <= -MateBand) bound = BoundUpper;
  // A fail-high onto a mate against the side, or a fail-low under a mate
  // for it, bounds nothing a deeper search could not overturn.
  if (bound == BoundLower && value <= -MateBand) return 0;
  if (bound == BoundUpper && value >= MateBand) return 0;
  switch (bound) {
    case BoundExact:
      score = value;
      return BoundExact;
    case BoundLower:
      if (alpha >= value) return 0;
      // The raised alpha is not compared with beta: window 10..50 and a lower bound of 80 leave
      // alpha at 80, and the caller has to notice the cutoff.
      alpha = value;
      score = value;
      return BoundLower;
    case BoundUpper:
      if (value >= beta) return 0;
      beta = value;
      score = value;
      return BoundUpper;
    default:
      return 0;
  }
}

namespace {

TtEntry* slot_of(const TranspositionTables& tt, int side, std::uint32_t key_b, int k) {
  // n - 1 works as a mask only because n is a power of two. Buckets lie m entries apart, so the
  // last index, n - 1 + (TtBuckets - 1) * m, must stay below n + 4m.
  const std::int64_t i = static_cast<std::int64_t>(key_b & static_cast<std::uint32_t>(tt.sizes.n - 1));
  return &tt.table[side][i + k * tt.sizes.m];
}

}  // namespace

int lumbra_tt_probe(const TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b, int depth,
                    int& alpha, int& beta, int& score, int ply, TtProbe& probe) {
  probe = TtProbe{};
  if (!tt.exists() || key_a == 0) return 0;
  const TtEntry* e = nullptr;
  for (int k = 0; k < TtBuckets; ++k) {
    const TtEntry* candidate = slot_of(tt, side, key_b, k);
    if (candidate->key == key_a) {
      e = candidate;
      probe.slot = k;
      break;
    }
  }
  if (!e) return 0;
  // Too shallow for a score, but its move still helps ordering, and probe.slot is already set for
  // a later store.
  if (e->depth < depth) {
    if (e->bound != BoundUpper) probe.move = e->move;
    return 0;
  }
  if (e->bound != BoundUpper) probe.move = e->move;
  return lumbra_apply_bound(e->bound, score_from_table(e->score, ply), alpha, beta, score);
}

std::uint32_t lumbra_tt_move(const TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b) {
  if (!tt.exists() || key_a == 0) return 0;
  for (int k = 0; k < TtBuckets; ++k) {
    const TtEntry* e = slot_of(tt, side, key_b, k);
    if (e->key == key_a) return e->bound == BoundUpper ? 0 : e->move;
  }
  return 0;
}

void lumbra_tt_store(TranspositionTables& tt, int side, std::uint32_t key_a, std::uint32_t key_b, int depth,
                     int score, int alpha, int beta, std::uint32_t move, int ply, int age, int slot) {
  if (!tt.exists() || key_a == 0 || depth < 0) return;
  // Leaves room for the mate bonus, so that the sum fits the 8-bit depth.
  if (depth > 255 - MateDepthBonus) depth = 255 - MateDepthBonus;
  TtEntry* e = nullptr;
  // The slot hint comes from an earlier probe and may have been overwritten since, hence the key
  // check.
  if (slot >= 0 && slot < TtBuckets && slot_of(tt, side, key_b, slot)->key == key_a) {
    e = slot_of(tt, side, key_b, slot);
  } else {
    for (int k = 0; k < TtBuckets && !e; ++k) {
      TtEntry* candidate = slot_of(tt, side, key_b, k);
      if (candidate->key == key_a) e = candidate;
    }
    // Without a match, an empty entry or one from another age is taken; failing that, the last
    // bucket is overwritten.
    for (int k = 0; k < TtBuckets && !e; ++k) {
      TtEntry* candidate = slot_of(tt, side, key_b, k);
      if (candidate->key == 0 || candidate->age != age) e = candidate;
    }
    if (!e) e = slot_of(tt, side, key_b, TtBuckets - 1);
  }
  if (e->key == key_a && e->depth >= depth && e->age >= age) {
    const int stored = score_from_table(e->score, ply);
    // At equal depth the old entry stays if the new result fails low, or if the old one is no
    // upper bound and reaches alpha.
    if (e->depth > depth || score <= alpha || (e->bound != BoundUpper && stored >= alpha)) return;
  }
  e->key = key_a;
  e->age = static_cast<std::int16_t>(age);
  e->move = move;
  const bool mate = score >= MateBand || score <= -MateBand;
  e->score = score_to_table(score, ply);
  e->depth = static_cast<std::uint8_t>(mate ? depth + MateDepthBonus : depth);
  // alpha must be the one the node started with; a raised alpha would label an exact score as an
  // upper bound.
  e->bound = static_cast<std::uint8_t>(score >= beta ? BoundLower : score > alpha ? BoundExact : BoundUpper);
}

bool EvalCache::allocate() {
  release();
  // One block serves both sides, the second half starting at EvalCacheEntries.
  entries = static_cast<EvalCacheEntry*>(std::calloc(2 * EvalCacheEntries, sizeof(EvalCacheEntry)));
  return entries != nullptr;
}

void EvalCache::release() {
  std::free(entries);
  entries = nullptr;
}

void EvalCache::clear() {
  if (entries) std::memset(entries, 0, 2 * EvalCacheEntries * sizeof(EvalCacheEntry));
}

bool EvalCache::probe(int side, std::uint32_t key_a, std::uint32_t key_b, int& score, int& bits) const {
  if (!entries || key_a == 0) return false;
  const EvalCacheEntry& e = entries[side * EvalCacheEntries + (key_b & (EvalCacheEntries - 1))];
  // On a miss score and bits are left untouched.
  if (e.key != key_a) return false;
  score = e.score;
  bits = e.bits;
  return true;
}

void EvalCache::store(int side, std::uint32_t key_a, std::uint32_t key_b, int score, int bits) {
  if (!entries) return;
  // One slot per index and no replacement test: the newest result wins. The score must fit 16
  // bits.
  EvalCacheEntry& e = entries[side * EvalCacheEntries + (key_b & (EvalCacheEntries - 1))];
  e.key = key_a;
  e.score = static_cast<std::int16_t>(score);
  e.bits = static_cast<std::uint16_t>(bits);
}

}  // namespace lumbra
