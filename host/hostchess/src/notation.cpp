// Coordinate notation: printing and reading moves such as e2e4 and e7e8q.
#include "hostchess/notation.h"

#include <cctype>

namespace hostchess {
namespace {

// Letter of a host promotion code, 0 for a code that is no promotion piece.
char promotion_letter(int piece) {
  switch (piece) {
    case host::PieceQueen: return 'q';
    case host::PieceRook: return 'r';
    case host::PieceBishop: return 'b';
    case host::PieceKnight: return 'n';
    default: return 0;
  }
}

int promotion_from_letter(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'q': return host::PieceQueen;
    case 'r': return host::PieceRook;
    case 'b': return host::PieceBishop;
    case 'n': return host::PieceKnight;
    default: return -1;
  }
}

int parse_square(std::string_view text) {
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
    return NoSquare;
  return host::host_square(text[0] - 'a', text[1] - '1');
}

}  // namespace

std::string move_text(const host::HostMove& move) {
  char letter = promotion_letter(move.promotion);
  if (move.from > 63 || move.to > 63 || (move.promotion != 0 && letter == 0))
    return "invalid(" + std::to_string(move.from) + "," + std::to_string(move.to) + "," +
           std::to_string(move.promotion) + ")";
  std::string text = square_name(move.from) + square_name(move.to);
  if (letter) text += letter;
  return text;
}

std::string move_text(const Move& move) { return move_text(to_host_move(move)); }

bool parse_move(const Position& pos, std::string_view text, Move& out, std::string& error) {
  int from = text.size() >= 4 ? parse_square(text.substr(0, 2)) : NoSquare;
  int to = text.size() >= 4 ? parse_square(text.substr(2, 2)) : NoSquare;
  int promotion = text.size() == 5 ? promotion_from_letter(text[4]) : 0;
  if (from == NoSquare || to == NoSquare || text.size() > 5 || promotion < 0) {
    error = "'" + std::string(text) + "' is not a move in coordinate notation (such as e2e4 or e7e8q)";
    return false;
  }
  MoveList moves;
  generate_legal(pos, moves);
  for (const Move& m : moves) {
    if (m.from == from && m.to == to && m.promotion == promotion) {
      out = m;
      return true;
    }
  }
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
    if (i == first) break;
    Move m;
    std::string why;
    if (!parse_move(pos, moves.substr(first, i - first), m, why)) {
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
