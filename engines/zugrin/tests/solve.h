// Runs the engine's problem searches on a FEN position and records what they
// report, for comparison with the reference solver.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "zugrin/engine/board.h"

namespace zugrin_test {

enum class Kind { Mate, HeuristicMate, Selfmate, HeuristicSelfmate, Helpmate };

struct Reported {
  int plies = 0;  // ply count of the solutions' iteration (last depth report)
  int score = 0;  // score of the last solution or line
  std::set<std::string> solutions;  // keys, or whole lines "m1 m2 ..." for helpmates
  std::vector<std::string> events;  // "depth N", "move TEXT N/M", "solution TEXT", "line ..."
  int result = 0;
};

struct Settings {
  int king_squares = 2;
  int threat_depth = 2;
  int checks_first = -1;  // -1: the usual mask of the kind
};

// A solver set up on `fen` with the generators installed.
std::unique_ptr<zugrin::ZugrinSolver> solver_from_fen(const std::string& fen);

// Solves with ply limit `limit` and answers what was reported.
Reported solve(const std::string& fen, Kind kind, int limit, const Settings& settings = {});

// The ply limit that covers a problem in n moves of the given kind.
int limit_for(Kind kind, int moves);

std::string move_text(const zugrin::ZugrinMove& m);

}  // namespace zugrin_test
