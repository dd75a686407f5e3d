// Searches through the entry points: mates with their distance, empty lines
// at mate and stalemate, draws by repetition and the fifty-move rule, time
// limits by a test clock, several lines at once, legal lines throughout.
#include <algorithm>
#include <array>
#include <string>

#include "quorrin/engine/hash.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/config.h"
#include "quorrin/glue/reports.h"
#include "quorrin/glue/state.h"
#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "quorrin/glue/state.h"
#include "plugin_fixture.h"
#include "quorrin/engine/search/engine.h"
#include "quorrin/engine/search/root.h"
#include "quorrin/engine/search/search.h"

namespace {

// Whether the side to move can force mate within n moves, over the host's
// own move generator (an independent oracle); with `checks_only` the mating
// side tries checking moves only, which finds forcing mates cheaply.
bool mates_within(const hostchess::Position& pos, int n, bool checks_only) {
  hostchess::MoveList moves;
  hostchess::generate_legal(pos, moves);
  for (const hostchess::Move& m : moves) {
    const hostchess::Position next = hostchess::make_move(pos, m);
    const bool check = hostchess::in_check(next, next.side);
    if (checks_only && !check) continue;
    hostchess::MoveList replies;
    hostchess::generate_legal(next, replies);
    if (replies.count == 0) {
      if (check) return true;
      continue;
    }
    if (n == 1) continue;
    bool all = true;
    for (const hostchess::Move& r : replies)
      if (!mates_within(hostchess::make_move(next, r), n - 1, checks_only)) {
        all = false;
        break;
      }
    if (all) return true;
  }
  return false;
}

// A forced mate in exactly n: one by checks, and none shorter at all.
bool is_mate_in(const char* fen, int n) {
  hostchess::Position pos;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, pos, error)) << error;
  return mates_within(pos, n, true) && (n == 1 || !mates_within(pos, n - 1, false));
}

}  // namespace

class SearchTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(start(), 0);
  }
  // The score and kind of the last best line, and its length.
  void expect_answer(int kind, int score, int min_length = 0, int max_length = 64) {
    const Report* last = last_mainline();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mainline.score_kind, kind);
    EXPECT_EQ(last->mainline.score, score);
    EXPECT_GE(last->mainline.pv_length, min_length);
    EXPECT_LE(last->mainline.pv_length, max_length);
  }
  // Every line of every 340 report is a sequence of legal moves from the root.
  void expect_legal_lines(const char* fen, const char* moves) {
    hostchess::Game game;
    std::string error;
    ASSERT_TRUE(hostchess::setup_game(fen, moves, game, error)) << error;
    auto legal = [&](const host::HostMove* line, int n) {
      hostchess::Position p = game.current;
      for (int i = 0; i < n; ++i) {
        hostchess::MoveList list;
        hostchess::generate_legal(p, list);
        const hostchess::Move want{line[i].from, line[i].to, line[i].promotion, 0};
        auto it = std::find(list.begin(), list.end(), want);
        if (it == list.end()) return false;
        p = hostchess::make_move(p, *it);
      }
      return true;
    };
    for (const Report& r : reports) {
      if (r.code != host::ReportMainline) continue;
      EXPECT_TRUE(legal(r.mainline.pv, r.mainline.pv_length));
      if (r.mainline.flags & host::HasLines) {
        for (int i = 0; i < r.mainline.line_count; ++i)
          EXPECT_TRUE(legal(r.mainline.line_moves[i], r.mainline.line_length[i])) << i;
      }
    }
  }
};

TEST_F(SearchTest, KnownMatesAreReportedWithTheirDistance) {
  struct Case {
    const char* fen;
    int n;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1},
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 1},
      {"1r4k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", 2},
      {"3r2k1/3r1ppp/8/8/8/8/5PPP/1R4K1 b - - 0 1", 2},
      {"rr4k1/5ppp/8/8/8/2Q5/2R2PPP/2R3K1 w - - 0 1", 3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(is_mate_in(c.fen, c.n)) << c.fen;
    reports.clear();
    search(c.fen, "", depth_settings(2 * c.n + 1));
    SCOPED_TRACE(c.fen);
    expect_answer(host::ScoreMate, c.n, 2 * c.n - 1);
    expect_legal_lines(c.fen, "");
  }
}

