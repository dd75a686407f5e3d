// Material-only stand-in for the static evaluation, used until the full
// evaluation joins the build.
#include "search/evaluation_link.h"

#include "search/engine.h"

namespace quorrin::inline QUORRIN_NS {

int evaluate(Engine& e, int, int side, int, int) {
  return side == kWhite ? e.tree->material : -e.tree->material;
}

void prepare_evaluation(Engine&) {}

}  // namespace quorrin::inline QUORRIN_NS
