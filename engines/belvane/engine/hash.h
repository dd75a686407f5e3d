// The transposition table: four-entry buckets in chunks of 256 KB, one
// claim per node that serves both the repetition test (the entry marked as
// on the current path) and the store at the node's end.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

inline constexpr std::int8_t kDepthOnPath = 0x7f;   // on the search path or in the game
inline constexpr std::int8_t kDepthMate = 0x7e;     // effective depth of a mate score
inline constexpr std::uint8_t kBoundLower = 0x04;
inline constexpr std::uint8_t kBoundExact = 0x02;

// Points the 512 chunk entries cyclically over the area; 1, or 0 for a size
// below one chunk.
int build_chunk_table(HashTable& t, std::uint8_t* start, std::uint32_t size);
// Marks every entry empty.
void clear_hash(HashTable& t);
// The entry a key's walk starts from and the check word of key and side.
HashEntry* hash_bucket(const HashTable& t, std::uint32_t key);
std::uint32_t hash_check_word(std::uint32_t key, bool white_to_move);

// What a probe found for the node of record j.
struct HashProbe {
  bool hit = false;
  int depth = 0;      // effective depth
  std::int16_t score = 0;  // score word (bound in its low three bits), a mate as seen from the node
};
// Probes for the node of record j at depth `depth`: sets rec(j).hash_from/to
// (a1 when none) and the entry the node claims (rec(j).hash_entry).
HashProbe probe_hash(Engine& e, int j, int depth);
// Applies a usable entry to the node's window.  Answers true when the node
// ends at once with `value` (the path mark is then taken back).
bool use_hash_score(Engine& e, int j, const HashProbe& p, Score& value);
// Writes the node's result into the entry it claimed.
void store_hash(Engine& e, int j, int depth);
// Takes back the path mark of the entry the node claimed, storing nothing.
void release_hash(Engine& e, int j);

BELVANE_NAMESPACE_END
