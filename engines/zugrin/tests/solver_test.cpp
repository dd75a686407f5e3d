// The problem searches against the reference solver on known problems, the
// heuristic search against the plain one, and the search's edge cases.
#include <gtest/gtest.h>

#include <algorithm>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"
#include "reference_solver.h"
#include "zugrin/engine/search.h"
#include "solve.h"

namespace {

using namespace zugrin;
using namespace zugrin_test;

struct Problem {
  const char* name;
  const char* fen;
  Kind kind;
  int moves;
  bool several;  // more than one key (or helpmate line)
  const char* known = nullptr;  // the published solutions, comma-separated, where known
};

// Direct mates, selfmates and helpmates; the keys and lines come from the
// reference solver.
const Problem kProblems[] = {
    {"Mate1TwoRooks", "k7/8/1K6/8/8/8/8/6RR w - - 0 1", Kind::Mate, 1, true},
    {"Mate1Promotions", "7k/P7/6K1/8/8/8/8/8 w - - 0 1", Kind::Mate, 1, true},
    {"Mate2QuietKingKey", "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1", Kind::Mate, 2, false},
    {"Mate2PawnKey", "1R6/p1k2r2/8/N2PP3/Q7/4p3/8/4b2K w - - 0 1", Kind::Mate, 2, false},
    {"Mate2QueenKey", "6r1/P1N3p1/8/6b1/1k6/1pR2K2/P7/1Q6 w - - 0 1", Kind::Mate, 2, false},
    {"Mate2ThreeKeys", "k7/8/2K5/8/8/8/7Q/8 w - - 0 1", Kind::Mate, 2, true},
    {"Mate2ThirteenKeys", "2B5/2R5/8/8/8/1K6/8/1k6 w - - 0 1", Kind::Mate, 2, true},
    {"Mate3RookKey", "3k4/8/2K5/6N1/5p2/8/8/2R5 w - - 0 1", Kind::Mate, 3, false},
    {"Mate3KingKey", "8/8/8/3p4/8/8/3KNR2/7k w - - 0 1", Kind::Mate, 3, false},
    {"Mate3TwoKeys", "1R6/8/4NK2/5p1k/8/8/8/8 w - - 0 1", Kind::Mate, 3, true},
    {"Mate3FiveKeys", "3N4/8/8/8/5p2/8/k1K5/1R6 w - - 0 1", Kind::Mate, 3, true},
    {"Selfmate1QueenKey", "8/5N2/7B/8/4R3/5q1k/Q7/6K1 w - - 0 1", Kind::Selfmate, 1, false},
    {"Selfmate1Pinned", "8/4p3/8/8/1R6/3k4/5Q1q/3K4 w - - 0 1", Kind::Selfmate, 1, false},
    {"Selfmate2OneKey", "7K/5kp1/2R5/8/3B2Q1/8/6q1/8 w - - 0 1", Kind::Selfmate, 2, false},
    {"Selfmate2TwoKeys", "8/5p2/6qB/8/8/6R1/2Q5/4k2K w - - 0 1", Kind::Selfmate, 2, true},
    {"Helpmate2OneLine", "5b2/8/8/5R2/8/8/1k2K3/8 b - - 0 1", Kind::Helpmate, 2, false},
    {"Helpmate2Underpromotion", "8/8/2n5/8/4BK2/8/6pk/8 b - - 0 1", Kind::Helpmate, 2, true},
    {"Helpmate2KnightTours", "7k/3nK3/7B/8/5p2/8/8/8 b - - 0 1", Kind::Helpmate, 2, true},
    {"Helpmate2ElevenLines", "8/8/8/8/3K4/8/1R5b/5k2 b - - 0 1", Kind::Helpmate, 2, true},
    // Classic finishes of well-known games: Scholar's mate (Qxf7#), Legal's
    // mate (Bxf7+ Ke7 Nd5#), the Opera game of 1858 (Qb8+ Nxb8 Rd8#), the
    // Immortal game of 1851 (Qf6+ Nxf6 Be7#), Vienna 1910 (Qd8+ Kxd8 Bg5+
    // and Bd8# or Rd8#), and Fool's mate as a helpmate from the initial
    // position (1.f3 or f4 and g4 in either order, ...e5 or e6, ...Qh4#).
    {"Mate1ScholarsMate", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1", Kind::Mate, 1, false,
     "h5f7"},
    {"Mate2LegalsMate", "rn1qkbnr/ppp2p1p/3p2p1/4N3/2B1P3/2N5/PPPP1PPP/R1BbK2R w KQkq - 0 1", Kind::Mate, 2, false,
     "c4f7"},
    {"Mate2OperaGame", "4kb1r/p2n1ppp/4q3/4p1B1/4P3/1Q6/PPP2PPP/2KR4 w k - 0 1", Kind::Mate, 2, false, "b3b8"},
    {"Mate2ImmortalGame", "r1bk2nr/p2p1pNp/n2B4/1p1NP2P/6P1/3P1Q2/P1P1K3/q5b1 w - - 0 1", Kind::Mate, 2, false,
     "f3f6"},
    {"Mate3Vienna1910", "rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 1", Kind::Mate, 3, false,
     "d3d8"},
    {"Helpmate2FoolsMate", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", Kind::Helpmate, 2, true,
     "f2f3 e7e5 g2g4 d8h4,f2f3 e7e6 g2g4 d8h4,f2f4 e7e5 g2g4 d8h4,f2f4 e7e6 g2g4 d8h4,"
     "g2g4 e7e5 f2f3 d8h4,g2g4 e7e5 f2f4 d8h4,g2g4 e7e6 f2f3 d8h4,g2g4 e7e6 f2f4 d8h4"},
};

void PrintTo(const Problem& p, std::ostream* os) { *os << p.name; }

std::set<std::string> reference_solutions(const Problem& p, int* length) {
  switch (p.kind) {
    case Kind::Selfmate: return reference::selfmate_keys(p.fen, p.moves, length);
    case Kind::Helpmate: return reference::helpmate_lines(p.fen, p.moves, length);
    default: return reference::mate_keys(p.fen, p.moves, length);
  }
}

// The score of a solution n moves long: a mate given, a selfmate or helpmate
// suffered, counted from the root.
int expected_score(Kind kind, int moves) {
  return kind == Kind::Mate ? kKingCapture - 2 * moves : 2 * moves - kMatedBase;
}

std::set<std::string> split_solutions(const std::string& text) {
  std::set<std::string> out;
  for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
    end = std::min(text.find(',', start), text.size());
    out.insert(text.substr(start, end - start));
  }
  return out;
}

