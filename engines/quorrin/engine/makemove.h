// Making and unmaking moves on the tree record.
#pragma once

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Makes the move of the side at the ply: reads state[ply], writes
// state[ply + 1], saves the keys of the ply.
void make_move(Tree& t, int ply, Move m, int side);
// The exact reverse.
void unmake_move(Tree& t, int ply, Move m, int side);
// The null move: state carried to the next ply with the counter + 1 and the
// en-passant square removed.
void make_null_move(Tree& t, int ply);
void unmake_null_move(Tree& t, int ply);

// A game move at ply 0 (request loading): refused (false, nothing changed)
// when the word cannot be played on the board (see move_is_valid) or takes a
// king; otherwise made even when it leaves the own king in check, the root
// state refreshed (castled counts as no rights), the repetition lists kept
// (emptied after a capture or pawn move, then the new key entered).
bool make_game_move(Tree& t, Move m, int side);

QUORRIN_NAMESPACE_END
