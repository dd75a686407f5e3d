// Iterative deepening with its time shares and the several-lines loop.
#include "corvan/engine/iterate.h"

#include <algorithm>
#include <cstring>

#include "corvan/engine/evaluate.h"
#include "corvan/engine/hash.h"
#include "corvan/engine/makemove.h"
#include "corvan/engine/movegen.h"
#include "corvan/engine/search.h"
#include "corvan/engine/time_models.h"
#include "platform/win32.h"

// Runs a whole search for one move: it sets up the clock and the root, then deepens step by step
// until a result, the depth limit, the time share or the stop flag ends it. compute drives
// everything through the single root node e.nodes[0], which each search_root call resets and
// overwrites, so results are copied out before the next call. The atomics stop, mode and pending
// may change or be read elsewhere while the loop runs.
CORVAN_NAMESPACE_BEGIN

namespace {

// Relaxed order is enough because the flag only says to end and guards no other data.
bool stopped(const Engine& e) { return e.stop.load(std::memory_order_relaxed) != 0; }

int arm_timer(Engine& e, std::int32_t ms) {
  return e.reports.timeout ? e.reports.timeout(e.reports.ctx, static_cast<std::uint32_t>(ms)) : 0;
}

// The root node from the saved root state.
void start_root(Engine& e) {
  Node& root = e.nodes[0];
  root = e.root_state;
  root.parent = nullptr;
  root.ply = 0;
  root.mated = MatedAtRoot;
  root.candidate_count = 0;
  root.tried_count = 0;
  root.killers[0] = root.killers[1] = NoMove;
  root.lower_bound = -ScoreInfinite;
  // Keeps the en passant bit alone and drops every other search flag of the saved state.
  root.sflags &= SfEpValid;
  root.threat = NoMove;
  root.threatened = EmptyMan;
  root.first_try = NoMove;
  root.line[0] = NoMove;
}

// Legal moves of the root.
int count_legal(Engine& e) {
  Move moves[256];
  Node& root = e.nodes[0];
  const int n = generate_all(e, root, moves);
  int legal = 0;
  // The trial moves must not count as searched nodes, so the counter is put back afterwards.
  const std::uint32_t nodes = e.node_count;
  for (int i = 0; i < n; ++i) {
    Node& c = e.nodes[1];
    make_move(e, root, moves[i], c);
    if (!left_in_check(e, c)) ++legal;
    unmake_move(e, c);
  }
  e.node_count = nodes;
  return legal;
}

// One search of the root at depth d; the root's line holds its best line.
int search_root(Engine& e, int d, int alpha, int beta) {
  Node& root = e.nodes[0];
  root.candidate_count = 0;
  root.tried_count = 0;
  root.legal = 0;
  return search_node(e, root, d, alpha, beta);
}

int threshold(const Engine& e) {
  return kVersion.threshold_window ? e.params[ParamThreshold] : -ScoreInfinite;
}

}  // namespace

