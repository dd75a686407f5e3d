// The incremental evaluation: each piece's remove and put routines, called
// by make with the running score and key, and the per-file pawn structure.
// A routine adds the piece's value for its owner to the score it is given,
// toggles the piece's occupancy bit, XORs its key word and marks the files
// whose pawn structure must be evaluated again.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Occupancy map byte of a piece kind and colour (0 white, 1 black) on file f (-2..9).
inline std::uint8_t map_file(const Engine& e, int kind, int colour, int f) { return e.maps[kind][colour][f + 2]; }
inline bool map_has(const Engine& e, int kind, int colour, int f, int r) {
  return r >= 0 && r < 8 && ((e.maps[kind][colour][f + 2] >> r) & 1);
}
inline void map_toggle(Engine& e, int piece, int cell) {
  e.maps[piece & 7][(piece & kBlackPiece) ? 1 : 0][cell_file(cell) + 2] ^= kTables.cell_rank_bit[cell];
}

// The piece on `slot` leaves `cell` at the move of record k.  `captured`:
// the piece is being taken.
Score eval_remove(Engine& e, int k, int slot, int cell, Score s, std::uint32_t& key, bool captured);
// The piece on `slot` arrives on `cell` at the move of record k.  A pawn
// arriving on its last rank is promoted to the piece the kind bits of
// `flags` choose (0x80 is then added to them).  `castling`: a castling
// king; `victim`: the slot being captured on `cell`, 0 none.
Score eval_put(Engine& e, int k, int slot, int cell, Score s, std::uint32_t& key, std::uint8_t& flags,
               bool castling, int victim);
// Re-evaluates the files of `mask` for the position after the move of
// record k, updating rec(k).pawn_files, and answers the corrected score
// (mover's view).
Score eval_pawn_files(Engine& e, int k, std::uint8_t mask, Score s);
// The pawn-structure value of file f (white's view, units of 8) with the
// endgame terms when `endgame`.
int pawn_file_value(const Engine& e, int f, bool endgame);

BELVANE_NAMESPACE_END