class KnownProblem : public ::testing::TestWithParam<Problem> {};

TEST_P(KnownProblem, FindsExactlyTheReferenceSolutions) {
  const Problem& p = GetParam();
  int length = 0;
  std::set<std::string> expected = reference_solutions(p, &length);
  ASSERT_EQ(length, p.moves) << "the problem is not one in " << p.moves;
  EXPECT_EQ(expected.size() > 1, p.several);
  if (p.known) {
    EXPECT_EQ(expected, split_solutions(p.known)) << "the reference solver disagrees";
  }

  Reported r = solve(p.fen, p.kind, limit_for(p.kind, p.moves));
  EXPECT_EQ(r.solutions, expected);
  EXPECT_EQ(r.result, expected_score(p.kind, p.moves));
  EXPECT_EQ(r.score, expected_score(p.kind, p.moves));
  EXPECT_EQ(r.plies, p.kind == Kind::Mate ? 2 * p.moves - 1 : 2 * p.moves);

  // A longer limit finds the same shortest solutions and stops there.
  Reported longer = solve(p.fen, p.kind, limit_for(p.kind, p.moves + 2));
  EXPECT_EQ(longer.solutions, expected);
  EXPECT_EQ(longer.plies, r.plies);
  // A shorter limit finds nothing and answers the limit.
  if (p.moves > 1) {
    Reported shorter = solve(p.fen, p.kind, limit_for(p.kind, p.moves - 1));
    EXPECT_TRUE(shorter.solutions.empty());
    EXPECT_EQ(shorter.result, limit_for(p.kind, p.moves - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Problems, KnownProblem, ::testing::ValuesIn(kProblems),
                         [](const auto& info) { return std::string(info.param.name); });

// Every setting of the heuristics only ever drops solutions of the plain search.
TEST(HeuristicSearch, FindsASubsetOfThePlainSolutions) {
  bool some_found = false, some_dropped = false;
  for (const Problem& p : kProblems) {
    if (p.kind == Kind::Helpmate) continue;
    Kind heuristic = p.kind == Kind::Mate ? Kind::HeuristicMate : Kind::HeuristicSelfmate;
    int limit = limit_for(p.kind, p.moves);
    Reported plain = solve(p.fen, p.kind, limit);
    for (int king_squares : {0, 1, 2, 8})
      for (int threat_depth : {0, 2, 3}) {
        Settings settings{king_squares, threat_depth};
        Reported h = solve(p.fen, heuristic, limit, settings);
        SCOPED_TRACE(std::string(p.name) + " king squares " + std::to_string(king_squares) +
                     " threat depth " + std::to_string(threat_depth));
        EXPECT_TRUE(std::includes(plain.solutions.begin(), plain.solutions.end(), h.solutions.begin(),
                                  h.solutions.end()));
        some_found = some_found || !h.solutions.empty();
        some_dropped = some_dropped || h.solutions.size() < plain.solutions.size();
      }
  }
  EXPECT_TRUE(some_found);
  EXPECT_TRUE(some_dropped);
}

// With the flight limit off and no threat test, the heuristic search is the plain one.
TEST(HeuristicSearch, WithoutItsTestsEqualsThePlainSearch) {
  for (const Problem& p : kProblems) {
    if (p.kind != Kind::Mate) continue;
    Settings off{kKingSquaresOff, 0};
    EXPECT_EQ(solve(p.fen, Kind::HeuristicMate, limit_for(p.kind, p.moves), off).solutions,
              solve(p.fen, Kind::Mate, limit_for(p.kind, p.moves)).solutions)
        << p.name;
  }
}

// After the key c3d3 the black king has one flight (e1): King squares 0 cuts
// that defence node, 1 lets the key through.
TEST(HeuristicSearch, KingSquaresZeroCutsADefenderWithOneFlight) {
  const char* fen = "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1";
  auto s = solver_from_fen(fen);
  zugrin_build_root_list(*s);
  int key = -1;
  for (int i = 0; i < s->root_count; ++i)
    if (move_text(s->moves[i]) == "c3d3") key = i;
  ASSERT_GE(key, 0);
  zugrin_make(*s, key);
  EXPECT_EQ(zugrin_count_flights(*s, kBlack), 1);
  zugrin_unmake(*s, key);

  EXPECT_EQ(solve(fen, Kind::HeuristicMate, 4, Settings{0, 0}).solutions.count("c3d3"), 0u);
  EXPECT_EQ(solve(fen, Kind::HeuristicMate, 4, Settings{1, 0}).solutions.count("c3d3"), 1u);
}

// Mate in 1: every mating move is reported at once with its 344 and 342
// reports, and the search ends after the first iteration.
TEST(MateSearch, MateInOneReportsEachMateAndStops) {
  Reported r = solve("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", Kind::Mate, 10);
  EXPECT_EQ(r.solutions, (std::set<std::string>{"f7e8", "f7f8", "f7g7", "f7h7"}));
  EXPECT_EQ(r.score, kKingCapture - 2);
  ASSERT_EQ(r.events.size(), 12u);
  for (std::size_t i = 0; i < r.events.size(); i += 3) {
    EXPECT_EQ(r.events[i], "depth 1");
    EXPECT_EQ(r.events[i + 1].rfind("move ", 0), 0u);
    EXPECT_EQ(r.events[i + 2].rfind("solution ", 0), 0u);
    EXPECT_EQ(r.events[i + 1].substr(5, 4), r.events[i + 2].substr(9, 4));
  }
}

// Kh6 stalemates: it scores 0 and is never reported.
TEST(MateSearch, AStalematingMoveIsNoSolution) {
  const char* fen = "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1";
  for (int limit : {2, 4, 6}) EXPECT_EQ(solve(fen, Kind::Mate, limit).solutions.count("g6h6"), 0u);
  auto s = solver_from_fen(fen);
  zugrin_build_root_list(*s);
  for (int i = 0; i < s->root_count; ++i) {
    if (move_text(s->moves[i]) != "g6h6") continue;
    zugrin_make(*s, i);
    EXPECT_EQ(zugrin_mate_node(*s, -kInfinity, kInfinity, 2), 0);
    zugrin_unmake(*s, i);
    return;
  }
  FAIL() << "g6h6 is not among the root moves";
}

// From five plies on the mate search announces each iteration and root move.
TEST(MateSearch, ReportsDepthAndRootMovesFromTheThirdIteration) {
  Reported r = solve("3k4/8/2K5/6N1/5p2/8/8/2R5 w - - 0 1", Kind::Mate, 6);
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front(), "depth 5");
  auto s = solver_from_fen("3k4/8/2K5/6N1/5p2/8/8/2R5 w - - 0 1");
  zugrin_build_root_list(*s);
  int moves = static_cast<int>(std::count_if(r.events.begin(), r.events.end(),
                                             [](const std::string& e) { return e.rfind("move ", 0) == 0; }));
  EXPECT_EQ(moves, s->root_count);
  EXPECT_NE(std::find(r.events.begin(), r.events.end(),
                      "move " + move_text(s->moves[0]) + " 1/" + std::to_string(s->root_count)),
            r.events.end());
}

// A side to move that can take the opposing king: nothing is searched or reported.
TEST(Searches, ReturnAtOnceWhenTheKingCanBeTaken) {
  auto s = solver_from_fen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  s->cells[39] = kEmpty;  // move the black king from e8 to h8, into the rook's file
  s->cells[63] = kKing | kBlack;
  s->king[1] = 63;
  Reported r;
  s->reports = {&r, [](void* c, int) { static_cast<Reported*>(c)->events.push_back("depth"); }, nullptr,
                nullptr, nullptr};
  EXPECT_EQ(zugrin_mate_root(*s, 10), 0);
  EXPECT_EQ(zugrin_selfmate_root(*s, 10, false), 0);
  EXPECT_EQ(zugrin_helpmate_root(*s, 10), 0);
  EXPECT_TRUE(r.events.empty());
}

// A stop before the search: nothing is reported and the limit comes back.
TEST(Searches, ReportNothingOnceStopped) {
  for (Kind kind : {Kind::Mate, Kind::HeuristicMate, Kind::Selfmate, Kind::Helpmate}) {
    auto s = solver_from_fen("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
    s->stop = true;
    int reports = 0;
    s->reports = {&reports, [](void* c, int) { ++*static_cast<int*>(c); },
                  [](void* c, const ZugrinMove&, int, int) { ++*static_cast<int*>(c); },
                  [](void* c, const ZugrinMove&, int) { ++*static_cast<int*>(c); },
                  [](void* c, const ZugrinMove*, int, int) { ++*static_cast<int*>(c); }};
    s->checks_first_mask = kChecksFirstMate;
    int result = kind == Kind::Mate       ? zugrin_mate_root(*s, 6)
                 : kind == Kind::HeuristicMate ? zugrin_heur_root(*s, 6)
                 : kind == Kind::Selfmate ? zugrin_selfmate_root(*s, 6, false)
                                          : zugrin_helpmate_root(*s, 6);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(reports, 0);
  }
}

// A node whose moves did not all fit into the list is never proven lost:
// Black in check has one legal move (Kg8), generated after the illegal Kh7
// and Kg7, so with room for one move only the defence is dropped.
class FullMoveList : public ::testing::Test {
 protected:
  // Black to move at ply 1 (a defender's ply) with `room` free entries.
  std::unique_ptr<ZugrinSolver> squeezed(const char* fen, int room) {
    auto s = solver_from_fen(fen);
    s->ply = 1;
    s->top = kMoveListSize - room;
    return s;
  }
  // Black Kh8 in check from Rh1; Kf6 covers g7, so Kg8 is the one escape.
  static constexpr const char* kEscape = "7k/8/5K2/8/8/8/8/7R b - - 0 1";
  // Kf7 covers g8 and g7 as well: mate.
  static constexpr const char* kMated = "7k/5K2/8/8/8/8/8/7R b - - 0 1";
};

TEST_F(FullMoveList, ADroppedDefenceIsNotAMate) {
  // With room the verdicts are exact.
  EXPECT_EQ(zugrin_mate_node(*squeezed(kEscape, 100), -kInfinity, kInfinity, 0), 0);
  // Two entries for the killers and one move: Kg8 does not fit.
  auto s = squeezed(kEscape, 3);
  EXPECT_EQ(zugrin_mate_node(*s, -kInfinity, kInfinity, 0), 0);
  EXPECT_EQ(zugrin_checks_mate(*squeezed(kEscape, 3), -kInfinity, kInfinity, 0), 0);
  EXPECT_EQ(zugrin_selfmate_node(*squeezed(kEscape, 3), -kInfinity, kInfinity, 0, false), 0);
  bool found = false;
  EXPECT_EQ(zugrin_helpmate_node(*squeezed(kEscape, 1), 0, found), 0);
  EXPECT_FALSE(found);
}

TEST_F(FullMoveList, AMateWithMovesDroppedIsNotProven) {
  const char* fen = kMated;
  EXPECT_EQ(zugrin_mate_node(*squeezed(fen, 100), -kInfinity, kInfinity, 0), 1 - kMatedBase);
  EXPECT_EQ(zugrin_mate_node(*squeezed(fen, 3), -kInfinity, kInfinity, 0), 0);
  bool found = false;
  auto s = squeezed(fen, 100);
  EXPECT_EQ(zugrin_helpmate_node(*s, 0, found), 1 - kMatedBase);
  EXPECT_TRUE(found);
  found = false;
  EXPECT_EQ(zugrin_helpmate_node(*squeezed(fen, 1), 0, found), 0);
  EXPECT_FALSE(found);
}

}  // namespace
