// Selfmate: the side to move forces the opponent to mate it.  Both sides keep
// the smallest score of their moves (the solver's side wants to be mated, the
// opponent wants to avoid mating), so the node is negamax with minimum in
// place of maximum and its cut-offs at alpha.
#include <algorithm>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"
#include "zugrin/engine/search.h"

namespace zugrin {

namespace {

struct SelfmateNode {
  int alpha, beta, depth;
  bool heuristic;
  int illegal;  // the score a move gets when it leaves the king to be taken
  int best;
  bool legal;
};

// Searches moves [from, to); true with `result` set on a cut-off or a stop.
bool search_moves(ZugrinSolver& s, SelfmateNode& n, int segment, int from, int to, int& result) {
  s.top = to;
  for (int i = from; i < to; ++i) {
    if (is_blank(s.moves[i])) continue;
    zugrin_make(s, i);
    int v = -zugrin_selfmate_node(s, -n.beta, -n.alpha, n.depth - 1, n.heuristic);
    zugrin_unmake(s, i);
    if (zugrin_stopped(s)) {
      result = 0;
      return true;
    }
    if (v == n.illegal) continue;
    n.legal = true;
    if (v < n.best) n.best = v;
    if (v <= n.alpha) {
      if (i != segment) zugrin_store_killer(s, s.moves[i]);
      result = v;
      return true;
    }
    if (v < n.beta) n.beta = v;
  }
  return false;
}

}  // namespace

int zugrin_selfmate_node(ZugrinSolver& s, int alpha, int beta, int depth, bool heuristic) {
  ++s.nodes;
  if (zugrin_can_take_king(s)) return kKingCapture - s.ply;
  if (depth < 0) return 0;
  bool check = zugrin_in_check(s);
  if (depth == 0 && !check) return 0;
  if (heuristic && depth > 0 && s.side == kBlack && s.king_squares < kKingSquaresOff &&
      zugrin_count_flights(s, kBlack) > s.king_squares)
    return 0;
  SelfmateNode n{alpha, beta, depth, heuristic, s.ply - kMatedBase, kInfinity, false};
  int start = s.top;
  int x = zugrin_killer_square(s, 0), y = zugrin_killer_square(s, 1);
  int result = 0;
  int end = zugrin_generate_first(s, x, y, start);
  bool overflow = s.gen_overflow;
  bool cut = search_moves(s, n, start, start, end, result);
  if (!cut) {
    int rest_end = zugrin_generate_rest(s, x, y, end);
    overflow = overflow || s.gen_overflow;
    cut = search_moves(s, n, start, end, rest_end, result);
  }
  s.top = start;
  if (cut) return result;
  // A node whose moves did not all fit proves nothing in favour of the side
  // to move's opponent: a dropped move may be the way out.
  if (overflow && (!n.legal || n.best > 0)) return 0;
  if (!n.legal) return check ? n.illegal : 0;  // mated, or stalemate
  return n.best;
}

int zugrin_selfmate_root(ZugrinSolver& s, int limit, bool heuristic) {
  if (!zugrin_prepare_search(s)) return 0;
  limit = std::min(limit, kMaxPlyLimit);
  for (int i = 2, n = -2; i <= limit; i += 2, n -= 2) {
    if (zugrin_stopped(s)) return limit;
    int beta = n + kMatedBase;
    if (i >= 4) zugrin_report_depth(s, i);
    int smallest = kInfinity;
    bool found = false;
    for (int j = 0; j < s.root_count; ++j) {
      if (i >= 6) zugrin_report_current(s, j);
      zugrin_restore_root_killers(s, j);
      zugrin_make(s, j);
      int v = -zugrin_selfmate_node(s, 0, beta, i - 1, heuristic);
      zugrin_unmake(s, j);
      zugrin_save_root_killers(s, j);
      if (zugrin_stopped(s)) return limit;
      if (v < smallest) smallest = v;
      if (v < 0 && v == smallest) {
        if (i < 4) zugrin_report_depth(s, i);
        if (i < 6) zugrin_report_current(s, j);
        zugrin_report_solution(s, j, v);
        found = true;
      }
    }
    if (found) return smallest;
  }
  return limit;
}

}  // namespace zugrin
