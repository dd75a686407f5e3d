/*
 * Sets up a solver from a FEN, runs one root search chosen by kind and gathers what it reports
 * into a Reported. The solver knows only a void pointer and four callbacks, which cast that
 * pointer back and append to the record while the search runs. Reported solutions go into a set,
 * so order and repeats are lost there, while the event list keeps both.
 */
#include "solve.h"

#include <gtest/gtest.h>

#include "interface/fen.h"
#include "interface/move_text.h"
#include "zugrin/engine/search.h"
#include "zugrin/glue/reports.h"
#include "zugrin/glue/request.h"

namespace zugrin_test {

using namespace zugrin;

std::string move_text(const ZugrinMove& m) { return host::move_text(zugrin_host_move(m)); }

std::unique_ptr<ZugrinSolver> solver_from_fen(const std::string& fen) {
  auto s = std::make_unique<ZugrinSolver>();
  host::AnalyseRequest request{};
  std::string error;
  const bool read = host::read_fen(fen, request, error);
  EXPECT_TRUE(read) << fen << ": " << error;
  if (!read) return s;
  const char* why = zugrin_set_up_position(*s, request);
  // The text after << is evaluated only when the expectation fails, so why is never streamed while
  // null.
  EXPECT_EQ(why, nullptr) << fen << ": " << why;
  return s;
}

namespace {

void on_depth(void* c, int plies) {
  auto* r = static_cast<Reported*>(c);
  // Each report overwrites the last, so the deepest iteration announced last is what remains.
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
  // The space goes before every move but the first, giving "e7e5 g2g4" with no trailing blank to
  // upset set comparisons.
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
  // The solver holds the address of the local r, which therefore has to outlive the root call
  // below.
  s->reports = {&r, on_depth, on_move, on_solution, on_line};
  s->king_squares = settings.king_squares;
  s->threat_depth = settings.threat_depth;
  bool mate = kind == Kind::Mate || kind == Kind::HeuristicMate;
  // Zero is a real mask that turns the option off; only a negative setting selects the default for
  // the kind.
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
