// The root preparation of the Tarvik evaluation: before every search the
// piece-square, mobility, king, outpost, defended-pawn and shelter tables
// are rebuilt for the root position, pawn structures and known positions
// earn their root moves a from-to bonus, and the root's positional sum is
// computed.
#pragma once

namespace tarvik {

struct Engine;

// Game phase by the material codes: 0 middlegame .. 3 pawns only.
int tarvik_phase(int white_code, int black_code);

// Everything of the root preparation, for the side to move at the root.
void tarvik_prepare_root(Engine& e, int side);

// A from-to bonus of side `side` for the move from-to (saturating).
void tarvik_add_move_bonus(Engine& e, int from, int to, int side, int amount);

}  // namespace tarvik
