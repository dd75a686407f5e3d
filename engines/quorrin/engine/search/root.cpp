// Root ordering, the root move search and the set-up both drivers share.
#include "quorrin/engine/search/root.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "quorrin/engine/board.h"
#include "quorrin/engine/hash.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/ordering.h"
#include "quorrin/engine/tables.h"
#include "platform/win32.h"
#include "quorrin/engine/search/search.h"
#include "quorrin/engine/search/timecontrol.h"

// Searches the moves of the root position and holds the steps around that search. begin_search
// resets the state of the last search, orders the moves by a static score and answers false when
// there are none. search_root then draws untried moves from next_root_move, searches them through
// search_root_child and hands improvements to update_root_best. The move list, node counts, taken
// flags and root scores share one index, so an index held across a reordering points at another
// move. After a stop search_root answers 0, which is no score, so test stopped() first.
QUORRIN_NAMESPACE_BEGIN
namespace {

using namespace root_constants;
using namespace search_constants;

constexpr int NoRootMove = -1;
constexpr std::uint64_t InitialCheckInterval = 500;
constexpr std::uint64_t KnownSpeedAfter = 5000;  // nodes after which the speed estimate paces the checks

// The next root move to search, or NoRootMove: the time check before every
// root move, and a first move that failed low ends the pass.
int next_root_move(Engine& e, int side) {
  SearchState& s = e.search;
  Tree& t = *e.tree;
  // With true, a case that time_decision leaves open ends the search here, between two moves;
  // count_node passes false from inside the tree.
  if (time_is_up(e, true)) {
    s.abort = true;
    e.control.stop.store(true, std::memory_order_relaxed);
    return NoRootMove;
  }
  if (taken_root_moves(e) == 1 && s.root_value == s.alpha && !s.fail_high) return NoRootMove;
  const int count = e.root_count();
  for (int k = 0; k < count; ++k) {
    if (t.root_taken[k]) continue;
    // The flag goes up before the search of the move, so taken_root_moves is already 1 while the
    // first move is still being searched.
    t.root_taken[k] = 1;
    // is_recapture at ply 2 reads this slot as the previous move.
    t.ply[1].move = e.root_moves()[k];
    if (t.stats.nodes > ReportNodesAbove) tell_current_move(e, t.ply[1].move, k + 1, count);
    return k;
  }
  return NoRootMove;
}

// Whether a score lies in the mate band, where the caller shows it as a mate
// distance.
bool is_mate_score(int v) { return v >= MateBandStart || v <= -MateBandStart; }

// A new best root move: it goes first, the principal variation follows it
// and the listener hears of it.  `exact` tells a score from a bound (a fail
// high, or a re-search that did not end inside its window): a bound in the
// mate band is no mate distance, so it is not reported, and the last line
// sent with an exact score stands until the move's own search gives one.
void update_root_best(Engine& e, int k, int v, int beta, bool exact) {
  if (stopped(e)) return;
  Tree& t = *e.tree;
  const Move m = e.root_moves()[k];
  PrincipalVariation& pv = t.ply[1].pv;
  const bool already_first = pv.end > 1 && pv.moves[1] == m;
  if (move_root_to_front(e, k)) e.search.easy_move = false;
  // Inside the window the child left a line to copy, which must happen before another search
  // overwrites ply 2. A fail high brings no such line: the variation shrinks to the move alone,
  // unless it already began with this move, in which case the longer old line is kept.
  if (v < beta) {
    take_child_pv(t, 1, m);
    pv.iteration = e.search.iteration;
  } else if (!already_first) {
    pv.moves[1] = m;
    pv.end = 2;
    pv.hash_hit = false;
  }
  tell_nodes(e, t.stats.nodes);
  if (!exact && is_mate_score(v)) return;
  tell_best_line(e, &pv.moves[1], pv.end - 1, v);
}

// The men of the side that the opponent can win material from.
int hanging_material(const Tree& t, int side) {
  int lost = 0;
  for (int s = 0; s < 64; ++s) {
    // The sign of a board code tells the colour; the product makes this side's men positive, so
    // one test skips everything else.
    const int code = t.board[s] * side_sign(side);
    if (code <= 0 || code == kKing) continue;
    const int threat = threat_on_square(t, s, opponent(side));
    if (threat > 0) lost += threat;
  }
  return lost;
}

}  // namespace

