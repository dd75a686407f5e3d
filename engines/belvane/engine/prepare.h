// The root preparation of the evaluation: material and phase, null-move
// parameters, the piece tables of both sides built for the root position,
// the per-file pawn tables, the rammed-pawn table and the root's static value.
#pragma once

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Prepares the evaluation for the position on the board (root record 1, its
// parent record 0): fills e.eval and record 0's material code, score,
// pawn-file state and endgame mark.
void prepare_root_eval(Engine& e);

// The root value of the position on the board as the preparation computes
// it (side to move's view), from the tables in e.eval.
Score root_value(Engine& e);

BELVANE_NAMESPACE_END
