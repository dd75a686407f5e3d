// Sizing, allocation, release and clearing of the three hash tables.
#include "tarvik/engine/hash.h"

#include <cstdlib>
#include <cstring>

namespace tarvik {

// Sizes the three tables from one clamped memory figure, then allocates, clears and frees them
// through HashTables, which holds the blocks. The sizes are stored before the first allocation
// because clearing computes its byte counts from them. Quiescence and pawn entries take 9p + 5p =
// 14p bytes and the main table gets what remains: 1048576 bytes give p = 32768 and 58982 main
// entries, with the spares added on top.
HashSizes tarvik_hash_sizes(std::int64_t kilobytes) {
  HashSizes s;
  if (kilobytes < MinHashKilobytes) kilobytes = MinHashKilobytes;
  if (kilobytes > MaxHashKilobytes) kilobytes = MaxHashKilobytes;
  s.kilobytes = kilobytes;
  const std::int64_t b = kilobytes * 1024;
  const std::int64_t per = b / 30;
  std::int64_t p = 1;
  while (p * 2 <= per + 1) p *= 2;
  s.quiesce_entries = static_cast<std::uint32_t>(p);
  s.pawn_entries = static_cast<std::uint32_t>(p / 2);
  s.main_entries = static_cast<std::uint32_t>((b - 14 * p) / 10);
  s.bytes = (static_cast<std::int64_t>(s.main_entries) + MainSpare) * 10 +
            (static_cast<std::int64_t>(s.quiesce_entries) + QuiesceSpare) * 9 +
            (static_cast<std::int64_t>(s.pawn_entries) + PawnSpare) * 10;
  return s;
}

// Nulling the pointers lets a second release, or a clear after a release, pass over the tables.
void tarvik_free_hash(HashTables& t) {
  std::free(t.main);
  std::free(t.quiesce);
  std::free(t.pawn);
  t.main = nullptr;
  t.quiesce = nullptr;
  t.pawn = nullptr;
}

bool tarvik_alloc_hash(HashTables& t, std::int64_t kilobytes) {
  const HashSizes s = tarvik_hash_sizes(kilobytes);
  tarvik_free_hash(t);
  t.sizes = s;
  t.main = static_cast<MainEntry*>(std::malloc((static_cast<std::size_t>(s.main_entries) + MainSpare) * sizeof(MainEntry)));
  if (!t.main) return false;
  t.quiesce = static_cast<QuiesceEntry*>(
      std::malloc((static_cast<std::size_t>(s.quiesce_entries) + QuiesceSpare) * sizeof(QuiesceEntry)));
  if (!t.quiesce) return false;
  t.pawn = static_cast<PawnEntry*>(std::malloc((static_cast<std::size_t>(s.pawn_entries) + PawnSpare) * sizeof(PawnEntry)));
  if (!t.pawn) return false;
  // Clearing waits until all three tables exist, so a false return means that nothing was zeroed.
  tarvik_zero_hash(t);
  return true;
}

void tarvik_zero_hash(HashTables& t) {
  if (t.pawn) std::memset(t.pawn, 0, (static_cast<std::size_t>(t.sizes.pawn_entries) + PawnSpare) * sizeof(PawnEntry));
  if (t.quiesce)
    std::memset(t.quiesce, 0, (static_cast<std::size_t>(t.sizes.quiesce_entries) + QuiesceSpare) * sizeof(QuiesceEntry));
  if (t.main) std::memset(t.main, 0, (static_cast<std::size_t>(t.sizes.main_entries) + MainSpare) * sizeof(MainEntry));
}

}  // namespace tarvik
