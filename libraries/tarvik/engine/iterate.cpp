// The search drivers: per-search reset, root draw tests, root list and
// the deepening loops.
#include "tarvik/engine/iterate.h"

#include "platform/win32.h"
#include "tarvik/engine/evaluate.h"
#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"
#include "tarvik/engine/prepare.h"
#include "tarvik/engine/search.h"

namespace tarvik {

// Runs a root search: tarvik_start_search resets the clock, stop flag and node count and must come
// first, then tarvik_search_root prepares the position, rules out draws, lists the legal moves and
// hands them to a Driver. The Driver deepens either one best line or several, with a window around
// the last score and re-searches when a score falls outside it. Scores, alpha and beta stay in
// White's view, so a Black root fails high at alpha. An interrupted search is discarded in favour
// of the move's previous score.
int tarvik_repetitions(const Position& pos, std::uint32_t check) {
  const int n = pos.n;
  const int b = pos.cur->irreversible;
  // Once n is at least 101 past the irreversible mark, 50 comes back without a scan, which
  // satisfies both the caller that wants 2 and the one that wants 1.
  if (n - 5 >= b + 96) return 50;
  int count = 0;
  // Looks at every other entry and at nothing before the irreversible mark: n = 12 and b = 3
  // compare entries 7, 5 and 3.
  for (int i = n - 5; i >= b && i >= 0; i -= 2)
    if (pos.history[i] == check) ++count;
  return count;
}

// Needs two earlier occurrences at the root, while drawn_after settles for one after a root move.
// The material rule holds only without pawns and out of check.
int tarvik_root_draw(const Position& pos) {
  const PlyRecord& p = *pos.cur;
  if (tarvik_repetitions(pos, key_high(p.key)) >= 2) return 1;
  if (p.pawns[White] == 0 && p.pawns[Black] == 0 && !in_check(p.check) && p.material[White] <= 4 &&
      p.material[Black] <= 4)
    return 1;
  return 0;
}

int tarvik_root_moves(Engine& e, int side) {
  Position& pos = e.pos;
  SearchState& s = e.search;
  s.root_count = 0;
  s.root_key = pos.cur->key;
  pos.cur->alpha = side == White ? -MateScore : MateScore;
  pos.order = OrderingMoves{};  // nothing of an earlier search orders the root list
  tarvik_generate_side(pos, side);
  const PlyRecord& root = *pos.cur;
  for (int i = root.list_start; i < root.list_end && s.root_count < MaxRootMoves; ++i) {
    const Move m = pos.moves[i].move;
    // Generated moves may be illegal; a make that returns false is not followed by an unmake, and
    // its move stays off the list.
    if (!tarvik_make_side(pos, side, m)) continue;
    RootMove& r = s.root[s.root_count++];
    // Clears what an earlier search left in this slot, since the node count is only added to from
    // here on.
    r = RootMove{};
    r.move = m;
    tarvik_unmake_side(pos, side);
  }
  return s.root_count;
}

// Besides answering whether time is up, this publishes the elapsed tenths that elapsed_seconds
// reads back, and raises `largest` without ever lowering it.
bool tarvik_time_up(Engine& e, std::uint32_t now_ms) {
  SearchClock& c = e.clock;
  const std::int32_t elapsed = tarvik_elapsed_tenths(c, now_ms);
  c.elapsed.store(elapsed, std::memory_order_relaxed);
  if (elapsed > c.largest.load(std::memory_order_relaxed)) c.largest.store(elapsed, std::memory_order_relaxed);
  return tarvik_time_is_up(c.iteration_depth.load(std::memory_order_relaxed), c.depth_cap.load(std::memory_order_relaxed),
                           c.budget.load(std::memory_order_relaxed), c.extra.load(std::memory_order_relaxed), elapsed);
}

void tarvik_start_search(Engine& e) {
  tarvik_reset_plies(e.pos);
  SearchClock& c = e.clock;
  c.start_ms.store(GetTickCount(), std::memory_order_relaxed);
  c.elapsed.store(0, std::memory_order_relaxed);
  c.largest.store(0, std::memory_order_relaxed);
  // tarvik_search_root gives up at once while this flag is set, so it has to be cleared before
  // that call.
  e.stop.store(0, std::memory_order_relaxed);
  e.nodes.reset(e.pos);
  const Budget b = tarvik_time_budget(e.clock_setting, e.pos.moves_since_setup);
  c.total.store(b.total, std::memory_order_relaxed);
  c.budget.store(b.budget, std::memory_order_relaxed);
  c.extra.store(0, std::memory_order_relaxed);
  c.depth_cap.store(e.clock_setting.depth_cap, std::memory_order_relaxed);
  e.search.depth = 0;
  e.search.pv_length = 0;
  // Keeps report_again from repeating a line of the previous search.
  e.search.saved_count = 0;
}

namespace {

constexpr int FirstWindowBelow = 45;  // the root side's aspiration window: wider below
constexpr int FirstWindowAbove = 25;
// Multiplied by 4 for each further attempt: 60, 240, 960, 3840.
constexpr int WidenBase = 60;

// The root searches of one side to move.
struct Driver {
  Engine& e;
  Position& pos;
  SearchState& st;
  const int side;
  Driver(Engine& engine, int s) : e(engine), pos(engine.pos), st(engine.search), side(s) {}

