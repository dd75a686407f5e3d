// Making moves on a copy of the position: no move is ever taken back.
#pragma once

#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

// The full make: checks castling conditions and legality, keeps the key, the
// en-passant square, castling rights, the fifty-move counter and the in-check
// flag.  Answers 1 when made, 0 when the move is illegal (the copy is then
// left half-made and must be dropped).
int ostrel_make_move(OstrelPosition& p, OstrelMove m);

// The reduced make of the quiescence search: moves the piece and keeps
// material, piece counts, king squares, en-passant captures and promotions;
// no key, no legality test.  Always answers 1.
int ostrel_make_capture(OstrelPosition& p, OstrelMove m);

// The side to move passes: key, no en passant, balance negated.
void ostrel_make_null(OstrelPosition& p);

OSTREL_NAMESPACE_END
