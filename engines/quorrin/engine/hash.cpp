// Transposition tables: probe with its cut-off rules and null-move advice,
// store with the replacement rule and mate-score adjustment, ageing and
// clearing; and the pawn-structure table.
#include "quorrin/engine/hash.h"

#include <new>

#include "quorrin/engine/tree.h"

// Keeps search results by position key in two tables per side to move, A and B. A store puts the
// new entry in A when it is at least as deep as the one there, or when that one has another
// non-zero age, and pushes the old entry down to B; otherwise it writes B. A probe reads A first,
// so a move found there wins. Sizes are set only once the tables exist, and a size of 0 turns
// probes and stores into no-ops. The age has to advance between searches for old deep entries to
// give way.
QUORRIN_NAMESPACE_BEGIN

namespace {

constexpr int kNullAdviceMargin = 180;  // stored depth may be this much shallower
constexpr std::uint64_t kScoreField = 0x7ffff;

// The bias makes a negative score storable: -100 goes in as 65436, and entry_score takes the bias
// off again.
std::uint64_t pack_word1(Move move, int value, bool threat, int type, int age) {
  std::uint64_t score = static_cast<std::uint64_t>(value + kScoreBias) & kScoreField;
  return (move & kMoveMask) | score << 21 | std::uint64_t(threat ? 1 : 0) << 58 |
         std::uint64_t(type & 3) << 59 | std::uint64_t(age & 7) << 61;
}

// Depth is clamped to its 16 bits, as a larger one would lose its top bits. The key's low 16 bits
// are not stored and count only through the slot index.
std::uint64_t pack_word2(int depth, Key key) {
  if (depth < 0) depth = 0;
  if (depth > 0xffff) depth = 0xffff;
  return std::uint64_t(depth) << 48 | key >> 16;
}

// Scores beyond this stay representable in the 19-bit field.
int clamp_score(int v) { return v < -kScoreBias ? -kScoreBias : v > kScoreBias - 1 ? kScoreBias - 1 : v; }

}  // namespace

bool allocate_hash(HashTables& hash, std::uint32_t entries, std::uint32_t pawn_entries) {
  free_hash(hash);
  // Slots are found with key & (size - 1), which needs powers of two. The cap of 2^30 keeps 2E,
  // computed in 32 bits, at 2^31 at most.
  if (entries == 0 || pawn_entries == 0 || (entries & (entries - 1)) || (pawn_entries & (pawn_entries - 1)) ||
      entries > (1u << 30))
    return false;
  for (int side = 0; side < 2; ++side) {
    hash.depth_preferred[side].reset(new (std::nothrow) HashEntry[entries]);
    hash.always_replace[side].reset(new (std::nothrow) HashEntry[2 * std::size_t(entries)]);
  }
  hash.pawn.reset(new (std::nothrow) PawnStructure[pawn_entries]);
  bool ok = hash.pawn != nullptr;
  for (int side = 0; side < 2; ++side) ok = ok && hash.depth_preferred[side] && hash.always_replace[side];
  if (!ok) {
    free_hash(hash);
    return false;
  }
  // clear_hash loops up to these sizes, so they must be set before it runs.
  hash.entries = entries;
  hash.pawn_entries = pawn_entries;
  clear_hash(hash);
  return true;
}

void free_hash(HashTables& hash) {
  for (int side = 0; side < 2; ++side) {
    hash.depth_preferred[side].reset();
    hash.always_replace[side].reset();
  }
  hash.pawn.reset();
  hash.entries = 0;
  hash.pawn_entries = 0;
  hash.age = 0;
}

std::uint64_t hash_bytes(const HashTables& hash) {
  // Two sides times three entries of 16 bytes make the 96.
  return 96ull * hash.entries + 20ull * hash.pawn_entries;
}

int probe_hash(Tree& t, int ply, int depth, int side, int& alpha, int& beta) {
  PlyData& d = t.ply[ply];
  d.hash_move = 0;
  d.mate_threat = false;
  HashTables& h = t.hash;
  if (h.entries == 0) return kProbeMiss;
  const Key key = t.key;
  const HashEntry* found[2] = {&h.depth_preferred[side][key & (h.entries - 1)],
                               &h.always_replace[side][key & (2 * h.entries - 1)]};
  bool avoid_null = false;
  for (const HashEntry* e : found) {
    if (entry_key_bits(*e) != key >> 16) continue;
    if (!d.hash_move) d.hash_move = entry_move(*e);
    if (entry_mate_threat(*e)) d.mate_threat = true;
    const int value = entry_score(*e);
    const int type = entry_type(*e);
    const int stored = entry_depth(*e);
    // The mask matches upper bounds and exact values (2 and 3). At depth 600 a stored depth of 420
    // is enough for this advice, though too shallow for a cut-off.
    if ((type & kBoundUpper) && stored >= depth - kNullAdviceMargin && value < beta) avoid_null = true;
    if (stored < depth) continue;
    if (type == kBoundLower && value >= beta) {
      beta = value;
      return kProbeLower;
    }
    if (type == kBoundUpper && value <= alpha) {
      alpha = value;
      return kProbeUpper;
    }
    if (type == kBoundExact) {
      int v = value;
      // Undoes the shift of store_hash: a mate score V stored at ply 5 is kept as V + 4 and read
      // at ply 3 as V + 2.
      if (v >= kVersion.mate_probe_threshold) v -= ply - 1;
      else if (v <= -kVersion.mate_probe_threshold) v += ply - 1;
      alpha = v;
      return kProbeExact;
    }
  }
  return avoid_null ? kProbeNoNull : kProbeMiss;
}

