// Multi-line analysis: every root move searched every iteration, the best
// ones with a full window, the others tested against the weakest line shown.
#include "quorrin/engine/search/iterate.h"

#include <algorithm>

#include "quorrin/engine/board.h"
#include "quorrin/engine/hash.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/ordering.h"
#include "quorrin/engine/search/root.h"
#include "quorrin/engine/search/search.h"
#include "quorrin/engine/search/timecontrol.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

using namespace root_constants;
using namespace search_constants;

constexpr int FirstLineDepth = 90;
constexpr int LastLineDepth = 3630;
constexpr int SingleMoveLineDepth = 270;  // a timed search with one root move stops beyond it
constexpr int AllMatesBand = 32668;
constexpr std::int64_t SpeedUpdateAfter = 100;  // centiseconds
constexpr int NoCutoffDepth = 1 << 20;          // a probe at this depth only fetches the move

// The root move k, now made, becomes the best of this iteration.
void take_best(Engine& e, int k, int v, int depth, int side) {
  Tree& t = *e.tree;
  const Move m = e.root_moves()[k];
  e.search.root_value = v;
  take_child_pv(t, 1, m);
  t.ply[1].pv.iteration = e.search.iteration;
  record_killer_and_history(t, 1, depth, side, m);
  if constexpr (kVersion.stores_root_results) {
    // The bound belongs to the root position: the move is taken back for the
    // store (otherwise it would land under the key of the position after it).
    unmake_move(t, 1, m, side);
    store_hash(t, 1, depth, side, kBoundLower, v, false);
    make_move(t, 1, m, side);
  }
}

// The child search of a root move with the given window.
int search_line(Engine& e, int alpha, int beta, int other, int depth) {
  e.search.node_alpha = -beta;
  e.search.node_beta = -alpha;
  return -search_root_child(e, alpha, beta, other, depth);
}

// The best-scored moves go to the first places (each place filled by
// bubbling up the best remaining score), the rest by nodes spent.
void order_lines(Engine& e, int lines) {
  Tree& t = *e.tree;
  Move* moves = e.root_moves();
  int* scores = e.search.root_scores;
  const int count = e.root_count();
  const int places = std::min(lines, count);
  for (int p = 0; p < places; ++p) {
    int best = p;
    for (int j = p + 1; j < count; ++j)
      if (scores[j] > scores[best]) best = j;
    for (int j = best; j > p; --j) {
      std::swap(moves[j], moves[j - 1]);
      std::swap(scores[j], scores[j - 1]);
      std::swap(t.root_nodes[j], t.root_nodes[j - 1]);
    }
  }
  order_by_nodes(e, places);
}

bool occurs_in(const Move* line, int n, Move m) { return std::find(line, line + n, m) != line + n; }

}  // namespace

void report_line(Engine& e, int v, int beta, int iteration) {
  if (stopped(e)) return;
  Tree& t = *e.tree;
  Move line[kPlySlots];
  int n = 0;
  line[n++] = t.ply[1].move;
  if (v < beta) {
    // The variation below the root move, as the child search left it.
    const PrincipalVariation& below = t.ply[2].pv;
    int side = opponent(e.search.root_side);
    int ply = 2;
    for (; ply < below.end && ply < kMaxPly; ++ply) {
      const Move m = below.moves[ply];
      if (!pv_move_is_legal(t, ply, side, m)) break;
      make_move(t, ply, m, side);
      line[n++] = m;
      side = opponent(side);
    }
    // Extend it from the transposition table with legal moves only.
    if (below.hash_hit && ply == below.end) {
      for (; ply < kMaxPly; ++ply) {
        int a = -WindowInfinity;
        int b = WindowInfinity;
        probe_hash(t, ply, NoCutoffDepth, side, a, b);
        const Move m = t.ply[ply].hash_move;
        if (m == 0 || occurs_in(line, n, m) || !move_is_valid(t, ply, side, m)) break;
        make_move(t, ply, m, side);
        if (in_check(t, side)) {
          unmake_move(t, ply, m, side);
          break;
        }
        line[n++] = m;
        side = opponent(side);
      }
    }
    for (int p = ply - 1; p >= 2; --p) {
      side = opponent(side);
      unmake_move(t, p, line[p - 1], side);
    }
  }
  tell_nodes(e, t.stats.nodes);
  tell_line(e, line, n, v, iteration);
}

