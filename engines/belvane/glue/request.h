// A request into the engine: its position and game moves.
#pragma once

#include "belvane/engine/board.h"
#include "interface/host_records.h"

BELVANE_NAMESPACE_BEGIN

// The position record of a request's board fields (start flag, board, side,
// castling rights, en-passant file), host values turned into the engine's.
BelvanePosition request_board(const host::AnalyseRequest& r);
// A game move of a request as the engine's move.
BelvaneMove request_move(const host::HostMove& m);
// Game moves a request holds: its count clamped to 0..512.
int request_move_count(const host::AnalyseRequest& r);
// Sets the engine up from the request and replays its game moves (a move the
// engine finds illegal is skipped).  Answers the set-up's error: with one,
// nothing is set up and nothing may be searched.
SetupError request_to_position(Engine& e, const host::AnalyseRequest& r);

BELVANE_NAMESPACE_END
