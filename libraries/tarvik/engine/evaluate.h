// The Tarvik evaluation: a lazy score from White's view of the current ply,
// built from the running positional sum, the mobility of both sides, the
// pawn structure and the terms of the material on the board; some endings
// it declares final.
#pragma once

#include "tarvik/engine/eval_state.h"

namespace tarvik {

struct Engine;

// The score of the current ply from White's view.  `bound` is the window
// edge the caller cares about (the node's alpha is read from the ply
// record); far outside the window the quick score comes back at once.
// `final` says that the score is exact and the node answers it.
int tarvik_evaluate(Engine& e, int bound, bool& final);

// Both sides' attack-count maps and mobility into the current ply record.
void tarvik_attack_maps(Engine& e);
// One side's half of the attack-count map, its mobility sum and count.
template <int S>
void tarvik_mobility(Engine& e);
inline void tarvik_mobility_white(Engine& e) { tarvik_mobility<0>(e); }
inline void tarvik_mobility_black(Engine& e) { tarvik_mobility<1>(e); }

// The tables built once: structure, majority, race and combination tables.
void tarvik_build_eval_tables(EvalTables& t);

}  // namespace tarvik
