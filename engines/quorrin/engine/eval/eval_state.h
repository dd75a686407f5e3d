// The evaluation's own state: the game phase, the lazy-evaluation margin,
// the king-safety setting and the draw value the caller hands in, and what
// prepare_evaluation fixes before each search (root side, root castling,
// pawn piece-square tables).
#pragma once

#include <cstdint>

#include "quorrin/engine/eval/eval_constants.h"

QUORRIN_NAMESPACE_BEGIN

struct EvalState {
  // Game-phase flags, exactly one set.  The request loading sets them at every position
  // set-up (the start position begins in the opening, a position given as a
  // board in the middlegame); prepare_evaluation moves them on.
  int opening = 1;
  int middlegame = 0;
  int endgame = 0;
  // Kept by the caller.
  int lazy_margin = kLazyMarginStart;  // set to kLazyMarginSetUp at every position set-up
  int no_tricks = 1;                   // 0 adds the extra king-safety penalty
  int root_draw = 0;                   // draw score for the root side (the worth of a draw to it)

  // Fixed by prepare_evaluation for one search.
  int root_side = kWhite;
  int root_castling[2] = {0, 0};       // castling state of each side at the root
  std::int16_t pawn_table[2][64] = {}; // pawn piece-square values by side and square
  bool pawn_result_valid = false;      // Tree::pawn_result holds a computed structure

  // What the previous search ran with, to tell when stored bounds go stale.
  bool prepared = false;
  int last_root_side = kWhite;
  int last_phase = 0;                  // opening | middlegame << 1 | endgame << 2
  int last_no_tricks = 1;
};

// Per-evaluation results that later terms read: each king's danger counter
// and the square its tropism is measured to.
struct KingInfo {
  int danger[2] = {0, 0};
  int target[2] = {0, 0};
};

QUORRIN_NAMESPACE_END
