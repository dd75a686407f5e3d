// Iterative deepening with the outer loop of next-best passes, and the
// start of each pass without the moves already given.
#pragma once

#include <cstdint>

#include "belvane/glue/state.h"

BELVANE_NAMESPACE_BEGIN

// Searches the position set up in g.engine: iterations 1 .. depth of each
// pass, a new pass while next best is asked for.  Answers 0 when the root
// has no legal move, else 1.
int deepening_driver(GlueState& g, std::uint32_t target_ms, std::uint32_t maximum_ms, int depth,
                     std::uint8_t limit);
// At the start of every pass after the first: the best move of the last
// pass joins the excluded moves, and a fresh root list without them is
// prepared (all moves again once every one has been given).
void drop_given_moves(GlueState& g);

BELVANE_NAMESPACE_END
