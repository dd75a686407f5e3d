// The static evaluation as the search calls it: on the engine's own tree and
// evaluation state, and its set-up before each search.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"
#include "quorrin/engine/eval/evaluate.h"

QUORRIN_NAMESPACE_BEGIN

struct Engine;

// Score of the position at the ply for the side to move.
int evaluate(Engine& e, int ply, int side, int alpha, int beta);

// Before each search: the "No tricks" setting, the phase and weights for the
// root position and the draw score of the root side.
void prepare_evaluation(Engine& e);

QUORRIN_NAMESPACE_END