  bool stopped() const { return e.stop.load(std::memory_order_relaxed) != 0; }
  bool timed() const { return e.search_state.load(std::memory_order_relaxed) == StateTimed; }
  int worst() const { return side == White ? -MateScore : MateScore; }
  int root_view(int s) const { return side == White ? s : -s; }
  bool better(int s, int than) const { return side == White ? s > than : s < than; }
  // A good score for Black is a low one in White's view: with a window of 5 to 75, a Black root
  // fails high at 5 or less and low at 75 or more.
  bool fails_high(int s) const { return side == White ? s >= st.beta : s <= st.alpha; }
  bool fails_low(int s) const { return side == White ? s <= st.alpha : s >= st.beta; }
  std::int32_t elapsed_seconds() const {
    // Called to refresh the stored time; its answer is ignored. Seconds round down, so 59 tenths
    // give 5.
    tarvik_time_up(e, GetTickCount());
    return e.clock.elapsed.load(std::memory_order_relaxed) / 10;
  }
  Budget budget() const { return e.clock.current_budget(); }
  void set_extra(int num, int den) {
    e.clock.extra.store(tarvik_set_extra(budget(), e.clock.extra.load(std::memory_order_relaxed), num, den),
                        std::memory_order_relaxed);
  }
  void add_extra(int num, int den) {
    e.clock.extra.store(tarvik_add_extra(budget(), e.clock.extra.load(std::memory_order_relaxed), num, den),
                        std::memory_order_relaxed);
  }
  void no_extra() { e.clock.extra.store(0, std::memory_order_relaxed); }

  // The reply to a root move, by the opponent's node of the window's kind.
  int reply() {
    const int d = st.depth;
    // A window one point wide is described by alpha alone; a wider one goes to the entry that
    // takes both edges. The template argument is the opponent, who is to move after the root move.
    if (st.beta == st.alpha + 1)
      return side == White ? tarvik_search_entry<Black>(e, st.alpha, d) : tarvik_search_entry<White>(e, st.alpha, d);
    return side == White ? tarvik_search_pv_entry<Black>(e, st.alpha, st.beta, d)
                         : tarvik_search_pv_entry<White>(e, st.alpha, st.beta, d);
  }
  int reply_pv() {
    const int d = st.depth;
    return side == White ? tarvik_search_pv_entry<Black>(e, st.alpha, st.beta, d)
                         : tarvik_search_pv_entry<White>(e, st.alpha, st.beta, d);
  }
  // The position after the root move is drawn without a search.
  bool drawn_after() const { return tarvik_repetitions(pos, key_high(pos.cur->key)) >= 1 || tarvik_root_draw(pos); }

  void search_move(RootMove& r) {
    tarvik_make_side(pos, side, r.move);
    const std::uint64_t before = e.nodes.fold(pos);
    int score;
    if (drawn_after()) {
      score = 0;
      st.pv_length = 0;  // its line is the move alone
    } else {
      score = reply();
      // A search cut short gives no usable score, so the last known one stays.
      if (stopped()) score = r.previous;
    }
    r.score = score;
    r.previous = score;
    tarvik_unmake_side(pos, side);
    // Nodes add up over all iterations; sort_by_nodes and the budget cut in deepen work with the
    // sum.
    r.nodes += e.nodes.fold(pos) - before;
  }

