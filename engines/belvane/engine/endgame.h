// Endgame evaluators chosen by the piece index (the low byte of the
// material code) after every move, and the two king-and-pawn tables they
// read (computed once by retrograde analysis).
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// The score for the search after the move of record k, given the score `s`
// from the mover's view and the evaluator index (0..43).
Score endgame_evaluate(Engine& e, int k, int index, Score s);

// King and pawn against king, the pawn's side playing up the board with the
// pawn on files a to d (squares rank * 8 + file): does that side win with
// `attacker_to_move`?
bool kpk_won(int pawn, int attacker_king, int defender_king, bool attacker_to_move);

// One pawn each, face to face (white pawn on `white_pawn`, black pawn
// directly above it, files a to d): the result with `white_to_move`,
// +1 white wins, -1 black wins, 0 draw.
int blocked_pawns_result(int white_pawn, int white_king, int black_king, bool white_to_move);

// Builds both tables (also done on first use).
void endgame_tables_init();

BELVANE_NAMESPACE_END