TEST_F(SearchTest, ABoundInTheMateBandIsNeverReportedAsADistance) {
  // A mate in 4.  In Quorrin 2's iteration 6, d8e7 beats the mate-in-4 line
  // with a bound one ply short of it (mate in 3), which is no distance: the
  // line with the exact score stays the answer.
  const char* fen = "3Q4/6k1/1P6/8/6KP/8/5P2/8 w - - 11 77";
  hostchess::Position pos;
  std::string error;
  ASSERT_TRUE(hostchess::parse_fen(fen, pos, error)) << error;
  ASSERT_FALSE(mates_within(pos, 3, false));
  search(fen, "", depth_settings(6));
  for (const Report& r : reports) {
    if (r.code == host::ReportMainline && r.mainline.score_kind == host::ScoreMate) {
      EXPECT_EQ(r.mainline.score, 4) << hostchess::move_text(r.mainline.pv[0]);
    }
  }
  expect_answer(host::ScoreMate, 4, 7);
}

TEST_F(SearchTest, BeingMatedIsANegativeDistance) {
  // Black's only move Kb8 allows Rh8 mate.
  const char* fen = "k7/8/1K6/8/8/8/8/7R b - - 0 1";
  search(fen, "", depth_settings(4));
  expect_answer(host::ScoreMate, -1, 2);
}

TEST_F(SearchTest, CheckmateAndStalemateAtTheRootGiveAnEmptyLine) {
  search("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "", depth_settings(4));
  expect_answer(host::ScoreMate, 0, 0, 0);
  EXPECT_EQ(count(host::ReportDepth), 0);

  reports.clear();
  search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", depth_settings(4));
  // A draw early in the game costs the searching side 66.
  expect_answer(host::ScoreCentipawns, -66, 0, 0);
}

TEST_F(SearchTest, RepetitionOfAGamePositionIsADraw) {
  // Black's only move Kh7 repeats the first position of the game, in which
  // white mates at once; without the repetition black would be mated.
  const char* fen = "8/5K1k/8/6Q1/8/8/8/8 w - - 0 1";
  search(fen, "g5g4 h7h8 g4g5", depth_settings(4));
  expect_answer(host::ScoreCentipawns, -66, 1);
  // Without the game moves the same position is lost.
  reports.clear();
  search("7k/5K2/8/6Q1/8/8/8/8 b - - 0 1", "", depth_settings(4));
  expect_answer(host::ScoreMate, -1, 2);
}

TEST_F(SearchTest, FiftyReversibleMovesDraw) {
  // The reversible-move counter stands at 99 when the search starts: every
  // quiet move reaches 100.
  on_report = [](const Report& r) {
    if (r.code != host::ReportNewAnalysis) return;
    quorrin::engine().tree->state[0].reversible = 99;
    quorrin::engine().tree->state[1].reversible = 99;
  };
  search("7k/5K2/8/6Q1/8/8/8/8 b - - 0 1", "", depth_settings(4));
  expect_answer(host::ScoreCentipawns, -66, 1);
}

TEST_F(SearchTest, TimeCheckStopsPastTheHardLimitFromIterationThree) {
  // Ten seconds for one move: T = 1000, H = 500 centiseconds.  The clock stands
  // still but for one jump past H during iteration 1.
  use_test_clock(0);
  hostchess::SearchSettings s;
  s.remaining_seconds = 10;
  s.moves_to_go = 1;
  on_report = [this](const Report& r) {
    if (r.code == host::ReportDepth && r.depth.depth == 1) clock_.now += 6000;
  };
  search("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", "", s);
  EXPECT_EQ(count(host::ReportDepth), 3);
  EXPECT_EQ(reports.back().code, host::ReportDepth);
}

TEST_F(SearchTest, TargetTimeEndsTheSearchAfterAnIteration) {
  use_test_clock(0);
  hostchess::SearchSettings s;
  s.remaining_seconds = 10;
  s.moves_to_go = 1;  // T = 10 s
  on_report = [this](const Report& r) {
    if (r.code == host::ReportDepth && r.depth.depth == 2) clock_.now += 10000;
  };
  search("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", "", s);
  EXPECT_EQ(count(host::ReportDepth), 2);
}

TEST_F(SearchTest, OneLegalMoveStopsAfterFourIterationsOnTheClock) {
  const char* fen = "7k/5K2/8/6Q1/8/8/8/8 b - - 0 1";  // only Kh7
  hostchess::SearchSettings s;
  s.remaining_seconds = 3600;
  search(fen, "", s);
  EXPECT_EQ(count(host::ReportDepth), 4);
  // Unlimited, it goes on.
  reports.clear();
  s.mode = host::ModeInfinite;
  on_report = [](const Report& r) {
    if (r.code == host::ReportDepth && r.depth.depth == 7) Eng3();
  };
  search(fen, "", s);
  EXPECT_EQ(count(host::ReportDepth), 7);
}

TEST_F(SearchTest, DepthLimitEndsAfterThatIteration) {
  search(nullptr, "d2d4", depth_settings(5));
  EXPECT_EQ(count(host::ReportDepth), 5);
  EXPECT_EQ(count(host::ReportCurrentMove), 0);
  expect_legal_lines(nullptr, "d2d4");
}

TEST_F(SearchTest, SeveralLinesAtOnce) {
  search(nullptr, "e2e4", depth_settings(4, 3));
  const Report* last = last_mainline();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->mainline.flags, host::FlagsMultiLine);
  ASSERT_EQ(last->mainline.line_count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(last->mainline.line_length[i], 1);
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(host::same_move(last->mainline.line_moves[i][0], last->mainline.line_moves[j][0]));
  }
  EXPECT_TRUE(host::same_move(last->mainline.pv[0], last->mainline.line_moves[0][0]));
  EXPECT_EQ(last->mainline.score, last->mainline.line_score[0]);
  EXPECT_EQ(count(host::ReportDepth), 4);
  expect_legal_lines(nullptr, "e2e4");
}

