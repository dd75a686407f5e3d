// The root of the search: ordering the root moves, searching them with the
// driver's window, keeping the best one first and reporting it, and the
// set-up that both drivers share.
#pragma once

#include "quorrin/engine/search/engine.h"

QUORRIN_NAMESPACE_BEGIN

namespace root_constants {
constexpr int IllegalScore = -4000000;
constexpr int IllegalBelow = -2999999;
constexpr int UnderPromotionPenalty = 50;
constexpr int EasyMargin = 200;     // the best move leads the second by more than this ...
constexpr int EasyCeiling = 100;    // ... while scoring below this: an easy move
constexpr int ReportNodesAbove = 10000;
constexpr int AspirationWidth = 40;
constexpr int MaxIteration = 60;
constexpr int SingleMoveIterations = 4;  // a timed search with one root move stops after these
constexpr int RootPlyDepthQ2 = 45;
}  // namespace root_constants

// Generates, scores and sorts the root moves at ply 1; drops the illegal ones.
void order_root_moves(Engine& e, int side);

// Steps shared by both drivers before the first iteration: flags, clock,
// statistics, evaluation set-up, root ordering and hash age.  When the root
// has no legal move, reports the empty line with the mate or draw score and
// answers false.
bool begin_search(Engine& e, int side);

// The root move search of one pass with the driver's window (single line).
int search_root(Engine& e, int alpha, int beta, int side, int depth);

// Extension of a root move before it is made: a safe pawn push to the
// seventh rank or a passed-pawn push; after making it, add a check.
int root_extension(const Engine& e, Move m, int side);

// Moves root move k to the front of the root list (with its node count and
// taken flag); answers whether the first move changed.
bool move_root_to_front(Engine& e, int k);

// Plays the stored principal variation below the root as far as it is legal,
// storing each move as that position's best move, then takes it back.
void follow_pv(Engine& e, int side);

// The node search or, below one ply, the quiescence search, at ply 2.
int search_root_child(Engine& e, int alpha, int beta, int side, int depth);

// Updates the nodes-per-second estimate from the search so far (when more
// than a tenth of a second has passed).
void update_speed(Engine& e);

// The interval between two time checks: a tenth of a second of search once
// the speed is known, never 0.
void set_check_interval(Engine& e);

// Root moves from index `from` on, most nodes first (stable; the moves before
// `from` stay where they are).
void order_by_nodes(Engine& e, int from);

QUORRIN_NAMESPACE_END
