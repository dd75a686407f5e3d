// Table sizes, memory figure and time budget of the plug-in glue.
#include "quorrin/glue/budget.h"

#include <algorithm>
#include <limits>

#include "interface/host_records.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

// Largest power of two not above n (n at least 1), with its logarithm.
std::uint64_t floor_power_of_two(std::uint64_t n, int& log2) {
  log2 = 0;
  while ((n >> log2) > 1) ++log2;
  return std::uint64_t{1} << log2;
}

int log2_of(std::uint64_t power) {
  int log2 = 0;
  while ((std::uint64_t{1} << log2) < power) ++log2;
  return log2;
}

std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// E is the largest power of two with 106 bytes per E left (96 for the
// transposition tables, 10 towards the pawn table); P gets what is left.
TableSizes compute_table_sizes(std::int32_t hash_kb) {
  const std::uint64_t bytes = static_cast<std::uint64_t>(std::max<std::int32_t>(hash_kb, 0)) * 1024;
  TableSizes s;
  int log2 = 0;
  const std::uint64_t by_memory = bytes / (BytesPerTableUnit + 10);
  s.entries = by_memory >= MinTableEntries ? floor_power_of_two(by_memory, log2) : MinTableEntries;
  // A shortfall for the pawn table counts as huge; the cap by E then rules.
  const std::uint64_t used = BytesPerTableUnit * s.entries;
  const std::uint64_t pawn_room = bytes >= used ? (bytes - used) / BytesPerPawnEntry
                                                : std::numeric_limits<std::uint64_t>::max();
  std::uint64_t p = pawn_room >= MinPawnEntries ? floor_power_of_two(pawn_room, log2) : MinPawnEntries;
  s.pawn_entries = std::min(p, s.entries);
  s.entries_log2 = log2_of(s.entries);
  s.pawn_entries_log2 = log2_of(s.pawn_entries);
  return s;
}

std::uint64_t table_bytes(const TableSizes& sizes) {
  return BytesPerTableUnit * sizes.entries + BytesPerPawnEntry * sizes.pawn_entries;
}

std::int32_t memory_figure(const TableSizes& sizes, bool in_bytes) {
  const std::uint64_t bytes = table_bytes(sizes);
  const std::uint64_t figure = in_bytes ? bytes : (bytes + 512) >> 10;
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(figure, std::numeric_limits<std::int32_t>::max()));
}

// All in centiseconds; 64-bit intermediate figures keep out-of-range clock
// fields from overflowing, the results saturate to int32.
TimeBudget compute_time_budget(std::int32_t remaining_seconds, std::int32_t increment_seconds,
                               std::int16_t moves_to_go, std::int16_t mode, std::int16_t depth) {
  const std::int64_t rest = std::int64_t{remaining_seconds} * 100;
  const std::int64_t inc = std::int64_t{increment_seconds} * 100;
  const std::int64_t m = moves_to_go;
  std::int64_t target = 0;
  std::int64_t hard = 0;
  if (moves_to_go == host::MovesToGoRestOfGame) {
    if (inc != 0) {
      target = inc + rest / 30;
      if (rest < 3000) target = inc;
      if (rest < 1500) target = inc / 2;
      hard = rest / 2;
    } else {
      target = rest / 35;
      hard = std::min(6 * target, rest / 2);
    }
  } else {
    target = m == 0 ? rest : rest / m;
    hard = std::min(6 * target, rest / 2);
  }
  TimeBudget b;
  b.remaining = saturate(rest);
  b.target = saturate(target);
  b.hard = saturate(hard);
  if (mode == host::ModeDepth || mode == host::ModeAllMoves) {
    b.depth_limit = std::max<std::int32_t>(depth, 1);
    b.target = NoTimeLimit;
    b.hard = NoTimeLimit;
  }
  return b;
}

QUORRIN_NAMESPACE_END
