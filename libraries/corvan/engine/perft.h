// Leaf counts over the engine's own generator and make/unmake, with a full
// check of the node record and the incremental evaluation after every move.
#pragma once

#include <cstdint>

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

struct PerftResult {
  std::uint64_t nodes = 0;
  bool consistent = true;
  const char* fault = nullptr;  // the first state that differed from its rebuild
};

using PerftDivide = void (*)(void* ctx, Move move, int promotion_kind, std::uint64_t nodes);

// Counts the legal leaves `depth` plies below the current root position
// (every promotion counted once per piece).  With `check` each node's
// board, key, file terms and evaluation are compared with a rebuild.
PerftResult perft(Engine& e, int depth, bool check, PerftDivide divide = nullptr, void* ctx = nullptr);

CORVAN_NAMESPACE_END
