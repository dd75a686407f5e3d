// Hash table allocation, probe and the game-position marks.
#include "corvan/engine/hash.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Keeps the engine's hash table pointer usable at all times, on a heap table or on the built-in
// one. hash_open replaces the table, hash_find serves both lookup and replacement, and
// hash_clear_and_mark wipes the table and enters the game's positions through hash_find.
CORVAN_NAMESPACE_BEGIN

namespace {

void use_fallback(Engine& e) {
  e.hash = e.fallback_hash;
  e.hash_entries = FallbackHashEntries;
  e.hash_owned = false;
}

}  // namespace

void hash_close(Engine& e) {
  // Only a heap table is freed. The built-in one belongs to the engine and is put back right
  // after.
  if (e.hash_owned) std::free(e.hash);
  use_fallback(e);
}

std::uint32_t hash_open(Engine& e, std::uint32_t bytes) {
  hash_close(e);  // a second open frees the first table
  if (bytes == 0) bytes = kVersion.default_hash_bytes;
  std::uint64_t entries = bytes / HashEntryBytes;
  if (entries < MinHashEntries) entries = MinHashEntries;
  while (entries >= MinHashEntries) {
    void* table = std::malloc(static_cast<std::size_t>(entries * sizeof(HashEntry)));
    if (table != nullptr) {
      e.hash = static_cast<HashEntry*>(table);
      e.hash_entries = static_cast<std::uint32_t>(entries);
      e.hash_owned = true;
      std::memset(e.hash, 0, static_cast<std::size_t>(entries * sizeof(HashEntry)));
      return static_cast<std::uint32_t>(entries * HashEntryBytes);
    }
    entries /= 2;
  }
  // hash_close has already put the built-in table in place, so a failed open still leaves
  // something to search with.
  return 0;
}

HashEntry* hash_find(Engine& e, std::uint32_t key, std::uint16_t check, int depth_code) {
  // The start stops short of the end so that all slots fit: with 100 entries and four probes it is
  // at most 96, and the last slot is 99.
  const std::uint32_t start = (key ^ check) % (e.hash_entries - (HashProbeWidth - 1));
  HashEntry* slot = e.hash + start;
  HashEntry* best = nullptr;
  for (int i = 0; i < HashProbeWidth; ++i) {
    if (slot[i].key == key) return &slot[i];
  }
  for (int i = 0; i < HashProbeWidth; ++i) {
    // Entries on the current path, or at least as deep as the new one, are kept, so the result can
    // be null.
    if ((slot[i].flags & HashOnPath) != 0 || slot[i].depth >= depth_code) continue;
    if (best == nullptr || slot[i].depth < best->depth) best = &slot[i];
  }
  return best;
}

void hash_clear_and_mark(Engine& e) {
  std::memset(e.hash, 0, sizeof(HashEntry) * e.hash_entries);
  const int newest = e.root_state.halfmove < HistorySize ? e.root_state.halfmove : HistorySize - 1;
  // Newest first: marked entries are not replaced by equal depth, so when the slots are full the
  // oldest positions go unmarked.
  for (int h = newest; h >= 0; --h) {
    const HistoryEntry& pos = e.history[h];
    HashEntry* entry = hash_find(e, pos.key, pos.check, HashGameDepth);
    if (entry == nullptr) continue;
    entry->key = pos.key;
    entry->score = 0;
    entry->depth = HashGameDepth;
    entry->from = NoSquare;
    entry->to = NoSquare;
    entry->flags = (pos.key & 0x80000000u) == 0 ? 0x38 : 0x18;
  }
}

CORVAN_NAMESPACE_END
