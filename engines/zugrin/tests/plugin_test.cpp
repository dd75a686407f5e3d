// The Zugrin5 plug-in through its exported entry points, loaded as the host
// loads it: identity and call order, the parameter list, every problem mode,
// the reports, and bad requests.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "hostplugin/parameters.h"
#include "interface/move_text.h"
#include "hostplugin/plugin.h"
#include "reference_solver.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

using testkit::Call;
using testkit::Session;

// Black Ka8 has one move, Kb8, and Rh8 mates: a helpmate in 1 with one line.
constexpr const char* kHelpmateIn1 = "k7/8/1K6/8/8/8/8/7R b - - 0 1";
// Mate in 1 by either rook.
constexpr const char* kMateIn1 = "k7/8/1K6/8/8/8/8/6RR w - - 0 1";
// Mate in 2, key c3d3.
constexpr const char* kMateIn2 = "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1";
// Selfmate in 2, key g4e6.
constexpr const char* kSelfmateIn2 = "7K/5kp1/2R5/8/3B2Q1/8/6q1/8 w - - 0 1";
// Helpmate in 2 with two lines, one of them with a promotion to a bishop.
constexpr const char* kHelpmateIn2 = "8/8/2n5/8/4BK2/8/6pk/8 b - - 0 1";
// White is stalemated: no root move, so every search runs to its limit at once.
constexpr const char* kStalemate = "k7/8/8/8/8/1q6/8/K7 w - - 0 1";

host::AnalyseRequest problem(const char* fen, int mode, int depth, const char* moves = "",
                             std::int16_t ponder = 0) {
  testkit::SearchSettings s;
  s.mode = static_cast<std::int16_t>(mode);
  s.depth = static_cast<std::int16_t>(depth);
  s.ponder = ponder;
  return testkit::request(fen, moves, s);
}

using host::move_text;

std::string line_text(const host::HostMove* moves, int length) {
  std::string line;
  for (int j = 0; j < length; ++j) line += (j ? " " : "") + move_text(moves[j]);
  return line;
}

class Zugrin5 : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plugin_.load(ENG_OUTPUT_DIR "/Zugrin5.eng", error)) << error;
  }

  const hostplugin::PluginEntries& e() const { return plugin_.entries(); }

  // Hands the host's copy of the list back with the given values.
  int set_parameters(std::initializer_list<std::pair<const char*, const char*>> values) {
    hostplugin::HostParameters copy;
    std::string error;
    EXPECT_TRUE(copy.take(e().eng13(), error)) << error;
    for (const auto& [name, value] : values) EXPECT_TRUE(copy.set(name, value, error)) << error;
    return e().eng14(copy.list());
  }

  // The root moves of the last 340 report (keys of a mate or selfmate).
  static std::set<std::string> listed_moves(const Session& s) {
    std::set<std::string> keys;
    Call c;
    if (!const_cast<Session&>(s).host().last(host::ReportMainline, c)) return keys;
    const host::MainlineDisplay& m = c.mainline();
    for (int i = 0; i < m.move_list_count; ++i) keys.insert(move_text(m.move_list[i]));
    return keys;
  }

  // The lines of the line table of the last 340 report.
  static std::set<std::string> listed_lines(Session& s) {
    std::set<std::string> lines;
    Call c;
    if (!s.host().last(host::ReportMainline, c)) return lines;
    const host::MainlineDisplay& m = c.mainline();
    for (int i = 0; i < m.line_count; ++i) lines.insert(line_text(m.line_moves[i], m.line_length[i]));
    return lines;
  }

  // No fault of the records or the calls, no node-count report, and every
  // reported move legal.  A solution report puts its move into the first PV
  // slot and the PV length 0 without HasPV (the host reads that block only
  // with the flag): the one change outside its flags that is expected.
  static void expect_no_faults(Session& s) {
    for (const std::string& f : s.host().faults())
      if (f.find("(principal variation) changed in a report with flags 0x14") == std::string::npos)
        ADD_FAILURE() << f;
  }

  static void expect_clean(Session& s, const host::AnalyseRequest& request) {
    expect_no_faults(s);
    EXPECT_EQ(s.host().count(host::ReportNodes), 0) << "a 343 report";
    for (const std::string& f : testkit::illegal_reported_moves(s.host().calls(), request)) ADD_FAILURE() << f;
  }

  hostplugin::LoadedPlugin plugin_;
};

