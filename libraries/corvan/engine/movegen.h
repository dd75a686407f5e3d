// Move generation over the men of the side to move, one man at a time, the
// test that a move from outside the generator can be made, and the attack
// questions the search asks.
#pragma once

#include "corvan/engine/board.h"
#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

// Starts the lazy generator of a node: all moves, or only captures,
// promotions and en passant.
void generator_start(Node& node, bool captures_only);
// The next generated move; false when every man has been gone through.
bool generator_next(const Engine& e, Node& node, Move& out);

// Every pseudo-legal move of the side to move (for perft and game moves),
// in generator order.  Answers the count; `out` holds at least 256.
int generate_all(const Engine& e, const Node& node, Move* out);

// True when the man on the move's from-square belongs to the side to move
// and can make the move on this board (castling with its conditions, en
// passant only onto the node's valid square).
bool can_make(const Engine& e, const Node& node, Move m);

// The move is a capture (en passant included) on this board.
bool is_capture(const Engine& e, const Node& node, Move m);
// The moving man is a pawn that reaches its last rank.
bool is_promotion(const Position& p, Move m);
// A pawn moving diagonally onto the node's en-passant square.
bool is_en_passant(const Position& p, const Node& node, Move m);
// A king moving two files.
bool is_castling(const Position& p, Move m);

// The square of an enemy man that `man` would attack from `square`, or
// NoSquare.  Threshold 11 looks only for the king, 7 for pieces, 6 for all.
int attack_target(const Position& p, int square, int man, int threshold);

// The men of `side` that attack the square, in list order from the king
// down.  Answers the count; `out` holds 16.
int attackers_of(const Position& p, int square, int side, int* out);

// True when a man of the kind `kind` and side `side` standing on `from`
// reaches `to` on this board (slides along free rays).
bool reaches(const Position& p, int kind, int side, int from, int to);

CORVAN_NAMESPACE_END
