// An independent brute-force prover of forced mates over the host's move
// generator: whether one side can force the other into checkmate within a
// number of plies, for direct mates and selfmates.  Each proof has a node
// budget; a search that runs out of it answers Unknown, never a guess.
#pragma once

#include <cstdint>

#include "hostchess/movegen.h"

namespace searchchecks {

enum class Proof { Yes, No, Unknown };

// Who chooses the moves and who is to be mated.
enum class Goal {
  Mate,      // the chooser mates the other side, whatever it does
  Selfmate,  // the chooser forces the other side to mate it
};

struct ProofBudget {
  std::uint64_t nodes = 2000000;  // positions made, at most
  std::uint64_t used = 0;
};

// Whether the chooser (the side to move in `pos` or the other one) can force
// the goal within `plies` plies from `pos`, with best defence.  A checkmate
// counts only for the side the goal wants mated; a stalemate never does.
Proof forced(const hostchess::Position& pos, int chooser, Goal goal, int plies, ProofBudget& budget);

// Whether the side to move is checkmated.
bool is_checkmate(const hostchess::Position& pos);

}  // namespace searchchecks
