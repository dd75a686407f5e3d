// Making and taking back moves and the null move, with the draw and
// terminal rules of the search and the incremental evaluation.
#pragma once

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

// Builds `child` from `parent` by playing `m` (which can_make accepts) on
// the board.  A pawn reaching its last rank becomes `promotion_kind`.
void make_move(Engine& e, const Node& parent, Move m, Node& child, int promotion_kind = KindQueen);
// Takes back the move that led to `child`.
void unmake_move(Engine& e, const Node& child);
// The null move: sides swapped, nothing moved.
void make_null_move(Engine& e, const Node& parent, Node& child);

// True when the side that made the move that led to `child` left its king attacked.
bool left_in_check(const Engine& e, const Node& child);

// Side flags of a side that cannot mate: no pawns, rooks or queens, and no
// bishop with at most two knights, or one minor piece in all.
bool cannot_mate(const Position& p, int side);

CORVAN_NAMESPACE_END