void store_hash(Tree& t, int ply, int depth, int side, int type, int value, bool mate_threat) {
  HashTables& h = t.hash;
  if (h.entries == 0) return;
  const PlyData& d = t.ply[ply];
  Move move = 0;
  int v = value;
  if (type == kBoundExact) {
    if (v > kVersion.mate_store_threshold) v += ply - 1;
    else if (v < -kVersion.mate_store_threshold) v -= ply - 1;
    // Upper bounds name no best move, so their entries carry move 0.
    if (d.pv.end > ply) move = d.pv.moves[ply];
  } else if (type == kBoundLower) {
    move = d.move;
  }
  const Key key = t.key;
  const HashEntry entry{pack_word1(move, clamp_score(v), mate_threat, type, h.age), pack_word2(depth, key)};
  HashEntry& a = h.depth_preferred[side][key & (h.entries - 1)];
  HashEntry& b = h.always_replace[side][key & (2 * h.entries - 1)];
  const int a_age = entry_age(a);
  // Within one age the deeper entry stays: depth 800 in A against a new 600 sends the new one to
  // B.
  if ((a_age != 0 && a_age != h.age) || depth >= entry_depth(a)) {
    b = a;
    a = entry;
  } else {
    b = entry;
  }
}

void store_pv_move(Tree& t, int ply, int side, Move move) {
  HashTables& h = t.hash;
  if (h.entries == 0) return;
  // Type none can neither cut off nor advise against a null move, so the score and depth of 0 are
  // never taken for a result.
  h.always_replace[side][t.key & (2 * h.entries - 1)] =
      HashEntry{pack_word1(move, 0, false, kBoundNone, h.age), pack_word2(0, t.key)};
}

void clear_hash(HashTables& hash) {
  // Age 7 differs from the table age of 0 set below, so a first store finds the A slot
  // replaceable.
  const HashEntry empty{std::uint64_t(kHashAgeCleared) << 61, 0};
  for (int side = 0; side < 2; ++side) {
    for (std::uint32_t i = 0; i < hash.entries; ++i) hash.depth_preferred[side][i] = empty;
    for (std::uint32_t i = 0; i < 2 * hash.entries; ++i) hash.always_replace[side][i] = empty;
  }
  for (std::uint32_t i = 0; i < hash.pawn_entries; ++i) hash.pawn[i] = PawnStructure{};
  hash.age = 0;
}

void forget_bounds(HashTables& hash) {
  const std::uint64_t keep = kMoveMask | std::uint64_t(7) << 61;
  // The biased form of 0; plain zero bits would read as -65536.
  const std::uint64_t neutral = std::uint64_t(kScoreBias) << 21;
  auto strip = [&](HashEntry& e) { e.word1 = (e.word1 & keep) | neutral; };
  for (int side = 0; side < 2; ++side) {
    for (std::uint32_t i = 0; i < hash.entries; ++i) strip(hash.depth_preferred[side][i]);
    for (std::uint32_t i = 0; i < 2 * hash.entries; ++i) strip(hash.always_replace[side][i]);
  }
}

void advance_hash_age(HashTables& hash) {
  hash.age = (hash.age + 1) % 8;
  // 0 is skipped because store_hash does not treat entries of age 0 as old.
  if (hash.age == 0) hash.age = 1;
}

const PawnStructure* probe_pawn_hash(const Tree& t) {
  if (t.hash.pawn_entries == 0) return nullptr;
  const PawnStructure& e = t.hash.pawn[t.pawn_key & (t.hash.pawn_entries - 1)];
  // The pointer leads into the table, so a later store to the same slot changes what it shows.
  return e.key == t.pawn_key ? &e : nullptr;
}

void store_pawn_hash(Tree& t, const PawnStructure& entry) {
  if (t.hash.pawn_entries == 0) return;
  t.hash.pawn[entry.key & (t.hash.pawn_entries - 1)] = entry;
}

QUORRIN_NAMESPACE_END