int iterate_lines(Engine& e, int side) {
  SearchState& s = e.search;
  Tree& t = *e.tree;
  if (!begin_search(e, side)) return 0;
  const int other = opponent(side);
  const int lines = e.settings.lines;
  s.alpha = -WindowInfinity;
  s.beta = WindowInfinity;
  s.root_value = -WindowInfinity;
  std::fill(s.root_scores, s.root_scores + kMaxMoves, -WindowInfinity);
  for (s.iteration = 1;; ++s.iteration) {
    const int depth = FirstLineDepth + kPly * (s.iteration - 1);
    if (depth > LastLineDepth) break;
    const int count = e.root_count();
    if (e.control.timed.load(std::memory_order_relaxed) && count == 1 && depth > SingleMoveLineDepth)
      break;
    tell_depth(e, s.iteration);
    repetition_enter(t, 1, side);
    t.ply[1].in_check = in_check(t, side);
    s.root_value = -WindowInfinity;
    std::fill(t.root_taken, t.root_taken + kMaxMoves, 0);
    s.fail_high = s.fail_low = false;
    set_check_interval(e);
    for (int k = 0; k < count; ++k) {
      const Move m = e.root_moves()[k];
      t.root_taken[k] = 1;
      t.ply[1].move = m;
      int ext = root_extension(e, m, side);
      tell_current_move(e, m, k + 1, count);
      make_move(t, 1, m, side);
      if (in_check(t, other)) ext += CheckExtension;
      const int d = depth + std::min(ext, 0);
      const std::uint64_t before = t.stats.nodes;
      int v;
      if (k < lines) {
        v = search_line(e, -WindowInfinity, WindowInfinity, other, d);
        if (stopped(e)) {
          unmake_move(t, 1, m, side);
          return 0;
        }
        s.root_scores[k] = v;
        report_line(e, v, WindowInfinity, s.iteration);
        if (v > s.root_value) take_best(e, k, v, depth, side);
      } else {
        const int w = shown_scores(e).lowest;
        v = search_line(e, -w - 1, -w, other, d);
        if (stopped(e)) {
          unmake_move(t, 1, m, side);
          return 0;
        }
        s.root_scores[k] = v;
        if (v >= w + 1) {
          tell_nodes(e, t.stats.nodes);
          if (v >= s.root_value) take_best(e, k, v, depth, side);
          s.root_value = w;
          v = search_line(e, -WindowInfinity, WindowInfinity, other, d);
          if (stopped(e)) {
            unmake_move(t, 1, m, side);
            return 0;
          }
          s.root_scores[k] = v;
          if (v >= s.root_value) take_best(e, k, v, depth, side);
          report_line(e, v, WindowInfinity, s.iteration);
        }
      }
      t.root_nodes[k] = t.stats.nodes - before;
      unmake_move(t, 1, m, side);
      tell_nodes(e, t.stats.nodes);
    }
    if (time_is_up(e, true)) {
      s.abort = true;
      e.control.stop.store(true, std::memory_order_relaxed);
      return 0;
    }
    const std::int64_t el = elapsed_cs(e);
    if (el > SpeedUpdateAfter) update_speed(e);
    const ShownScores shown = shown_scores(e);
    if (s.iteration >= 2 && (shown.lowest > AllMatesBand || shown.highest < -AllMatesBand))
      return 0;
    const int limit = e.limits.depth_limit;
    if (limit > 0 && s.iteration >= limit) return 0;
    if (s.abort || stopped(e)) return 0;
    if (e.control.timed.load(std::memory_order_relaxed) && el >= e.limits.target) return 0;
    order_lines(e, lines);
  }
  return 0;
}

QUORRIN_NAMESPACE_END
