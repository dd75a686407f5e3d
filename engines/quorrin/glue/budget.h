// Pure figures of the plug-in glue: table sizes from the hash memory, the
// memory figure Eng1 shows and the time budget of a request.
// They touch no engine state, so tests check them as tables of cases.
#pragma once

#include <cstdint>

#include "quorrin/engine/search/timecontrol.h"

QUORRIN_NAMESPACE_BEGIN

// Sizes of the transposition tables (E entries per depth-preferred table, 2E
// per always-replace table, both sides) and of the pawn table (P entries).
struct TableSizes {
  std::uint64_t entries = 0;       // E, a power of two
  std::uint64_t pawn_entries = 0;  // P, a power of two, at most E
  int entries_log2 = 0;
  int pawn_entries_log2 = 0;
};

constexpr std::uint64_t BytesPerTableUnit = 96;  // per E: 16-byte entries, E + 2E per side
constexpr std::uint64_t BytesPerPawnEntry = 20;
constexpr std::uint64_t MinTableEntries = 4096;
constexpr std::uint64_t MinPawnEntries = 2048;

// Chooses E and P from the hash memory in kilobytes.  The bytes are computed
// in 64 bits (no overflow for any K) and a negative K counts as 0.
TableSizes compute_table_sizes(std::int32_t hash_kb);

// Bytes the five tables take: 96 E + 20 P.
std::uint64_t table_bytes(const TableSizes& sizes);

// What Eng1 writes into the memory display: kilobytes rounded
// ((bytes + 512) >> 10) or, when `in_bytes`, the bytes themselves; either
// saturates at the largest int32.
std::int32_t memory_figure(const TableSizes& sizes, bool in_bytes);

// Turns the clock fields of a request into T, H and the depth limit.  Fixed
// depth modes have no time limit; their depth is at least 1, since a depth
// limit of 0 would mean none and an endless search.
TimeBudget compute_time_budget(std::int32_t remaining_seconds, std::int32_t increment_seconds,
                               std::int16_t moves_to_go, std::int16_t mode, std::int16_t depth);

QUORRIN_NAMESPACE_END
