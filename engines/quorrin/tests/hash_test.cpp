// Transposition tables: cut-off rules, null-move advice, replacement, mate
// score adjustment, ageing, bounds stripping, and the pawn table.
#include "test_util.h"

namespace quorrin::test {
namespace {

// Every test starts from the same position with empty tables of 4096 search entries and 2048 pawn
// entries. The position is never changed, so stores and probes for one side always meet in the
// same slots.
class HashTest : public testing::Test {
 protected:
  void SetUp() override {
    loaded = setup(kKiwipete);
    ASSERT_TRUE(allocate_hash(t().hash, 4096, 2048));
    // The age moves on before the first store, so entries written by a test do not carry the age 0
    // that a clear leaves behind.
    advance_hash_age(t().hash);
  }
  Tree& t() { return loaded.t(); }
  // The mask is the table size minus one, which works only for powers of two. It returns a
  // reference into the live table, so each call sees the latest store.
  const HashEntry& slot_a(int side) { return t().hash.depth_preferred[side][t().key & 4095]; }
  // The always-replace table has twice the entries of the depth-preferred one, hence 8191 and not
  // 4095.
  const HashEntry& slot_b(int side) { return t().hash.always_replace[side][t().key & 8191]; }
  int probe(int ply, int depth, int& alpha, int& beta) { return probe_hash(t(), ply, depth, kWhite, alpha, beta); }

