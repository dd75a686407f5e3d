// The position of a host request as the library's position text: placement,
// side, castling letters and the en-passant square, without move counters.
#pragma once

#include "interface/host_records.h"

namespace lumbra_glue {

constexpr int RequestTextSize = 240;

// Writes the text of the request's board (not of the start flag).  Answers
// false when the request's en-passant file does not count (no pawn of the
// side to move beside the pawn that made the double step, or a value
// outside 1..8); the text then has "-" and the caller clears the file.
bool request_position_text(const host::AnalyseRequest& r, char (&out)[RequestTextSize]);

}  // namespace lumbra_glue
