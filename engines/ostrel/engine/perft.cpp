// Perft over the engine's own generator and make.
#include "ostrel/engine/perft.h"

#include "ostrel/engine/makemove.h"
#include "ostrel/engine/movegen.h"

// Counts leaf positions by making each generated move on a fresh copy and recursing. Illegal moves
// are dropped by the make, also at the last ply, so only legal ones count.
OSTREL_NAMESPACE_BEGIN

namespace {

void perft_node(const OstrelPosition& p, int depth, bool check, PerftResult& result) {
  MoveList list;
  ostrel_generate(p, list, Ordering{});
  for (int i = 0; i < list.count; ++i) {
    OstrelPosition child = p;
    if (!ostrel_make_move(child, list.entry[i].move)) continue;
    // Only the first fault is kept, with the move that led to it at its own node; counting goes
    // on.
    if (check && !result.fault) {
      if (const char* fault = ostrel_position_fault(child)) {
        result.fault = fault;
        result.fault_move = list.entry[i].move;
      }
    }
    if (depth <= 1)
      ++result.nodes;
    else
      perft_node(child, depth - 1, check, result);
  }
}

}  // namespace

// Recursive leaf count; depth 0 counts the position itself.
void ostrel_perft(const OstrelPosition& p, int depth, bool check, PerftResult& result) {
  if (depth <= 0) {
    ++result.nodes;
    return;
  }
  perft_node(p, depth, check, result);
}

OSTREL_NAMESPACE_END
