// Piece terms of the evaluation: kings, knights, bishops, rooks and queens
// (placement, outposts, mobility, open files, seventh rank, tropism), and
// bishops trapped on the enemy's seventh rank.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"

QUORRIN_NAMESPACE_BEGIN

// The piece loops that the lazy cut-off skips (white's view).
int piece_terms(const Position& p, const PawnStructure& ps, const KingInfo& kings);

// Bishops on a7/h7 (a2/h2 for black) shut in by enemy pawns (white's view).
int trapped_bishops(const Position& p);

QUORRIN_NAMESPACE_END
