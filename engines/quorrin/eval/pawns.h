// The pawn part of the evaluation.  The pawn structure depends on the pawns
// alone (plus the root side and the phase, fixed for a search) and is cached
// in the pawn table under the 32-bit pawn key; passed pawns, outside passers
// and pawn races also look at kings and pieces and are computed at every
// evaluation from the cached file masks.
//
// PawnStructure::spare holds the mobile-pawn counts (white in the low
// nibble, black in the high one): whether they count depends on the
// opponent's pieces, so the majority term is added at evaluation time and
// the cached score stays a function of the pawns.
#pragma once

#include "core/tree.h"
#include "eval/eval_state.h"

namespace quorrin::inline QUORRIN_NS {

// Rebuilds the pawn piece-square tables of both sides for the game phase.
void build_pawn_tables(EvalState& e);

// The pawn structure of the tree's position, in t.pawn_result: reused when
// it was the last one computed, else taken from the pawn table, else
// computed and stored there.
const PawnStructure& pawn_structure(Tree& t, EvalState& e);
// Computes the structure from the pawns without looking at any table.
PawnStructure compute_pawn_structure(const Position& p, const EvalState& e);

// Mobile-pawn majority (white's view) with more than five pawns on each side;
// a side's pawns count as mobile only against at most kMobileUnits.
int mobile_majority(const Position& p, const PawnStructure& ps);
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

}  // namespace quorrin::inline QUORRIN_NS
