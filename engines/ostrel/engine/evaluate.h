// Static evaluation of the Ostrel engine.
#pragma once

#include <cstdint>

#include "ostrel/engine/hash.h"
#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

// Game stage 0..3 of a search, from its root position: 0 with at least 14
// pawns and 14 other men; else 2 or 3 (2 with more than 6 of each) when there
// are fewer than 9 pawns or fewer than 9 other men; else 1.
int ostrel_set_stage(const OstrelPosition& root);

// The pawn-table key: stage, both king squares, every pawn and, in stage 3,
// the side to move.
std::uint64_t ostrel_pawn_key(const OstrelPosition& p, int stage);

// Pawn structure and king shelter (White's view) with both runaway terms,
// computed afresh.
PawnValue ostrel_pawn_structure(const OstrelPosition& p, int stage);

// The score of `p` from the side to move's view, in the given stage; the pawn
// part goes through the pawn table of `tables` when it is given.
int ostrel_evaluate(const OstrelPosition& p, int stage, HashTables* tables);

OSTREL_NAMESPACE_END
