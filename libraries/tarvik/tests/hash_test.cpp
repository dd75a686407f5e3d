// Hash table sizes from the hash memory, clamped at both ends.
#include <gtest/gtest.h>

#include "tarvik/engine/hash.h"

namespace tarvik::test {
namespace {

TEST(Hash, SizesFollowTheMemory) {
  const HashSizes m = tarvik_hash_sizes(1024);
  EXPECT_EQ(m.quiesce_entries, 32768u);
  EXPECT_EQ(m.pawn_entries, 16384u);
  EXPECT_EQ(m.main_entries, 58982u);
  EXPECT_EQ(m.bytes, (58982 + 8) * 10 + (32768 + 7) * 9 + (16384 + 11) * 10);
  const HashSizes k = tarvik_hash_sizes(1);
  EXPECT_EQ(k.quiesce_entries, 32u);
  EXPECT_EQ(k.main_entries, 57u);
}

// No hash memory, or a negative one, gives the smallest tables; more than
// a 32-bit process can have is clamped, with every size computed in 64 bits.
TEST(Hash, OutOfRangeMemoryIsClamped) {
  for (std::int64_t kb : {0LL, -5LL, static_cast<long long>(INT32_MIN)}) {
    const HashSizes s = tarvik_hash_sizes(kb);
    EXPECT_EQ(s.kilobytes, 1) << kb;
    EXPECT_GT(s.main_entries, 0u) << kb;
  }
  for (std::int64_t kb : {1LL << 21, static_cast<long long>(INT32_MAX)}) {
    const HashSizes s = tarvik_hash_sizes(kb);
    EXPECT_EQ(s.kilobytes, MaxHashKilobytes) << kb;
    EXPECT_GT(s.main_entries, 0u) << kb;
    EXPECT_GT(s.bytes, MaxHashKilobytes * 1024) << kb;
    EXPECT_LT(s.bytes, MaxHashKilobytes * 1024 * 11 / 10) << kb;
  }
}

TEST(Hash, AllocationClearsEverySpareEntry) {
  HashTables t;
  ASSERT_TRUE(tarvik_alloc_hash(t, 1));
  t.main[t.sizes.main_entries + MainSpare - 1].check = 7;
  t.pawn[t.sizes.pawn_entries + PawnSpare - 1].check = 7;
  tarvik_zero_hash(t);
  EXPECT_EQ(+t.main[t.sizes.main_entries + MainSpare - 1].check, 0u);
  EXPECT_EQ(+t.pawn[t.sizes.pawn_entries + PawnSpare - 1].check, 0u);
  ASSERT_TRUE(tarvik_alloc_hash(t, 4));  // releases the first tables
  tarvik_free_hash(t);
  EXPECT_EQ(t.main, nullptr);
}

}  // namespace
}  // namespace tarvik::test
