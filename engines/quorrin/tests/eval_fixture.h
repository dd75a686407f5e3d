// Helpers shared by the evaluation tests: a position set up from FEN through
// the request path with its own tables and evaluation state, prepared for a
// search from it, and the colour-mirrored FEN of a position.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

#include "quorrin/engine/board.h"
#include "quorrin/engine/eval/evaluate.h"
#include "quorrin/engine/hash.h"
#include "test_util.h"

namespace quorrin::test {

struct EvalSetup {
  Loaded loaded;
  EvalState state;
  int side = kWhite;
  Tree& t() { return loaded.t(); }
  const Position& pos() { return loaded.t(); }
  // Full evaluation from the side to move's view, window wide open.
  int eval() { return evaluate(t(), state, kRootPly, side, -99999, 99999); }
};

enum class Phase { Opening, Middlegame, Endgame };

// Sets the position up as the glue does for a board (or the start position
// for the opening), then prepares the evaluation with the side to move as the
// root side.
inline std::unique_ptr<EvalSetup> eval_setup(const std::string& fen, Phase phase = Phase::Middlegame,
                                             int no_tricks = 1, int move_number = 10) {
  auto s = std::make_unique<EvalSetup>();
  s->loaded = setup(fen.c_str());
  s->side = s->loaded.side;
  EXPECT_TRUE(allocate_hash(s->t().hash, 4096, 2048));
  s->state.opening = phase == Phase::Opening;
  s->state.middlegame = phase == Phase::Middlegame;
  s->state.endgame = phase == Phase::Endgame;
  s->state.lazy_margin = kLazyMarginSetUp;
  s->state.no_tricks = no_tricks;
  prepare_evaluation(s->t(), s->state, s->side, move_number);
  return s;
}

// The same position with the colours exchanged: ranks mirrored, men of the
// other colour, the other side to move, castling rights and en-passant
// square mirrored.
inline std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string board, side, castling = "-", ep = "-", rest;
  in >> board >> side >> castling >> ep;
  std::getline(in, rest);
  std::string ranks[8];
  int r = 0;
  for (char c : board) {
    if (c == '/') ++r;
    else ranks[r] += std::isalpha(static_cast<unsigned char>(c)) ? (std::isupper(c) ? std::tolower(c) : std::toupper(c)) : c;
  }
  std::string out;
  for (int i = 7; i >= 0; --i) out += ranks[i] + (i ? "/" : "");
  std::string rights;
  for (char c : std::string("KQkq")) {
    char mirrored = std::isupper(c) ? std::tolower(c) : std::toupper(c);
    if (castling.find(mirrored) != std::string::npos) rights += c;
  }
  if (rights.empty()) rights = "-";
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return out + " " + (side == "w" ? "b" : "w") + " " + rights + " " + ep + rest;
}

}  // namespace quorrin::test
