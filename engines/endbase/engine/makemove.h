// Making a move on the board and taking it back.
#pragma once

#include "endbase/engine/board.h"

ENDBASE_NAMESPACE_BEGIN

// Makes a move that the generator produced.  Answers false (and changes
// nothing) when the stack of moves is full.
bool endbase_make(Board& board, Move move);

// Takes back the last move made; nothing when none is.
void endbase_unmake(Board& board);

ENDBASE_NAMESPACE_END
