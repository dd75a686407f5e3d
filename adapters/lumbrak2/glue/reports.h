// The library's moves and scores in host values, and the four callbacks'
// reports.
#pragma once

#include "interface/report.h"
#include "lumbra/glue/lumbra_library.h"
#include "lumbrak2/glue/state.h"

namespace lumbra_adapter {

// Squares to file * 8 + rank; the promotion letter 'Q', 'N', 'B' or 'R' to
// its host code (any other letter, lower case included, to 0).
host::HostMove lumbra_move_to_host(const LumbraMove& move);

// Centipawns up to +-9898; beyond, the moves to the mate: (10000 - s) >> 1
// for the side to move at the root, -((s + 9999) >> 1) against it; beyond
// +-9999 no distance (0).
host::HostScore lumbra_score_to_host(int score);

void on_show_depth(LumbraPlugin& p, int depth, int deepest);
void on_show_move(LumbraPlugin& p, const LumbraMove* move, int index, int total);
void on_show_nodes(LumbraPlugin& p, unsigned nodes, int high);
void on_show_mainline(LumbraPlugin& p, const LumbraMove* pv, int count, int score);

}  // namespace lumbra_adapter
