// The search: mates with their distance, draws by repetition and by the
// fifty-move rule, the root without moves, determinism, stops, the
// incremental state of every position the search makes, every search
// ending within its limits (fixed depth, clock, ponder hit), and every
// reported mate checked by brute force on the host's move generator.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "ostrel/glue/reports.h"
#include "ostrel/glue/request.h"
#include "ostrel/glue/state.h"
#include "helpers.h"
#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "ostrel/engine/makemove.h"
#include "ostrel/engine/movegen.h"
#include "platform/win32.h"
#include "testkit/requests.h"
#include "testkit/session.h"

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

// A test clock, installed for its lifetime, that moves on `step`
// milliseconds at every reading.
class SteppingClock {
 public:
  explicit SteppingClock(DWORD step) : step_(step) { platform::set_tick_source(&read, this); }
  ~SteppingClock() { platform::set_tick_source(nullptr, nullptr); }
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;
  DWORD now() const { return now_; }

 private:
  static DWORD read(void* ctx) {
    auto* clock = static_cast<SteppingClock*>(ctx);
    return clock->now_ += clock->step_;
  }
  DWORD now_ = 0;
  DWORD step_;
};

TEST(Search, FirstIterationCompletesWhateverTheClock) {
  SteppingClock clock(1000);
  SearchRig rig;
  OstrelPosition p;
  ostrel_initial_position(p);
  rig.listener.depth_limit = 100;
  const OstrelMove best = rig.searcher->deepen(p, kMinTarget, &p.key, 1);
  EXPECT_NE(best, 0u);
  ASSERT_FALSE(rig.listener.depths.empty());
  EXPECT_LT(rig.listener.depths.back(), 10) << "the target ends the search";
}

// Positions from played games on which searches used to repeat one depth
// forever (at a clock, at a fixed depth, after a ponder hit) or reported mates
// that do not exist.
constexpr const char* kFaultFens[] = {
    "8/3b4/8/p3p3/P2nPk2/8/2r5/5K2 w - - 6 60",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
    "7r/8/1P1p4/2p1P1k1/p1P3p1/3P2Rb/KP4N1/8 b - - 0 46",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "8/8/p1Q3K1/3B4/1k6/6p1/4N3/8 w - - 5 64",  // the king may take the checking queen
};

// Milliseconds per unit of the search's clock, and the cap of a search with
// the shortest clock target in milliseconds.
constexpr DWORD kClockUnit = kVersion.seconds_clock ? 1000 : 10;
constexpr DWORD kCapMs = kExtensionCapFactor * kMinTarget * kClockUnit;

// Runs `fn` under the watchdog: a search that never ends fails the run.
void watched(const std::function<void()>& fn, const std::string& what) {
  testkit::run_watched(fn, testkit::DefaultWatchdogSeconds, what);
}

TEST(TimeTarget, FailLowsTripleTheTargetUpToTheCap) {
  TimeTarget t;
  t.start(kMinTarget);
  EXPECT_EQ(t.cap, kExtensionCapFactor * kMinTarget);
  ASSERT_TRUE(t.extend_for_fail_low());
  EXPECT_EQ(t.target, kFailLowFactor * kMinTarget);
  ASSERT_TRUE(t.extend_for_fail_low());
  EXPECT_EQ(t.target, t.cap) << "held to the cap";
  EXPECT_FALSE(t.extend_for_fail_low()) << "no more time: the same depth is not searched again";
  EXPECT_EQ(t.target, t.cap);

  t.start(0);  // nothing to extend
  EXPECT_FALSE(t.extend_for_fail_low());
  t.start(kUnlimited);
  for (int i = 0; i < 5; ++i) t.extend_for_fail_low();
  EXPECT_EQ(t.target, t.cap);
}

TEST(TimeTarget, AScoreSwingDoublesTheTargetUpToTheCap) {
  struct Case {
    std::int64_t elapsed;
    int change;
    std::int64_t target;
  } cases[] = {
      {49, 60, 100},   // less than half the target used
      {50, 50, 100},   // the score moved too little
      {50, -51, 200},  // either way
      {50, 60, 200},
  };
  for (const Case& c : cases) {
    TimeTarget t;
    t.start(100);
    t.extend_for_swing(c.elapsed, c.change);
    EXPECT_EQ(t.target, c.target) << c.elapsed << " " << c.change;
  }
  TimeTarget t;
  t.start(100);
  ASSERT_TRUE(t.extend_for_fail_low());  // 300
  t.extend_for_swing(1000, 100);
  EXPECT_EQ(t.target, t.cap);
}

