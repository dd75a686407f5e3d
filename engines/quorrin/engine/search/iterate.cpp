// Iterative deepening of one best line.
#include "quorrin/engine/search/iterate.h"

#include <algorithm>

#include "quorrin/engine/ordering.h"
#include "quorrin/engine/search/root.h"
#include "quorrin/engine/search/search.h"
#include "quorrin/engine/search/timecontrol.h"

// Deepens the search one iteration at a time, each with a narrow score window around the previous
// result, and widens the window when the score falls outside it. The window, best score and flags
// live in SearchState, shared with the root search and the time check. The last score found inside
// its window is what the caller gets, even when a later iteration is cut short.
QUORRIN_NAMESPACE_BEGIN
namespace {

using namespace root_constants;
using namespace search_constants;

constexpr std::uint64_t FastSpeed = 10000;  // estimate when almost no time has passed

bool search_is_timed(const Engine& e) { return e.control.timed.load(std::memory_order_relaxed); }

void clear_taken(Engine& e) { std::fill(e.tree->root_taken, e.tree->root_taken + kMaxMoves, 0); }

}  // namespace

int iterate(Engine& e, int side) {
  SearchState& s = e.search;
  Tree& t = *e.tree;
  if (!begin_search(e, side)) return s.last_score;
  s.alpha = -WindowInfinity;
  s.beta = WindowInfinity;
  s.root_value = s.alpha;
  for (s.iteration = 1; s.iteration <= MaxIteration; ++s.iteration) {
    // With a single root move a timed search has nothing to choose, so it ends early.
    if (search_is_timed(e) && e.root_count() == 1 && s.iteration > SingleMoveIterations) break;
    tell_depth(e, s.iteration);
    if (s.iteration > 1) follow_pv(e, side);
    clear_taken(e);
    s.fail_high = s.fail_low = false;
    set_check_interval(e);
    int v = 0;
    while (!s.abort && !stopped(e)) {
      v = search_root(e, s.alpha, s.beta, side, root_depth(s.iteration));
      if (v >= s.beta) {
        s.fail_high = true;
        // Only the upper side opens. Freeing the first root move lets it be searched again, while
        // the other marks stay.
        s.alpha = s.beta - 1;
        s.root_value = s.beta - 1;
        s.beta = WindowInfinity;
        t.root_taken[0] = 0;
        continue;
      }
      // After a fail-high any result below beta is accepted, so the window does not reopen
      // downwards.
      if (v > s.alpha || s.fail_high) break;
      // No move reached alpha, so all root moves are searched again with the lower bound removed.
      clear_taken(e);
      s.fail_low = true;
      s.alpha = -WindowInfinity;
      s.root_value = s.alpha;
      s.easy_move = false;
    }
    // Both failures reset root_value to alpha, so a stop before a new best score keeps the older
    // last_score.
    if (s.root_value > s.alpha && s.root_value < s.beta) s.last_score = s.root_value;
    const std::int64_t el = elapsed_cs(e);
    // Centiseconds to seconds: 1000000 nodes in 50 give 2000000. Very short times use the fixed
    // estimate, which also avoids dividing by zero.
    s.nodes_per_second = el > 10 ? t.stats.nodes * 100 / static_cast<std::uint64_t>(el) : FastSpeed;
    s.alpha = v - AspirationWidth;
    s.root_value = v - AspirationWidth;
    s.beta = v + AspirationWidth;
    const int limit = e.limits.depth_limit;
    if (limit > 0 && s.iteration >= limit) break;
    if (s.abort || stopped(e)) break;
    if (search_is_timed(e) && el >= e.limits.target) break;
    order_by_nodes(e, 1);
  }
  update_speed(e);
  return s.last_score;
}

QUORRIN_NAMESPACE_END
