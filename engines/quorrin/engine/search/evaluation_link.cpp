// The search's calls into the static evaluation.
#include "quorrin/engine/search/evaluation_link.h"

#include "quorrin/engine/search/engine.h"

QUORRIN_NAMESPACE_BEGIN

int evaluate(Engine& e, int ply, int side, int alpha, int beta) {
  return evaluate(*e.tree, e.eval, ply, side, alpha, beta);
}

void prepare_evaluation(Engine& e) {
  e.eval.no_tricks = e.settings.no_tricks;
  prepare_evaluation(*e.tree, e.eval, e.search.root_side, e.game.move_number);
  // The phase is settled now: the draw score reads the middlegame flag.
  const DrawInputs in{e.settings.contempt, e.settings.draw_mode, e.game.move_number, e.eval.middlegame};
  e.eval.root_draw = draw_score(in, true);
}

QUORRIN_NAMESPACE_END
