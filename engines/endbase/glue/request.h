// A host position into the engine's board: squares, piece codes, side,
// en-passant file and castling rights.
#pragma once

#include "endbase/engine/board.h"
#include "interface/host_records.h"

ENDBASE_NAMESPACE_BEGIN

// Converts a host board (host squares and codes) and sets it up.  A square
// that holds no host piece code makes it NoPosition.
SetUp endbase_load_board(Board& board, const std::uint8_t host_board[host::HostBoardSize], int side,
                         int ep_file, int castling);

// The request's position: its board, side, en-passant file and castling,
// or the initial position when its start flag is set.  The game moves are
// not read.  `shown` gets the host board of that position.
SetUp endbase_load_request(Board& board, const host::AnalyseRequest& request,
                           std::uint8_t shown[host::HostBoardSize]);

ENDBASE_NAMESPACE_END
