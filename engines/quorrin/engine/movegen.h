// Move generation: captures with queen promotions, quiet moves with castling
// and under-promotions, legal check evasions; quick validity tests for moves
// from the hash table, the killer slots and the previous principal variation.
#pragma once

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Each writes the moves of the side from `out` on and answers the end.
Move* generate_captures(const Tree& t, int ply, int side, Move* out);
Move* generate_noncaptures(const Tree& t, int ply, int side, Move* out);
// Only when the side is in check: exactly its legal moves.
Move* generate_evasions(const Tree& t, int ply, int side, Move* out);

// Whether the move word can be played here (a generated pseudo-legal move);
// does not test whether it leaves the own king in check.
bool move_is_valid(const Tree& t, int ply, int side, Move m);
// After make_move(ply, m, side) by a side that was not in check: whether
// its king is now attacked (the answer of in_check, found faster).
bool king_attacked_after_move(const Tree& t, int ply, int side, Move m);
// Whether the move is a legal move of the position (generates, makes, tests).
bool pv_move_is_legal(Tree& t, int ply, int side, Move m);
// The squares strictly between two squares on a line in the direction.
Bitboard ray_between(int direction, int from, int to);

QUORRIN_NAMESPACE_END
