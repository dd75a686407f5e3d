// Static exchange and the staged selectors.
#include "test_util.h"

#include <algorithm>
#include <limits>

#include "quorrin/engine/ordering.h"

namespace quorrin::test {
namespace {

int see(const char* fen, const char* move) {
  Loaded s = setup(fen);
  Move m = parse_move(move, s.t());
  return static_exchange(s.t(), move_from(m), move_to(m), s.side);
}

TEST(StaticExchange, Cases) {
  const int pawn = kExchangeValue[kPawn], knight = kExchangeValue[kKnight], rook = kExchangeValue[kRook];
  const int queen = kExchangeValue[kQueen];
  struct Case {
    const char* fen;
    const char* move;
    int value;
  } cases[] = {
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", pawn - queen},        // queen takes a defended pawn
      {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", knight},               // undefended knight
      {"3r3k/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", rook},               // doubled rooks: the x-ray counts
      {"3r3k/3r4/8/8/8/8/3R4/4K3 w - - 0 1", "d2d7", 0},                   // a single rook only trades
      {"3rk3/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", 0},                  // the king takes last
      {"4k3/8/8/3p4/2B5/1Q6/8/4K3 w - - 0 1", "c4d5", pawn},               // queen behind the bishop
      {"4k3/4r3/8/4p3/8/8/4R3/4K3 w - - 0 1", "e2e5", pawn - rook},        // RxP, RxR
      {"8/8/3k4/4p3/8/5N2/8/4RK2 w - - 0 1", "f3e5", pawn},                // the king may not recapture
      {"8/8/3k4/4p3/8/5N2/8/5K2 w - - 0 1", "f3e5", pawn - knight},        // now it may
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a4", 0},                       // a quiet move risks nothing
      {"4k3/8/8/1p6/8/8/8/R3K3 w - - 0 1", "a1a4", -rook},                 // a quiet move onto an attacked square
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", pawn},                 // en passant wins the pawn beside
      {"4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},                  // ... and trades when it is retaken
      {"3rk3/8/8/3pP3/8/8/8/3RK3 w - d6 0 1", "e5d6", pawn},               // the file behind the pawn opens
  };
  for (const Case& c : cases) EXPECT_EQ(see(c.fen, c.move), c.value) << c.fen << " " << c.move;
}

TEST(StaticExchange, KingCapturesLast) {
  // White's queen goes first; the king takes only after the bishop has taken.
  Loaded s = setup("4k3/2b5/8/4p3/3K4/8/8/4Q3 w - - 0 1");
  EXPECT_EQ(threat_on_square(s.t(), E5, kWhite), kExchangeValue[kPawn] - kExchangeValue[kQueen] + kExchangeValue[kBishop]);
  Loaded quiet = setup("4k3/8/8/4p3/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(threat_on_square(quiet.t(), E5, kWhite), 0);  // white does not attack it
  Loaded hanging = setup("4k3/8/8/3n4/4P3/8/8/4K3 b - - 0 1");
  EXPECT_EQ(threat_on_square(hanging.t(), D5, kWhite), kExchangeValue[kKnight]);
}

// Every move the selector hands out, with its phase.
std::vector<std::pair<std::string, int>> run_selector(Tree& t, int ply, int side, bool evasions) {
  std::vector<std::pair<std::string, int>> out;
  t.ply[0].last = 0;
  start_moves(t, ply);
  while (int phase = evasions ? next_evasion(t, ply, side) : next_move(t, ply, side)) {
    out.emplace_back(text_of(t.ply[ply].move), phase);
    if (out.size() > 500) break;
  }
  return out;
}

TEST(Selector, HandsOutEveryMoveOnceInStages) {
  Loaded s = setup(kKiwipete);
  Tree& t = s.t();
  PlyData& d = t.ply[1];
  d.hash_move = parse_move("a2a3", t);
  d.killer1 = parse_move("g2g3", t);
  d.killer2 = parse_move("a1b1", t);
  t.history[kWhite][parse_move("e2d1", t) & 4095] = 500;
  t.history[kWhite][parse_move("c3b1", t) & 4095] = 300;
  t.history[kWhite][parse_move("f3f5", t) & 4095] = 700;
  t.history[kWhite][parse_move("g2g3", t) & 4095] = 900;  // a killer: not picked again
  auto got = run_selector(t, 1, kWhite, false);

  std::vector<std::string> names;
  for (auto& [m, phase] : got) names.push_back(m);
  auto all = texts_of(pseudo_moves(t, 1, kWhite));
  std::vector<std::string> a = names, b = all;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);

  ASSERT_GE(got.size(), 10u);
  EXPECT_EQ(got[0], std::make_pair(std::string("a2a3"), kPhaseHash));
  std::size_t i = 1;
  for (; i < got.size() && got[i].second == kPhaseGoodCaptures; ++i) {
    Move m = parse_move(got[i].first.c_str(), t);
    EXPECT_NE(move_captured(m) + move_promotion(m), 0) << got[i].first;
  }
  EXPECT_GT(i, 1u);
  ASSERT_LT(i + 5, got.size());
  EXPECT_EQ(got[i++], std::make_pair(std::string("g2g3"), kPhaseKiller1));
  EXPECT_EQ(got[i++], std::make_pair(std::string("a1b1"), kPhaseKiller2));
  EXPECT_EQ(got[i++], std::make_pair(std::string("f3f5"), kPhaseHistory));
  EXPECT_EQ(got[i++], std::make_pair(std::string("e2d1"), kPhaseHistory));
  EXPECT_EQ(got[i++], std::make_pair(std::string("c3b1"), kPhaseHistory));
  // Then the captures that lose material, then the quiet moves in order.
  for (; i < got.size(); ++i) EXPECT_EQ(got[i].second, kPhaseRemaining);
}

TEST(Selector, BadCaptureComesAfterTheKillers) {
  Loaded s = setup("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
  Tree& t = s.t();
  t.ply[1].killer1 = parse_move("e1f2", t);
  t.ply[1].killer2 = parse_move("e1e2", t);
  auto got = run_selector(t, 1, kWhite, false);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], std::make_pair(std::string("e1f2"), kPhaseKiller1));
  EXPECT_EQ(got[1], std::make_pair(std::string("e1e2"), kPhaseKiller2));
  EXPECT_EQ(got[2], std::make_pair(std::string("d1d5"), kPhaseRemaining));
}

TEST(Selector, GoodCapturesAreKeyedAndSorted) {
  // exd5 takes a knight: keyed 200 (victim - mover) without an exchange.
  Loaded s = setup("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1");
  Tree& t = s.t();
  start_moves(t, 1);
  ASSERT_EQ(next_move(t, 1, kWhite), kPhaseGoodCaptures);
  EXPECT_EQ(text_of(t.ply[1].move), "e4d5");
  EXPECT_EQ(t.sort_keys[t.ply[1].first], kExchangeValue[kKnight] - kExchangeValue[kPawn]);
}

TEST(Selector, InvalidHashMoveIsSkipped) {
  Loaded s = setup("4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1");
  Tree& t = s.t();
  t.ply[1].hash_move = encode_move(A1, A8, kRook);  // a collision: no rook there
  auto got = run_selector(t, 1, kWhite, false);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0], std::make_pair(std::string("e4d5"), kPhaseGoodCaptures));
  for (auto& g : got) EXPECT_NE(g.first, "a1a8");
}

TEST(Selector, EvasionsByValueAndOnlyLegalHashMoves) {
  Loaded s = setup("4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1");
  Tree& t = s.t();
  ASSERT_TRUE(in_check(t, kWhite));
  auto got = run_selector(t, 1, kWhite, true);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].first, "e2d3");  // keyed 200, before the safe king moves keyed 0
  EXPECT_EQ(t.sort_keys[t.ply[1].first], kExchangeValue[kKnight] - kExchangeValue[kPawn]);
  std::vector<std::string> rest;
  for (std::size_t i = 1; i < got.size(); ++i) rest.push_back(got[i].first);
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"e1d1", "e1d2", "e1f1"}));

  // A hash move that is a playable move but no evasion is never handed out;
  // a legal one goes first.
  for (const char* hash : {"e1f2", "e2e4"}) {
    t.ply[1].hash_move = parse_move(hash, t);
    ASSERT_TRUE(move_is_valid(t, 1, kWhite, t.ply[1].hash_move)) << hash;
    for (auto& g : run_selector(t, 1, kWhite, true)) EXPECT_NE(g.first, hash);
  }
  t.ply[1].hash_move = parse_move("e1d1", t);
  got = run_selector(t, 1, kWhite, true);
  EXPECT_EQ(got[0], std::make_pair(std::string("e1d1"), kPhaseHash));
  EXPECT_EQ(got.size(), 4u);
}

