// perft over the generator, make and unmake.
#include "corvan/engine/perft.h"

#include <cstring>

#include "corvan/engine/evaluate.h"
#include "corvan/engine/makemove.h"
#include "corvan/engine/movegen.h"

// Counts legal leaves by playing the generator's moves with make and unmake, and on request
// compares each node's incremental state with a rebuild. perft copies the root state into the
// first node, count then uses one node of the engine's stack per ply, and Walk carries the verdict
// down the recursion.
CORVAN_NAMESPACE_BEGIN

namespace {

constexpr int kPromotions[4] = {KindQueen, KindRook, KindBishop, KindKnight};

bool node_is_consistent(const Engine& e, const Node& n, const char** fault) {
  if (!board_is_consistent(e.pos, fault)) return false;
  std::uint32_t key;
  std::uint16_t check;
  board_key(e.pos, e.keys, n.side, key, check);
  if (key != n.key || check != n.check) {
    *fault = "key differs from its rebuild";
    return false;
  }
  if (n.file_terms[0] != file_terms(e, 1) || n.file_terms[1] != file_terms(e, -1)) {
    *fault = "file terms differ from their rebuild";
    return false;
  }
  if (n.eval != full_eval(e, n)) {
    *fault = "incremental evaluation differs from its rebuild";
    return false;
  }
  return true;
}

struct Walk {
  Engine& e;
  bool check;
  PerftResult result;
};

// Depth 0 returns 1, so a node at depth 1 adds one per legal move and promotion piece. Only the
// root's moves reach divide, as the recursion passes null.
std::uint64_t count(Walk& w, Node& n, int depth, PerftDivide divide, void* ctx) {
  if (depth == 0) return 1;
  Engine& e = w.e;
  Move moves[256];
  const int total = generate_all(e, n, moves);
  std::uint64_t leaves = 0;
  Node& c = e.nodes[n.ply + 1];
  for (int i = 0; i < total; ++i) {
    const bool promotes = is_promotion(e.pos, moves[i]);
    for (int k = 0; k < (promotes ? 4 : 1); ++k) {
      make_move(e, n, moves[i], c, kPromotions[k]);
      if (!left_in_check(e, c)) {
        // The first fault ends all later comparisons, so the reported text belongs to the earliest
        // mismatch, while the count still runs to its end.
        if (w.check && w.result.consistent && !node_is_consistent(e, c, &w.result.fault))
          w.result.consistent = false;
        const std::uint64_t below = count(w, c, depth - 1, nullptr, nullptr);
        leaves += below;
        if (divide) divide(ctx, moves[i], promotes ? kPromotions[k] : 0, below);
      }
      unmake_move(e, c);
    }
  }
  return leaves;
}

}  // namespace

PerftResult perft(Engine& e, int depth, bool check, PerftDivide divide, void* ctx) {
  Walk w{e, check, {}};
  Node& root = e.nodes[0];
  root = e.root_state;
  root.parent = nullptr;
  root.ply = 0;
  prepare_root(e, root);
  // Children live at ply + 1, so the depth is capped two below MaxPly.
  if (depth > MaxPly - 2) depth = MaxPly - 2;
  if (check && !node_is_consistent(e, root, &w.result.fault)) w.result.consistent = false;
  w.result.nodes = count(w, root, depth, divide, ctx);
  return w.result;
}

CORVAN_NAMESPACE_END
