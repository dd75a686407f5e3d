// Coordinate notation (e2e4, e7e8q; castling as the king's move e1g1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hostchess/movegen.h"

namespace hostchess {

// Text of a move: from and to squares and, for a promotion, the piece
// letter.  A host move with a square outside the board or an unknown
// promotion code is shown as "invalid(from,to,promotion)".
std::string move_text(const host::HostMove& move);
std::string move_text(const Move& move);

// Finds the legal move that `text` names in the position.  Answers false with
// a message when the text is no move in coordinate notation or names no
// legal move.
bool parse_move(const Position& pos, std::string_view text, Move& out, std::string& error);

// Plays a space-separated list of moves from `start`; each is refused with
// a message naming it (and its number) when it is malformed or illegal.
// `played` gets the moves with their flags, `end` the position reached.
bool play_moves(const Position& start, std::string_view moves, std::vector<Move>& played,
                Position& end, std::string& error);

}  // namespace hostchess
