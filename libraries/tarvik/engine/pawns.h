// The pawn knowledge of the Tarvik evaluation: structure tables by file
// code, passed pawns and their king races, the king shelter, the three
// pawn evaluators whose results the pawn table caches, the unstoppable-pawn
// and wrong-bishop tests, and the king-and-pawn bitbases' answers.
#pragma once

#include <cstdint>

#include "tarvik/engine/eval_state.h"
#include "tarvik/engine/hash.h"

namespace tarvik {

struct Engine;

// The structure, majority and race tables (once).
void tarvik_build_pawn_tables(EvalTables& t);

// Pawn-table variants.
constexpr int PawnMiddlegameVariant = 0;
constexpr int PawnEndgameVariant = 2;
constexpr int PawnEndingVariant = 4;

// The weighted pawn score (White's view) of the middlegame or the endgame
// with pieces, from the pawn table or computed and stored; `entry` then
// holds the file masks (middlegame) or the passed pawns (endgame).
int tarvik_pawn_score(Engine& e, int variant, const PawnEntry*& entry);
int tarvik_pawns_middlegame(Engine& e, PawnEntry& entry);
int tarvik_pawns_endgame(Engine& e, PawnEntry& entry);

// Pawn endings (no pieces): the score and whether it is final.
int tarvik_pawn_ending(Engine& e, bool& final);

// 810 + 16 * the pawn's rank from its own side when the pawn's side wins
// (side to move at the node), else 0.
int tarvik_kpk(const Engine& e, int pawn_square, int pawn_side);
// The blocked ending of the White pawn on w: 500 + D White wins, D - 500
// Black wins, 0 draw (D from the kings' distances to the Black pawn).
int tarvik_kpkp(const Engine& e, int w);

// A passed pawn on the seventh rank whose promotion square is empty: 700
// when the enemy cannot stop it, else 0.
template <int S>
int tarvik_unstoppable(const Engine& e, int s);
// The rook pawn with the wrong bishop: true with the drawish score when it
// applies.
template <int S>
bool tarvik_wrong_bishop(const Engine& e, int& score);

// Halves an ending's score when the last irreversible move lies more than
// 60 plies back, quarters it beyond 80.
int tarvik_progress_scale(const Engine& e, int score);

}  // namespace tarvik