void order_root_moves(Engine& e, int side) {
  Tree& t = *e.tree;
  PlyData& pd = t.ply[1];
  e.search.easy_move = false;
  start_moves(t, 1);
  Move* const list = t.moves + pd.first;
  Move* end = generate_captures(t, 1, side, list);
  end = generate_noncaptures(t, 1, side, end);
  pd.last = static_cast<int>(end - t.moves);
  const int count = pd.last - pd.first;
  for (int i = 0; i < count; ++i) {
    const Move m = list[i];
    make_move(t, 1, m, side);
    int key;
    // Tested after the move is made: a king still attacked now means the move was not legal.
    if (in_check(t, side)) {
      key = IllegalScore;
    } else if (count == 1) {
      key = 0;  // a single legal move needs no score
    } else {
      // evaluate answers for the opponent, hence the minus sign, and men left hanging are then
      // taken off. If the opponent stands at -30 and 100 can be won from us, the key is 30 - 100 =
      // -70.
      key = -evaluate(e, 2, opponent(side), -99999, 99999) - hanging_material(t, side);
      if (move_promotion(m) != 0 && move_promotion(m) != kQueen) key -= UnderPromotionPenalty;
    }
    unmake_move(t, 1, m, side);
    t.sort_keys[pd.first + i] = key;
  }
  // Best key first. Illegal moves carry -4000000, below IllegalBelow, so they gather at the tail,
  // where moving pd.last back drops them.
  sort_moves(t, pd.first, pd.last);
  while (pd.last > pd.first && t.sort_keys[pd.last - 1] < IllegalBelow) --pd.last;
  if (pd.last - pd.first >= 2) {
    const int best = t.sort_keys[pd.first];
    const int second = t.sort_keys[pd.first + 1];
    // Keys of 90 and -120 make an easy move (lead 210, best below 100); 150 and -120 do not,
    // because the best is too high.
    e.search.easy_move = best - second > EasyMargin && best < EasyCeiling;
  }
}

bool begin_search(Engine& e, int side) {
  Tree& t = *e.tree;
  SearchState& s = e.search;
  s.abort = false;
  s.start_ms = GetTickCount();
  s.root_side = side;
  s.iteration = 0;
  s.fail_high = s.fail_low = false;
  t.stats = SearchStats{};
  std::memset(t.history, 0, sizeof t.history);
  for (PlyData& pd : t.ply) pd.killer1 = pd.killer2 = 0;
  std::memset(t.root_nodes, 0, sizeof t.root_nodes);
  std::memset(t.root_taken, 0, sizeof t.root_taken);
  t.ply[1].pv.end = 1;
  t.ply[1].pv.hash_hit = false;
  // count_node decrements before it compares with 0, so an unsigned countdown starting at 0 would
  // wrap round and put off the next check almost for ever.
  if (s.check_interval == 0) s.check_interval = 1;
  s.countdown = s.check_interval;
  // Must precede the ordering, which scores the moves with evaluate.
  prepare_evaluation(e);
  order_root_moves(e, side);
  advance_hash_age(t.hash);
  if (e.root_count() > 0) return true;
  // MatedAtRoot is 1 - 32768, the same ply - Infinity that search_node gives a mated side, taken
  // at ply 1. draw_value needs the root_side set above.
  const int score = in_check(t, side) ? MatedAtRoot : draw_value(e, side);
  s.last_score = score;
  t.stats.nodes = 1;
  tell_nodes(e, 1);
  tell_best_line(e, nullptr, 0, score);
  return false;
}

int root_extension(const Engine& e, Move m, int side) {
  const Tree& t = *e.tree;
  // The value is a change of depth: an ordinary move costs one ply (-60), a pawn push only 15, and
  // a check given adds 60 later.
  int ext = -kPly;
  if (is_pawn_push(t, m, side, RootPassedPushMaxUnits - 1) &&
      static_exchange(t, move_from(m), move_to(m), side) >= 0)
    ext = PawnPushExtension - kPly;
  return ext;
}

bool move_root_to_front(Engine& e, int k) {
  if (k <= 0) return false;
  Tree& t = *e.tree;
  Move* moves = e.root_moves();
  const Move m = moves[k];
  const std::uint64_t nodes = t.root_nodes[k];
  const std::uint8_t taken = t.root_taken[k];
  const int score = e.search.root_scores[k];
  // Shifts the moves before k down by one and keeps their order: A B C with k = 2 becomes C A B.
  // All four arrays must shift together.
  for (int i = k; i > 0; --i) {
    moves[i] = moves[i - 1];
    t.root_nodes[i] = t.root_nodes[i - 1];
    t.root_taken[i] = t.root_taken[i - 1];
    e.search.root_scores[i] = e.search.root_scores[i - 1];
  }
  moves[0] = m;
  t.root_nodes[0] = nodes;
  t.root_taken[0] = taken;
  e.search.root_scores[0] = score;
  return true;
}

int search_root_child(Engine& e, int alpha, int beta, int side, int depth) {
  return depth >= kPly ? search_node(e, alpha, beta, side, depth, 2, true)
                       : quiesce(e, alpha, beta, side, 2);
}

