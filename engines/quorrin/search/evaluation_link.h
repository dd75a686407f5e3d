// What the search needs from the static evaluation: its phase state, the
// position score for the side to move within a window, and the phase set-up
// before each search.
#pragma once

#include "core/tree.h"

namespace quorrin::inline QUORRIN_NS {

struct Engine;

// Game phase and evaluation settings that live from one search to the next.
struct EvalState {
  int opening = 1;
  int middlegame = 0;
  int endgame = 0;
  int lazy_margin = 100;
};

// Score of the position at the ply for the side to move.
int evaluate(Engine& e, int ply, int side, int alpha, int beta);

// Before each search: phase flags and weights for the root position.
void prepare_evaluation(Engine& e);

}  // namespace quorrin::inline QUORRIN_NS
