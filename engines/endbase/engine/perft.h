// Leaf counts over the engine's own generator and make/unmake.
#pragma once

#include <cstdint>

#include "endbase/engine/board.h"

ENDBASE_NAMESPACE_BEGIN

// Leaves `depth` plies below the position; with `divide`, called for every
// root move with its count.
std::uint64_t endbase_perft(Board& board, int depth, void (*divide)(void* ctx, Move move, std::uint64_t nodes) = nullptr,
                            void* ctx = nullptr);

ENDBASE_NAMESPACE_END
