// Perft over the solver's generator and make/unmake.
#pragma once

#include <cstdint>

#include "zugrin/engine/board.h"

namespace zugrin {

// Counts the leaves `depth` plies below the position.  With `verify`, every
// make and unmake is checked against a rebuilt board and a copy of the
// position; `ok` turns false at the first difference or when the move list
// runs full.
std::uint64_t zugrin_perft_count(ZugrinSolver& s, int depth, bool verify, bool& ok);

}  // namespace zugrin
