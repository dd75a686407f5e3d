// The evaluation: square tables prepared for a position (at the search
// start and for nodes the search refreshes), the values the make-move adds
// up incrementally, and the evaluation rebuilt from the board to check it.
#pragma once

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

inline int table_index(int side, int square) { return side > 0 ? square : square + 8; }

// Value of a type now: its prepared value, pawns raised by 100 while no
// piece is on the board (and lowered again once one is).
inline int current_type_value(const Engine& e, int type) {
  int v = e.tables.type_value[type];
  if (kind_of_type(type) == KindPawn) {
    const bool none_now = total_material(e.pos) == 0;
    const bool none_then = e.tables.material == 0;
    if (none_now != none_then) v += none_now ? PawnEndingPawnBonus : -PawnEndingPawnBonus;
  }
  return v;
}

// Square value of a man of `type` (its side's view) on `square`.
inline int square_value(const Engine& e, int type, int square) {
  const int kind = kind_of_type(type);
  return e.tables.square[kind - KindPawn][table_index(kTypes[type].side, square)];
}

// The pawn-file and rook-file terms of a side (its own view).
int file_terms(const Engine& e, int side);

// Builds the tables for the node's position.  Tempo, root bonus and the
// pull stay as they are.
void prepare_tables(Engine& e, const Node& node);

// The search start: tempo and root bonus, the root side, castling rights of
// rooks that left their corner dropped, the tables, the root evaluation with
// the halfmove pull.
void prepare_root(Engine& e, Node& root);

// The evaluation of a node rebuilt from the board and the tables.
int full_eval(const Engine& e, const Node& node);

// The node's evaluation as a score: a side that cannot win does not score
// as winning (with "Insufficient material" on).
int static_score(const Engine& e, const Node& node);

// Tempo share of a node's side to move: T/2 for the side that computes, the
// rest for the other, so that the make-move's T - (parent + gain) holds.
inline int tempo_share(const Engine& e, int side) {
  return side == e.root_side ? e.tempo / 2 : e.tempo - e.tempo / 2;
}

CORVAN_NAMESPACE_END
