// Ranks 8 down to 1, files a to h, runs of empty squares as digits.
#include "lumbra/glue/request_text.h"

namespace lumbra_glue {
namespace {

constexpr char Letters[] = "XKQNBRPYxkqnbrpy";

// The en-passant file counts when a pawn of the side to move stands beside
// the square of the pawn that made the double step.
bool ep_counts(const host::AnalyseRequest& r, int file) {
  if (file < 1 || file > 8) return false;
  const bool white = r.side_to_move == 0;
  const int pawn_square = (file - 1) * 8 + (white ? 4 : 3);
  const int own_pawn = white ? host::PiecePawn : host::PiecePawn | host::PieceBlack;
  return (file != 1 && r.board[pawn_square - 8] == own_pawn) || (file != 8 && r.board[pawn_square + 8] == own_pawn);
}

}  // namespace

bool request_position_text(const host::AnalyseRequest& r, char (&out)[RequestTextSize]) {
  int n = 0;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = r.board[host::host_square(file, rank)] & 15;
      if (code == host::PieceEmpty) {
        ++empty;
        continue;
      }
      if (empty) out[n++] = static_cast<char>('0' + empty);
      empty = 0;
      out[n++] = Letters[code];
    }
    if (empty) out[n++] = static_cast<char>('0' + empty);
    if (rank > 0) out[n++] = '/';
  }
  out[n++] = ' ';
  out[n++] = r.side_to_move == 0 ? 'w' : 'b';
  out[n++] = ' ';
  const int castling = r.castling & 15;
  if (castling == 0) out[n++] = '-';
  if (castling & host::CastleWhiteShort) out[n++] = 'K';
  if (castling & host::CastleWhiteLong) out[n++] = 'Q';
  if (castling & host::CastleBlackShort) out[n++] = 'k';
  if (castling & host::CastleBlackLong) out[n++] = 'q';
  out[n++] = ' ';
  const bool counts = ep_counts(r, r.ep_file);
  if (counts) {
    out[n++] = static_cast<char>('a' - 1 + r.ep_file);
    out[n++] = r.side_to_move == 0 ? '6' : '3';
  } else {
    out[n++] = '-';
  }
  out[n] = '\0';
  return counts || r.ep_file == 0;
}

}  // namespace lumbra_glue