TEST_F(SearchTest, SeveralLinesStoreRootResultsUnderTheRootPosition) {
  search(nullptr, "e2e4", depth_settings(4, 3));
  quorrin::Tree& t = *quorrin::engine().tree;
  const int side = quorrin::kBlack;  // to move at the root
  const quorrin::HashTables& h = t.hash;
  auto slots = [&](quorrin::Key key) {
    return std::array<const quorrin::HashEntry*, 2>{&h.depth_preferred[side][key & (h.entries - 1)],
                                                    &h.always_replace[side][key & (2 * h.entries - 1)]};
  };
  const quorrin::Move* root = t.moves + t.ply[1].first;
  const int count = t.ply[1].last - t.ply[1].first;
  ASSERT_GT(count, 1);
  // A root move is never the stored move of the position it leads to.
  for (int i = 0; i < count; ++i) {
    quorrin::make_move(t, 1, root[i], side);
    for (const quorrin::HashEntry* s : slots(t.key)) {
      if (quorrin::entry_key_bits(*s) != t.key >> 16) continue;
      EXPECT_NE(quorrin::entry_move(*s), root[i]) << i;
    }
    quorrin::unmake_move(t, 1, root[i], side);
  }
  // Quorrin 1 stores each new best root move as a lower bound of the root.
  if constexpr (quorrin::kVersion.stores_root_results) {
    const quorrin::HashEntry* a = slots(t.key)[0];
    ASSERT_EQ(quorrin::entry_key_bits(*a), t.key >> 16);
    EXPECT_EQ(quorrin::entry_type(*a), quorrin::kBoundLower);
    EXPECT_NE(std::find(root, root + count, quorrin::entry_move(*a)), root + count);
  }
}

TEST_F(SearchTest, SeveralLinesStopWhenEveryShownLineIsAMate) {
  // Two rooks against a bare king: the two best lines both mate.
  search("6k1/8/6K1/8/8/8/8/RR6 w - - 0 1", "", depth_settings(8, 2));
  const Report* last = last_mainline();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->mainline.line_kind[0], host::ScoreMate);
  EXPECT_EQ(last->mainline.line_kind[1], host::ScoreMate);
  EXPECT_LT(count(host::ReportDepth), 8);
}

