// An independent brute-force mate prover over the host's move generator:
// the oracle for the engine's mate distances.
#pragma once

#include "hostchess/movegen.h"
#include "hostchess/position.h"

namespace lumbra_test {

// True when the side to move mates within `moves` of its moves.
inline bool mates_within(const hostchess::Position& pos, int moves);

// True when the side to move, whatever it does, is mated within `moves` of
// the opponent's moves (0: it is checkmated now).
inline bool mated_within(const hostchess::Position& pos, int moves) {
  hostchess::MoveList legal;
  hostchess::generate_legal(pos, legal);
  if (legal.count == 0) return hostchess::in_check(pos, pos.side);
  if (moves == 0) return false;
  for (const hostchess::Move& m : legal)
    if (!mates_within(hostchess::make_move(pos, m), moves)) return false;
  return true;
}

inline bool mates_within(const hostchess::Position& pos, int moves) {
  if (moves <= 0) return false;
  hostchess::MoveList legal;
  hostchess::generate_legal(pos, legal);
  for (const hostchess::Move& m : legal)
    if (mated_within(hostchess::make_move(pos, m), moves - 1)) return true;
  return false;
}

}  // namespace lumbra_test
