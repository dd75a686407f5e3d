// Make and take-back: the record entry, board, lists, material, pawn files,
// keys, en passant, the castling rook and promotion; and the null move.
#pragma once

#include <cstdint>

#include "lumbra/engine/board.h"

namespace lumbra {

// Plays a move generated for the side to move and flips the side.  Answers
// false, changing nothing, when the game record is full.
bool lumbra_make_move(Position& p, const PositionKeys& keys, std::uint32_t move);

// Takes back the last move made.
void lumbra_unmake_move(Position& p, const PositionKeys& keys);

// Passes: the side flips, the en-passant square is cleared, and the record
// gets an entry (move 0) behind which the repetition test does not look.
bool lumbra_make_null(Position& p, const PositionKeys& keys);
void lumbra_unmake_null(Position& p, const PositionKeys& keys);

}  // namespace lumbra