  // Widening of attempt i after the score s failed.
  void widen(int i, int s, bool upward) {
    std::int64_t w = WidenBase;
    for (int k = 0; k < i && w < 100000; ++k) w *= 4;
    if (upward) {
      // With s = 100, attempt 1 puts beta at 340; attempt 2 would give 1060, which is above 1000
      // and so opens the bound. Alpha moves up to 99, which keeps s itself inside the window.
      st.beta = static_cast<std::int32_t>(std::min<std::int64_t>(s + w, MateScore));
      if (st.beta > 1000 && i >= 2) st.beta = OpenBound;
      if (s > st.alpha) st.alpha = s - 1;
    } else {
      st.alpha = static_cast<std::int32_t>(std::max<std::int64_t>(s - w, -MateScore));
      if (st.alpha < -1000 && i >= 2) st.alpha = -OpenBound;
      if (s < st.beta) st.beta = s + 1;
    }
  }

  // Re-searches while the move keeps failing high (high) or low (!high).
  void research(int index, RootMove& r, bool high) {
    tarvik_make_side(pos, side, r.move);
    const std::uint64_t before = e.nodes.fold(pos);
    if (drawn_after()) {
      r.score = r.previous = 0;
      st.pv_length = 0;
    } else {
      // More time is requested when a later move challenges the best one, and a larger share when
      // a move fails low.
      if (high && index != 0) add_extra(1, 1);
      if (!high) add_extra(4, 1);
      // Beta rises for a White root failing high or a Black root failing low; in the other two
      // cases alpha falls.
      const bool upward = high == (side == White);
      for (int i = 0; !stopped(); ++i) {
        const int s = r.score;
        widen(i, s, upward);
        report_move(r.move, announced(s, high));
        const int score = reply_pv();
        if (stopped()) {
          r.score = r.previous;
          break;
        }
        r.score = r.previous = score;
        // Ends on any score that no longer fails in the same direction, even one that now lies
        // beyond the opposite edge.
        if (high ? !fails_high(score) : !fails_low(score)) break;
      }
    }
    tarvik_unmake_side(pos, side);
    r.nodes += e.nodes.fold(pos) - before;
  }

  // ---- Reports ----

  // The score a re-search announces its move with: the score that failed,
  // a bound on the move's value (from below when it failed high for the
  // root side).  It goes out as a main line, a claim on the root's value,
  // so a mate distance is only told where the bound proves it for the
  // root: a bound towards mating that the search has not proved, and any
  // bound towards being mated (the move alone being mated proves nothing
  // of the root while other moves remain), stay just outside the mate
  // scores.
  int announced(int s, bool high) const {
    int rv = root_view(s);
    if (rv < -MateBand) rv = -MateBand;
    if (!high && rv > MateBand) rv = MateBand;
    return root_view(rv);
  }

  // The line of the ply records from the root, replayed on the board: it
  // ends before the first move that is not a legal move of its position.
  // The replay's makes count as nodes (the clock thread may fold the
  // counter meanwhile, so it is never set back).
  int collect_line(TarvikMove (&out)[MaxLine]) {
    Move moves[MaxLine];
    // One more than pv_length, as the root move comes first; the other limit keeps the index i + 1
    // at most MaxPly - 1.
    const int wanted = std::min(st.pv_length + 1, std::min(MaxLine, MaxPly - 1));
    // Copied up front, because the replay below walks through these same ply records.
    for (int i = 0; i < wanted; ++i) moves[i] = pos.stack[i + 1].pv_move;
    const std::uint8_t deepest = pos.deepest;
    int made = 0, count = 0;
    for (int i = 0; i < wanted; ++i) {
      const int s = pos.side;
      const Move m = moves[i];
      tarvik_generate_side(pos, s);
      Move found = NoMove;
      const PlyRecord& p = *pos.cur;
      for (int j = p.list_start; j < p.list_end; ++j) {
        const Move g = pos.moves[j].move;
        if (move_from(g) != move_from(m) || move_to(g) != move_to(m)) continue;
        if ((move_flags(g) & FlagPromotion) && (move_flags(m) & FlagPromotion) && promoted_type(g) != promoted_type(m))
          continue;
        // A stored move without the promotion flag matches the queen promotion only; otherwise the
        // first generated promotion on these squares would be taken, whatever its piece.
        if ((move_flags(g) & FlagPromotion) && !(move_flags(m) & FlagPromotion) && promoted_type(g) != Queen) continue;
        found = g;
        break;
      }
      if (found == NoMove || !tarvik_make_side(pos, s, found)) break;
      ++made;
      if (!tarvik_export_move(found, out[count])) break;
      ++count;
    }
    // Counts moves made, not moves exported: a move that failed to export is on the board too. The
    // last mover is the opposite of pos.side.
    for (int i = 0; i < made; ++i) tarvik_unmake_side(pos, pos.side ^ 1);
    pos.deepest = deepest;
    return count;
  }

