// Leaf counts of the move tree over the engine's own generators and
// make/unmake: the check of the move generator.
#pragma once

#include <cstdint>

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Leaves `depth` plies below the position at the ply (side to move given).
std::uint64_t perft(Tree& t, int ply, int side, int depth);

QUORRIN_NAMESPACE_END
