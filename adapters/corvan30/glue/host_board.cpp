// A small host-board replay for the promotion byte.
#include "corvan30/glue/host_board.h"

#include <cstring>

namespace corvan30 {

// Replays from/to moves on a bare board and answers whether a move promotes. Legality is not
// checked, so the caller starts from the right position and plays the moves in order;
// promotes_on_board has to be asked before play_on_board empties the from square.
void play_on_board(host::HostBoard& b, int from, int to, int promotion) {
  if (from < 0 || from > 63 || to < 0 || to > 63 || from == to) return;
  const int piece = b[from];
  const int type = host::host_piece_type(piece);
  const bool black = host::host_piece_is_black(piece);
  const int ff = host::host_square_file(from), tf = host::host_square_file(to);
  const int tr = host::host_square_rank(to);
  // A king moving two files is castling: e1 to g1 also takes h1 to f1, e1 to c1 takes a1 to d1.
  if (type == host::PieceKing && (tf - ff == 2 || ff - tf == 2)) {
    const int rank = host::host_square_rank(from);
    const int rook_from = host::host_square(tf > ff ? 7 : 0, rank);
    const int rook_to = host::host_square(tf > ff ? 5 : 3, rank);
    b[rook_to] = b[rook_from];
    b[rook_from] = host::PieceEmpty;
  }
  // Has to run before `to` is filled, since an empty target marks the capture: e5 to d6 clears d5.
  if (type == host::PiecePawn && ff != tf && b[to] == host::PieceEmpty)
    b[host::host_square(tf, host::host_square_rank(from))] = host::PieceEmpty;
  b[to] = static_cast<std::uint8_t>(piece);
  b[from] = host::PieceEmpty;
  if (type == host::PiecePawn && (tr == 0 || tr == 7)) {
    // A code outside the range, such as 0, becomes a queen.
    const int promoted = promotion >= host::PieceQueen && promotion <= host::PieceRook ? promotion : host::PieceQueen;
    b[to] = static_cast<std::uint8_t>(host::host_piece(promoted, black));
  }
}

bool promotes_on_board(const host::HostBoard& b, int from, int to) {
  if (from < 0 || from > 63 || to < 0 || to > 63) return false;
  const int rank = host::host_square_rank(to);
  return host::host_piece_type(b[from]) == host::PiecePawn && (rank == 0 || rank == 7);
}

void start_board(host::HostBoard& b) {
  static constexpr std::uint8_t back[8] = {host::PieceRook, host::PieceKnight, host::PieceBishop, host::PieceQueen,
                                           host::PieceKing, host::PieceBishop, host::PieceKnight, host::PieceRook};
  // The loop fills four ranks only, so the middle ones rely on this clearing.
  std::memset(b, 0, sizeof(host::HostBoard));
  for (int f = 0; f < 8; ++f) {
    b[host::host_square(f, 0)] = back[f];
    b[host::host_square(f, 1)] = host::PiecePawn;
    b[host::host_square(f, 6)] = host::PiecePawn | host::PieceBlack;
    b[host::host_square(f, 7)] = static_cast<std::uint8_t>(back[f] | host::PieceBlack);
  }
}

}  // namespace corvan30
