#include "solve.h"

#include <gtest/gtest.h>

#include "perft.h"
#include "search.h"

namespace zugrin_test {

using namespace zugrin;

std::string move_text(const ZugrinMove& m) {
  char text[8];
  zugrin_move_text(m, text);
  return text;
}

std::unique_ptr<ZugrinSolver> solver_from_fen(const std::string& fen) {
  auto s = std::make_unique<ZugrinSolver>();
  char error[128] = "";
  bool ok = zugrin_load_fen(*s, fen.c_str(), error, sizeof error);
  EXPECT_TRUE(ok) << fen << ": " << error;
  return s;
}

namespace {

void on_depth(void* c, int plies) {
  auto* r = static_cast<Reported*>(c);
  r->plies = plies;
  r->events.push_back("depth " + std::to_string(plies));
}

void on_move(void* c, const ZugrinMove& m, int number, int count) {
  static_cast<Reported*>(c)->events.push_back("move " + move_text(m) + " " + std::to_string(number) +
                                              "/" + std::to_string(count));
}

void on_solution(void* c, const ZugrinMove& m, int score) {
  auto* r = static_cast<Reported*>(c);
  r->solutions.insert(move_text(m));
  r->score = score;
  r->events.push_back("solution " + move_text(m));
}

void on_line(void* c, const ZugrinMove* moves, int count, int score) {
  auto* r = static_cast<Reported*>(c);
  std::string line;
  for (int i = 0; i < count; ++i) line += (i ? " " : "") + move_text(moves[i]);
  r->solutions.insert(line);
  r->score = score;
  r->events.push_back("line " + line);
}

}  // namespace

int limit_for(Kind kind, int moves) {
  (void)kind;  // mate in n needs plies 1..2n-1 (limit above), the others 2n (limit reached)
  return 2 * moves;
}

Reported solve(const std::string& fen, Kind kind, int limit, const Settings& settings) {
  Reported r;
  auto s = solver_from_fen(fen);
  s->reports = {&r, on_depth, on_move, on_solution, on_line};
  s->king_squares = settings.king_squares;
  s->threat_depth = settings.threat_depth;
  bool mate = kind == Kind::Mate || kind == Kind::HeuristicMate;
  s->checks_first_mask = settings.checks_first >= 0 ? settings.checks_first : (mate ? kChecksFirstMate : 0);
  switch (kind) {
    case Kind::Mate: r.result = zugrin_mate_root(*s, limit); break;
    case Kind::HeuristicMate: r.result = zugrin_heur_root(*s, limit); break;
    case Kind::Selfmate: r.result = zugrin_selfmate_root(*s, limit, false); break;
    case Kind::HeuristicSelfmate: r.result = zugrin_selfmate_root(*s, limit, true); break;
    case Kind::Helpmate: r.result = zugrin_helpmate_root(*s, limit); break;
  }
  return r;
}

}  // namespace zugrin_test
