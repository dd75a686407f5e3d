// The pawn structure.  It depends on the pawns alone (plus the root side and
// the phase, fixed for a search) and is cached in the pawn table under the
// 32-bit pawn key.
//
// PawnStructure::spare holds the mobile-pawn counts (white in the low
// nibble, black in the high one): whether they count depends on the
// opponent's pieces, so the majority term is added at evaluation time and
// the cached score stays a function of the pawns.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"

QUORRIN_NAMESPACE_BEGIN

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
// File of the side's outside passed pawn (-1 for none): a passed pawn at
// least two files beyond every enemy pawn.
int outside_passer_file(std::uint8_t passed_files, Bitboard enemy_pawns);
// Whether the side's most advanced pawn on the file is guarded by an own pawn.
bool passer_guarded(int us, int file, Bitboard own);

QUORRIN_NAMESPACE_END
