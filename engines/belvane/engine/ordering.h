// Move ordering: the history counters of the slots, the quiet-move order
// built from them, and the root move list's order.
#pragma once

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

void clear_history(Engine& e);
void halve_history(Engine& e);
// Adds one to the history of the slot; a counter that wraps is set back and
// every counter halved.
void count_history(Engine& e, int slot);
// Each side's slots in quiet-move order: ascending history (the quiet
// generator visits them from the highest position down).
void order_quiet_pieces(Engine& e);
// Root moves by root score, highest first (equal scores keep their order);
// sets the time shift from the best score against the pass's start score.
void sort_root_moves(Engine& e);
void reset_root_scores(Engine& e);

BELVANE_NAMESPACE_END
