// The search behind an analysis: the root driver with iterative deepening,
// aspiration windows and the time policy, the root move loop with its
// reports, and the node search (quiescence is the same routine at depth 0
// and below).
#pragma once

#include "lumbra/engine/engine.h"

namespace lumbra {

// Step sizes of the aspiration windows and the time policy.
constexpr int FailHighStep = 64;
constexpr int FailLowFirstStep = 144;
constexpr int FailLowStep = 224;
constexpr int FailLowBetaStep = 44;
constexpr int WindowCap = 8000;

// The root driver: prepares the root, iterates until a limit and reports.
void lumbra_deepen(Engine& e);

// One iteration over the root list with the window; answers the best score.
int lumbra_root_loop(Engine& e, int depth, int alpha, int beta);

// One node at `ply` (the root is 1) with `depth` plies left; `parent_moves`
// is the number of moves at the parent.  Answers the node's score; after a
// stop the value means nothing.
int lumbra_search(Engine& e, int ply, int depth, int alpha, int beta, bool null_child, int parent_moves);

// The node's static score: lazy (material plus the parent's positional part)
// when that lies far enough outside the window, else the cached or full
// evaluation.  Sets `draw` for a position that is a known draw.
int lumbra_evaluate_node(Engine& e, int ply, int alpha, int beta, bool& draw);

// The full evaluation of the current position from the side to move's view,
// over fresh attack maps (the root tables must be prepared).
int lumbra_evaluate_full(Engine& e, bool& draw);

// Reads the clock when the node count says it is due; sets the stop flag
// when the search must end.
void lumbra_poll_clock(Engine& e);

}  // namespace lumbra
