// Leaf counts over the Tarvik generator (the split generation: evasions in
// check, else the full one) with the make's legality decision.
#pragma once

#include <cstdint>
#include <string>

#include "tarvik/engine/board.h"

namespace tarvik {

// Called for each legal root move with the leaves below it.
using PerftDivide = void (*)(void* ctx, Move move, std::uint64_t nodes);

// Leaves `depth` plies below the current position (at most MaxPly - 1).
// With `fault` set, every make and unmake is followed by the recomputation
// check and a comparison with the position before the move; the first
// difference is written there and the count stops growing.
std::uint64_t tarvik_perft(Position& pos, int depth, PerftDivide divide = nullptr, void* ctx = nullptr,
                           std::string* fault = nullptr);

}  // namespace tarvik