  Loaded loaded;
  const Move m1 = encode_move(E2, A6, kBishop, kBishop);
  const Move m2 = encode_move(D5, E6, kPawn, kPawn);
};

TEST_F(HashTest, ExactMateScoresAreStoredRelativeToTheNode) {
  // An exact score takes its move from the node's principal variation and not from ply[1].move, so
  // the line has to be filled in first.
  t().ply[1].pv.end = 2;
  t().ply[1].pv.moves[1] = m1;
  store_hash(t(), 1, 600, kWhite, kBoundExact, 32766, false);
  int alpha = -32768, beta = 32768;
  EXPECT_EQ(probe(1, 600, alpha, beta), kProbeExact);
  EXPECT_EQ(alpha, 32766);
  EXPECT_EQ(t().ply[1].hash_move, m1);
  // An exact hit hands its score back through alpha, so the window must be reset before the next
  // probe.
  alpha = -32768;
  EXPECT_EQ(probe_hash(t(), 3, 600, kWhite, alpha, beta), kProbeExact);
  // The same entry read two plies deeper is two further from the root: 32766 - (3 - 1) = 32764.
  EXPECT_EQ(alpha, 32764);
  // A mate found at ply 3 is kept as seen from there; so is a mated score.
  t().ply[3].pv.end = 0;
  // The greater depth, 900 over 600, lets this entry take the slot in table A. A mated score moves
  // the other way: -32760 - 2 = -32762.
  store_hash(t(), 3, 900, kWhite, kBoundExact, -32760, false);
  EXPECT_EQ(entry_score(slot_a(kWhite)), -32762);
  EXPECT_EQ(entry_move(slot_a(kWhite)), 0u);
  // Between the two versions' thresholds (32467 and 32667) only the lower one adjusts.
  store_hash(t(), 3, 1200, kWhite, kBoundExact, 32500, false);
  EXPECT_EQ(entry_score(slot_a(kWhite)), kVersion.mate_store_threshold < 32500 ? 32502 : 32500);
}

TEST_F(HashTest, OlderEntryMovesDownFromTableA) {
  t().ply[1].move = m1;
  store_hash(t(), 1, 600, kWhite, kBoundLower, 50, false);
  // Only the age separates the two stores. Depth 60 displaces depth 600 in table A because the
  // older entry belongs to an earlier search, and that entry is kept in table B.
  advance_hash_age(t().hash);
  t().ply[1].move = m2;
  store_hash(t(), 1, 60, kWhite, kBoundLower, 70, false);
  EXPECT_EQ(entry_depth(slot_a(kWhite)), 60);
  EXPECT_EQ(entry_move(slot_a(kWhite)), m2);
  EXPECT_EQ(entry_depth(slot_b(kWhite)), 600);
  EXPECT_EQ(entry_move(slot_b(kWhite)), m1);
}

TEST_F(HashTest, DeeperEntryOfThisSearchStaysInTableA) {
  t().ply[1].move = m1;
  store_hash(t(), 1, 600, kWhite, kBoundLower, 50, false);
  t().ply[1].move = m2;
  // Both stores share one age, so depth decides: 300 cannot displace 600, and the new entry goes
  // to table B.
  store_hash(t(), 1, 300, kWhite, kBoundLower, 70, true);
  EXPECT_EQ(entry_move(slot_a(kWhite)), m1);
  EXPECT_EQ(entry_depth(slot_a(kWhite)), 600);
  EXPECT_EQ(entry_move(slot_b(kWhite)), m2);
  EXPECT_TRUE(entry_mate_threat(slot_b(kWhite)));
  EXPECT_EQ(entry_age(slot_b(kWhite)), t().hash.age);
  // The probe takes A's move first and reports the threat of B.
  int alpha = -100, beta = 100;
  // Depth 900 is beyond both entries, so neither can cut off and only the move and the threat flag
  // are left to report.
  probe(1, 900, alpha, beta);
  EXPECT_EQ(t().ply[1].hash_move, m1);
  EXPECT_TRUE(t().ply[1].mate_threat);
}

TEST_F(HashTest, BoundsCutOffWhenDeepEnough) {
  t().ply[1].move = m1;
  store_hash(t(), 1, 300, kWhite, kBoundLower, 100, false);
  int alpha = 0, beta = 80;
  // Stored depth 300 covers 240, and the bound 100 reaches beta 80. The bound comes back through
  // beta, which is why the window is reset before each probe.
  EXPECT_EQ(probe(1, 240, alpha, beta), kProbeLower);
  EXPECT_EQ(beta, 100);
  alpha = 0, beta = 80;
  EXPECT_EQ(probe(1, 360, alpha, beta), kProbeMiss);  // too shallow: only the move
  EXPECT_EQ(beta, 80);
  EXPECT_EQ(t().ply[1].hash_move, m1);

  // A second tree has its own tables, so the lower bound stored above cannot answer this probe.
  Loaded other = setup(kStartFen);
  ASSERT_TRUE(allocate_hash(other.t().hash, 4096, 2048));
  advance_hash_age(other.t().hash);
  store_hash(other.t(), 1, 300, kWhite, kBoundUpper, -20, false);
  alpha = 0, beta = 80;
  // The upper bound -20 lies at or below alpha 0, so it cuts off and comes back through alpha.
  EXPECT_EQ(probe_hash(other.t(), 1, 300, kWhite, alpha, beta), kProbeUpper);
  EXPECT_EQ(alpha, -20);
  EXPECT_EQ(other.t().ply[1].hash_move, 0u);  // an upper bound carries no move
  alpha = 0, beta = 80;
  EXPECT_EQ(probe_hash(other.t(), 1, 300, kBlack, alpha, beta), kProbeMiss);  // other side's tables
}

TEST_F(HashTest, UpperBoundNearTheDepthForbidsTheNullMove) {
  store_hash(t(), 1, 300, kWhite, kBoundUpper, 40, false);
  int alpha = 50, beta = 60;
  // The value 40 is also below alpha 50, so only the missing depth keeps this from being an
  // upper-bound cut-off.
  EXPECT_EQ(probe(1, 480, alpha, beta), kProbeNoNull);   // 300 >= 480 - 180, 40 < 60
  EXPECT_EQ(probe(1, 481, alpha, beta), kProbeMiss);     // stored depth too far below
  alpha = 10, beta = 30;
  EXPECT_EQ(probe(1, 480, alpha, beta), kProbeMiss);     // value not below beta
}

TEST_F(HashTest, ForgetBoundsKeepsOnlyTheMoves) {
  t().ply[1].move = m1;
  store_hash(t(), 1, 600, kWhite, kBoundLower, 500, true);
  forget_bounds(t().hash);
  int alpha = -32000, beta = -31000;
  // With its bound intact this entry would cut off, as 600 covers 60 and 500 is far above beta. A
  // miss proves the bound is gone.
  EXPECT_EQ(probe(1, 60, alpha, beta), kProbeMiss);
  EXPECT_EQ(t().ply[1].hash_move, m1);
  EXPECT_FALSE(t().ply[1].mate_threat);
  EXPECT_EQ(entry_depth(slot_a(kWhite)), 600);
  EXPECT_EQ(entry_age(slot_a(kWhite)), t().hash.age);
}

TEST_F(HashTest, PvMoveEntryGuidesWithoutScore) {
  store_pv_move(t(), 1, kWhite, m2);
  EXPECT_EQ(entry_type(slot_b(kWhite)), kBoundNone);
  EXPECT_EQ(entry_score(slot_b(kWhite)), 0);
  int alpha = -32000, beta = 32000;
  // Even depth 0 gets no score, since an entry of type kBoundNone only supplies its move.
  EXPECT_EQ(probe(1, 0, alpha, beta), kProbeMiss);
  EXPECT_EQ(t().ply[1].hash_move, m2);
}

TEST_F(HashTest, ClearingAndAgeing) {
  store_hash(t(), 1, 600, kWhite, kBoundUpper, 10, false);
  clear_hash(t().hash);
  EXPECT_EQ(t().hash.age, 0);
  EXPECT_EQ(entry_age(slot_a(kWhite)), kHashAgeCleared);
  EXPECT_EQ(slot_a(kWhite).word2, 0u);
  // Nine steps are enough to show the wrap: after 7 comes 1, so 0 is never reached by ageing.
  int ages[9];
  for (int& a : ages) {
    advance_hash_age(t().hash);
    a = t().hash.age;
  }
  EXPECT_EQ(std::vector<int>(ages, ages + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
  // The 96 covers two sides, each with one A entry and two B entries per index, which works out at
  // 16 bytes an entry.
  EXPECT_EQ(hash_bytes(t().hash), 96u * 4096 + 20u * 2048);
}

TEST_F(HashTest, PawnTableHitsOnItsKey) {
  EXPECT_EQ(probe_pawn_hash(t()), nullptr);
  PawnStructure e{};
  // The probe goes by the tree's own pawn key, so the entry must carry the same one to be found.
  e.key = t().pawn_key;
  e.score = -17;
  e.white_passed_files = 0x10;
  store_pawn_hash(t(), e);
  const PawnStructure* hit = probe_pawn_hash(t());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->score, -17);
  EXPECT_EQ(hit->white_passed_files, 0x10);
}

TEST(Hash, WithoutTablesNothingHappens) {
  Loaded s = setup(kStartFen);
  int alpha = 0, beta = 10;
  store_hash(s.t(), 1, 600, kWhite, kBoundExact, 5, false);
  store_pv_move(s.t(), 1, kWhite, encode_move(E2, E4, kPawn));
  EXPECT_EQ(probe_hash(s.t(), 1, 60, kWhite, alpha, beta), kProbeMiss);
  EXPECT_EQ(probe_pawn_hash(s.t()), nullptr);
  // Index masks need a power of two. A refused size must leave the entry count at 0, so the tables
  // still count as absent.
  EXPECT_FALSE(allocate_hash(s.t().hash, 3000, 2048));  // not a power of two
  EXPECT_EQ(s.t().hash.entries, 0u);
}

}  // namespace
}  // namespace quorrin::test
