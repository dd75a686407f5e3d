// The position text: the first four fields of Forsyth-Edwards notation
// (placement, side, castling letters, en-passant square); move counters
// after them are ignored.
#pragma once

#include "lumbra/engine/board.h"
#include "lumbra/engine/tables.h"

namespace lumbra {

// Parses the text into `out` (a position of its own: the caller commits it
// only when it is accepted), sets it up and checks it.  Answers 0 when
// accepted, 1 when rejected.  A castling letter counts only with king and
// rook on their squares; an en-passant square outside the board rejects,
// one that no pawn can take on is read as none.
int lumbra_parse_fen(Position& out, const PositionKeys& keys, const StaticTables& t, const char* text);

}  // namespace lumbra
