// The resumable move generators.  A generator runs in the GenState of the
// node's ply record: started once, then asked for one move at a time until it
// has none left.  It owns nothing beyond that state, so a node may abandon it
// at any move; between two calls the board must be as it was when the last
// move was delivered (undo_move sees to that).
//
//   gen_captures     captures of every piece, cheapest first, pawn pushes onto
//                    the last rank, then en passant
//   gen_en_passant   the en-passant captures of the pawn the parent advanced two ranks
//   gen_quiet        non-captures with castling, pieces in history order
//   gen_checks       captures (no en passant), pushes onto the last rank and the
//                    quiet moves that may give check
//   gen_capturers    the pieces that can capture on a target cell
//   gen_blocks       the pieces (no king) that can move to an empty target cell
//   gen_king_steps   the own king's steps onto cells without an own piece
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

struct GenMove {
  int from;
  int to;
  std::uint8_t kind;  // 0, castling, double step or en passant
};

void gen_start(Engine& e, int k, Gen kind, int target = 0);
// The next move of the generator running at node k; false when none is left.
bool gen_next(Engine& e, int k, GenMove& m);

BELVANE_NAMESPACE_END
