// A host request into the old engine interface's request.
#pragma once

#include "interface/host_records.h"
#include "oldengine/records.h"

namespace bridge {

// Copies the position (board, start flag, side, en-passant file, castling)
// and the game-move count; then, when the count is 0..400, the moves and the
// search fields, with no extra items.  Answers false, with the moves and
// search fields left as they were, for a count outside 0..400.  The leading
// dwords are Eng9's to clear; the host's increment has no field.
bool copy_request(const host::AnalyseRequest& from, oldengine::OLDENGINEREQUEST& to);

}  // namespace bridge
