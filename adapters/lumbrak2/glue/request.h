// A host request into library calls: the position with the game moves, and
// the clock.
#pragma once

#include "interface/host_records.h"
#include "lumbra/glue/lumbra_library.h"
#include "lumbrak2/glue/state.h"

namespace lumbra_adapter {

// A game move as the library takes it: squares rank * 8 + file, the
// promotion letter when the move's flags mark a promotion.
LumbraMove lumbra_game_move(const host::HostMove& move);

// The start position or the board as a position text (clearing the
// request's en-passant file when it does not count), then every game move.
void send_lumbra_position(LumbraPlugin& p, host::AnalyseRequest& r);

// One clock call by the request's mode.
void send_lumbra_clock(LumbraPlugin& p, const host::AnalyseRequest& r);

}  // namespace lumbra_adapter
