// Helpers shared by the core tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quorrin/engine/board.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"

namespace quorrin::test {

inline constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// A tree set up from FEN (the test fails when it is refused); state at ply 1.
struct Loaded {
  std::unique_ptr<Tree> tree = std::make_unique<Tree>();
  int side = kWhite;
  Tree& t() { return *tree; }
};

inline Loaded setup(const char* fen) {
  Loaded s;
  char error[256] = "";
  EXPECT_TRUE(load_fen(*s.tree, fen, s.side, error, sizeof error)) << error;
  return s;
}

inline Move parse_move(const char* text, const Tree& t) {
  int from = (text[0] - 'a') + 8 * (text[1] - '1');
  int to = (text[2] - 'a') + 8 * (text[3] - '1');
  int piece = std::abs(t.board[from]);
  int captured = std::abs(t.board[to]);
  int promotion = 0;
  switch (text[4]) {
    case 'q': promotion = kQueen; break;
    case 'r': promotion = kRook; break;
    case 'b': promotion = kBishop; break;
    case 'n': promotion = kKnight; break;
    default: break;
  }
  if (piece == kPawn && captured == 0 && (from & 7) != (to & 7)) captured = kPawn;
  return encode_move(from, to, piece, captured, promotion);
}

inline std::string text_of(Move m) {
  char buf[6];
  move_to_text(m, buf);
  return buf;
}

inline std::vector<std::string> texts_of(const std::vector<Move>& v) {
  std::vector<std::string> out;
  for (Move m : v) out.push_back(text_of(m));
  return out;
}

// Pseudo-legal moves (captures then quiet moves) of the ply.
inline std::vector<Move> pseudo_moves(const Tree& t, int ply, int side) {
  std::vector<Move> v(kMaxMoves);
  Move* end = generate_captures(t, ply, side, v.data());
  end = generate_noncaptures(t, ply, side, end);
  v.resize(end - v.data());
  return v;
}

// Legal moves by making and testing each pseudo-legal one.
inline std::vector<Move> legal_moves(Tree& t, int ply, int side) {
  std::vector<Move> legal;
  for (Move m : pseudo_moves(t, ply, side)) {
    make_move(t, ply, m, side);
    if (!in_check(t, side)) legal.push_back(m);
    unmake_move(t, ply, m, side);
  }
  return legal;
}

}  // namespace quorrin::test
