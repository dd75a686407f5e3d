// Coordinate notation: printing and reading moves such as e2e4 and e7e8q.
#include "hostchess/notation.h"

#include <cctype>

#include "interface/move_text.h"

namespace hostchess {

// Turns moves into coordinate text and back, leaving the text format itself to the host helpers.
// Reading matches the text against generate_legal, and play_moves makes each move found before
// reading the next word, so every word is judged in the position the earlier ones reached.
std::string move_text(const host::HostMove& move) { return host::move_text(move); }

std::string move_text(const Move& move) { return host::move_text(to_host_move(move)); }

bool parse_move(const Position& pos, std::string_view text, Move& out, std::string& error) {
  host::HostMove named{};
  if (!host::parse_move_text(text, named)) {
    error = "'" + std::string(text) + "' is not a move in coordinate notation (such as e2e4 or e7e8q)";
    return false;
  }
  const int from = named.from, to = named.to, promotion = named.promotion;
  MoveList moves;
  generate_legal(pos, moves);
  for (const Move& m : moves) {
    if (m.from == from && m.to == to && m.promotion == promotion) {
      // Hands out the generated move, not the parsed one, because its flags come from the
      // position.
      out = m;
      return true;
    }
  }
  // Looks for the same squares with another promotion, as when e7e8 lacks its letter.
  bool needs_promotion = false;
  for (const Move& m : moves) needs_promotion = needs_promotion || (m.from == from && m.to == to);
  error = "illegal move '" + std::string(text) + "' in " + to_fen(pos) +
          (needs_promotion ? " (a promotion needs its piece letter, as in e7e8q)" : "");
  return false;
}

bool play_moves(const Position& start, std::string_view moves, std::vector<Move>& played,
                Position& end, std::string& error) {
  Position pos = start;
  played.clear();
  std::size_t i = 0;
  while (i < moves.size()) {
    while (i < moves.size() && std::isspace(static_cast<unsigned char>(moves[i]))) ++i;
    std::size_t first = i;
    while (i < moves.size() && !std::isspace(static_cast<unsigned char>(moves[i]))) ++i;
    // Trailing spaces leave an empty word, which ends the list without an error.
    if (i == first) break;
    Move m;
    std::string why;
    if (!parse_move(pos, moves.substr(first, i - first), m, why)) {
      // On failure played keeps the moves before the bad one and end stays untouched.
      error = "game move " + std::to_string(played.size() + 1) + ": " + why;
      return false;
    }
    played.push_back(m);
    pos = make_move(pos, m);
  }
  end = pos;
  return true;
}

}  // namespace hostchess
