// Transposition table probe and store.
#include "belvane/engine/hash.h"

#include <algorithm>
#include <cstring>

// Finds the table entry for the position a node stands for, claims one entry for that node and
// later either writes the result into it or gives it back. A probe leaves the claimed entry marked
// as on the path, so meeting the same position deeper down reads as a repetition. The claim lives
// in the node's Ply as hash_entry and hash_depth and has to end in store_hash or release_hash;
// otherwise the mark would stay and later visits would score as draws.
BELVANE_NAMESPACE_BEGIN
namespace {

inline std::int8_t depth_of(const HashEntry& h) { return static_cast<std::int8_t>(h.word & 0xff); }
inline void set_depth(HashEntry& h, std::int8_t d) { h.word = (h.word & ~0xffu) | static_cast<std::uint8_t>(d); }
inline int to_cell(std::uint8_t square88) {
  return (square88 & 0x88) ? kCellA1 : kCellBase + square88;  // a corrupt square names no move
}

// Mate scores count plies from the root, so an entry keeps them as seen from
// a node at record 2 and each probe moves them to its own record: a mate
// found at one ply and met again at another keeps its true distance.  The
// bound bits stay as they are; -0x8000 (no move, no check) is no mate.
inline Score mate_offset(int j) { return kVersion.mate_step * (j - 2); }
inline Score to_entry(Score v, int j) {
  // The clamp keeps a shifted mate above kScoreMin, which from_entry would not read as a mate.
  if (v > kScoreMin && v <= -kMateBand) return std::max(v - mate_offset(j), kScoreMin + 8);
  if (v >= kMateBand) return std::min(v + mate_offset(j), 0x7ff8);
  return v;
}
inline Score from_entry(Score v, int j) {
  if (v > kScoreMin && v <= -kMateBand) return v + mate_offset(j);
  if (v >= kMateBand) return v - mate_offset(j);
  return v;
}

}  // namespace

int build_chunk_table(HashTable& t, std::uint8_t* start, std::uint32_t size) {
  t.start = start;
  t.size = size;
  const std::uint32_t n = size / kHashChunkBytes;
  // With no whole chunk the size becomes 0, which makes probe_hash answer a miss before it touches
  // the null chunks.
  if (n == 0 || !start) {
    for (auto& c : t.chunk) c = nullptr;
    t.size = 0;
    return 0;
  }
  t.size = n * kHashChunkBytes;
  // With n = 4, chunk[5] points at chunk 1 again. The XOR walk in probe_hash needs start aligned
  // to 32 bytes.
  for (int i = 0; i < kHashChunks; ++i) t.chunk[i] = start + (static_cast<std::uint32_t>(i) % n) * kHashChunkBytes;
  return 1;
}

void clear_hash(HashTable& t) {
  for (std::uint32_t off = 0; off + sizeof(HashEntry) <= t.size; off += sizeof(HashEntry)) {
    HashEntry* h = reinterpret_cast<HashEntry*>(t.start + off);
    // Score and squares may stay stale, because probe_hash matches no entry with the empty depth.
    h->word = kHashEmpty;
  }
}

HashEntry* hash_bucket(const HashTable& t, std::uint32_t key) {
  const std::uint32_t low = key & 0xffff;
  // Rotates the low 16 key bits left by two: 0x4001 becomes 0x0005, byte offset 40 in the chunk.
  const std::uint32_t rotated = ((low << 2) | (low >> 14)) & 0xffff;
  const std::uint32_t offset = (rotated & (kHashChunkBytes / sizeof(HashEntry) - 1)) * sizeof(HashEntry);
  return reinterpret_cast<HashEntry*>(t.chunk[key >> (32 - kVersion.hash_chunk_bits)] + offset);
}

std::uint32_t hash_check_word(std::uint32_t key, bool white_to_move) {
  // Compared with an entry's word without its low byte, so mask and side bit must leave the depth
  // byte clear.
  return (key & kVersion.hash_check_mask) | (white_to_move == kVersion.hash_side_white ? kVersion.hash_side_bit : 0u);
}

