// Positions from FEN text for the engine tests, and the engine's moves as
// coordinate text for comparisons with the host's own move generator.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "hostchess/position.h"
#include "tarvik/engine/board.h"
#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"

namespace tarvik::test {

inline constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

inline int ep_file_of(const hostchess::Position& p) {
  return p.ep_square == hostchess::NoSquare ? 0 : host::host_square_file(p.ep_square) + 1;
}

// A fresh engine position set up from a FEN through the SetPosition path.
inline std::unique_ptr<Position> from_fen(const std::string& fen) {
  hostchess::Position p;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, p, error)) << fen << ": " << error;
  auto pos = std::make_unique<Position>();
  tarvik_clear_position(*pos);
  tarvik_set_board(*pos, p.board, p.side, ep_file_of(p), p.castling);
  EXPECT_FALSE(pos->refused) << fen << ": " << tarvik_board_fault(p.board, p.side, ep_file_of(p));
  return pos;
}

inline std::string square_text(int s) {
  return {static_cast<char>('a' + file_of(s)), static_cast<char>('1' + rank_of(s))};
}

inline std::string move_text(Move m) {
  std::string t = square_text(move_from(m)) + square_text(move_to(m));
  if (move_flags(m) & FlagPromotion) t += "??nbrq"[promoted_type(m)];
  return t;
}

// Moves of a list range, as text.
inline std::vector<std::string> texts(const Position& pos, int begin, int end) {
  std::vector<std::string> out;
  for (int i = begin; i < end; ++i) out.push_back(move_text(pos.moves[i].move));
  return out;
}

// The legal moves of the engine's side to move: the split generation, each
// move kept when the make accepts it.  Sorted.
inline std::vector<std::string> engine_legal(Position& pos) {
  const int side = pos.side;
  if (side == White)
    tarvik_generate_split<White>(pos);
  else
    tarvik_generate_split<Black>(pos);
  std::vector<Move> moves;
  const PlyRecord& p = *pos.cur;
  for (int i = p.list_start; i < p.list_end; ++i) moves.push_back(pos.moves[i].move);
  for (int i = p.top_start; i > p.top_next; --i) moves.push_back(pos.moves[i].move);
  std::vector<std::string> legal;
  for (Move m : moves) {
    if (!tarvik_make_side(pos, side, m)) continue;
    legal.push_back(move_text(m));
    tarvik_unmake_side(pos, side);
  }
  std::sort(legal.begin(), legal.end());
  return legal;
}

// The host's legal moves of a FEN, as text.  Sorted.
inline std::vector<std::string> host_legal(const std::string& fen) {
  hostchess::Position p;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, p, error)) << error;
  hostchess::MoveList list;
  hostchess::generate_legal(p, list);
  std::vector<std::string> out;
  for (const hostchess::Move& m : list) out.push_back(hostchess::move_text(m));
  std::sort(out.begin(), out.end());
  return out;
}

// The FEN of the colour-mirrored position: ranks reversed, colours swapped.
inline std::string mirror_fen(const std::string& fen) {
  hostchess::Position p, m;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, p, error)) << error;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int code = p.board[file * 8 + rank];
      m.board[file * 8 + (7 - rank)] = code ? static_cast<std::uint8_t>(code ^ host::PieceBlack) : 0;
    }
  m.side = p.side ^ 1;
  m.castling = static_cast<std::uint8_t>(((p.castling & 3) << 2) | ((p.castling >> 2) & 3));
  m.ep_square = p.ep_square == hostchess::NoSquare ? hostchess::NoSquare
                                                    : host::host_square(host::host_square_file(p.ep_square),
                                                                        7 - host::host_square_rank(p.ep_square));
  return hostchess::to_fen(m);
}

// A move text with its ranks mirrored.
inline std::string mirror_move(std::string t) {
  t[1] = static_cast<char>('1' + '8' - t[1]);
  t[3] = static_cast<char>('1' + '8' - t[3]);
  return t;
}

}  // namespace tarvik::test
