// perft() counts leaves: the generator's test against published counts.
#include "endbase/engine/perft.h"

#include "endbase/engine/makemove.h"
#include "endbase/engine/movegen.h"

// Counts leaves by recursing over the legal moves, making and unmaking each on one shared board,
// which is back in its starting position afterwards. A divide callback splits the total by root
// move.
ENDBASE_NAMESPACE_BEGIN

namespace {

std::uint64_t count_leaves(Board& b, int depth) {
  MoveList list;
  endbase_generate(b, list);
  // At the last ply the legal moves are the leaves, so none is made. The recursion stops only
  // here, so depth must be at least 1, which endbase_perft ensures.
  if (depth == 1) return static_cast<std::uint64_t>(list.count);
  std::uint64_t nodes = 0;
  for (int i = 0; i < list.count; ++i) {
    if (!endbase_make(b, list.moves[i])) break;
    nodes += count_leaves(b, depth - 1);
    endbase_unmake(b);
  }
  return nodes;
}

}  // namespace

std::uint64_t endbase_perft(Board& b, int depth, void (*divide)(void*, Move, std::uint64_t), void* ctx) {
  if (depth <= 0) return 1;
  if (!divide) return count_leaves(b, depth);
  MoveList list;
  endbase_generate(b, list);
  std::uint64_t total = 0;
  for (int i = 0; i < list.count; ++i) {
    std::uint64_t nodes = 1;
    if (depth > 1) {
      if (!endbase_make(b, list.moves[i])) break;
      nodes = count_leaves(b, depth - 1);
      endbase_unmake(b);
    }
    divide(ctx, list.moves[i], nodes);
    total += nodes;
  }
  return total;
}

ENDBASE_NAMESPACE_END
