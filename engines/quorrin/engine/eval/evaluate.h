// The static evaluation: a score in centipawns from white's view, answered
// from the side to move's view, with a lazy cut-off when the cheap part of
// the score is already far outside the window.
//
// How the engine drives it (one EvalState per engine, beside its Tree):
//   - start-up: a default EvalState (lazy margin kLazyMarginStart);
//   - every position set-up: the phase flags := opening for the start
//     position, middlegame for a board; lazy_margin := kLazyMarginSetUp;
//   - parameters: no_tricks := the "No tricks" value;
//   - before each search, with the root position at ply kRootPly:
//     prepare_evaluation(tree, state, root side, move number), and then
//     root_draw := the draw score for the root side (which reads the
//     middlegame flag that prepare_evaluation has just settled);
//   - at a node: evaluate(tree, state, ply, side to move, alpha, beta), where
//     tree.state[ply] is the state of the position being evaluated.
// Nothing here allocates.
#pragma once

#include "quorrin/engine/tree.h"
#include "quorrin/engine/eval/eval_state.h"

QUORRIN_NAMESPACE_BEGIN

// The ply of the root position: its state record is state[kRootPly].
constexpr int kRootPly = 1;

// Phase set-up before a search: settles the game phase, rebuilds the pawn
// tables, fixes the root side and castling, and strips the stored bounds of
// the transposition tables (emptying the pawn table) when the root side, the
// phase or the king-safety setting differs from the previous search's.
void prepare_evaluation(Tree& t, EvalState& e, int root_side, int move_number);

// Score of the position at the ply for the side to move (1 white, 0 black).
// A result at or beyond the window may be the window bound itself (beta or
// alpha) when the lazy cut-off decides.
int evaluate(Tree& t, EvalState& e, int ply, int side, int alpha, int beta);

// Drawn material when both sides have at most four piece units: 1 a dead
// draw, -1 white cannot win, -2 black cannot win, 0 none of these.
int draw_material(const Position& p);

// Without pawns: drive the lone king to the edge (or the right corner for
// bishop and knight), white's view.
int mop_up(const Position& p);

// Opposite-coloured bishops with little material left: the score (white's
// view) halved, or only its part above the material balance.
int scale_opposite_bishops(const Position& p, int score);

QUORRIN_NAMESPACE_END
