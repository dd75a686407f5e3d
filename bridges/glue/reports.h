// A 16-bit library's display record turned into host reports.
#pragma once

#include "glue/state.h"
#include "oldengine/records.h"

namespace bridge {

// The steps of NewPVDisplay, in their order: (Belvane2: 345 hash fill,)
// 343 nodes, 340 main line, 342 current move, 344 depth, 341 new analysis.
// Each host record is written just before its report.  The library's counts
// are held to what the host records have room for.  Answers the last
// Func3 result, 0 when nothing was sent.
int send_display(BridgeState& s, const oldengine::PVDISPLAY& d);

}  // namespace bridge
