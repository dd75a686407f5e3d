// Helpmate: both sides cooperate so that the side to move at the root is
// mated; every line of the shortest length is reported.
#include <algorithm>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"
#include "zugrin/engine/search.h"

namespace zugrin {

int zugrin_helpmate_node(ZugrinSolver& s, int depth, bool& found) {
  ++s.nodes;
  if (zugrin_can_take_king(s)) return kKingCapture - s.ply;
  if (depth < 0) return 0;
  bool check = zugrin_in_check(s);
  if (depth == 0 && !check) return 0;
  int mated = s.ply - kMatedBase;
  int best = mated;
  int start = s.top;
  int end = zugrin_generate_rest(s, -1, -1, start);
  bool overflow = s.gen_overflow;
  s.top = end;
  for (int i = start; i < end; ++i) {
    zugrin_make(s, i);
    int v = -zugrin_helpmate_node(s, depth - 1, found);
    zugrin_unmake(s, i);
    if (zugrin_stopped(s)) {
      s.top = start;
      return 0;
    }
    if (v > best) best = v;
    if (depth == 0 && v == 0) break;  // one legal move: not mated
  }
  s.top = start;
  if (best != mated) return best;
  // No legal move found.  With moves dropped for want of room nothing is proven.
  if (!check || overflow) return 0;
  if (depth == 0) {
    found = true;
    zugrin_report_line(s, mated);
  }
  return mated;
}

int zugrin_helpmate_root(ZugrinSolver& s, int limit) {
  if (!zugrin_prepare_search(s)) return 0;
  limit = std::min(limit, kMaxPlyLimit);
  for (int i = 2; i <= limit; i += 2) {
    if (zugrin_stopped(s)) return limit;
    zugrin_report_depth(s, i);
    bool found = false;
    for (int j = 0; j < s.root_count; ++j) {
      zugrin_report_current(s, j);
      zugrin_make(s, j);
      zugrin_helpmate_node(s, i - 1, found);
      zugrin_unmake(s, j);
      if (zugrin_stopped(s)) return limit;
    }
    if (found) return i - kMatedBase;
  }
  return limit;
}

}  // namespace zugrin
