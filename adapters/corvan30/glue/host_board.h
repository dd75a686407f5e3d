// Moves played on a host board, so that a reported move can be told a
// promotion on the board where it is played.
#pragma once

#include "interface/host_records.h"

namespace corvan30 {

// Plays from -> to on the board: castling moves the rook, a pawn taking
// onto an empty square diagonally takes en passant, a pawn reaching its
// last rank becomes `promotion` (a HostPieceCode type, 2..5; other values a
// queen).  Squares outside the board change nothing.
void play_on_board(host::HostBoard& board, int from, int to, int promotion);

// True when the man on `from` is a pawn and `to` is on rank 1 or 8.
bool promotes_on_board(const host::HostBoard& board, int from, int to);

// The standard start position.
void start_board(host::HostBoard& board);

}  // namespace corvan30
