// Position text for the perft tool and the tests.
#pragma once

#include <cstddef>

#include "position.h"

OSTREL_NAMESPACE_BEGIN

// Reads board, side, castling and en passant of a FEN text (move counters
// are optional).  Answers false with a reason in `error` when the text or the
// board is refused.
bool ostrel_parse_fen(const char* fen, OstrelPosition& p, char* error, std::size_t error_size);

// Coordinate notation of a move (e2e4, e7e8q) into `out` (at least 6 bytes).
void ostrel_move_text(OstrelMove m, char* out);

OSTREL_NAMESPACE_END
