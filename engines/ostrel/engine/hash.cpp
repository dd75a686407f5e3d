// Table sizing, the two-level transposition store and probe, the pawn table.
#include "ostrel/engine/hash.h"

#include <cstdlib>
#include <limits>

// Caches search results and pawn evaluations in two zero-filled arrays that size_hash allocates
// and release frees. The transposition array is split into halves, and one index picks a slot in
// each: the first half favours deep entries of the current search, the second takes what the first
// turns away. A store turns the score into a bound and makes mate scores node-relative, and a
// probe undoes that for its own ply. Without arrays, stores do nothing and probes miss, so a
// failed allocation leaves the object usable. Calling new_search between searches ages the old
// entries.
OSTREL_NAMESPACE_BEGIN

namespace {

// The largest power of two strictly below `limit`, at least 2.
std::uint64_t power_below(std::uint64_t limit) {
  // The result is a power of two so that count - 1 can serve as an index mask. A limit of 31250
  // gives 16384, and a limit that is itself a power is halved: 4 gives 2. Limits of 0 to 2 also
  // give 2.
  std::uint64_t p = 2;
  while (p * 2 < limit) p *= 2;
  return p;
}

// Mate scores are kept relative to the node that stores them.
int to_stored(int score, int ply) {
  // A mate score of 9999990 stored at ply 3 becomes 9999993, and from_stored at ply 5 turns it
  // into 9999988, so one entry serves a position reached at different depths.
  if (score > kMateStored) return score + ply;
  if (score < -kMateStored) return score - ply;
  return score;
}

int from_stored(int score, int ply) {
  if (score > kMateStored) return score - ply;
  if (score < -kMateStored) return score + ply;
  return score;
}

}  // namespace

// Sizes from the megabytes of memory, without 32-bit overflow.
TableSizes ostrel_table_sizes(std::int64_t megabytes) {
  const std::uint64_t m = megabytes < 1 ? 1 : static_cast<std::uint64_t>(megabytes);
  // The pawn table reaches its cap at 8 megabytes; all memory beyond that goes to the
  // transposition table.
  const std::uint64_t pawn_limit = m * kPawnEntriesPerMegabyte < kPawnEntriesMax ? m * kPawnEntriesPerMegabyte
                                                                                 : kPawnEntriesMax;
  const std::uint64_t pawns = power_below(pawn_limit);
  const std::uint64_t bytes = m * kBytesPerMegabyte;
  const std::uint64_t rest = bytes > pawns * sizeof(PawnEntry) ? bytes - pawns * sizeof(PawnEntry) : 0;
  return {pawns, power_below(rest / sizeof(TTEntry))};
}

// Frees, then allocates both tables zeroed.
bool HashTables::size_hash(std::int64_t megabytes) {
  // Releasing first means the old and new tables never coexist, but a failed resize loses the old
  // contents too.
  release();
  const TableSizes sizes = ostrel_table_sizes(megabytes);
  constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  if (sizes.tt_entries > kMaxCount || sizes.pawn_entries > kMaxCount) return false;
  if (sizes.tt_entries > std::numeric_limits<std::size_t>::max() / sizeof(TTEntry)) return false;
  tt_ = static_cast<TTEntry*>(std::calloc(static_cast<std::size_t>(sizes.tt_entries), sizeof(TTEntry)));
  pawns_ = static_cast<PawnEntry*>(std::calloc(static_cast<std::size_t>(sizes.pawn_entries), sizeof(PawnEntry)));
  if (!tt_ || !pawns_) {
    release();
    return false;
  }
  // The minimum of two entries keeps each half at least one entry long.
  half_ = static_cast<std::uint32_t>(sizes.tt_entries / 2);
  pawn_count_ = static_cast<std::uint32_t>(sizes.pawn_entries);
  return true;
}

void HashTables::release() {
  std::free(tt_);
  std::free(pawns_);
  tt_ = nullptr;
  pawns_ = nullptr;
  half_ = 0;
  pawn_count_ = 0;
}

void HashTables::new_search() {
  ++search_number_;
  // The number stays within 1 to 1000 and skips 0, the age of a zeroed entry, so untouched slots
  // count as old and are replaced first.
  if (search_number_ > kSearchNumberWrap || search_number_ <= 0) search_number_ = 1;
}

// Depth-preferred slot first, then the always-replace slot.
const TTEntry* HashTables::find(std::uint64_t key) const {
  if (!tt_) return nullptr;
  const std::uint32_t check = static_cast<std::uint32_t>(key);
  const TTEntry* d = &tt_[index(key)];
  if (d->check == check) return d;
  const TTEntry* a = d + half_;
  if (a->check == check) return a;
  return nullptr;
}

