// King safety and development: the pawn shelter of each king turned into a
// danger counter that the attacker's material multiplies, and the opening
// terms for the centre pawns, undeveloped pieces and castling.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"

QUORRIN_NAMESPACE_BEGIN

// King safety at the ply (white's view).  Fills `kings` with both danger
// counters (0..24; 0 when either side is below the king-safety material) and
// the tropism target squares.
int king_safety(const Tree& t, const EvalState& e, const PawnStructure& ps, int ply, KingInfo& kings);

// Development terms of the opening phase at the ply (white's view).
int development(const Tree& t, const EvalState& e, const PawnStructure& ps, int ply);

QUORRIN_NAMESPACE_END
