// Table sizing, the two-level store, mate re-basing, the pawn table and keys.
#include <set>

#include "helpers.h"

namespace ostrel_test {
namespace {

TEST(Hash, TableSizes) {
  struct Case {
    std::int64_t megabytes;
    std::uint64_t pawns, entries;
  } cases[] = {
      {16, 131072, 524288},  // pawn limit 250000; (16000000 - 1048576) / 20 = 747571
      {1, 16384, 32768},     // pawn limit 31250; (1000000 - 131072) / 20 = 43446
      {0, 16384, 32768},     // below a megabyte: sized as one
      {-5, 16384, 32768},
      {4096, 131072, 134217728},
      // No 32-bit overflow: (2^20 * 10^6 - 8 * 131072) / 20 is about 5.2 * 10^10.
      {1 << 20, 131072, std::uint64_t{1} << 35},
  };
  for (const Case& c : cases) {
    const TableSizes s = ostrel_table_sizes(c.megabytes);
    EXPECT_EQ(s.pawn_entries, c.pawns) << c.megabytes;
    EXPECT_EQ(s.tt_entries, c.entries) << c.megabytes;
  }
}

TEST(Hash, TablesThatCannotBeHadAreRefused) {
  HashTables tables;
  EXPECT_FALSE(tables.size_hash(1 << 20));
  EXPECT_FALSE(tables.allocated());
  EXPECT_TRUE(tables.size_hash(1));
  EXPECT_EQ(tables.tt_entries(), 32768u);
  EXPECT_EQ(tables.pawn_entries(), 16384u);
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tables.size_hash(1));
    tables.new_search();
  }
  HashTables tables;
  bool null_ok = true;
  static constexpr std::uint64_t kKey = 0x123456789abcdef0ull;
};

TEST_F(TableTest, EquallyDeepEntriesReplaceByBound) {
  tables.tt_store(kKey, 40, 0, 100, 20, 0x1111, 3);  // exact
  if (kVersion.tt_keeps_bounds) {
    // Ostrel 3: an exact entry of equal depth replaces an exact one; an
    // upper bound (smaller bound number) goes to the always-replace half.
    tables.tt_store(kKey, 50, 0, 100, 20, 0x2222, 3);
    EXPECT_EQ(tables.depth_slot(kKey).move, 0x2222u);
    tables.tt_store(kKey, -10, 0, 100, 20, 0x3333, 3);
    EXPECT_EQ(tables.depth_slot(kKey).score, 50);
    EXPECT_EQ(tables.always_slot(kKey).bound, BoundUpper);
    EXPECT_EQ(tables.always_slot(kKey).score, 0) << "an upper bound keeps alpha";
  } else {
    // Ostrel 4: the new exact entry takes the depth slot and the old one
    // moves to the always-replace slot; an upper bound goes there instead.
    tables.tt_store(kKey, 50, 0, 100, 20, 0x2222, 3);
    EXPECT_EQ(tables.depth_slot(kKey).move, 0x2222u);
    EXPECT_EQ(tables.always_slot(kKey).move, 0x1111u);
    tables.tt_store(kKey, -10, 0, 100, 20, 0x3333, 3);
    EXPECT_EQ(tables.depth_slot(kKey).move, 0x2222u);
    EXPECT_EQ(tables.always_slot(kKey).bound, BoundUpper);
    EXPECT_EQ(tables.always_slot(kKey).move, 0u) << "an upper bound has no move";
  }
}

TEST_F(TableTest, OlderOrShallowerEntriesGiveWay) {
  tables.tt_store(kKey, 40, 0, 100, 20, 0x1111, 3);
  tables.tt_store(kKey, 41, 0, 100, 8, 0x2222, 3);  // shallower: always-replace half
  EXPECT_EQ(tables.depth_slot(kKey).move, 0x1111u);
  EXPECT_EQ(tables.always_slot(kKey).move, 0x2222u);
  tables.new_search();
  tables.tt_store(kKey, 42, 0, 100, 4, 0x3333, 3);  // older entry: replaced
  EXPECT_EQ(tables.depth_slot(kKey).move, 0x3333u);
  EXPECT_EQ(tables.tt_move(kKey), 0x3333u);
}

