// Passed pawns, outside passers and pawn races.  They also look at kings and
// pieces, so they are computed at every evaluation from the file masks of
// the cached pawn structure.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"

QUORRIN_NAMESPACE_BEGIN

// Passed-pawn score beyond the structure's base values (white's view).
int passed_pawns(const Position& p, const PawnStructure& ps);
// Outside-passer bonus (white's view); none for an unsupported passer that
// the enemy king stands beside.
int outside_passer_bonus(const Position& p, const PawnStructure& ps);
// Pawn races against a side without pieces (white's view, 0 when nothing is
// decided).
int pawn_race(const Position& p, const PawnStructure& ps, int side_to_move);

// Whether the opponent's king stands in the square of the side's pawn (it
// catches the pawn whoever is to move).
bool king_in_square(const Position& p, int side, int pawn_square);

QUORRIN_NAMESPACE_END
