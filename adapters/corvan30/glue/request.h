// A request into the engine library: the position with the game moves, the
// time model and the parameters.
#pragma once

#include "interface/host_records.h"

namespace corvan30 {

// Sets the position and plays the game moves.  False when the library
// refuses the position or a game move: the request is then not searched.
bool send_position(host::AnalyseRequest& request);
// The time model of the search mode (may write the request's ponder word).
void send_clock(host::AnalyseRequest& request);
// The parameters of the list, or the defaults again.
void send_parameters(const host::AnalyseRequest& request);

}  // namespace corvan30
