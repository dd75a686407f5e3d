// Leaf counts over the engine's own generator and make/take-back, with the
// whole state rebuilt and compared after every make and every take-back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumbra/engine/engine.h"

namespace lumbra {

// Called for each legal root move with its leaf count.
using PerftDivide = void (*)(void* ctx, std::uint32_t move, std::uint64_t nodes);

struct PerftRun {
  std::uint64_t nodes = 0;
  bool consistent = true;  // every check agreed
  char fault[160] = {};    // the first disagreement
};

// Counts the leaves `depth` plies below the current position of the engine.
// With `check` the incremental state is compared with a recomputation after
// every make and take-back, and the position must come back exactly.
PerftRun lumbra_perft(Engine& e, int depth, bool check, PerftDivide divide = nullptr, void* ctx = nullptr);

}  // namespace lumbra
