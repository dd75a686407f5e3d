// Direct mate: the plain node, the heuristic node with its flight limit and
// mate-threat test, the checks-only node of the threat test, and the root.
#include <algorithm>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"
#include "zugrin/engine/search.h"

namespace zugrin {

namespace {

enum class MateNode { Plain, Heuristic, ChecksOnly };

template <MateNode K>
int mate_node(ZugrinSolver& s, int alpha, int beta, int depth);

// Searches moves [from, to) of the node whose segment starts at `segment`.
// Answers true with `result` set on a cut-off or a stop.
template <MateNode K>
bool search_moves(ZugrinSolver& s, int segment, int from, int to, int& alpha, int beta, int depth,
                  int& best, int& result) {
  s.top = to;
  for (int i = from; i < to; ++i) {
    if (is_blank(s.moves[i])) continue;
    zugrin_make(s, i);
    int v = -mate_node<K>(s, -beta, -alpha, depth - 1);
    zugrin_unmake(s, i);
    if (zugrin_stopped(s)) {
      result = 0;
      return true;
    }
    if (v > best) best = v;
    if (v > alpha) alpha = v;
    if (v >= beta) {
      if (i != segment) zugrin_store_killer(s, s.moves[i]);
      result = v;
      return true;
    }
  }
  return false;
}

// Whether the attacker, to move after a null move, has a checking move that
// mates within fewer than t plies by checks alone.  The first one found
// becomes the first killer of the attacker's ply.
bool threat_test(ZugrinSolver& s, int t) {
  zugrin_make_null(s);
  int start = s.top;
  int end = zugrin_generate_rest(s, -1, -1, start);
  s.top = end;
  for (int i = start; i < end; ++i) {
    zugrin_make(s, i);
    bool keep = !zugrin_can_take_king(s) && zugrin_in_check(s);
    zugrin_unmake(s, i);
    if (!keep) s.moves[i].to = s.moves[i].from;
  }
  bool found = false;
  for (int k = 1; k < t && !found && !zugrin_stopped(s); k += 2) {
    for (int i = start; i < end; ++i) {
      if (is_blank(s.moves[i])) continue;
      zugrin_make(s, i);
      int v = -mate_node<MateNode::ChecksOnly>(s, k - kMatedBase, 0, k - 1);
      zugrin_unmake(s, i);
      if (zugrin_stopped(s)) break;
      if (v > 0) {
        zugrin_store_killer(s, s.moves[i]);
        found = true;
        break;
      }
    }
  }
  s.top = start;
  zugrin_unmake_null(s);
  return found;
}

// Negamax with alpha-beta.  Positive scores win for the side to move, negative
// ones lose, 0 is no result.  Moves of the killers' pieces are searched before
// the rest is generated at all.
template <MateNode K>
int mate_node(ZugrinSolver& s, int alpha, int beta, int depth) {
  ++s.nodes;
  if (zugrin_can_take_king(s)) return kKingCapture - s.ply;
  if (depth < 0) return 0;
  bool check = zugrin_in_check(s);
  if (depth == 0 && !check) return 0;
  bool defender = (s.ply & 1) != 0;
  if constexpr (K == MateNode::ChecksOnly) {
    if (defender && !check) return 0;  // the attacker may only give checks
  }
  if constexpr (K == MateNode::Heuristic) {
    if (depth > 0) {
      if (defender && s.king_squares < kKingSquaresOff &&
          zugrin_count_flights(s, s.side) > s.king_squares)
        return 0;
      if (defender && !check && s.threat_depth > 0 && depth >= s.threat_depth &&
          !threat_test(s, s.threat_depth))
        return 0;
      if (zugrin_stopped(s)) return 0;
    }
  }
  int mated = s.ply - kMatedBase;
  int best = mated;
  int start = s.top;
  int x = zugrin_killer_square(s, 0), y = zugrin_killer_square(s, 1);
  int result = 0;
  int end = zugrin_generate_first(s, x, y, start);
  bool overflow = s.gen_overflow;
  if (search_moves<K>(s, start, start, end, alpha, beta, depth, best, result)) {
    s.top = start;
    return result;
  }
  int rest_end = zugrin_generate_rest(s, x, y, end);
  overflow = overflow || s.gen_overflow;
  bool cut = search_moves<K>(s, start, end, rest_end, alpha, beta, depth, best, result);
  s.top = start;
  if (cut) return result;
  // A node whose moves did not all fit is never proven lost: a dropped move
  // may be the defence.
  if (overflow && best < 0) return 0;
  if (best == mated) return check ? mated : 0;  // no legal move: mate or stalemate
  return best;
}

// The iterations over odd ply counts, shared by the plain and heuristic roots.
template <MateNode K>
int mate_root(ZugrinSolver& s, int limit) {
  if (!zugrin_prepare_search(s)) return 0;
  limit = std::min(limit, kMaxPlyLimit);
  int a = 1 - kMatedBase;
  for (int i = 1; i < limit; i += 2, a += 2) {
    if (zugrin_stopped(s)) return limit;
    bool due = i >= 5;
    if (due) zugrin_report_depth(s, i);
    int best = -kInfinity;
    bool won = false;
    for (int j = 0; j < s.root_count; ++j) {
      if (due) zugrin_report_current(s, j);
      zugrin_restore_root_killers(s, j);
      zugrin_make(s, j);
      int v = -mate_node<K>(s, a, 0, i - 1);
      zugrin_unmake(s, j);
      zugrin_save_root_killers(s, j);
      if (zugrin_stopped(s)) return limit;
      if (v > best) best = v;
      if (v > 0 && v == best) {
        if (!due) {
          if constexpr (K == MateNode::Heuristic) {
            zugrin_report_current(s, j);
            zugrin_report_depth(s, i);
          } else {
            zugrin_report_depth(s, i);
            zugrin_report_current(s, j);
          }
        }
        zugrin_report_solution(s, j, v);
        won = true;
      }
    }
    if (won) return best;
  }
  return limit;
}

}  // namespace

int zugrin_mate_node(ZugrinSolver& s, int alpha, int beta, int depth) {
  return mate_node<MateNode::Plain>(s, alpha, beta, depth);
}

int zugrin_heur_node(ZugrinSolver& s, int alpha, int beta, int depth) {
  return mate_node<MateNode::Heuristic>(s, alpha, beta, depth);
}

int zugrin_checks_mate(ZugrinSolver& s, int alpha, int beta, int depth) {
  return mate_node<MateNode::ChecksOnly>(s, alpha, beta, depth);
}

bool zugrin_threat_test(ZugrinSolver& s, int t) { return threat_test(s, t); }

int zugrin_mate_root(ZugrinSolver& s, int limit) { return mate_root<MateNode::Plain>(s, limit); }

int zugrin_heur_root(ZugrinSolver& s, int limit) { return mate_root<MateNode::Heuristic>(s, limit); }

}  // namespace zugrin
