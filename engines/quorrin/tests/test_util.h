// Helpers shared by the engine tests: positions set up through the request
// path (the FEN read into a request's position fields by the shared reader,
// then loaded as the plug-in loads a host's request), and moves by their
// coordinate text.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "interface/fen.h"
#include "interface/move_text.h"
#include "quorrin/engine/board.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/search/engine.h"
#include "quorrin/glue/reports.h"
#include "quorrin/glue/request.h"

namespace quorrin::test {

inline constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// An engine of its own with a position; the state at ply 1.
struct Loaded {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  int side = kWhite;
  Tree& t() { return *engine->tree; }
};

// The request a host would send for the FEN's position (the test fails when
// the reader refuses the text).
inline host::AnalyseRequest fen_request(const char* fen) {
  host::AnalyseRequest r{};
  std::string error;
  EXPECT_TRUE(host::read_fen(fen, r, error)) << fen << ": " << error;
  return r;
}

// The FEN's position loaded through the request path (the test fails when
// it is refused).
inline Loaded setup(const char* fen) {
  Loaded s;
  s.engine->tree = std::make_unique<Tree>();
  EXPECT_TRUE(load_request_position(*s.engine, fen_request(fen))) << fen;
  s.side = s.engine->game.side_to_move;
  return s;
}

// The engine's move word for a coordinate move on the tree's board (e2e4,
// e7e8q), legal or not.
inline Move parse_move(const char* text, const Tree& t) {
  host::HostMove hm{};
  EXPECT_TRUE(host::parse_move_text(text, hm)) << text;
  const int from = host::swap_square_halves(hm.from);
  const int to = host::swap_square_halves(hm.to);
  const int piece = std::abs(t.board[from]);
  int captured = std::abs(t.board[to]);
  int promotion = 0;
  switch (hm.promotion) {
    case host::PieceQueen: promotion = kQueen; break;
    case host::PieceRook: promotion = kRook; break;
    case host::PieceBishop: promotion = kBishop; break;
    case host::PieceKnight: promotion = kKnight; break;
    default: break;
  }
  if (piece == kPawn && captured == 0 && file_of(from) != file_of(to)) captured = kPawn;
  return encode_move(from, to, piece, captured, promotion);
}

// The coordinate text of a move as the plug-in reports it.
inline std::string text_of(Move m) { return host::move_text(move_to_host(m)); }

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
