// The position text that an adapter builds from a request's board for its
// engine library: the first four fields of Forsyth-Edwards notation.
#pragma once

#include <cstddef>

#include "interface/host_records.h"

namespace adapter {

// The longest text with its terminating zero: 64 letters and 7 slashes,
// side, castling, en passant and the spaces between.
constexpr std::size_t PositionTextSize = 96;

// Placement (ranks 8 to 1, letters from "XKQNBRPYxkqnbrpy" by piece code),
// side 'w' or 'b', castling letters "KQkq" or '-', the en-passant square or
// '-', no move counters.  An en-passant file counts only when a pawn of the
// side to move stands beside the pawn that just moved; otherwise 0 is
// written into the request's en-passant byte.  Answers false when the text
// does not fit in `size` bytes (it always fits in PositionTextSize).
bool build_position_text(host::AnalyseRequest& request, char* out, std::size_t size);

}  // namespace adapter