HashProbe probe_hash(Engine& e, int j, int depth) {
  Ply& r = e.rec(j);
  r.hash_from = r.hash_to = kCellA1;
  r.hash_entry = nullptr;
  HashProbe out;
  const HashTable& t = e.search.hash;
  if (!t.size) return out;
  const std::uint32_t key = e.rec(j - 1).key;
  const std::uint32_t check = hash_check_word(key, r.side == kWhiteBit);
  HashEntry* first = hash_bucket(t, key);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(first);
  HashEntry* candidate = nullptr;
  // The XOR visits the four entries of one 32-byte group from any starting entry: offset 40 leads
  // to 40, 32, 56 and 48.
  for (std::uintptr_t x : {std::uintptr_t{0}, std::uintptr_t{8}, std::uintptr_t{16}, std::uintptr_t{24}}) {
    HashEntry* h = reinterpret_cast<HashEntry*>(base ^ x);
    // An empty entry matches nothing, also a key whose check bits are all 0.
    if ((h->word & ~0xffu) == check && depth_of(*h) != static_cast<std::int8_t>(kHashEmpty)) {
      const std::int8_t old = depth_of(*h);
      out.hit = true;
      if (old == kDepthOnPath) {  // a repetition: draw, and the mark stays
        // hash_entry stays null here, so this node cannot clear a mark it did not set.
        out.depth = kDepthOnPath;
        out.score = kBoundExact;
        return out;
      }
      r.hash_from = to_cell(h->from);
      r.hash_to = to_cell(h->to);
      r.hash_entry = h;
      r.hash_depth = old;
      set_depth(*h, kDepthOnPath);
      out.score = static_cast<std::int16_t>(from_entry(h->score & ~7, j) | (h->score & 7));
      out.depth = kVersion.mate_usable_anywhere && (h->score < -kMateBand || h->score >= kMateBand) ? kDepthMate : old;
      return out;
    }
    if (!candidate || depth_of(*h) < depth_of(*candidate)) candidate = h;
  }
  // The shallowest of the four gives way, and only to a deeper node; otherwise hash_entry stays
  // null and the node stores nothing. The empty saved depth makes a release leave the entry empty.
  if (depth_of(*candidate) < depth) {
    candidate->word = check | static_cast<std::uint8_t>(kDepthOnPath);
    candidate->score = 0;
    candidate->from = candidate->to = 0;
    r.hash_entry = candidate;
    r.hash_depth = static_cast<std::int8_t>(kHashEmpty);
  }
  return out;
}

bool use_hash_score(Engine& e, int j, const HashProbe& p, Score& value) {
  Ply& r = e.rec(j);
  const Score v = p.score & ~7;
  const int bound = p.score & 7;
  Score& parent_alpha = e.rec(j - 1).alpha;  // holds the node's beta, negated
  const Score beta = -parent_alpha;
  bool end = false;
  if (bound & kBoundLower) {
    if (v >= beta) {
      end = true;
    } else if (v > r.alpha) {
      r.alpha = v;
      r.best = v;
    }
  } else if (bound == kBoundExact) {
    end = true;
  } else if (v <= r.alpha) {
    end = true;
  } else if (v < beta) {
    // For a multiple of 8, v ^ -8 is -v - 8: v = 40 gives -48, so beta drops to 48 and 40 itself
    // still fits the window.
    parent_alpha = v ^ -8;
  }
  if (!end) return false;
  release_hash(e, j);
  value = v;
  return true;
}

void release_hash(Engine& e, int j) {
  Ply& r = e.rec(j);
  if (!r.hash_entry) return;
  set_depth(*r.hash_entry, r.hash_depth);
  r.hash_entry = nullptr;
}

void store_hash(Engine& e, int j, int depth) {
  Ply& r = e.rec(j);
  HashEntry* h = r.hash_entry;
  if (!h) return;
  Score best = r.best;
  if (best > 0x7ff8) best = 0x7ff8;
  if (best < -0x8000) best = -0x8000;
  best = to_entry(best & ~7, j);
  h->score = static_cast<std::int16_t>(best | (r.flags & (kBoundLower | kBoundExact)));
  // The cap of 120 keeps a real depth from reading as kDepthMate or kDepthOnPath; this write also
  // removes the path mark.
  set_depth(*h, static_cast<std::int8_t>(depth < -128 ? -128 : depth > 120 ? 120 : depth));
  // Without an improving move the squares already in the entry stay, so an older best move
  // survives.
  if (r.flags & kMarkImproved) {
    h->from = static_cast<std::uint8_t>(cell_index88(r.best_from));
    h->to = static_cast<std::uint8_t>(cell_index88(r.best_to));
  }
  r.hash_entry = nullptr;
}

BELVANE_NAMESPACE_END
