// Move generation with ordering scores.
#pragma once

#include <cstdint>

#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

struct MoveEntry {
  OstrelMove move;
  std::int32_t score;
};

// One ply's moves; appends beyond kMaxMoves are dropped.
struct MoveList {
  std::int16_t count = 0;
  MoveEntry entry[kMaxMoves];

  void add(OstrelMove move, std::int32_t score) {
    if (count < kMaxMoves) entry[count++] = {move, score};
  }
  bool full() const { return count >= kMaxMoves; }

  // Moves the highest-scored entry of [i, count) to i and answers it (the
  // first of equal scores stays first).
  MoveEntry& select(int i) {
    int best = i;
    for (int j = i + 1; j < count; ++j)
      if (entry[j].score > entry[best].score) best = j;
    if (best != i) {
      const MoveEntry t = entry[best];
      entry[best] = entry[i];
      entry[i] = t;
    }
    return entry[i];
  }
};

// History counters by from and to square.
using HistoryTable = std::int32_t[64][64];

// What the ordering needs besides the position.
struct Ordering {
  OstrelMove hash_move = 0;
  const HistoryTable* history = nullptr;  // null: all counters 0
};

// Every pseudo-legal move of the side to move, piece kind by piece kind
// (pawns, knights, bishops, queens, rooks, king), each in square order, with
// its ordering score.  Castling is offered whenever the right stands; the
// make checks the rest.  The Ostrel 4 ordering keeps, while in check, only
// legal moves.
void ostrel_generate(const OstrelPosition& p, MoveList& list, const Ordering& order);

// Captures and queen promotions for the quiescence search, scored by their
// expected gain; in Ostrel 4 those whose gain stays below `threshold` are
// left out.
void ostrel_generate_captures(const OstrelPosition& p, MoveList& list, int threshold);

OSTREL_NAMESPACE_END
