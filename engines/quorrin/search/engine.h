// The one state record of a loaded plug-in: the engine's tree record and
// tables, the search drivers' state, the evaluation's phase state and the
// glue state.  The plug-in keeps one static instance; tests may make their own.
#pragma once

#include <cstdint>
#include <memory>

#include "core/tree.h"
#include "glue/state.h"
#include "search/evaluation_link.h"

QUORRIN_NAMESPACE_BEGIN

// State of the iterative-deepening drivers and the node search.
struct SearchState {
  int root_side = kWhite;
  int iteration = 0;
  int alpha = 0;  // the driver's window of the running iteration
  int beta = 0;
  int node_alpha = 0;  // the window of the root node now, which tells PV nodes
  int node_beta = 0;
  int root_value = 0;  // best score so far in the running iteration
  int last_score = 0;  // score of the last iteration that ended inside its window
  bool fail_high = false;
  bool fail_low = false;
  bool abort = false;  // the time check asked to stop
  bool easy_move = false;
  int taken = 0;       // root moves taken in the running pass
  std::uint32_t start_ms = 0;          // search start by the tick counter
  std::uint64_t nodes_per_second = 0;  // estimate that paces the time check
  std::uint64_t check_interval = 0;    // nodes between two time checks, at least 1
  std::uint64_t countdown = 0;         // nodes left until the next time check
  int root_scores[kMaxMoves] = {};     // multi-line: each root move's score this iteration
};

struct Engine {
  std::unique_ptr<Tree> tree;  // with the hash tables; null while not started
  SearchState search;
  EvalState eval;
  GlueState glue;

  int root_count() const { return tree->ply[1].last - tree->ply[1].first; }
  Move* root_moves() { return tree->moves + tree->ply[1].first; }
};

// The plug-in's instance.
Engine& engine();

QUORRIN_NAMESPACE_END
