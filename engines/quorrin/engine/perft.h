// Leaf counts of the move tree over the engine's own generators and
// make/unmake: the check of the move generator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Leaves `depth` plies below the position at the ply (side to move given).
std::uint64_t perft(Tree& t, int ply, int side, int depth);

QUORRIN_NAMESPACE_END

// The entry of the perft tool, one per version (see tools/perft/perft_engine.h);
// the build names it (QUORRIN_PERFT_ENTRY) as it registers it.
using QuorrinDivideFn = void (*)(void* ctx, const char* move, std::uint64_t nodes);
bool QUORRIN_PERFT_ENTRY(const char* fen, int depth, QuorrinDivideFn divide, void* ctx, std::uint64_t* nodes,
                         char* error, std::size_t error_size);
