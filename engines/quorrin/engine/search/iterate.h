// The two search drivers: iterative deepening of one best line with an
// aspiration window, and the multi-line analysis.
#pragma once

#include "quorrin/engine/search/engine.h"

QUORRIN_NAMESPACE_BEGIN

// Root depth of iteration n in sixtieths of a ply.
constexpr int root_depth(int iteration) { return iteration * kPly + kVersion.root_depth_extra; }

// The single-line driver; answers the last score.
int iterate(Engine& e, int side);

// The multi-line driver; its answer carries no meaning.
int iterate_lines(Engine& e, int side);

// One line of the multi-line analysis after an exact (v < beta) or failed-high
// root score, while the root move k is made: the variation, extended from the
// transposition table when it ended in a hash hit, goes into the line table.
void report_line(Engine& e, int v, int beta, int iteration);

QUORRIN_NAMESPACE_END
