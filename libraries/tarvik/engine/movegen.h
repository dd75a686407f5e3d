// Move generation of the Tarvik engine into the shared move stack, each
// move with its ordering score: the full generation with its attack map and
// mobility sum, the check evasions, the quiescence captures above a value
// threshold and the tactical generation (captures, checks, pushes to the
// seventh rank).  Moves are pseudo-legal: the make decides legality.
#pragma once

#include "tarvik/engine/board.h"

namespace tarvik {

// The side table's generator: the split generation, then the top list
// appended behind the bottom list; list_end ends the merged list.
template <int S>
void tarvik_generate(Position& pos);
// Evasions when in check, else the full generation; bottom and top lists.
template <int S>
void tarvik_generate_split(Position& pos);
// The evasions of the ply's check record, into the bottom list.
template <int S>
void tarvik_generate_evasions(Position& pos);
// The full generation (not in check), with side S's half of the attack map
// and its mobility sum; no sentinel of its own.
template <int S>
void tarvik_generate_moves(Position& pos);
// Quiescence captures worth at least the threshold; bottom list.
template <int S>
void tarvik_generate_captures(Position& pos, int threshold);
// Captures worth at least the threshold, captures and quiet moves that give
// or may give check, pawn pushes to the seventh rank, queen promotions and
// en-passant captures; bottom list.
template <int S>
void tarvik_generate_tactical(Position& pos, int threshold);

inline void tarvik_generate_white(Position& pos) { tarvik_generate<White>(pos); }
inline void tarvik_generate_black(Position& pos) { tarvik_generate<Black>(pos); }
inline void tarvik_generate_split_white(Position& pos) { tarvik_generate_split<White>(pos); }
inline void tarvik_generate_split_black(Position& pos) { tarvik_generate_split<Black>(pos); }
inline void tarvik_generate_evasions_white(Position& pos) { tarvik_generate_evasions<White>(pos); }
inline void tarvik_generate_evasions_black(Position& pos) { tarvik_generate_evasions<Black>(pos); }
inline void tarvik_generate_moves_white(Position& pos) { tarvik_generate_moves<White>(pos); }
inline void tarvik_generate_moves_black(Position& pos) { tarvik_generate_moves<Black>(pos); }
inline void tarvik_generate_captures_white(Position& pos, int v) { tarvik_generate_captures<White>(pos, v); }
inline void tarvik_generate_captures_black(Position& pos, int v) { tarvik_generate_captures<Black>(pos, v); }
inline void tarvik_generate_tactical_white(Position& pos, int v) { tarvik_generate_tactical<White>(pos, v); }
inline void tarvik_generate_tactical_black(Position& pos, int v) { tarvik_generate_tactical<Black>(pos, v); }

inline void tarvik_generate_side(Position& pos, int side) {
  if (side == White)
    tarvik_generate<White>(pos);
  else
    tarvik_generate<Black>(pos);
}

// The square of the piece that gives the check of a (kind, step) pair to
// the king on k: the knight or pawn at k - step, or the first piece met
// walking from k against a line check's step.
int tarvik_checker_square(const Position& pos, int k, int kind, int step);

}  // namespace tarvik