  // A main line tells the root's value.  A move that is mated is the best
  // so far only among the moves searched: until the last root move is
  // searched that proves no mate of the root, so its line is told just
  // outside the mate scores and held back (held_line) to be told again
  // with its mate once the iteration has searched every move.
  void report_line(int score, bool multi, bool settled = true) {
    TarvikMove line[MaxLine];
    const int count = collect_line(line);
    // A newer best line drops the one held back before it.
    held_count = 0;
    if (count == 0) return;
    int told = score;
    if (!multi && !settled && root_view(score) < -MateBand) {
      // root_view undoes itself, so `told` is in White's view here and the send below turns it
      // back into -MateBand.
      told = root_view(-MateBand);
      std::copy(line, line + count, held_line);
      held_count = count;
      held_score = root_view(score);
    }
    std::copy(line, line + count, st.saved_line);
    st.saved_count = count;
    st.saved_score = root_view(told);
    auto* send = multi ? e.listener.multiline : e.listener.mainline;
    if (send) send(line, count, root_view(told));
  }
  // The held line of a mated best move, once every root move is searched.
  void report_held() {
    if (held_count < 1 || held_count > MaxLine) return;
    if (e.listener.mainline) e.listener.mainline(held_line, held_count, held_score);
    held_count = 0;
  }
  TarvikMove held_line[MaxLine];
  int held_count = 0;
  int held_score = 0;
  void report_again() {
    if (st.saved_count < 1 || st.saved_count > MaxLine) return;
    if (e.listener.mainline) e.listener.mainline(st.saved_line, st.saved_count, st.saved_score);
    st.saved_count = 0;
  }
  void report_move(Move m, int score) {
    TarvikMove t;
    if (!tarvik_export_move(m, t)) return;
    if (e.listener.mainline) e.listener.mainline(&t, 1, root_view(score));
  }
  void report_current(Move m, int index, int total) {
    TarvikMove t;
    if (!tarvik_export_move(m, t)) return;
    if (e.listener.current_move) e.listener.current_move(&t, index, total);
  }
  void report_depth(int depth) {
    if (e.listener.search_depth) e.listener.search_depth(depth, pos.deepest);
  }

  void begin_iteration(int depth) {
    st.depth = depth;
    e.clock.iteration_depth.store(depth, std::memory_order_relaxed);
    // Lets lines run past the nominal depth: depth 7 gives 7 + 3 + 10 = 20.
    st.ply_limit = depth + depth / 2 + 10;
    report_depth(depth);
  }
  void aspiration(int s) {
    // For s = 30 a White root gets -15 to 55 and a Black root 5 to 75.
    if (side == White) {
      st.alpha = s - FirstWindowBelow;
      st.beta = s + FirstWindowAbove;
    } else {
      st.alpha = s - FirstWindowAbove;
      st.beta = s + FirstWindowBelow;
    }
    // Next to the mate scores the near edge is opened fully and the far one is drawn in to 5
    // points from s.
    if (st.beta > MateScore) {
      st.beta = OpenBound;
      st.alpha = s - 5;
    }
    if (st.alpha < -MateScore) {
      st.alpha = -OpenBound;
      st.beta = s + 5;
    }
  }
  void full_window() {
    st.alpha = -MateScore;
    st.beta = MateScore;
  }
  void null_window_at(int s) {
    // Only a score strictly better than s fails high: with s = 30, White needs 31 or more and
    // Black 29 or less.
    st.alpha = side == White ? s : s - 1;
    st.beta = st.alpha + 1;
  }
  void new_best(const RootMove& r, bool multi, bool settled = true) {
    pos.cur->flags |= FlagRaisedAlpha;
    // Must be set before report_line, whose line starts with the root record's move.
    pos.cur->pv_move = r.move;
    st.best_move = r.move;
    report_line(r.score, multi, settled);
  }
  void fold() {
    e.nodes.fold(pos);
    no_extra();
  }

