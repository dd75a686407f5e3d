// The one state record of the engine: the tree record and tables, the search
// drivers' state, the evaluation's phase state, what the caller asks of a
// search (game, settings, limits, control flags) and the listener the search
// reports through.  A plug-in keeps one instance; tests may make their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "quorrin/engine/tree.h"
#include "quorrin/engine/search/evaluation_link.h"
#include "quorrin/engine/search/search.h"
#include "quorrin/engine/search/timecontrol.h"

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

// Flags that the caller writes on any thread and the search polls.
struct SearchControl {
  std::atomic<bool> stop{false};       // stop now (also set by the time check)
  std::atomic<bool> timed{false};      // the running search obeys its time limits
  std::atomic<bool> unlimited{false};  // the running search goes on until stopped
};

// The game the position comes from.
struct GameState {
  std::int32_t side_to_move = kWhite;
  std::int32_t move_number = 1;
};

// The caller's settings for the searches.
struct SearchSettings {
  std::int32_t lines = 1;      // lines wanted: 1 the single-line driver, more the multi-line one
  std::int32_t no_tricks = 1;  // 0 adds the extra king-safety penalty
  std::int32_t draw_mode = 0;  // nonzero: the contempt alone is the draw score
  std::int32_t contempt = 0;   // the worth of a draw to the searching side, negated
};

struct Engine {
  std::unique_ptr<Tree> tree;  // with the hash tables; null while not started
  SearchState search;
  EvalState eval;
  GameState game;
  SearchSettings settings;
  TimeBudget limits;
  SearchControl control;
  SearchListener listener;

  int root_count() const { return tree->ply[1].last - tree->ply[1].first; }
  Move* root_moves() { return tree->moves + tree->ply[1].first; }
};

// Whether the stop flag is set (by the caller or the time check).
inline bool stopped(const Engine& e) { return e.control.stop.load(std::memory_order_relaxed); }

// The listener's functions; each one the listener leaves null is skipped.
inline void tell_depth(Engine& e, int iteration) {
  if (e.listener.depth) e.listener.depth(e.listener.context, iteration);
}
inline void tell_current_move(Engine& e, Move move, int number, int count) {
  if (e.listener.current_move) e.listener.current_move(e.listener.context, move, number, count);
}
inline void tell_nodes(Engine& e, std::uint64_t nodes) {
  if (e.listener.nodes) e.listener.nodes(e.listener.context, nodes);
}
inline void tell_best_line(Engine& e, const Move* moves, int count, int score) {
  if (e.listener.best_line) e.listener.best_line(e.listener.context, moves, count, score);
}
inline void tell_line(Engine& e, const Move* moves, int count, int score, int iteration) {
  if (e.listener.line) e.listener.line(e.listener.context, moves, count, score, iteration);
}
inline ShownScores shown_scores(Engine& e) {
  return e.listener.shown ? e.listener.shown(e.listener.context) : ShownScores{};
}

QUORRIN_NAMESPACE_END
