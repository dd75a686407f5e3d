// Pawn structure, its pawn-table cache, passed pawns and pawn races.
#include <gtest/gtest.h>

#include <cstring>

#include "quorrin/engine/makemove.h"
#include "quorrin/engine/eval/eval_masks.h"
#include "quorrin/engine/eval/passers.h"
#include "quorrin/engine/eval/pawns.h"
#include "eval_fixture.h"

namespace quorrin::test {
namespace {

bool same_entry(const PawnStructure& a, const PawnStructure& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PawnStructure, TableHitGivesTheFreshComputation) {
  auto s = eval_setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  Tree& t = s->t();
  const PawnStructure fresh = compute_pawn_structure(t, s->state);
  EXPECT_TRUE(same_entry(pawn_structure(t, s->state), fresh));
  ASSERT_NE(probe_pawn_hash(t), nullptr);

  // Forget the copy in use: the next look-up comes from the table.
  s->state.pawn_result_valid = false;
  t.pawn_result = PawnStructure{};
  EXPECT_TRUE(same_entry(pawn_structure(t, s->state), fresh));

  // A pawn move changes the key: the structure is computed for the new pawns.
  make_move(t, kRootPly, encode_move(A2, A4, kPawn), kWhite);
  const PawnStructure moved = compute_pawn_structure(t, s->state);
  EXPECT_FALSE(same_entry(moved, fresh));
  EXPECT_TRUE(same_entry(pawn_structure(t, s->state), moved));
  // Back to the first pawns by a piece move: the stored entry serves.
  unmake_move(t, kRootPly, encode_move(A2, A4, kPawn), kWhite);
  make_move(t, kRootPly, encode_move(C3, B1, kKnight), kWhite);
  EXPECT_TRUE(same_entry(pawn_structure(t, s->state), fresh));
}

TEST(PawnStructure, PawnlessPositionIsNotTakenFromACleanedEntry) {
  // Without pawns the pawn key is 0, the key of every cleared entry.
  auto s = eval_setup("8/8/8/3k4/8/8/8/3QK3 b - - 0 1", Phase::Endgame);
  ASSERT_EQ(s->t().pawn_key, 0u);
  const PawnStructure& ps = pawn_structure(s->t(), s->state);
  EXPECT_TRUE(same_entry(ps, compute_pawn_structure(s->t(), s->state)));
  EXPECT_GT(ps.white_king_shelter, 0);
}

TEST(PawnStructure, OutsidePassedPawn) {
  auto s = eval_setup("8/5pk1/6p1/1P6/8/6P1/5PK1/8 w - - 0 40", Phase::Endgame);
  const PawnStructure& ps = pawn_structure(s->t(), s->state);
  EXPECT_EQ(ps.white_passed_files, file_bit(1));
  EXPECT_EQ(ps.black_passed_files, 0);
  EXPECT_EQ(ps.outside_passers, 1);
  EXPECT_EQ(outside_passer_bonus(s->pos(), ps), kOutsidePasser[0]);
  // The enemy king beside an unguarded outside passer takes the bonus away.
  auto beside = eval_setup("8/5p2/6p1/kP6/8/6P1/5PK1/8 w - - 0 40", Phase::Endgame);
  EXPECT_EQ(outside_passer_bonus(beside->pos(), pawn_structure(beside->t(), beside->state)), 0);
}

TEST(PassedPawns, RankAdvanceScaledByTheOpponentsPieces) {
  // Sixth-rank passer against two rooks (10 units), no king support, no block.
  auto s = eval_setup("2rr3k/8/4P3/8/8/8/8/K7 w - - 0 1", Phase::Endgame);
  const PawnStructure& ps = pawn_structure(s->t(), s->state);
  EXPECT_EQ(ps.white_passed_files, file_bit(4));
  EXPECT_EQ(passed_pawns(s->pos(), ps), 5 * kPassedScale[10]);
}

TEST(PassedPawns, ConnectedPassersOnTheSeventhAgainstALoneKing) {
  auto s = eval_setup("8/1PP5/8/8/8/8/8/k5K1 w - - 0 1", Phase::Endgame);
  EXPECT_EQ(passed_pawns(s->pos(), pawn_structure(s->t(), s->state)), 2 * 6 * kPassedScale[0] + kConnectedFree);
}

TEST(PassedPawns, SinglePawnRookEnding) {
  // The defending king in front of the pawn: no passed-pawn score at all.
  auto held = eval_setup("8/8/4k3/8/4P3/8/4K3/r6R w - - 0 1", Phase::Endgame);
  EXPECT_EQ(passed_pawns(held->pos(), pawn_structure(held->t(), held->state)), 0);
  // The attacking king behind its pawn: none either.
  auto behind = eval_setup("k7/8/8/8/4P3/4K3/8/r6R w - - 0 1", Phase::Endgame);
  EXPECT_EQ(passed_pawns(behind->pos(), pawn_structure(behind->t(), behind->state)), 0);
  // The attacking king ahead of it: the score stands.
  auto led = eval_setup("k7/8/8/4K3/4P3/8/8/r6R w - - 0 1", Phase::Endgame);
  EXPECT_EQ(passed_pawns(led->pos(), pawn_structure(led->t(), led->state)), 3 * kPassedScale[5]);
}

struct RaceCase {
  const char* name;
  const char* fen;
  int expected;
};

const RaceCase kRaceCases[] = {
    {"king_in_front_on_sixth", "3k4/8/3K4/3P4/8/8/8/8 b - - 0 1", kRaceWin},
    {"rook_pawn_corner_held", "k7/8/1K6/P7/8/8/8/8 w - - 0 1", 0},
    {"king_not_in_front", "3k4/8/8/3P4/3K4/8/8/8 w - - 0 1", 0},
    {"black_passer_runs", "8/8/k7/7p/P7/K7/8/8 w - - 0 1", -(kRaceWin + 4 * kRacePerMove)},
    {"white_two_moves_ahead", "7k/8/P7/7p/8/8/8/K7 w - - 0 1", kRaceWin + 2 * kRacePerMove},
    {"equal_times_first_queen_covers", "4K3/8/8/P7/8/7p/8/4k3 w - - 0 1", -(kRaceWin + 2 * kRacePerMove)},
    {"equal_times_diagonal_blocked", "8/8/8/P2K4/8/7p/8/4k3 w - - 0 1", 0},
    {"one_move_apart_slower_queen_covers", "7k/8/8/P6p/8/8/8/K7 w - - 0 1", 0},
    {"one_move_apart", "8/8/8/P6p/8/8/6k1/K7 w - - 0 1", kRaceWin + 3 * kRacePerMove},
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.fen; }

class RaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceTest, Outcome) {
  const RaceCase& c = GetParam();
  auto s = eval_setup(c.fen, Phase::Endgame);
  EXPECT_EQ(pawn_race(s->pos(), pawn_structure(s->t(), s->state), s->side), c.expected) << c.fen;
  // The mirrored race has the mirrored outcome.
  auto m = eval_setup(mirror_fen(c.fen), Phase::Endgame);
  EXPECT_EQ(pawn_race(m->pos(), pawn_structure(m->t(), m->state), m->side), -c.expected) << mirror_fen(c.fen);
}

INSTANTIATE_TEST_SUITE_P(Races, RaceTest, ::testing::ValuesIn(kRaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorrin::test
