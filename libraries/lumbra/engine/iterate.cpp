// The root driver and the root move loop: iterative deepening with
// aspiration windows, the reports after each iteration and with each new
// best root move, and the time policy that watches the best move's
// stability.
#include <cstdlib>
#include <cstring>

#include "lumbra/engine/makemove.h"
#include "lumbra/engine/search.h"

namespace lumbra {
namespace {

bool is_mate(int score) { return score >= MateBand || score <= -MateBand; }

bool timed(const Engine& e) { return e.clock.mode == ClockMovesToGo || e.clock.mode == ClockBlitz; }

bool stopped(const Engine& e) { return e.stop.load(std::memory_order_relaxed) != 0; }
bool pondering(const Engine& e) { return e.ponder.load(std::memory_order_relaxed) != 0; }

// Ends the search now, or while pondering at the ponder hit.
void stop_search(Engine& e) {
  if (pondering(e))
    e.stop_at_ponder_hit = true;
  else
    e.stop.store(1, std::memory_order_relaxed);
}

// Plies of the mate a score announces.
int mate_plies(int score) { return score > 0 ? Mate - 1 - score : Mate + score - 1; }

void show_depth(Engine& e, int depth, int deepest) {
  if (e.listener.show_depth) e.listener.show_depth(e.listener.ctx, depth, deepest);
}
void show_nodes(Engine& e) {
  if (e.listener.show_nodes) e.listener.show_nodes(e.listener.ctx, e.nodes, 0);
}
void show_line(Engine& e, const std::uint32_t* line, int limit, int score) {
  if (e.listener.show_mainline) e.listener.show_mainline(e.listener.ctx, line, limit, score);
}

// The root moves after the first, by their last score, highest first
// (stable, so that equal scores keep their order).
void sort_after_best(Engine& e) {
  for (int i = 2; i < e.root_count; ++i) {
    const RootMove m = e.root[i];
    int j = i;
    while (j > 1 && e.root[j - 1].score < m.score) {
      e.root[j] = e.root[j - 1];
      --j;
    }
    e.root[j] = m;
  }
}

// The end-of-iteration reports: the selected root lines, the node count,
// then the best line in single-line mode.
void report_iteration(Engine& e, int score) {
  const int selector = e.selector.load(std::memory_order_relaxed);
  if (!stopped(e) || selector != 1) sort_after_best(e);
  if (selector != 1) {
    for (int i = 0; i < e.root_count; ++i) {
      const RootMove& m = e.root[i];
      if ((i < selector || i == -selector) && m.slot >= 0) show_line(e, e.root_lines[m.slot], RootLineLength, m.score);
    }
  }
  show_nodes(e);
  // A stopped iteration may not have reached the moves that escape a mate
  // its first moves ran into: such a line is not the position's.
  if (selector == 1 && !(stopped(e) && score <= -MateBand)) show_line(e, e.best_line, BestLineLength, score);
}

// A line cut short by a table hit goes on with the moves the transposition
// table holds for the positions it reaches, each checked to be legal there,
// until the line is `limit` moves long, a position repeats or none is stored.
void complete_line(Engine& e, std::uint32_t* line, int limit) {
  Position& p = e.pos;
  int n = 0;
  int made = 0;
  for (; n < limit && line[n] != 0; ++n) {
    const std::uint32_t m = line[n];
    const std::uint32_t flags = move_flags(m);
    const int promotion = (flags & FlagPromotion) ? static_cast<int>(flags & FlagPromotionKind) : 0;
    if (lumbra_find_legal(e, move_from(m), move_to(m), promotion) == 0 || !lumbra_make_move(p, e.keys, m)) break;
    ++made;
  }
  line[n] = 0;
  if (n == made) {
    while (n < limit) {
      const std::uint32_t stored = lumbra_tt_move(e.tt, p.side, p.key_a, p.key_b);
      if (stored == 0) break;
      const std::uint32_t flags = move_flags(stored);
      const int promotion = (flags & FlagPromotion) ? static_cast<int>(flags & FlagPromotionKind) : 0;
      const std::uint32_t m = lumbra_find_legal(e, move_from(stored), move_to(stored), promotion);
      if (m == 0 || !lumbra_make_move(p, e.keys, m)) break;
      ++made;
      line[n++] = m;
      line[n] = 0;
      if (lumbra_repetition(p)) break;
    }
  }
  for (; made > 0; --made) lumbra_unmake_move(p, e.keys);
}

// The root list: the legal moves, sorted by their ordering score.
void build_root_list(Engine& e) {
  Position& p = e.pos;
  StackEntry moves[RootMovesMax];
  MoveSink sink{moves, RootMovesMax};
  OrderingHints hints;
  lumbra_generate(p, e.tables, hints, sink);
  e.root_count = 0;
  const int side = p.side;
  for (int i = 0; i < sink.count; ++i) {
    if (!lumbra_make_move(p, e.keys, moves[i].move)) continue;
    const bool legal = !lumbra_attacked(p, e.tables, king_square(p, side), opponent(side));
    lumbra_unmake_move(p, e.keys);
    if (!legal) continue;
    RootMove& r = e.root[e.root_count];
    r.move = moves[i].move;
    r.score = moves[i].score;
    r.slot = e.root_count < RootLineSlots ? e.root_count : -1;
    ++e.root_count;
  }
  // Highest ordering score first, by selection of the best remaining.
  for (int i = 0; i < e.root_count; ++i) {
    int best = i;
    for (int j = i + 1; j < e.root_count; ++j)
      if (e.root[j].score > e.root[best].score) best = j;
    if (best != i) {
      const RootMove t = e.root[i];
      e.root[i] = e.root[best];
      e.root[best] = t;
    }
  }
}

// The time extension while a root iteration goes on, from the best score so
// far against the running average.
void adjust_extension(Engine& e, int best, int average, int width, int previous) {
  if (!timed(e)) return;
  const std::int64_t target = e.clock.target;
  const int drop = average - best;
  if (drop > 5 * width)
    e.clock.extension = 5 * target;
  else if (drop > 3 * width)
    e.clock.extension = 3 * target;
  else if (drop > width)
    e.clock.extension = target;
  else if (best < previous)
    e.clock.extension = -target / 3;
}

}  // namespace

int lumbra_root_loop(Engine& e, int depth, int alpha, int beta) {
  Position& p = e.pos;
  int best = -Mate - 1;
  e.root_best = -Mate;
  for (int i = 0; i < e.root_count && best < beta; ++i) {
    RootMove& rm = e.root[i];
    if (i > 0) adjust_extension(e, best, e.average, e.width, e.previous);
    if (e.listener.show_move) e.listener.show_move(e.listener.ctx, rm.move, i + 1, e.root_count);
    int v = 0;
    bool drawn = false;
    bool searched = false;
    if ((move_flags(rm.move) & FlagMate) && rm.score <= -MateBand) {
      v = rm.score;  // known to lose by force: not searched again
    } else {
      if (!lumbra_make_move(p, e.keys, rm.move)) continue;
      e.root_move_irreversible = p.irreversible == p.game_length;
      if (lumbra_repetition(p) || p.game_length - p.irreversible > FiftyMovePlies) {
        v = DrawScore;
        drawn = true;
        e.pv[2][0] = 0;
      } else {
        v = -lumbra_search(e, 2, depth - 1, -beta, -alpha, false, e.root_count);
      }
      lumbra_unmake_move(p, e.keys);
      if (stopped(e)) return i > 0 ? best : -Mate - 1;
      searched = true;
    }
    rm.move &= ~(static_cast<std::uint32_t>(FlagDrawn | FlagMate) << 16);
    if (drawn) rm.move |= static_cast<std::uint32_t>(FlagDrawn) << 16;
    if (v <= -MateBand) rm.move |= static_cast<std::uint32_t>(FlagMate) << 16;
    rm.score = v;
    // The move's own line: the root move and the replies its search kept.
    std::uint32_t own[RootLineLength];
    if (searched) {
      own[0] = rm.move;
      int n = 1;
      for (; n < RootLineLength - 1 && e.pv[2][n - 1] != 0; ++n) own[n] = e.pv[2][n - 1];
      own[n] = 0;
      complete_line(e, own, RootLineLength - 1);
      if (rm.slot >= 0) std::memcpy(e.root_lines[rm.slot], own, sizeof own);
    } else if (rm.slot >= 0) {
      std::memcpy(own, e.root_lines[rm.slot], sizeof own);
    } else {
      own[0] = rm.move;
      own[1] = 0;
    }
    if (v > best) {
      best = v;
      if (v > alpha) alpha = v;
      e.root_best = v;
      const RootMove moved = rm;
      for (int j = i; j > 0; --j) e.root[j] = e.root[j - 1];
      e.root[0] = moved;
      if (searched) {
        e.best_line[0] = moved.move;
        int n = 1;
        for (; n < BestLineLength && e.pv[2][n - 1] != 0; ++n) e.best_line[n] = e.pv[2][n - 1];
        e.best_line[n] = 0;
        complete_line(e, e.best_line, BestLineLength);
      } else {
        int n = 0;
        for (; n < RootLineLength && own[n] != 0; ++n) e.best_line[n] = own[n];
        e.best_line[n] = 0;
      }
      if (depth >= 4) {
        show_depth(e, depth, e.deepest);
        show_nodes(e);
        // A move that loses by force says nothing of the position while
        // other moves are still to come: its line goes out only at the end
        // of the iteration, when it is known to be the best.
        if (e.selector.load(std::memory_order_relaxed) == 1 && v > -MateBand)
          show_line(e, e.best_line, BestLineLength, v);
      }
    }
  }
  return best;
}

void lumbra_deepen(Engine& e) {
  Position& p = e.pos;
  e.stop.store(0, std::memory_order_relaxed);
  e.stop_at_ponder_hit = false;
  std::memcpy(e.stack.guard, StackGuard, sizeof StackGuard);
  std::memset(e.killers, 0, sizeof e.killers);
  std::memset(e.history, 0, sizeof e.history);
  std::memset(e.root_lines, 0, sizeof e.root_lines);
  std::memset(e.best_line, 0, sizeof e.best_line);
  lumbra_prepare_root(p, e.tables, e.root_tables);
  e.root_side = p.side;
  e.root_age = p.game_length;

  build_root_list(e);
  if (e.root_count == 0) return;
  // Only the two kings: a draw, not searched.  The first legal move still
  // goes out as the line, so that the caller has a move to play.
  if (p.count[White] == 1 && p.count[Black] == 1) {
    e.best_line[0] = e.root[0].move;
    e.best_line[1] = 0;
    show_line(e, e.best_line, BestLineLength, DrawScore);
    return;
  }

  e.nodes = 0;
  e.deepest = 0;
  e.iteration_depth = 0;
  Clock& c = e.clock;
  c.next_check = c.interval;
  c.target = lumbra_time_target(c, p.side);
  c.extension = 0;
  c.limit = c.target;
  c.hard_limit = timed(e) ? (c.seconds[p.side] - 1 > 1 ? c.seconds[p.side] - 1 : 1) : 0;
  e.store_flag = false;
  e.learning = timed(e) && lumbra_phase(p).stage <= LearnMaxStage && p.game_length <= LearnMaxGamePlies &&
               e.learn.read;
  {
    bool draw = false;
    e.positional[1] = lumbra_evaluate_full(e, draw) - (p.material[p.side] - p.material[opponent(p.side)]);
  }
  const int upper = 4 * e.root_tables.term + 55;
  const int lower = 4 * e.root_tables.term + 70;

  e.average = 0;
  e.width = InitialHalfWidth;
  e.previous = 0;
  int alpha = -Infinity;
  int beta = Infinity;
  int score = 0;
  int instability = 0;
  std::uint32_t last_best = 0;
  std::uint32_t depth3_move = 0;
  bool failed_high = false;

  // Every root iteration, with the window it ran with.
  int window_alpha = alpha;
  int window_beta = beta;
  auto run = [&](int depth, int a, int b) {
    window_alpha = a;
    window_beta = b;
    return lumbra_root_loop(e, depth, a, b);
  };

  for (int depth = 1; depth <= e.depth_cap || (pondering(e) && depth <= PonderDepthCap); ++depth) {
    e.iteration_depth = depth;
    show_depth(e, depth, e.deepest);
    e.budget = depth + (depth < 3 ? 1 : depth < 4 ? 2 : 3);
    if (depth > 1)
      for (auto& by_side : e.history)
        for (auto& by_kind : by_side)
          for (std::uint8_t& h : by_kind) h = static_cast<std::uint8_t>(h >> 2);

    const std::uint32_t best_before = e.root[0].move;
    score = run(depth, alpha, beta);
    failed_high = false;

    // Fail high: widen upward, then around the score, then to the top.
    if (!stopped(e) && score >= beta && beta < Infinity) {
      failed_high = true;
      if (timed(e)) c.extension = -c.target / 2;
      if (!same_move(e.root[0].move, best_before)) instability = 2;
      const int a = alpha < WindowCap ? alpha : WindowCap;
      int b = score + upper < Infinity && !is_mate(score) ? score + upper : Infinity;
      score = run(depth, a, b);
      if (!stopped(e) && score >= b && b < Infinity) {
        b = Infinity;
        score = run(depth, score - FailHighStep, b);
      }
      alpha = a;
      beta = b;
    }
    // Fail low: lower alpha step by step, giving the search more time.
    for (int retry = 1; !stopped(e) && score <= alpha && alpha > -Infinity && retry <= FailLowRetries; ++retry) {
      alpha = score - (retry == 1 ? FailLowFirstStep : FailLowStep);
      if (alpha < -Infinity || is_mate(score)) alpha = -Infinity;
      if (retry > 1) beta = score + FailLowBetaStep < Infinity ? score + FailLowBetaStep : Infinity;
      if (timed(e)) {
        c.extension = c.target * (16 - retry);
        if (depth >= 5 && c.target + c.extension < 16 * c.elapsed) e.store_flag = true;
      }
      score = run(depth, alpha, beta);
    }
    // Whatever the windows left undecided, a full window settles.
    if (!stopped(e) && (score <= alpha || score >= beta) && (alpha > -Infinity || beta < Infinity)) {
      alpha = -Infinity;
      beta = Infinity;
      score = run(depth, alpha, beta);
    }
    if (stopped(e) && score < -Mate) score = e.previous;

    // The root result goes into the hash and learn tables.
    const std::uint32_t best = e.root[0].move;
    const std::uint32_t plain = best & ~(static_cast<std::uint32_t>(FlagDrawn) << 16);
    if (!stopped(e) && !(move_flags(best) & FlagPromotion) && (move_flags(best) & FlagDrawMark) == 0) {
      lumbra_tt_store(e.tt, p.side, p.key_a, p.key_b, depth, score, window_alpha, window_beta, plain, 1, e.root_age,
                      -1);
      if (e.learning && depth >= 4)
        lumbra_learn_store(e.learn, p.side, p.key_a, p.key_b, depth, score, window_alpha, window_beta, plain, 1);
    }

    report_iteration(e, score);
    if (stopped(e)) break;

    // The time policy.
    const int g = score;
    const int f = depth == 1 ? g : e.previous;
    const bool same = same_move(best, last_best);
    const bool stable = instability == 0;
    const bool long_game = p.game_length > 80;
    const bool short_game = p.game_length <= 20;
    const std::int64_t target = c.target;
    if (timed(e)) {
      const std::uint32_t game_move = p.game_length >= 1 ? p.record[p.game_length].move : 0;
      const bool recapture = game_move != 0 && (move_flags(game_move) & FlagCapture) &&
                             (move_flags(best) & FlagCapture) && move_to(best) == move_to(game_move);
      if (g > f + 120 && same && recapture && stable) {
        c.limit = long_game && g >= -199 ? target / 2 : target;
        c.extension = 0;
      } else if (same_move(best, depth3_move) && same && g > e.last_score - 53 && stable) {
        c.limit = target;
        c.extension = g < -150 ? target : 0;
      } else if (g > e.average - e.width && g > f + 80) {
        if (short_game || g < -199) {
          c.limit = target;
        } else if (same) {
          c.limit = target * 2 / 3;
          c.extension = 0;
        } else {
          c.limit = target;
          c.extension = target;
        }
      } else if (g > e.average - 3 * e.width) {
        c.extension = g > e.last_score - 26 ? target : target * 3 / 2;
      } else {
        c.extension = 3 * target;
      }
    }
    if (depth == 3 && g > f + 80) depth3_move = best;
    // A mate ends the search once the iteration covers all of its moves.
    if (is_mate(g) && mate_plies(g) <= depth) stop_search(e);
    if (timed(e)) {
      c.elapsed = lumbra_clock_elapsed(c);
      if (2 * c.limit + c.extension < 4 * c.elapsed) stop_search(e);
      if (depth >= 5 && c.limit + c.extension < 16 * c.elapsed) e.store_flag = true;
    }

    // The guard behind the move stack.
    if (std::memcmp(e.stack.guard, StackGuard, sizeof StackGuard) != 0) {
      e.stop.store(1, std::memory_order_relaxed);
      lumbra_log(e.log, "move stack overflown !");
    }

    // Stability and the next window.
    instability = same ? (instability > 0 ? instability - 1 : 0) : 2;
    last_best = best;
    e.average = depth == 1 ? g : (g + e.average) / 2;
    e.previous = g;
    e.width = std::abs(e.average / 12) + (failed_high ? 16 : 0) + InitialHalfWidth;
    beta = g + upper < Infinity && !is_mate(g) ? g + upper : Infinity;
    alpha = (e.average < g ? e.average : g) - lower - e.width;
    if (alpha > WindowCap) alpha = WindowCap;
    if (alpha < -Infinity || is_mate(g)) alpha = -Infinity;
    if (!pondering(e) && e.stop_at_ponder_hit) e.stop.store(1, std::memory_order_relaxed);
    if (stopped(e)) break;
  }

  // The next search reads the clock every quarter of a second's nodes.
  if (e.nodes > NodeCheckStart && e.iteration_depth >= 2) {
    std::int64_t quarter = c.nps / 4;
    if (quarter < NodeCheckMin) quarter = NodeCheckMin;
    if (quarter > NodeCheckMax) quarter = NodeCheckMax;
    c.interval = static_cast<std::uint32_t>(quarter);
  }
  e.last_score = score;
  if (timed(e)) c.seconds[e.root_side] += c.increment;
}

}  // namespace lumbra