TEST_F(Zugrin5, HonoursTheHostContract) {
  testkit::Contract c;
  c.identity = {"Ruben Ostwick", "Zugrin 5.0", 0, 0x0F00};
  c.memory_figure = 0;
  c.quick = problem(kHelpmateIn1, host::ModeHelpmate, 0);
  c.unlimited = problem(kHelpmateIn1, host::ModeHelpmate, 0);
  c.pondering = problem(kHelpmateIn1, host::ModeHelpmate, 0, "", host::PonderPermanentBrain);
  testkit::check_contract(e(), c);
}

TEST_F(Zugrin5, PublishesItsThreeParameters) {
  const host::ParameterList* list = e().eng13();  // before Eng1
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size, 28);
  EXPECT_EQ(list->word8, 0);
  EXPECT_EQ(list->word16, 0);
  ASSERT_EQ(list->entry_count, 3u);
  struct Expected {
    const char* name;
    int type, def, min, max;
  } expected[] = {{"Heuristic search", 1, 0, 0, 1}, {"King squares", 2, 2, 0, 8}, {"Mate threat depth", 2, 2, 0, 9}};
  for (int i = 0; i < 3; ++i) {
    const host::ParameterEntry& entry = list->entries[i];
    EXPECT_STREQ(entry.name, expected[i].name);
    EXPECT_EQ(entry.name_length, static_cast<int>(std::strlen(expected[i].name)) + 1);
    EXPECT_EQ(entry.size, 40);
    EXPECT_EQ(entry.type, expected[i].type);
    EXPECT_EQ(entry.value_size, 4);
    EXPECT_EQ(entry.default_value, expected[i].def);
    EXPECT_EQ(entry.current, expected[i].def);
    EXPECT_EQ(entry.minimum, expected[i].min);
    EXPECT_EQ(entry.maximum, expected[i].max);
    EXPECT_EQ(entry.changed, 0);
  }
}

// Mode 3 reads mate in n: the key goes into the root-move list with its mate
// distance, after the depth and root-move reports.
TEST_F(Zugrin5, SolvesAMateInTheRootMoveList) {
  Session s(e());
  host::AnalyseRequest r = problem(kMateIn2, host::ModeAllMoves, 3);
  EXPECT_EQ(s.search(r), 15996);
  EXPECT_EQ(s.host().codes(), (std::vector<int>{341, 344, 342, 340}));
  Call c;
  ASSERT_TRUE(s.host().last(host::ReportDepth, c));
  EXPECT_EQ(c.depth().depth, 3);
  EXPECT_EQ(c.depth().sel_depth, 0);
  ASSERT_TRUE(s.host().last(host::ReportCurrentMove, c));
  EXPECT_EQ(move_text(c.current_move().move), "c3d3");
  ASSERT_TRUE(s.host().last(host::ReportMainline, c));
  const host::MainlineDisplay& m = c.mainline();
  EXPECT_EQ(m.flags, 0x14u);
  EXPECT_EQ(m.move_list_count, 1);
  EXPECT_EQ(move_text(m.move_list[0]), "c3d3");
  EXPECT_EQ(m.move_list[0].flags, 0);
  EXPECT_EQ(m.move_value[0], 2);
  EXPECT_EQ(m.move_kind[0], host::ScoreMate);
  EXPECT_EQ(m.score, 2);
  EXPECT_EQ(m.score_kind, host::ScoreMate);
  EXPECT_EQ(move_text(m.pv[0]), "c3d3");
  EXPECT_EQ(m.pv_length, 0);
  EXPECT_EQ(m.line_count, 0);
  expect_clean(s, r);
}

// Several keys: one 340 per key, the list growing with each.
TEST_F(Zugrin5, ListsEveryKey) {
  Session s(e());
  host::AnalyseRequest r = problem(kMateIn1, host::ModeMateTuned, 1);
  EXPECT_EQ(s.search(r), 15998);
  EXPECT_EQ(s.host().count(host::ReportMainline), 2);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"g1g8", "h1h8"}));
  Call c;
  ASSERT_TRUE(s.host().last(host::ReportMainline, c));
  EXPECT_EQ(c.mainline().move_value[1], 1);
  expect_clean(s, r);
}

