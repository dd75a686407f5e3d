// The search: mates with their distance, draws by repetition and by the
// fifty-move rule, the root without moves, determinism, stops and the
// incremental state of every position the search makes.
#include "glue.h"
#include "helpers.h"
#include "make.h"
#include "movegen.h"
#include "platform/win32.h"
#include "testkit/requests.h"

namespace ostrel_test {
namespace {

// Plays `line` from `p`; answers true when it is legal and ends in mate.
bool ends_in_mate(OstrelPosition p, const std::vector<OstrelMove>& line) {
  for (OstrelMove m : line)
    if (!ostrel_make_move(p, m)) return false;
  if (!p.in_check) return false;
  MoveList list;
  ostrel_generate(p, list, Ordering{});
  for (int i = 0; i < list.count; ++i) {
    OstrelPosition copy = p;
    if (ostrel_make_move(copy, list.entry[i].move)) return false;
  }
  return true;
}

TEST(Search, MatesComeWithTheirDistanceInPlies) {
  struct Case {
    const char* fen;
    int sign;  // +1 the side to move mates, -1 it is mated
  } cases[] = {
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1", 1},  // mate in one
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 1},                                        // mate in two
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", -1},                                       // mated in one
      {"6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - - 0 1", 1},                              // back-rank mate
      {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 1},   // Nf6+ gxf6 Bxf7: mate in two
      {"r5k1/5Npp/8/8/2Q5/8/8/6K1 w - - 0 1", 1},  // smothered mate in three: Nh6+ Kh8 Qg8+ Rxg8 Nf7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    SearchRig rig;
    const OstrelPosition p = position(c.fen);
    rig.search(p, 8);
    ASSERT_FALSE(rig.listener.lines.empty());
    const int score = rig.listener.scores.back();
    const std::vector<OstrelMove>& line = rig.listener.lines.back();
    ASSERT_GT(c.sign * score, kMateBand);
    const int plies = kInfinity - c.sign * score;
    EXPECT_EQ(static_cast<int>(line.size()), plies);
    EXPECT_TRUE(ends_in_mate(p, line));
    // A mate found from iteration 3 on ends the search after it.
    EXPECT_LE(rig.listener.depths.back(), 3);
  }
}

TEST(Search, RootWithoutMovesIsAnsweredAtOnce) {
  struct Case {
    const char* fen;
    int score;
  } cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -kInfinity},  // checkmated: mate 0
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},           // stalemate
  };
  for (const Case& c : cases) {
    SearchRig rig;
    EXPECT_EQ(rig.search(position(c.fen), 5), 0u) << c.fen;
    EXPECT_TRUE(rig.listener.depths.empty());
    ASSERT_EQ(rig.listener.lines.size(), 1u);
    EXPECT_TRUE(rig.listener.lines[0].empty());
    EXPECT_EQ(rig.listener.scores[0], c.score);
  }
}

// Black is a queen up; White's king steps repeat the game.
constexpr const char* kRepeatFen = "7k/6pp/8/q7/8/8/6PP/7K w - - 0 1";

TEST(Search, RepetitionOfAGamePositionScoresZero) {
  LoadedRequest loaded;
  const host::AnalyseRequest request = testkit::request(kRepeatFen, "h1g1 h8g8 g1h1 g8h8");
  ASSERT_EQ(ostrel_load_request(request, loaded), nullptr);
  ASSERT_EQ(loaded.key_count, 5);
  EXPECT_EQ(loaded.keys[0], loaded.keys[4]);

  SearchRig rig;
  const OstrelMove best =
      rig.search(loaded.position, 4, std::vector<std::uint64_t>(loaded.keys, loaded.keys + loaded.key_count));
  EXPECT_EQ(move_text(best), "h1g1");
  EXPECT_EQ(rig.listener.scores.back(), 0);

  SearchRig without_game;
  without_game.search(loaded.position, 4);
  EXPECT_LT(without_game.listener.scores.back(), -500) << "no repetition without the game's positions";
}

TEST(Search, FiftyMoveRuleScoresZero) {
  OstrelPosition p = position(kRepeatFen);
  p.fifty = 99;
  SearchRig rig;
  const OstrelMove best = rig.search(p, 4);
  EXPECT_EQ(move_text(best), "h1g1");
  EXPECT_EQ(rig.listener.scores.back(), 0);
}

TEST(Search, EveryMadePositionMatchesItsRecomputation) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbqkb1r/pp1p1ppp/5n2/2pPp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 4",
  };
  for (const char* fen : fens) {
    SearchRig rig;
    rig.searcher->set_check_makes(true);
    rig.search(position(fen), 5);
    EXPECT_EQ(rig.searcher->make_fault(), nullptr) << fen;
  }
}

TEST(Search, FixedDepthIsDeterministic) {
  const OstrelPosition p = position("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10");
  SearchRig a, b;
  const OstrelMove first = a.search(p, 5);
  EXPECT_EQ(b.search(p, 5), first);
  EXPECT_EQ(a.searcher->nodes(), b.searcher->nodes());
  EXPECT_EQ(a.listener.scores, b.listener.scores);
}

// Stops the search from inside its first line report.
struct StopAtFirstLine : RecordingListener {
  void on_line(const OstrelMove* line, int score) override {
    RecordingListener::on_line(line, score);
    flags->stop = 1;
  }
};

TEST(Search, StopEndsTheSearchWithTheBestMoveSoFar) {
  HashTables tables;
  ASSERT_TRUE(tables.size_hash(1));
  SearchFlags flags;
  StopAtFirstLine listener;
  listener.flags = &flags;
  auto searcher = std::make_unique<Searcher>(tables, flags, listener);
  OstrelPosition p;
  ostrel_initial_position(p);
  const OstrelMove best = searcher->deepen(p, kUnlimited, &p.key, 1);
  ASSERT_EQ(listener.lines.size(), 1u);
  EXPECT_EQ(best, listener.lines[0][0]);
  EXPECT_EQ(listener.depths, std::vector<int>{1});
}

// A clock that moves on a second at every reading.
DWORD racing_clock(void* ctx) {
  auto* now = static_cast<DWORD*>(ctx);
  return *now += 1000;
}

TEST(Search, FirstIterationCompletesWhateverTheClock) {
  DWORD now = 0;
  platform::set_tick_source(&racing_clock, &now);
  SearchRig rig;
  OstrelPosition p;
  ostrel_initial_position(p);
  rig.listener.depth_limit = 100;
  const OstrelMove best = rig.searcher->deepen(p, kMinTarget, &p.key, 1);
  platform::set_tick_source(nullptr, nullptr);
  EXPECT_NE(best, 0u);
  ASSERT_FALSE(rig.listener.depths.empty());
  EXPECT_LT(rig.listener.depths.back(), 10) << "the target ends the search";
}

}  // namespace
}  // namespace ostrel_test