  void sort_by_nodes() {
    // Place 0 keeps the best move; the rest go by falling node count, so the moves that took most
    // work come first in the next iteration.
    for (int i = 1; i < st.root_count; ++i) {
      int m = i;
      for (int j = i + 1; j < st.root_count; ++j)
        if (st.root[j].nodes > st.root[m].nodes) m = j;
      if (m != i) std::swap(st.root[i], st.root[m]);
    }
  }

  void deepen(int cap);
  void deepen_lines(int lines, int cap);
};

void Driver::deepen(int cap) {
  // Depths run 1, 3, 5, 6, 7 when time allows; a cap of 4 gives 1, 3, 4, because the step shrinks
  // rather than overshoot.
  int depth = 1, step = 2;
  bool easy = true;
  int previous = 0;
  st.completed_depth = 0;
  pos.deepest = 1;
  while (true) {
    begin_iteration(depth);
    if (depth == 1)
      full_window();
    else
      aspiration(previous);
    st.best = worst();
    for (int k = 0; k < st.root_count; ++k) {
      st.root_index = k;
      if (k == 0) pos.deepest = 0;
      report_current(st.root[k].move, k + 1, st.root_count);
      search_move(st.root[k]);
      if (stopped()) break;
      RootMove& r = st.root[k];
      bool failed_high = false;
      if (k == 0) {
        if (fails_low(r.score)) {
          // From depth 4 on, a failing first move rules out the halving of the budget further down
          // for the rest of the search.
          if (depth >= 4) easy = false;
          research(k, r, false);
        }
        // The first move has held its score, so any extra time still granted is withdrawn.
        if (!fails_high(r.score) && root_view(r.score) >= root_view(previous)) no_extra();
      }
      if (fails_high(r.score) && !stopped()) {
        research(k, r, true);
        failed_high = true;
      }
      if (k == 0) report_depth(depth);
      if (better(r.score, st.best)) {
        st.best = r.score;
        new_best(r, false, k == st.root_count - 1);
        // r refers to place k, which the shift overwrites, so the move is copied first. The others
        // keep their order: with k = 2, a b c becomes c a b.
        const RootMove moved = r;
        for (int i = k; i > 0; --i) st.root[i] = st.root[i - 1];
        st.root[0] = moved;
      } else if (failed_high) {
        // The re-search announced this move on its own, yet it proved no better, so the best line
        // is told again.
        report_again();
      }
      // Later moves only have to show whether they beat the best score, which a window one point
      // wide decides.
      if (side == White) {
        st.alpha = st.best;
        st.beta = st.best + 1;
      } else {
        st.alpha = st.best - 1;
        st.beta = st.best;
      }
      if (st.alpha < -MateScore) st.alpha = -OpenBound;
      if (st.beta > MateScore) st.beta = OpenBound;
      if (stopped()) break;
    }
    if (!stopped()) report_held();
    held_count = 0;
    sort_by_nodes();
    st.root_index = 0;
    const int s = st.root[0].score;
    // A stopped iteration leaves the completed fields at the last one that finished.
    if (!stopped()) {
      st.completed_depth = depth;
      st.completed_score = s;
      st.completed_move = st.root[0].move;
    }
    fold();
    const std::uint64_t total = e.nodes.fold(pos);
    const std::int32_t elapsed = elapsed_seconds();
    if (easy && elapsed >= 5 && depth > 4) {
      // With 30 root moves the first needs 95 - 15 = 80 percent of all nodes to halve the budget.
      // This can happen again at later depths, but the budget stays at 1 or more.
      const std::uint64_t need = total * static_cast<std::uint64_t>(std::max(0, 95 - st.root_count / 2));
      if (st.root[0].nodes * 100 >= need)
        e.clock.budget.store(std::max(1, e.clock.budget.load(std::memory_order_relaxed) / 2), std::memory_order_relaxed);
    }
    const int rv = root_view(s);
    if (st.root_count == 1 && depth >= 5 && timed()) break;
    if (stopped()) break;
    // A mate closer than the depth already searched ends a timed search: at depth 5, a root view
    // of MateScore - 4 or -MateScore + 5 is enough.
    if (timed() && depth >= 5 && (MateScore - rv < depth || rv + MateScore <= depth)) break;
    const std::int32_t budget_now = e.clock.budget.load(std::memory_order_relaxed);
    // After a drop of more than 20, say from 30 to 9, a timed search may go on until the whole
    // budget is used; otherwise it starts another iteration only with at most half used. An
    // untimed search continues in both cases.
    if (depth > 1 && rv < root_view(previous) - 20) {
      if (elapsed <= budget_now)
        set_extra(1, 1);
      else if (timed())
        break;
    } else {
      if (2 * static_cast<std::int64_t>(elapsed) <= budget_now)
        set_extra(1, 2);
      else if (timed())
        break;
    }
    if (depth >= 5 || depth + step > cap) step = 1;
    // Skipping a depth is given up once more than a quarter of the budget is gone.
    if (step == 2 && 4 * static_cast<std::int64_t>(elapsed) > budget_now) step = 1;
    previous = s;
    depth += step;
    if (depth > cap) break;
  }
  // Relies on the completed fields, so a stopped iteration is not learned; completed_depth was
  // zeroed at the start, which keeps out results of an earlier search.
  if (e.options.value[14] != 0 && st.completed_depth >= LearnMinDepth)
    tarvik_learn_store(e.learn, st.root_key, static_cast<std::uint16_t>(st.completed_move & 0x7777),
                       st.completed_depth, side, st.completed_score);
}

// Searches the leading places around their own last scores and inserts each result so that the
// searched ones stand best first. A move behind them gets in only by failing high against the last
// leading score.
void Driver::deepen_lines(int lines, int cap) {
  pos.deepest = 1;
  st.root_index = 0;
  for (int depth = 1; depth <= cap; ++depth) {
    begin_iteration(depth);
    for (int k = 0; k < st.root_count; ++k) {
      st.root_index = k;
      RootMove& r = st.root[k];
      if (depth == 1)
        full_window();
      else if (k < lines)
        aspiration(r.score);
      else
        null_window_at(st.root[lines - 1].score);
      if (k == 0) pos.deepest = 0;
      report_current(r.move, k + 1, st.root_count);
      search_move(r);
      if (stopped()) break;
      bool failed_high = false;
      if (k < lines) {
        if (fails_low(r.score)) research(k, r, false);
        if (fails_high(r.score)) {
          research(k, r, true);
          failed_high = true;
        }
      } else if (fails_high(r.score)) {
        research(k, r, true);
        failed_high = true;
      }
      if (k == 0) report_depth(depth);
      if (stopped()) break;
      if (k < lines || failed_high) {
        new_best(r, true);
        const int limit = std::min(k, lines);
        // Without a weaker entry the move goes right behind those compared, and equal scores keep
        // the earlier move ahead. For White, 30 against leading scores 40, 25, 10 takes place 1
        // and pushes 10 out of the first three.
        int place = limit;
        for (int i = 0; i < limit; ++i)
          if (side == White ? st.root[i].score < r.score : st.root[i].score > r.score) {
            place = i;
            break;
          }
        if (place < k) {
          const RootMove moved = r;
          for (int i = k; i > place; --i) st.root[i] = st.root[i - 1];
          st.root[place] = moved;
        }
      }
    }
    st.root_index = 0;
    fold();
    if (st.root_count == 1 && depth >= 5 && timed()) break;
    if (stopped()) break;
    const std::int32_t elapsed = elapsed_seconds();
    // Past half the budget a timed search ends here, while an untimed one takes extra time and
    // goes on.
    if (2 * static_cast<std::int64_t>(elapsed) > e.clock.budget.load(std::memory_order_relaxed)) {
      if (timed()) break;
      set_extra(1, 2);
    }
  }
}

}  // namespace

// False means that no root move was searched: stopped, drawn or without a legal move. True says
// only that the driver ran, even if a stop cut it short.
bool tarvik_search_root(Engine& e, int lines, int depth_cap) {
  if (e.stop.load(std::memory_order_relaxed)) return false;
  tarvik_build_schedule(e);
  const int side = e.pos.side;
  e.search.side = side;
  tarvik_prepare_root(e, side);
  if (tarvik_root_draw(e.pos)) return false;
  if (tarvik_root_moves(e, side) == 0) return false;
  // The flag may have been set while the root was being prepared.
  if (e.stop.load(std::memory_order_relaxed)) return false;
  Driver d(e, side);
  if (lines < 2)
    d.deepen(depth_cap);
  else
    d.deepen_lines(lines, depth_cap);
  return true;
}

}  // namespace tarvik
