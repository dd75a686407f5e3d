// Coordinate notation of host moves: e2e4, e7e8q (castling as the king's
// move, e1g1).
#pragma once

#include <string>
#include <string_view>

#include "interface/host_records.h"

namespace host {

// Letter of a host promotion code (q, r, b, n), 0 for any other code.
char promotion_letter(int piece);

// Text of a move.  A square outside the board or an unknown promotion code
// shows as "invalid(from,to,promotion)".
std::string move_text(const HostMove& move);

// Reads a move's squares and promotion piece (byte 2 is 0).  Answers false
// for text that is no move in coordinate notation.
bool parse_move_text(std::string_view text, HostMove& out);

}  // namespace host
