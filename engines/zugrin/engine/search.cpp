// What the three problem searches share: preparation, flights, killers and
// the report calls.
#include <cstring>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"
#include "zugrin/engine/search.h"

namespace zugrin {

bool zugrin_prepare_search(ZugrinSolver& s) {
  s.nodes = 0;
  s.ply = 0;
  s.top = 0;
  s.root_count = 0;
  for (auto& pair : s.killers) pair[0] = pair[1] = kBlankMove;
  for (auto& pair : s.root_killers) pair[0] = pair[1] = kBlankMove;
  // The kings are tested before any move is made; on false the root list stays empty.
  if (!zugrin_kings_ok(s) || zugrin_can_take_king(s)) return false;
  zugrin_build_root_list(s);
  return true;
}

int zugrin_count_flights(ZugrinSolver& s, int colour) {
  int k = s.king[colour >> 3];
  if (k == kNoSquare) return 0;
  const ZugrinTables& t = zugrin_tables();
  int king = s.cells[k];
  s.cells[k] = kEmpty;  // lifted, so that squares behind it count as attacked
  int flights = 0;
  for (int i = 0; i < t.king_count[k]; ++i) {
    int to = t.king[k][i];
    int code = s.cells[to];
    // An own piece blocks the square. An opposing piece does not: its square counts as a flight
    // when nothing guards it, since the king could take there.
    if (code != kEmpty && colour_of(code) == colour) continue;
    if (!zugrin_attacked(s, to, colour ^ kBlack)) ++flights;
  }
  s.cells[k] = king;
  return flights;
}

// Files the move under the current ply, so callers unmake it first. Repeats are not filtered here:
// the node searches skip the call when the cut came from the first reserved entry, which already
// holds killer 0. A cut by killer 1 swaps the two.
void zugrin_store_killer(ZugrinSolver& s, const ZugrinMove& m) {
  ZugrinMove* k = s.killers[s.ply];
  k[1] = k[0];
  k[0] = m;
}

int zugrin_killer_square(const ZugrinSolver& s, int k) {
  const ZugrinMove& m = s.killers[s.ply][k];
  return is_blank(m) ? -1 : m.from;
}

void zugrin_restore_root_killers(ZugrinSolver& s, int j) {
  // Root moves beyond the table have no slot of their own and start with whatever ply-1 killers
  // the root move before them left.
  if (j >= kMaxRootMoves) return;
  s.killers[1][0] = s.root_killers[j][0];
  s.killers[1][1] = s.root_killers[j][1];
}

void zugrin_save_root_killers(ZugrinSolver& s, int j) {
  if (j >= kMaxRootMoves) return;
  s.root_killers[j][0] = s.killers[1][0];
  s.root_killers[j][1] = s.killers[1][1];
}

bool zugrin_stopped(const ZugrinSolver& s) { return s.stop.load(std::memory_order_relaxed); }

void zugrin_report_depth(ZugrinSolver& s, int plies) {
  if (!zugrin_stopped(s) && s.reports.depth) s.reports.depth(s.reports.context, plies);
}

void zugrin_report_current(ZugrinSolver& s, int root_index) {
  if (!zugrin_stopped(s) && s.reports.current_move)
    s.reports.current_move(s.reports.context, s.moves[root_index], root_index + 1, s.root_count);
}

void zugrin_report_solution(ZugrinSolver& s, int root_index, int score) {
  if (!zugrin_stopped(s) && s.reports.solution)
    s.reports.solution(s.reports.context, s.moves[root_index], score);
}

void zugrin_report_line(ZugrinSolver& s, int score) {
  if (zugrin_stopped(s) || !s.reports.line) return;
  ZugrinMove line[kMaxPly];
  // The stack holds indices into s.moves, so the line can be read only while its moves are still
  // made on the board. The array lives only for the length of the callback.
  for (int p = 0; p < s.ply; ++p) line[p] = s.moves[s.stack[p].move];
  s.reports.line(s.reports.context, line, s.ply, score);
}

}  // namespace zugrin
