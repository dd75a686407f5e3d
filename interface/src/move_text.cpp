// Coordinate notation of host moves.
#include "interface/move_text.h"

#include <cctype>

#include "interface/fen.h"

namespace host {
namespace {

// Answers -1 for anything but a file letter a to h in lower case followed by a rank digit 1 to 8.
int square_from_text(std::string_view text) {
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
  return host_square(text[0] - 'a', text[1] - '1');
}

}  // namespace

char promotion_letter(int piece) {
  switch (piece) {
    case PieceQueen: return 'q';
    case PieceRook: return 'r';
    case PieceBishop: return 'b';
    case PieceKnight: return 'n';
    default: return 0;
  }
}

std::string move_text(const HostMove& move) {
  const char letter = promotion_letter(move.promotion);
  if (move.from > 63 || move.to > 63 || (move.promotion != 0 && letter == 0))
    return "invalid(" + std::to_string(move.from) + "," + std::to_string(move.to) + "," +
           std::to_string(move.promotion) + ")";
  std::string text = square_name(move.from) + square_name(move.to);
  if (letter) text += letter;
  return text;
}

// Checks the form only, not whether the move is possible on a board. out is written only on
// success.
bool parse_move_text(std::string_view text, HostMove& out) {
  if (text.size() != 4 && text.size() != 5) return false;
  const int from = square_from_text(text.substr(0, 2));
  const int to = square_from_text(text.substr(2, 2));
  int promotion = 0;
  if (text.size() == 5) {
    // The promotion letter is taken in either case, so "e7e8Q" reads like "e7e8q". A fifth
    // character that matches no piece leaves promotion at 0 and the text is refused.
    for (int piece : {PieceQueen, PieceRook, PieceBishop, PieceKnight})
      if (std::tolower(static_cast<unsigned char>(text[4])) == promotion_letter(piece)) promotion = piece;
    if (promotion == 0) return false;
  }
  if (from < 0 || to < 0) return false;
  out = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, static_cast<std::uint8_t>(promotion)};
  return true;
}

}  // namespace host