int compute(Engine& e, int lines, int ponder) {
  e.searching.store(1);
  e.mode.store(ponder != 0 ? 2 : 1);
  e.lines = std::clamp(lines, 1, MaxLines);
  if (!e.position_valid) {
    // A refused position is not searched.
    e.mode.store(0);
    e.searching.store(0);
    return arm_timer(e, 0);
  }
  hash_clear_and_mark(e);
  e.search_start = platform::wall_clock_ms();
  const int side = e.root_state.side;
  const std::int32_t used = e.watch_total[side_index(side)];
  e.budget = time_budget(e.model, e.tc, e.move_number, used);
  e.soft.store(e.budget.soft);
  e.hard.store(e.budget.hard);
  if (e.params[ParamRandom] != 0 && e.move_number <= 32) {
    const int x = next_random(e.seed);
    // For x below 32768 the later moves get -1 to 1 and the first sixteen -2 to 2. With x = 20000
    // these are (60000 >> 15) - 1 = 0 and (100000 >> 15) - 2 = 1. prepare_root adds the offset to
    // the tempo, so it must be set before.
    e.params[ParamRandomOffset] = e.move_number > 16 ? ((3 * x) >> 15) - 1 : ((5 * x) >> 15) - 2;
  } else {
    e.params[ParamRandomOffset] = 0;
  }
  e.params[ParamCastlingBonus] = e.params[ParamKingSafety] != 0 ? KingSafetyWeight : 0;
  e.stop.store(0);
  if (e.mode.load() != 2 && e.budget.soft > 0) {
    // The time from the soft to the hard limit, stored before the timer is armed so that it is in
    // place whenever the timeout comes.
    e.pending.store(e.budget.hard - e.budget.soft);
    arm_timer(e, e.budget.soft);
  }
  e.node_count = 0;
  e.poll_nodes = 0;
  for (SideRecord& s : e.sides)
    for (Move& k : s.killers) k = NoMove;
  e.best_line[0] = NoMove;
  e.snapshot_count = 0;
  e.excluded_count = 0;
  e.report_lines = true;
  e.root_best = NoMove;
  e.root_best_score = -ScoreInfinite;

  start_root(e);
  Node& root = e.nodes[0];
  prepare_root(e, root);
  e.root_legal = count_legal(e);
  const int limit = threshold(e);

  // A fixed depth is searched in one go, since the loop ends after its first pass. Other models
  // start at 3 and deepen.
  int d = e.model == TmFixedDepth ? std::clamp(e.tc[0], 1, MaxDepth) : 3;
  e.iteration_depth = d;
  threat_probe(e, root, -ScoreInfinite, 0);
  int score = -ScoreInfinite;
  e.previous_score = -ScoreInfinite;
  e.time_up.store(0);
  e.stable.store(0);
  int g = 10;
  Move noted = NoMove;
  int l = score;
  Move last_arrival_best = NoMove;
  (void)last_arrival_best;

  for (;;) {
    e.iteration_depth = d;
    if (d > 4) {
      if (d > 6 && kVersion.current_move_at_iteration && e.reports.current_move)
        e.reports.current_move(e.reports.ctx, d, NoMove);
      threat_probe(e, root, -ScoreInfinite, d - 4);
    }
    e.excluded_count = 0;
    e.best_score = -ScoreInfinite;
    int iteration = stopped(e) ? -ScoreInfinite : search_root(e, d, limit, ScoreInfinite);
    // A stopped search has no usable score, so the loop leaves before copying anything and the
    // last finished iteration stands.
    if (stopped(e)) break;
    score = iteration;
    Move line[PvMax + 1];
    // Copied because the searches for further lines and the easy-move check reuse root.line.
    std::memcpy(line, root.line, sizeof line);
    if (score <= limit || line[0] == NoMove) line[0] = NoMove;
    std::memcpy(e.best_line, line, sizeof line);
    report_root_line(e, 0, d, score, line);
    // Further lines, each without the first moves of the lines before it.
    int bound = score;
    e.excluded[0] = line[0];
    e.excluded_count = line[0] != NoMove ? 1 : 0;
    const int most = std::min(e.lines, e.root_legal);
    // excluded_count == k holds only while every earlier line delivered a move, so an empty first
    // line ends this at once.
    for (int k = 1; k < most && !stopped(e) && e.excluded_count == k; ++k) {
      const int s = search_root(e, d, limit, bound + MultiLineStep);
      if (stopped(e)) break;
      if (s <= limit || root.line[0] == NoMove) break;
      report_root_line(e, k, d, s, root.line);
      e.excluded[e.excluded_count++] = root.line[0];
      bound = s;
    }
    e.excluded_count = 0;
    e.root_best = e.best_line[0];
    e.root_best_score = score;
    if (e.model == TmFixedDepth) break;
    // With a threshold set, an empty line just means nothing beat it yet, and deepening goes on.
    if (e.best_line[0] == NoMove && limit == -ScoreInfinite) break;
    if (score >= MateBand) break;
    if (d > kVersion.last_depth) break;
    if (e.root_legal == 1 && score > e.one_move_threshold) break;
    const std::uint32_t elapsed = search_elapsed(e);
    // Share of the target time used, in percent: 300 of 6000 ms gives 5. Without a target it
    // counts as fully used.
    std::int64_t f = e.budget.target > 0 ? static_cast<std::int64_t>(elapsed) * 100 / e.budget.target : 100;
    // Easy-move re-check.
    if (f < 5 && score > e.one_move_threshold && e.model != TmFixedTime && e.lines == 1 &&
        e.best_line[0] != NoMove && e.root_legal > 1) {
      noted = e.best_line[0];
      e.report_lines = false;
      e.excluded[0] = noted;
      e.excluded_count = 1;
      // Searches again without the best move. l shows how close the second best comes, and a large
      // gap marks an easy move, more so when it lands on the square of the last move, as a
      // recapture does.
      l = search_root(e, d, score - EasyLow, score - EasyHigh);
      e.excluded_count = 0;
      e.report_lines = true;
      const bool to_last = move_to(noted) == move_to(root.last_move) && root.last_move != NoMove;
      if (score - l >= 150) g = to_last ? 50 : 30;
      else if (score - l >= 71) g = to_last ? 30 : 20;
      else g = 10;
    }
    if (stopped(e)) break;
    e.stable.store(1);
    // If the noted move still leads clearly, time counts faster: f = 20 with g = 30 becomes 60 and
    // ends the search below.
    if (noted != NoMove && noted == e.best_line[0] && score - l >= 71) f = f * g / 10;
    // A side in trouble gets longer: 72 percent counts as 54, which allows another iteration.
    if (score < -50 && e.model != TmSecondsPerMove && e.model != TmFixedTime) f = 3 * f / 4;
    e.previous_score = score;
    if (e.budget.target <= 0 || d > kVersion.last_depth || f >= 60) {
      e.time_up.store(1);
      // While pondering or on fixed time the search goes on past the target, with time_up left
      // set.
      if (e.mode.load() != 2 && e.model != TmFixedTime) break;
    }
    // The less time used, the bigger the step: three plies below 4 percent, two below 35, then
    // one.
    d += f < 4 ? 3 : f < 35 ? 2 : 1;
    if (d > MaxDepth + 1) d = MaxDepth + 1;
  }

  // The timer off, the root restored.
  const int result = arm_timer(e, 0);
  e.pending.store(0);
  e.mode.store(0);
  // Cleared last, so whoever sees it at 0 finds the timer and mode already reset.
  e.searching.store(0);
  return result;
}

CORVAN_NAMESPACE_END