TEST_F(Zugrin5, SolvesASelfmate) {
  Session s(e());
  host::AnalyseRequest r = problem(kSelfmateIn2, host::ModeSelfmate, 2);
  s.search(r);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"g4e6"}));
  Call c;
  ASSERT_TRUE(s.host().last(host::ReportMainline, c));
  EXPECT_EQ(c.mainline().score, -2);
  EXPECT_EQ(c.mainline().score_kind, host::ScoreMate);
  expect_clean(s, r);
}

// Helpmate lines go into the line table, each also as the PV.
TEST_F(Zugrin5, ListsEveryHelpmateLine) {
  int length = 0;
  std::set<std::string> expected = reference::helpmate_lines(kHelpmateIn2, 2, &length);
  ASSERT_EQ(expected.size(), 2u);
  Session s(e());
  host::AnalyseRequest r = problem(kHelpmateIn2, host::ModeHelpmateTuned, 2);
  s.search(r);
  EXPECT_EQ(s.host().count(host::ReportMainline), 2);
  EXPECT_EQ(listed_lines(s), expected);
  Call c;
  ASSERT_TRUE(s.host().last(host::ReportMainline, c));
  const host::MainlineDisplay& m = c.mainline();
  EXPECT_EQ(m.flags, 0x13u);
  EXPECT_EQ(m.line_count, 2);
  EXPECT_EQ(m.pv_length, 4);
  EXPECT_EQ(m.line_kind[1], host::ScoreMate);
  EXPECT_EQ(m.line_score[1], -2);
  EXPECT_EQ(m.score, -2);
  EXPECT_EQ(expected.count(line_text(m.pv, m.pv_length)), 1u);
  expect_clean(s, r);
}

// More lines than the table holds: each one is reported as the PV, the
// table keeps the first 64.
TEST_F(Zugrin5, KeepsTheFirst64HelpmateLines) {
  const char* fen = "8/p7/8/8/4RK2/8/8/3b2k1 b - - 0 1";
  int length = 0;
  std::set<std::string> expected = reference::helpmate_lines(fen, 2, &length);
  ASSERT_EQ(expected.size(), 83u);
  Session s(e());
  host::AnalyseRequest r = problem(fen, host::ModeHelpmate, 3);
  s.search(r);
  EXPECT_EQ(s.host().count(host::ReportMainline), 83);
  std::set<std::string> reported;
  for (const Call& c : s.host().calls()) {
    if (c.code != host::ReportMainline) continue;
    reported.insert(line_text(c.mainline().pv, c.mainline().pv_length));
  }
  EXPECT_EQ(reported, expected);
  std::set<std::string> listed = listed_lines(s);
  EXPECT_EQ(listed.size(), 64u);
  for (const std::string& line : listed) EXPECT_EQ(expected.count(line), 1u) << line;
  expect_clean(s, r);
}

// The ply limit per mode: n + 1 for mates, n + 2 for the others, at most 64.
// Without a solution nothing but 341, 344 and 342 is sent and Eng9 answers
// the limit.
TEST_F(Zugrin5, LimitsThePliesByModeAndDepth) {
  struct Case {
    int mode, depth, limit;
  } cases[] = {{host::ModeAllMoves, 5, 6},    {host::ModeAllMoves, 70, 64}, {host::ModeSelfmate, 4, 6},
               {host::ModeHelpmate, 4, 6},    {host::ModeMateTuned, 63, 64}, {host::ModeSelfmateTuned, 62, 64},
               {host::ModeHelpmateTuned, 100, 64}, {host::ModeAllMoves, -5, 1}};
  Session s(e());
  for (const Case& c : cases) {
    s.host().clear();
    EXPECT_EQ(s.search(problem(kStalemate, c.mode, c.depth)), c.limit) << c.mode << " " << c.depth;
    EXPECT_EQ(s.host().count(host::ReportMainline), 0);
    EXPECT_EQ(s.host().count(host::ReportNodes), 0);
  }
}

