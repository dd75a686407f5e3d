// Making and taking back moves of the move list, and the null move.
#pragma once

#include "zugrin/engine/board.h"

namespace zugrin {

// Makes the move at `index` of the move list at the current ply and advances
// the ply; the move must be pseudo-legal in the position.
void zugrin_make(ZugrinSolver& s, int index);

// Takes back the move at `index`, which must be the last one made.
void zugrin_unmake(ZugrinSolver& s, int index);

// Passes: clears the en-passant file, changes the side and advances the ply.
void zugrin_make_null(ZugrinSolver& s);
void zugrin_unmake_null(ZugrinSolver& s);

}  // namespace zugrin
