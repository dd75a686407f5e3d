// The solver's reports as the host gets them, and solver moves as host moves.
#pragma once

#include "interface/host_records.h"
#include "zugrin/engine/board.h"
#include "zugrin/glue/state.h"

namespace zugrin {

// Connects the solver's reports to the host records of the plug-in.
void zugrin_connect_reports(ZugrinPlugin& p);

// The solver move as the host shows it (flags byte 0).
host::HostMove zugrin_host_move(const ZugrinMove& m);

}  // namespace zugrin