// Bound from the window, mate scores made relative, then the replacement
// rule of the version.
void HashTables::tt_store(std::uint64_t key, int score, int alpha, int beta, int depth, OstrelMove move, int ply,
                          int quality) {
  if (!tt_) return;
  std::uint8_t bound;
  if (score >= beta) {
    bound = BoundLower;
  } else if (score <= alpha) {
    bound = BoundUpper;
    // No move raised alpha here, so none is worth trying first later.
    move = 0;
  } else {
    bound = BoundExact;
  }
  int kept = score;
  // With window 20 to 45 and score 60, this keeps 45 when the version keeps bounds, else 60.
  if constexpr (kVersion.tt_keeps_bounds) kept = bound == BoundUpper ? alpha : bound == BoundLower ? beta : score;
  TTEntry e{static_cast<std::uint32_t>(key), to_stored(kept, ply), bound, 0, static_cast<std::int16_t>(depth), move,
            search_number_};
  TTEntry* d = &tt_[index(key)];
  TTEntry* a = d + half_;
  if constexpr (!kVersion.tt_keeps_bounds) {
    // The displaced entry moves to the second slot rather than being lost. With depth 6 from this
    // search in the first slot, a depth 4 result goes straight to the second.
    if (d->age != search_number_ || d->depth < depth || (d->depth == depth && bound != BoundUpper)) {
      *a = *d;
      *d = e;
    } else {
      *a = e;
    }
  } else {
    bool replace = d->age != search_number_ || d->depth < depth;
    if (!replace && d->depth == depth) {
      if (d->bound < bound) replace = true;
      else if (d->bound == bound)
        replace = bound == BoundExact || (bound == BoundLower && e.score > d->score) ||
                  (bound == BoundUpper && e.score < d->score);
    }
    if (replace) {
      // An entry of low quality still supplies its move through tt_move, but tt_probe returns no
      // score from it.
      if (quality < 3) e.bound = BoundUnusable;
      *d = e;
    } else {
      if (quality < 2) e.bound = BoundUnusable;
      *a = e;
    }
  }
}

// A usable score, the null-move hint and mate scores made relative to `ply`.
int HashTables::tt_probe(std::uint64_t key, int alpha, int beta, int depth, int ply, bool& null_ok,
                         int* bound) const {
  const TTEntry* e = find(key);
  if (!e) return kNoHashValue;
  if (bound) *bound = e->bound;
  // This runs before the depth test, so an entry too shallow to give a score can still veto the
  // null move: with a slack of 8, depth 12 is enough for a request of 20. The flag is only ever
  // cleared, so the caller must set it beforehand.
  if (e->depth >= depth - kVersion.null_hint_slack && (e->bound == BoundUpper || e->bound == BoundExact) &&
      e->score < beta)
    null_ok = false;
  if (e->score == 0) return kNoHashValue;
  const int score = from_stored(e->score, ply);
  if (e->depth < depth) return kNoHashValue;
  // For a window of 20 to 45, an upper bound of 15 settles the node, while one of 30 leaves it
  // open.
  if ((e->bound == BoundUpper && score <= alpha) || (e->bound == BoundLower && score >= beta) ||
      e->bound == BoundExact)
    return score;
  return kNoHashValue;
}

OstrelMove HashTables::tt_move(std::uint64_t key) const {
  const TTEntry* e = find(key);
  return e ? e->move : 0;
}

void HashTables::pawn_store(std::uint64_t key, const PawnValue& value) {
  // A value outside the entry's range is not cached; it is recomputed instead.
  if (!pawns_ || value.score < -32768 || value.score > 32767 || value.white_term < 0 ||
      value.white_term > 255 * kRunawayValue || value.black_term > 0 || value.black_term < -255 * kRunawayValue)
    return;
  // The high half of the key picks the slot and the low half is the check, so the two tests use
  // different bits. A newer value always overwrites.
  PawnEntry& e = pawns_[static_cast<std::uint32_t>(key >> 32) & (pawn_count_ - 1)];
  e.check = static_cast<std::uint32_t>(key);
  e.score = static_cast<std::int16_t>(value.score);
  // The terms are multiples of kRunawayValue, so a count fits in a byte: 420 is stored as 2 and
  // pawn_probe multiplies it back.
  e.white_runaways = static_cast<std::uint8_t>(value.white_term / kRunawayValue);
  e.black_runaways = static_cast<std::uint8_t>(-value.black_term / kRunawayValue);
}

bool HashTables::pawn_probe(std::uint64_t key, PawnValue& value) const {
  if (!pawns_) return false;
  const PawnEntry& e = pawns_[static_cast<std::uint32_t>(key >> 32) & (pawn_count_ - 1)];
  if (e.check != static_cast<std::uint32_t>(key)) return false;
  value.score = e.score;
  value.white_term = e.white_runaways * kRunawayValue;
  value.black_term = -e.black_runaways * kRunawayValue;
  return true;
}

OSTREL_NAMESPACE_END
