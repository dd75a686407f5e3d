// Move generation: per-piece generators that put checking moves (and, at the
// defender's plies of a mate search, captures) at the front of the ply's
// segment of the shared move list.
#pragma once

#include "zugrin/engine/board.h"

namespace zugrin {

// Fills the table of generators by piece code (king, queen, knight, bishop,
// rook, pawn of either colour; the other codes generate nothing).
void zugrin_install_generators(ZugrinSolver& s);

// Whether a piece of `kind` and `colour` on `to` would attack `king_square`
// by geometry alone, blockers not considered.
bool zugrin_checks_by_geometry(int kind, int colour, int to, int king_square);

// Reserves two entries at `start` for the ply's killer moves, generates the
// moves of the side's pieces on x and y (-1: none), moves a move equal to the
// first or second killer into its reserved entry and blanks it where it was
// generated.  Answers the end of the moves; s.gen_overflow tells whether any
// move was dropped because the list was full.
int zugrin_generate_first(ZugrinSolver& s, int x, int y, int start);

// Generates, from `start` on, the moves of every other piece of the side to
// move (x = y = -1: of all its pieces).  Answers the end of the moves;
// s.gen_overflow tells whether any move was dropped.
int zugrin_generate_rest(ZugrinSolver& s, int x, int y, int start);

// Builds the legal moves of the side to move at the start of the list
// (s.root_count of them) and sets s.top behind them.
void zugrin_build_root_list(ZugrinSolver& s);

}  // namespace zugrin