// How often each depth was reported, by depth.
std::vector<int> depth_counts(const std::vector<int>& depths) {
  std::vector<int> counts(kMaxIteration + 2, 0);
  for (int d : depths) ++counts[std::clamp(d, 0, kMaxIteration + 1)];
  return counts;
}

// A search without a time limit that the host stops past a depth (fixed
// depth, and infinite analysis stopped from outside) deepens one iteration
// after the other: without a time-out no depth is searched twice.
TEST(Search, UnlimitedSearchesDeepenAndEnd) {
  for (const char* fen : kFaultFens) {
    for (int depth = 1; depth <= 5; ++depth) {
      SCOPED_TRACE(std::string(fen) + " depth " + std::to_string(depth));
      SearchRig rig;
      OstrelMove best = 0;
      watched([&] { best = rig.search(position(fen), depth); }, fen);
      EXPECT_NE(best, 0u);
      const std::vector<int>& depths = rig.listener.depths;
      ASSERT_FALSE(depths.empty());
      for (std::size_t i = 0; i < depths.size(); ++i) EXPECT_EQ(depths[i], static_cast<int>(i) + 1);
      EXPECT_LE(depths.back(), depth);
    }
  }
}

// A timed search ends by the cap (four times the target) whatever the clock
// does, the time-outs of failed-low iterations included; the clock is a test
// clock that moves on at every reading, in steps of different sizes.
TEST(Search, TimedSearchesEndByTheCap) {
  for (const char* fen : kFaultFens) {
    for (DWORD step : {kCapMs / 140, kCapMs / 24}) {
      SCOPED_TRACE(std::string(fen) + " step " + std::to_string(step));
      SteppingClock clock(step);
      SearchRig rig;
      rig.listener.depth_limit = 100;
      const OstrelPosition p = position(fen);
      OstrelMove best = 0;
      watched([&] { best = rig.searcher->deepen(p, kMinTarget, &p.key, 1); }, fen);
      EXPECT_NE(best, 0u);
      const DWORD used = clock.now() - rig.searcher->start_ticks();
      EXPECT_LE(used, kCapMs + kClockUnit + 2 * step);
      for (int count : depth_counts(rig.listener.depths)) EXPECT_LE(count, 3) << "searched again at most twice";
    }
  }
}

// Clears the ponder flag (the ponder hit) when a depth is reached.
struct PonderHitAtDepth : RecordingListener {
  int hit_depth = 0;
  DWORD hit_time = 0;
  const SteppingClock* clock = nullptr;
  void on_depth(int depth) override {
    RecordingListener::on_depth(depth);
    if (depth == hit_depth && flags->ponder) {
      flags->ponder = 0;
      hit_time = clock->now();
    }
  }
};

// Pondering runs past the target; after the ponder hit the search ends by
// the cap, or at once when the cap has passed.
TEST(Search, PonderHitEndsTheSearchByTheCap) {
  for (const char* fen : kFaultFens) {
    SCOPED_TRACE(fen);
    constexpr DWORD step = kCapMs / 140;
    SteppingClock clock(step);
    HashTables tables;
    ASSERT_TRUE(tables.size_hash(1));
    SearchFlags flags;
    PonderHitAtDepth listener;
    listener.flags = &flags;
    listener.clock = &clock;
    listener.hit_depth = 5;
    auto searcher = std::make_unique<Searcher>(tables, flags, listener);
    flags.ponder = 1;
    const OstrelPosition p = position(fen);
    OstrelMove best = 0;
    watched([&] { best = searcher->deepen(p, kMinTarget, &p.key, 1); }, fen);
    EXPECT_NE(best, 0u);
    if (!listener.hit_time) continue;  // the search ended before the ponder hit (a mate)
    const DWORD used = clock.now() - searcher->start_ticks();
    EXPECT_LE(used, std::max(listener.hit_time - searcher->start_ticks(), kCapMs) + kClockUnit + 2 * step);
  }
}

