// A request's position as text.
#include "common/position_text.h"

namespace adapter {

// Writes the text into a local buffer big enough for any board and copies it out only once its
// length is known, so a refused call leaves `out` untouched, though the request's en-passant byte
// may already be cleared.
bool build_position_text(host::AnalyseRequest& r, char* out, std::size_t size) {
  static constexpr char kLetters[] = "XKQNBRPYxkqnbrpy";
  char text[PositionTextSize];
  std::size_t n = 0;
  for (int rank = 7; rank >= 0; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = r.board[host::host_square(file, rank)] & 15;
      if (code == 0) {
        ++run;
        continue;
      }
      if (run > 0) text[n++] = static_cast<char>('0' + run);
      run = 0;
      text[n++] = kLetters[code];
    }
    if (run > 0) text[n++] = static_cast<char>('0' + run);
    if (rank > 0) text[n++] = '/';
  }
  const bool black = r.side_to_move != 0;
  text[n++] = ' ';
  text[n++] = black ? 'b' : 'w';
  text[n++] = ' ';
  const int castling = r.castling;
  if (castling == 0) {
    text[n++] = '-';
  } else {
    if (castling & host::CastleWhiteShort) text[n++] = 'K';
    if (castling & host::CastleWhiteLong) text[n++] = 'Q';
    if (castling & host::CastleBlackShort) text[n++] = 'k';
    if (castling & host::CastleBlackLong) text[n++] = 'q';
    // Castling bits outside the four tested ones write no letter, so the space is still last and
    // '-' is needed.
    if (n > 0 && text[n - 1] == ' ') text[n++] = '-';
  }
  text[n++] = ' ';
  const int f = r.ep_file;
  bool ep = false;
  if (f >= 1 && f <= 8) {
    // Squares count file * 8 + rank: file 5 with White to move gives 4 * 8 + 4 = 36, e5, and the
    // takers stand on 28 and 44.
    const int moved = (f - 1) * 8 + (black ? 3 : 4);
    const int taker = black ? 14 : 6;
    if (f > 1 && r.board[moved - 8] == taker) ep = true;
    if (f < 8 && r.board[moved + 8] == taker) ep = true;
  }
  if (ep) {
    text[n++] = static_cast<char>('a' + f - 1);
    text[n++] = black ? '3' : '6';
  } else {
    if (r.ep_file != 0) r.ep_file = 0;
    text[n++] = '-';
  }
  text[n] = '\0';
  if (n + 1 > size) return false;
  for (std::size_t i = 0; i <= n; ++i) out[i] = text[i];
  return true;
}

}  // namespace adapter
