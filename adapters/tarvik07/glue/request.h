// A request into the library: position and game moves, the options reset,
// and the clock.
#pragma once

#include "interface/host_records.h"
#include "tarvik/glue/api.h"
#include "tarvik07/glue/state.h"

namespace tarvik_adapter {

// A game move as the library takes it: the squares and, with the promotion
// flag, the promotion byte, each read as a signed byte.
tarvik::TarvikMove tarvik_game_move(const host::HostMove& move);

// The start position or the request's board, every option back to its
// default, then the game moves (at most the 512 a request holds).
void send_tarvik_position(TarvikPlugin& p, const host::AnalyseRequest& r);

// One clock function by the search mode.
void send_tarvik_clock(TarvikPlugin& p, const host::AnalyseRequest& r);

}  // namespace tarvik_adapter
