// Leaf counts over the Ostrel generator and full make.
#pragma once

#include <cstdint>

#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

struct PerftResult {
  std::uint64_t nodes = 0;
  const char* fault = nullptr;  // first incremental-state fault found, when checking
  OstrelMove fault_move = 0;
};

// Counts the leaves `depth` plies below `p`.  With `check` set, the state of
// every position made is compared with a recomputation from its board.
void ostrel_perft(const OstrelPosition& p, int depth, bool check, PerftResult& result);

OSTREL_NAMESPACE_END
