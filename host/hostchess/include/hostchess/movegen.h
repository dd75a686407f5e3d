// Legal move generation and move making for the host's position.
#pragma once

#include <cstdint>

#include "hostchess/position.h"

namespace hostchess {

// A move with the flags a host puts into a game move: the castling bit of
// its kind, en passant, double step, promotion and capture (host MoveFlags).
struct Move {
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::uint8_t promotion = 0;  // host piece type 2..5, 0 none
  std::uint8_t flags = 0;      // host MoveFlags
};

constexpr bool operator==(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// A move as it travels in a request: squares, flags in byte 2, promotion.
constexpr host::HostMove to_host_move(const Move& m) { return {m.from, m.to, m.flags, m.promotion}; }

struct MoveList {
  static constexpr int Capacity = 256;  // more than the most moves any position has
  Move moves[Capacity];
  int count = 0;

  void add(const Move& m) {
    if (count < Capacity) moves[count++] = m;
  }
  const Move* begin() const { return moves; }
  const Move* end() const { return moves + count; }
};

// True when a piece of colour `by` attacks `square`.
bool attacked(const Position& pos, int square, int by);

// Square of the king of `colour`, or NoSquare.
int king_square(const Position& pos, int colour);

// True when the side `colour` is in check.
bool in_check(const Position& pos, int colour);

// Every legal move of the side to move, with its host flags.  Promotions
// come in the order queen, rook, bishop, knight.
void generate_legal(const Position& pos, MoveList& out);

// The position after a move that generate_legal produced.
Position make_move(const Position& pos, const Move& move);

// Leaf count `depth` plies below the position.
std::uint64_t perft(const Position& pos, int depth);

}  // namespace hostchess
