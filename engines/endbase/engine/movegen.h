// Legal move generation: per piece in square order, each pseudo-legal move
// made and kept when the mover's king is not attacked afterwards.
#pragma once

#include "endbase/engine/board.h"

ENDBASE_NAMESPACE_BEGIN

struct MoveList {
  // More than five men ever have; a crowded board of a garbage request is
  // cut here (only whether it has a move matters there).
  static constexpr int kCapacity = 256;
  Move moves[kCapacity];
  int count = 0;
};

// The legal moves of the side to move.
void endbase_generate(Board& board, MoveList& list);

ENDBASE_NAMESPACE_END