TEST(Selector, HistoryAndKillers) {
  Loaded s = setup(kStartFen);
  Tree& t = s.t();
  const Move quiet = parse_move("g1f3", t), other = parse_move("b1c3", t);
  record_killer_and_history(t, 3, 46000, kWhite, quiet);
  record_killer_and_history(t, 3, 46000, kWhite, quiet);
  EXPECT_EQ(t.history[kWhite][quiet & 4095], std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(t.ply[3].killer1, quiet);
  EXPECT_EQ(t.ply[3].killer2, 0u);
  record_killer_and_history(t, 3, 60, kWhite, other);
  EXPECT_EQ(t.ply[3].killer1, other);
  EXPECT_EQ(t.ply[3].killer2, quiet);
  EXPECT_EQ(t.history[kWhite][other & 4095], 3600);
  record_killer_and_history(t, 3, 60, kWhite, encode_move(E2, D3, kPawn, kKnight));
  record_killer_and_history(t, 3, 60, kWhite, encode_move(E7, E8, kPawn, 0, kQueen));
  EXPECT_EQ(t.ply[3].killer1, other);
}

TEST(Selector, SortKeepsTheOrderOfEqualKeys) {
  Loaded s = setup(kStartFen);
  Tree& t = s.t();
  const std::int32_t keys[] = {5, 9, 5, -1, 9, 0};
  for (int i = 0; i < 6; ++i) {
    t.moves[10 + i] = static_cast<Move>(i + 1);
    t.sort_keys[10 + i] = keys[i];
  }
  sort_moves(t, 10, 16);
  EXPECT_EQ(std::vector<Move>(t.moves + 10, t.moves + 16), (std::vector<Move>{2, 5, 1, 3, 6, 4}));
}

}  // namespace
}  // namespace quorrin::test
