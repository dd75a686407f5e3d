// The search: the root move list and pass set-up, the root loops for one
// and for several lines, the node search with its kinds (full width,
// frontier, check evasion, quiescence with and without the hash table), the
// null move, the time checks and the stop poll.  It reports through the
// listener in e.search; the stop and pondering bits of e.search.control may
// be written from another thread.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Rebuilds the board from the current position, prepares the evaluation
// and lists the legal root moves with their scores after the move.
void build_root_moves(Engine& e);
// Node count 0, no best, hash or killer moves, root score := start score :=
// the root position's static value.
void init_search_pass(Engine& e);
void clear_pv(Engine& e);
// Marks the positions of the game history (and the current one) in the
// hash table as on the path, so that reaching one of them scores 0.
void mark_game_positions(Engine& e);
// One iteration to `depth` over the root list: for one line, for several.
void search_root(Engine& e, int depth);
void search_root_lines(Engine& e, int depth);
// Has the time `limit` (ms, shifted right by the time shift) passed?  Sets
// the time-up bit when it has; never while pondering or without time limit.
bool time_up(Engine& e, std::uint32_t limit);

BELVANE_NAMESPACE_END