TEST_F(SearchTest, MergeExampleThroughTheSender) {
  // Three lines wanted, four root moves at one depth scored 50, 80, 20, 60.
  quorrin::GlueState& g = quorrin::glue();
  g.engine.settings.lines = 3;
  host::reset_line_table(g.lines);
  const std::uint32_t moves[4] = {12 | 28 << 6 | 1 << 12, 11 | 27 << 6 | 1 << 12,
                                  6 | 21 << 6 | 2 << 12, 1 | 18 << 6 | 2 << 12};
  const int scores[4] = {50, 80, 20, 60};
  for (int i = 0; i < 4; ++i) quorrin::merge_line(g, &moves[i], 1, scores[i], 1);
  EXPECT_EQ(g.lines.count, 4);
  ASSERT_EQ(mainline.line_count, 3);
  EXPECT_EQ(mainline.line_score[0], 80);
  EXPECT_EQ(mainline.line_score[1], 60);
  EXPECT_EQ(mainline.line_score[2], 50);
  // A new line for the same first move replaces the old one.
  quorrin::merge_line(g, &moves[2], 1, 90, 1);
  EXPECT_EQ(g.lines.count, 4);
  EXPECT_EQ(mainline.line_score[0], 90);
}

TEST_F(SearchTest, ContemptChangesTheDrawAndTheZeroScore) {
  // "Contempt value" 50: the engine's contempt is -50, a stalemate is -50 - 66
  // for the searching side.
  host::ParameterList* list = Eng13();
  host::ParameterEntry copy[3];
  std::copy(list->entries, list->entries + 3, copy);
  host::ParameterList back = *list;
  back.entries = copy;
  copy[2].current = 50;
  EXPECT_EQ(Eng14(&back), 120);
  search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", depth_settings(2));
  ASSERT_NE(last_mainline(), nullptr);
  EXPECT_EQ(last_mainline()->mainline.score, -116);
  EXPECT_EQ(quorrin::engine().settings.contempt, -50);
  EXPECT_EQ(quorrin::score_to_host(-50, quorrin::engine().settings.contempt).value, 0);
}

TEST_F(SearchTest, InternalDeepeningTakesOnlyAMoveItFound) {
  // A shallower lower bound without a move (a null-move cut-off) ends the
  // shallow search of this node at once: it found no move, so the node gets
  // none, whatever its ply's move slot held from another node.
  using namespace quorrin;
  search(nullptr, "", depth_settings(1));
  Engine& e = engine();
  Tree& t = *e.tree;
  const Move first = encode_move(E2, E4, kPawn), elsewhere = encode_move(G8, F6, kKnight);
  t.ply[1].move = first;
  make_move(t, 1, first, kWhite);
  e.search.iteration = 4;
  e.search.node_alpha = -100;  // the root window: the node at ply 2 lies on the principal variation
  e.search.node_beta = 100;
  t.ply[2].move = 0;
  store_hash(t, 2, 150, kBlack, kBoundLower, 200, false);
  t.ply[2].move = elsewhere;
  search_node(e, -100, 100, kBlack, 200, 2, false);
  EXPECT_EQ(t.ply[2].hash_move, 0u);
  unmake_move(t, 1, first, kWhite);
}

TEST_F(SearchTest, TimeCheckIntervalNeverReachesZero) {
  quorrin::Engine& e = quorrin::engine();
  e.tree->stats.nodes = 6000;
  e.search.nodes_per_second = 5;  // a speed estimate below ten nodes a second
  quorrin::set_check_interval(e);
  EXPECT_EQ(e.search.check_interval, 1u);
  EXPECT_EQ(e.search.countdown, 1u);
  // Beyond 32 bits of nodes the estimate and the interval stay right.
  e.search.nodes_per_second = std::uint64_t{30000000} * 1000;
  quorrin::set_check_interval(e);
  EXPECT_EQ(e.search.check_interval, std::uint64_t{3000000} * 1000);
}

TEST_F(SearchTest, NodeCountsBeyondThirtyTwoBitsReachTheHost) {
  depth.depth = 6;  // node reports are sent from depth 6 on
  quorrin::report_nodes(quorrin::glue(), (std::uint64_t{5} << 32) | 77);
  ASSERT_EQ(count(host::ReportNodes), 1);
  EXPECT_EQ(reports.back().nodes.nodes_low, 77u);
  EXPECT_EQ(reports.back().nodes.nodes_high, 5u);
  EXPECT_EQ(reports.back().nodes.zero, 0);
}
