// The deepening driver.  A pass searches iterations 1, 2, ... of one root
// list; Eng11 ends a pass through the stop bit with the next-best flag set,
// and the next pass searches the list without the moves already given.  A
// stop from Eng3 is kept apart (the hard stop), so that a next-best restart
// cannot clear it.
#include "belvane/glue/iterate.h"

#include "belvane/engine/hash.h"
#include "belvane/engine/ordering.h"
#include "belvane/engine/search.h"
#include "belvane/glue/reports.h"

BELVANE_NAMESPACE_BEGIN
namespace {

constexpr Score kMateScore = kMateBand;  // an iteration beyond +-this has found a mate
constexpr int kSingleMoveIterations = 4;

bool stop_bit(const GlueState& g) {
  return (g.engine.search.control.load(std::memory_order_relaxed) & kControlStop) != 0;
}

// Clears the stop bit unless a real stop has come.
void clear_stop_bit(GlueState& g) {
  SearchState& s = g.engine.search;
  s.control.fetch_and(static_cast<std::uint8_t>(~kControlStop));
  if (g.hard_stop.load()) s.control.fetch_or(kControlStop);
}

// Hash, history, principal variation and the root list of a new pass.
void prepare_root(GlueState& g) {
  Engine& e = g.engine;
  clear_pv(e);
  clear_hash(e.search.hash);
  mark_game_positions(e);
  clear_history(e);
  build_root_moves(e);
  g.root_moves.store(e.search.root_count);
}

bool same_move(const BelvaneMove& a, const BelvaneMove& b) {
  return a.from == b.from && a.to == b.to && a.flags == b.flags;
}

}  // namespace

void drop_given_moves(GlueState& g) {
  Engine& e = g.engine;
  SearchState& s = e.search;
  int passes = g.passes.load();
  if (passes == 0) return;
  if (s.root_count <= 1 && passes <= 1) {
    g.passes.store(0);
    clear_stop_bit(g);
    return;
  }
  sort_root_moves(e);
  if (passes < kExcludedMoves) g.excluded[passes] = s.root_moves[0];
  prepare_root(g);
  if (passes >= s.root_count || passes >= kExcludedMoves) {
    passes = 0;  // every move has been given: the full list again
  } else {
    for (int k = 1; k <= passes; ++k)
      for (int i = 0; i < s.root_count; ++i)
        if (same_move(s.root_moves[i], g.excluded[k])) {
          for (int j = i; j + 1 < s.root_count; ++j) {
            s.root_moves[j] = s.root_moves[j + 1];
            s.root_scores[j] = s.root_scores[j + 1];
          }
          --s.root_count;
          break;
        }
  }
  g.passes.store(passes);
  g.root_moves.store(s.root_count);
  init_search_pass(e);
  clear_stop_bit(g);
}

int deepening_driver(GlueState& g, std::uint32_t target_ms, std::uint32_t maximum_ms, int depth,
                     std::uint8_t limit) {
  Engine& e = g.engine;
  SearchState& s = e.search;
  s.target_ms = target_ms;
  s.maximum_ms = maximum_ms;
  s.limit = limit;
  s.lines_wanted = g.lines_wanted;
  s.start_ms = GetTickCount();
  prepare_root(g);
  init_search_pass(e);
  if (s.root_count == 0) return 0;
  if (stop_bit(g)) return 1;
  g.passes.store(0);
  const bool several = g.lines_wanted > 1;
  for (;;) {
    drop_given_moves(g);
    g.next_best.store(0);
    // The contempt: every static value the root side meets rises by it.
    e.rec(0).score -= g.contempt;
    e.rec(0).search_score -= g.contempt;
    const unsigned last = static_cast<unsigned>(depth);
    for (unsigned i = 1; i <= last; ++i) {
      sort_root_moves(e);
      reset_root_scores(e);
      report_depth(g, static_cast<int>(i));
      if (several)
        search_root_lines(e, static_cast<int>(i));
      else
        search_root(e, static_cast<int>(i));
      report_line_table(g);
      if (stop_bit(g) || (s.limit & kLimitTimeUp)) break;
      if (several) {
        if ((s.lowest_shown > kMateScore && s.highest_shown > kMateScore) ||
            (s.lowest_shown < -kMateScore && s.highest_shown < -kMateScore))
          break;
      } else if (s.root_score > kMateScore || s.root_score < -kMateScore) {
        break;
      }
      if (s.root_count <= 1 && i >= kSingleMoveIterations && g.passes.load() == 0) break;
      if (time_up(e, s.target_ms / 2)) break;
      order_quiet_pieces(e);
    }
    g.passes.fetch_add(1);
    if (!g.next_best.load() || g.hard_stop.load()) return 1;
  }
}

BELVANE_NAMESPACE_END