namespace hc = hostchess;

bool mated_within(const hc::Position& pos, int plies);

// Brute force on the host's move generator: the side to move forces mate
// within `plies` plies (odd).  Checking moves are tried first.
bool mates_within(const hc::Position& pos, int plies) {
  if (plies < 1) return false;
  hc::MoveList moves;
  hc::generate_legal(pos, moves);
  for (bool checks : {true, false})
    for (const hc::Move& m : moves) {
      const hc::Position next = hc::make_move(pos, m);
      if (hc::in_check(next, next.side) == checks && mated_within(next, plies - 1)) return true;
    }
  return false;
}

// The side to move is mated within `plies` plies (even) whatever it plays.
bool mated_within(const hc::Position& pos, int plies) {
  hc::MoveList moves;
  hc::generate_legal(pos, moves);
  if (moves.count == 0) return hc::in_check(pos, pos.side);
  if (plies < 2) return false;
  for (const hc::Move& m : moves)
    if (!mates_within(hc::make_move(pos, m), plies - 1)) return false;
  return true;
}

// Mate claims up to this distance are proved by brute force; longer ones
// must come with a line that ends in mate at the claimed distance.
constexpr int kSolverPlies = 5;

// A reported line is legal, and a mate score is real: the line ends in mate
// at the claimed distance (for the side that is mated: its best defence
// found), or brute force proves that the first move mates within it.
void expect_real(const char* fen, const std::vector<OstrelMove>& line, int score) {
  hc::Position start, end;
  std::string error, text;
  ASSERT_TRUE(hc::parse_fen(fen, start, error)) << error;
  for (OstrelMove m : line) text += move_text(m) + " ";
  SCOPED_TRACE(text + "score " + std::to_string(score));
  std::vector<hc::Move> played;
  ASSERT_TRUE(hc::play_moves(start, text, played, end, error)) << error;
  if (score >= -kMateBand && score <= kMateBand) return;
  ASSERT_FALSE(played.empty()) << "a mate score without a line";
  const bool mating = score > 0;
  const int plies = kInfinity - std::abs(score);
  ASSERT_EQ(plies % 2, mating ? 1 : 0) << "the mate falls to the wrong side";
  hc::MoveList replies;
  hc::generate_legal(end, replies);
  const bool line_mates = static_cast<int>(played.size()) == plies && replies.count == 0 && hc::in_check(end, end.side);
  if (line_mates && (!mating || plies > kSolverPlies)) return;
  ASSERT_LE(plies, kSolverPlies) << "no line shows this mate";
  const hc::Position after = hc::make_move(start, played[0]);
  EXPECT_TRUE(mating ? mated_within(after, plies - 1) : mates_within(after, plies - 1));
}

TEST(Search, ReportedMatesAreReal) {
  for (const char* fen : kFaultFens) {
    const OstrelPosition p = position(fen);
    for (int depth = 0; depth <= 5; ++depth) {  // 0: a timed search
      SCOPED_TRACE(std::string(fen) + (depth ? " depth " + std::to_string(depth) : " timed"));
      SearchRig rig;
      if (depth) {
        rig.search(p, depth);
      } else {
        SteppingClock clock(kCapMs / 70);
        rig.searcher->deepen(p, kMinTarget, &p.key, 1);
      }
      for (std::size_t i = 0; i < rig.listener.lines.size(); ++i)
        expect_real(fen, rig.listener.lines[i], rig.listener.scores[i]);
    }
  }
}

// The king takes the unprotected checking queen: the queen checks Qc4 and
// Qc3 mate in no fewer than five plies, and no search says otherwise.
TEST(Search, KingTakesTheCheckingQueen) {
  hc::Position start;
  std::string error;
  ASSERT_TRUE(hc::parse_fen(kFaultFens[4], start, error)) << error;
  ASSERT_FALSE(mates_within(start, 3));
  const OstrelPosition p = position(kFaultFens[4]);
  for (int depth = 1; depth <= 4; ++depth) {
    SearchRig rig;
    rig.search(p, depth);
    for (int score : rig.listener.scores) EXPECT_LE(score, kInfinity - 5) << depth;
  }
}

}  // namespace
}  // namespace ostrel_test