TEST_F(TableTest, ProbeAnswersOnlyUsableScores) {
  tables.tt_store(kKey, 60, 0, 100, 20, 0x1111, 3);  // exact 60 at depth 20
  EXPECT_EQ(tables.tt_probe(kKey, 0, 100, 20, 3, null_ok), 60);
  EXPECT_EQ(tables.tt_probe(kKey, 0, 100, 21, 3, null_ok), kNoHashValue) << "not deep enough";
  EXPECT_EQ(tables.tt_probe(kKey ^ 1, 0, 100, 4, 3, null_ok), kNoHashValue) << "other key";
  tables.tt_store(kKey, 0, -50, 50, 30, 0x2222, 3);
  EXPECT_EQ(tables.tt_probe(kKey, -50, 50, 4, 3, null_ok), kNoHashValue) << "a stored 0 is no entry";
}

TEST_F(TableTest, NullMoveHint) {
  tables.tt_store(kKey, -30, 0, 100, 20, 0, 3);  // upper bound
  null_ok = true;
  tables.tt_probe(kKey, 0, 100, 20 + kVersion.null_hint_slack, 3, null_ok);
  EXPECT_FALSE(null_ok);
  null_ok = true;
  tables.tt_probe(kKey, 0, 100, 21 + kVersion.null_hint_slack, 3, null_ok);
  EXPECT_TRUE(null_ok) << "entry too shallow for the hint";
}

TEST_F(TableTest, MateScoresAreRebasedToTheProbingNode) {
  // A mate 4 plies below a node at ply 5, probed from a node at ply 3: the
  // same 4 plies below that node.
  const int stored = kInfinity - 9;
  tables.tt_store(kKey, stored, -kInfinity, kInfinity, 20, 0x1111, 5);
  EXPECT_EQ(tables.tt_probe(kKey, -kInfinity, kInfinity, 20, 3, null_ok), kInfinity - 7);
  tables.tt_store(kKey, -stored, -kInfinity, kInfinity, 24, 0x1111, 5);
  EXPECT_EQ(tables.tt_probe(kKey, -kInfinity, kInfinity, 20, 3, null_ok), -(kInfinity - 7));
}

TEST_F(TableTest, PawnEntryHoldsRunawayTermsExactly) {
  const PawnValue in{-1234, 2 * kRunawayValue, -3 * kRunawayValue};
  tables.pawn_store(kKey, in);
  PawnValue out{};
  ASSERT_TRUE(tables.pawn_probe(kKey, out));
  EXPECT_EQ(out.score, in.score);
  EXPECT_EQ(out.white_term, in.white_term);
  EXPECT_EQ(out.black_term, in.black_term);
  EXPECT_FALSE(tables.pawn_probe(kKey ^ 1, out));
}

TEST(Hash, SearchNumberWraps) {
  HashTables tables;
  for (int i = 0; i < kSearchNumberWrap; ++i) tables.new_search();
  EXPECT_EQ(tables.search_number(), kSearchNumberWrap);
  tables.new_search();
  EXPECT_EQ(tables.search_number(), 1);
}

TEST(Keys, DistinctAndDrawnWithTheFixedSeed) {
  std::set<std::uint64_t> seen;
  int count = 0;
  auto add = [&](std::uint64_t k) {
    EXPECT_NE(k, 0u);
    seen.insert(k);
    ++count;
  };
  for (int side = 0; side < 2; ++side)
    for (int piece = 1; piece <= 6; ++piece)
      for (int sq = 0; sq < 64; ++sq) add(kKeys.square[side][piece][sq]);
  for (int sq = 0; sq < 64; ++sq) add(kKeys.square[2][0][sq]);
  for (auto k : kKeys.side) add(k);
  for (auto k : kKeys.castling) add(k);
  for (auto k : kKeys.en_passant) add(k);
  for (auto k : kKeys.stage) add(k);
  EXPECT_EQ(static_cast<int>(seen.size()), count);
  // The generator's draws lie in (0, 1) and follow from the seed alone.
  Ran1 a(kKeySeed), b(kKeySeed);
  for (int i = 0; i < 1000; ++i) {
    const double x = a.next(kVersion.draw_cap);
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 1.0);
    EXPECT_DOUBLE_EQ(x, b.next(kVersion.draw_cap));
  }
}

}  // namespace
}  // namespace ostrel_test