// Modes 1, 2 and 4 keep the problem of the last problem mode.
TEST_F(Zugrin5, OtherModesKeepThePreviousProblem) {
  Session s(e());
  s.search(problem(kHelpmateIn2, host::ModeHelpmate, 2));
  for (int mode : {host::ModeInfinite, host::ModeClock, host::ModeDepth}) {
    s.host().clear();
    s.search(problem(kHelpmateIn2, mode, 9));
    EXPECT_EQ(listed_lines(s).size(), 2u) << "mode " << mode;
  }
}

// While a parameter differs from its default every request is a mate search
// of limit 64, and the first one after the defaults return is one too.
TEST_F(Zugrin5, ChangedParametersTurnEveryRequestIntoAMateSearch) {
  Session s(e());
  EXPECT_EQ(set_parameters({{"King squares", "3"}}), 120);
  EXPECT_EQ(s.search(problem(kMateIn1, host::ModeSelfmate, 2)), 15998);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"g1g8", "h1h8"}));
  EXPECT_EQ(s.search(problem(kStalemate, host::ModeSelfmate, 4)), 64);

  EXPECT_EQ(set_parameters({{"King squares", "2"}}), 120);
  EXPECT_EQ(s.search(problem(kStalemate, host::ModeSelfmate, 4)), 64);  // once more
  EXPECT_EQ(s.search(problem(kStalemate, host::ModeSelfmate, 4)), 6);
}

TEST_F(Zugrin5, ANullParameterListClearsTheChange) {
  Session s(e());
  EXPECT_EQ(set_parameters({{"Mate threat depth", "5"}}), 120);
  EXPECT_EQ(e().eng13()->entries[2].changed, 1);
  EXPECT_EQ(e().eng14(nullptr), 0);
  EXPECT_EQ(s.search(problem(kStalemate, host::ModeSelfmate, 4)), 6);
}

// "Heuristic search" on: the heuristic mate search, which finds this key too.
TEST_F(Zugrin5, RunsTheHeuristicSearchWhenAsked) {
  Session s(e());
  EXPECT_EQ(set_parameters({{"Heuristic search", "1"}}), 120);
  host::AnalyseRequest r = problem(kMateIn2, host::ModeHelpmate, 1);
  EXPECT_EQ(s.search(r), 15996);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"c3d3"}));
  // The heuristic root reports the root move before the depth.
  std::vector<int> codes = s.host().codes();
  EXPECT_EQ(codes, (std::vector<int>{341, 342, 344, 340}));
  expect_clean(s, r);
}

// A position in which the side to move can take the king: after 341 nothing
// is reported.
TEST_F(Zugrin5, SendsNothingWhenTheKingCanBeTaken) {
  Session s(e());
  host::AnalyseRequest r = problem(kMateIn1, host::ModeAllMoves, 3);
  std::memset(r.board, 0, sizeof r.board);
  r.board[32] = host::PieceKing;                       // e1
  r.board[56] = host::PieceRook;                       // h1
  r.board[63] = host::PieceKing | host::PieceBlack;    // h8, on the rook's file
  EXPECT_EQ(s.search(r), 0);
  EXPECT_EQ(s.host().codes(), (std::vector<int>{341}));
}

// Garbage boards and kings missing: no search, no crash, nothing written
// outside the records.
TEST_F(Zugrin5, RefusesBoardsWithoutOneKingEach) {
  Session s(e());
  host::AnalyseRequest r = problem(kMateIn1, host::ModeAllMoves, 3);
  for (int fill : {0x00, 0x07, 0x0f, 0xff, 0x01, 0x09}) {
    s.host().clear();
    std::memset(r.board, fill, sizeof r.board);
    r.move_count = 3;
    EXPECT_EQ(s.search(r), 0) << fill;
    EXPECT_EQ(s.host().codes(), (std::vector<int>{341}));
  }
  s.expect_no_faults();
}

