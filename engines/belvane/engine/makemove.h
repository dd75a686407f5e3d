// Make and unmake.  do_move plays a move in the node of record k and writes
// into rec(k) everything the child needs: score, key, material code,
// pawn-file state, the mover's king cell and the check the move gives.
// undo_move restores only the board, the slot tables and the occupancy maps;
// the rest stays in the ply records.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Plays F -> T with `flags` (kind bits; for a pawn onto its last rank they
// choose the promotion piece) at the node of record k.  rec(k).flags gets the
// flags as played (0x80 added for a promotion, 0x01 for an equal trade).
// Answers the score after the move from the mover's view, corrected by the
// endgame evaluator; rec(k).score keeps the uncorrected value.
Score do_move(Engine& e, int k, int f, int t, std::uint8_t flags);
// Takes back the move of record k.
void undo_move(Engine& e, int k);

// Castling rights after a move from F to T, given the rights before it: a
// move leaving a king's or rook's home square, or capturing on a corner,
// takes the rights that depend on it away.
inline std::uint8_t rights_after(std::uint8_t rights, int f, int t) {
  return rights & kTables.cell_castle_mask[f] & kTables.cell_castle_mask[t];
}

BELVANE_NAMESPACE_END