int search_root(Engine& e, int alpha, int beta, int side, int depth) {
  Tree& t = *e.tree;
  SearchState& s = e.search;
  const int other = opponent(side);
  repetition_enter(t, 1, side);
  t.ply[1].in_check = in_check(t, side);
  // on_pv compares a node's window with these two to allow internal deepening, so they follow each
  // change of the root window below.
  s.node_alpha = alpha;
  s.node_beta = beta;
  const int alpha_start = alpha;
  int searched = 0;
  int k;
  while ((k = next_root_move(e, side)) != NoRootMove) {
    const Move m = e.root_moves()[k];
    int ext = root_extension(e, m, side);
    make_move(t, 1, m, side);
    if (in_check(t, other)) ext += CheckExtension;
    const std::uint64_t before = t.stats.nodes;
    if (t.stats.nodes > ReportNodesAbove) tell_nodes(e, t.stats.nodes);
    // Extensions can at most cancel the ply spent: a checking pawn push has -15 + 60 = 45 and is
    // searched at depth, not deeper.
    const int d = ext < 0 ? depth + ext : depth;
    int v;
    bool exact;  // v is the move's score, not a bound
    if (searched == 0) {
      v = -search_root_child(e, -beta, -alpha, other, d);
      // A value at or below alpha is a bound too, but it never reaches update_root_best.
      exact = v < beta;
    } else {
      v = -search_root_child(e, -alpha - 1, -alpha, other, d);
      exact = false;
      if (v > alpha && v < beta) {
        const int bound = v;
        // The search again starts from the value just found, not from alpha. With alpha 20, beta
        // 60 and a first answer of 35 the window is 35 to 60: 48 is exact, while 35 again is just
        // a bound.
        v = -search_root_child(e, -beta, -v, other, d);
        exact = v > bound && v < beta;
      }
    }
    ++searched;
    if (stopped(e)) {
      unmake_move(t, 1, m, side);
      return 0;
    }
    // Must come before update_root_best, which may move this entry to the front and leave another
    // move at k.
    t.root_nodes[k] = t.stats.nodes - before;
    if (v > alpha) {
      update_root_best(e, k, v, beta, exact);
      if (v >= beta) {
        record_killer_and_history(t, 1, depth, side, m);
        unmake_move(t, 1, m, side);
        if constexpr (kVersion.stores_root_results) store_hash(t, 1, depth, side, kBoundLower, v, false);
        return v;
      }
      alpha = v;
    }
    s.root_value = alpha;
    // Whatever beta the driver passed, later moves get a window of 40: with alpha at 25, a score
    // of 65 or more fails high.
    beta = alpha + AspirationWidth;
    s.node_alpha = alpha;
    s.node_beta = beta;
    unmake_move(t, 1, m, side);
  }
  if (stopped(e)) return 0;
  if (searched == 0) return t.ply[1].in_check ? MatedAtRoot : draw_value(e, side);
  // No move beat the driver's alpha, so alpha is an upper bound and there is no best move to
  // credit.
  if (alpha == alpha_start) {
    if constexpr (kVersion.stores_root_results) store_hash(t, 1, depth, side, kBoundUpper, alpha, false);
    return alpha;
  }
  record_killer_and_history(t, 1, depth, side, t.ply[1].pv.moves[1]);
  if constexpr (kVersion.stores_root_results) store_hash(t, 1, depth, side, kBoundExact, alpha, false);
  return alpha;
}

void follow_pv(Engine& e, int side) {
  Tree& t = *e.tree;
  const PrincipalVariation& pv = t.ply[1].pv;
  int made = 1;
  int sd = side;
  for (int p = 1; p < pv.end && p < kMaxPly; ++p) {
    const Move m = pv.moves[p];
    if (!pv_move_is_legal(t, p, sd, m)) break;
    store_pv_move(t, p, sd, m);
    make_move(t, p, m, sd);
    made = p + 1;
    sd = opponent(sd);
  }
  // Takes the moves back last to first. After the loop above sd is the side to move, so it is
  // flipped before each step to name the side that made the move.
  for (int p = made - 1; p >= 1; --p) {
    sd = opponent(sd);
    unmake_move(t, p, pv.moves[p], sd);
  }
}

void set_check_interval(Engine& e) {
  SearchState& s = e.search;
  s.check_interval = e.tree->stats.nodes > KnownSpeedAfter
                         ? std::max<std::uint64_t>(s.nodes_per_second / 10, 1)
                         : InitialCheckInterval;
  // A countdown left from a longer interval is cut to the new one, and 0 is raised to 1 so that it
  // cannot wrap.
  s.countdown = std::min(std::max<std::uint64_t>(s.countdown, 1), s.check_interval);
}

void order_by_nodes(Engine& e, int from) {
  Tree& t = *e.tree;
  const int count = e.root_count();
  for (int i = std::max(from, 0); i < count; ++i)
    for (int j = count - 1; j > i; --j)
      if (t.root_nodes[j] > t.root_nodes[j - 1]) {
        std::swap(e.root_moves()[j], e.root_moves()[j - 1]);
        std::swap(t.root_nodes[j], t.root_nodes[j - 1]);
        std::swap(e.search.root_scores[j], e.search.root_scores[j - 1]);
      }
}

void update_speed(Engine& e) {
  const std::int64_t el = elapsed_cs(e);
  // Time is in hundredths of a second: 60000 nodes in 30 give 200000 per second. Shorter searches
  // keep the old estimate.
  if (el > 10) e.search.nodes_per_second = e.tree->stats.nodes * 100 / static_cast<std::uint64_t>(el);
}

QUORRIN_NAMESPACE_END