// With the start flag the board is ignored: the game moves are played from
// the initial position, long castling and captures included, into the
// finish of a game: Fool's mate for Black, the Opera game of 1858 (Qb8+ Nxb8
// Rd8#) and Vienna 1910 (Qd8+ Kxd8 Bg5+ and Bd8# or Rd8#).
TEST_F(Zugrin5, PlaysTheGameMovesFromTheStartFlag) {
  struct Game {
    const char* moves;
    int depth;
    const char* key;
  } games[] = {
      {"f2f3 e7e5 g2g4", 1, "d8h4"},
      {"e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 "
       "c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7",
       3, "b3b8"},
      {"e2e4 c7c6 d2d4 d7d5 b1c3 d5e4 c3e4 g8f6 d1d3 e7e5 d4e5 d8a5 c1d2 a5e5 e1c1 f6e4", 5, "d3d8"},
  };
  Session s(e());
  for (const Game& g : games) {
    s.host().clear();
    host::AnalyseRequest r = problem(nullptr, host::ModeAllMoves, g.depth, g.moves);
    ASSERT_NE(r.start_flag, 0);
    std::memset(r.board, 0xff, sizeof r.board);
    s.search(r);
    EXPECT_EQ(listed_moves(s), (std::set<std::string>{g.key})) << g.moves;
    expect_clean(s, r);
  }
}

// A game move that is not legal ends the replay: the search starts from the
// position before it.  Squares of 64 and more are such moves.
TEST_F(Zugrin5, AnIllegalGameMoveEndsTheReplay) {
  Session s(e());
  host::AnalyseRequest r = problem(nullptr, host::ModeAllMoves, 1, "f2f3 e7e5 g2g4");
  const host::HostMove bad[] = {{14, 30, 0, 0}, {64, 200, 0, 0}, {255, 6, 0x80, 2}, {6, 22, 0, 0}};
  for (const host::HostMove& m : bad) {
    s.host().clear();
    host::AnalyseRequest broken = r;
    broken.game_moves[2] = m;  // White's third move made illegal
    EXPECT_EQ(s.search(broken), 2);  // White to move after e7e5: no mate in 1
    EXPECT_EQ(s.host().count(host::ReportMainline), 0);
  }
  // The first move already illegal: nothing is played, not even the legal moves after it.
  host::AnalyseRequest first = r;
  first.game_moves[0] = {200, 201, 0, 0};
  s.host().clear();
  EXPECT_EQ(s.search(first), 2);
  EXPECT_EQ(s.host().count(host::ReportMainline), 0);
  // Move counts outside 0..512 are taken as the nearest count.
  for (std::int16_t count : {std::int16_t(-4), std::int16_t(600), std::int16_t(0x7fff)}) {
    host::AnalyseRequest odd = r;
    odd.move_count = count;
    s.search(odd);
  }
  expect_no_faults(s);
}

// The stop flag of one request does not silence the next.
TEST_F(Zugrin5, AStopEndsOnlyItsOwnRequest) {
  Session s(e());
  host::AnalyseRequest r = problem(kMateIn1, host::ModeAllMoves, 1);
  s.host().at_report(host::ReportMainline, 1, s.stop_action());
  s.search(r);
  EXPECT_EQ(s.host().count(host::ReportMainline), 1);
  s.host().clear();
  s.search(r);
  EXPECT_EQ(s.host().count(host::ReportMainline), 2);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"g1g8", "h1h8"}));
}

// Eng9 before Eng1 does not search and sends nothing; the plug-in starts
// normally afterwards.
TEST_F(Zugrin5, DoesNotSearchBeforeEng1) {
  host::AnalyseRequest r = problem(kMateIn1, host::ModeAllMoves, 1);
  {
    Session idle(e(), 1024, false);
    EXPECT_EQ(idle.search(r), 0);
    EXPECT_TRUE(idle.host().codes().empty());
    EXPECT_EQ(e().eng4(), 0);
  }
  Session s(e());
  s.search(r);
  EXPECT_EQ(listed_moves(s), (std::set<std::string>{"g1g8", "h1h8"}));
}

TEST_F(Zugrin5, AnswersTheRestOfItsEntryPoints) {
  Session s(e());
  EXPECT_EQ(e().eng10(), 0);
  e().eng11();
  EXPECT_EQ(e().eng5(), 1);
  EXPECT_EQ(s.records().memory()->hash_fill, 0);
}

}  // namespace
