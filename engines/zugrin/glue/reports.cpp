// The solver's reports as the host gets them: 344 depth, 342 root move, and
// 340 with a solution in the root-move list or a helpmate line in the line
// table.  No node count is ever sent.
#include <algorithm>

#include "interface/displays.h"
#include "interface/report.h"
#include "zugrin/glue/reports.h"

namespace zugrin {

namespace {

// What a report holds at most, and its flags.
constexpr int kMaxSolutionsListed = 128;
constexpr int kMaxLinesListed = 64;
constexpr int kMaxLineMoves = 32;
constexpr std::uint32_t kSolutionFlags = 0x14;  // root-move list and score
constexpr std::uint32_t kLineFlags = 0x13;      // principal variation, line table and score

// Value and kind come from one conversion, so both senders must use them as a pair. With 15996 the
// host gets value 2 as a mate; 15000 passes unchanged as an ordinary score.
host::HostScore host_score(int score) { return host::score_from_mate_band(score, kMateBand, kKingCapture); }

// The cast holds only because zugrin_connect_reports stores the plug-in's own address as the
// context that comes back with each report.
void send_depth(void* context, int plies) {
  host::send_depth(static_cast<ZugrinPlugin*>(context)->displays, plies);
}

void send_current_move(void* context, const ZugrinMove& move, int number, int count) {
  host::send_current_move(static_cast<ZugrinPlugin*>(context)->displays, zugrin_host_move(move), number, count);
}

void send_solution(void* context, const ZugrinMove& move, int score) {
  auto& p = *static_cast<ZugrinPlugin*>(context);
  host::MainlineDisplay* d = p.displays.mainline;
  if (!d) return;
  host::HostScore s = host_score(score);
  host::HostMove m = zugrin_host_move(move);
  d->score = s.value;
  d->score_kind = s.kind;
  d->pv[0] = m;
  // p.solutions is both the next free slot and the count, so this bound keeps the writes inside
  // 128 entries. The 129th solution leaves the list alone but still goes out with its score and
  // pv[0].
  if (p.solutions < kMaxSolutionsListed) {
    d->move_list[p.solutions] = m;
    d->move_value[p.solutions] = s.value;
    d->move_kind[p.solutions] = s.kind;
    ++p.solutions;
    d->move_list_count = static_cast<std::int16_t>(p.solutions);
    d->reserved_9060 = 0;
  }
  d->reserved_88 = 0;
  // send_line fills the same record, so the lengths it left are cleared; a line of 5 moves would
  // otherwise leave pv_length at 5.
  d->pv_length = 0;
  d->reserved_224 = 0;
  d->line_count = 0;
  d->flags = kSolutionFlags;
  host::send_report(host::ReportMainline, d);
}

void send_line(void* context, const ZugrinMove* moves, int count, int score) {
  auto& p = *static_cast<ZugrinPlugin*>(context);
  host::MainlineDisplay* d = p.displays.mainline;
  if (!d) return;
  host::HostScore s = host_score(score);
  // A line of 40 moves is cut to its first 32, both in the variation and in the table.
  int n = std::min(count, kMaxLineMoves);
  d->reserved_88 = 0;
  d->pv_length = static_cast<std::int16_t>(n);
  for (int i = 0; i < n; ++i) d->pv[i] = zugrin_host_move(moves[i]);
  d->score = s.value;
  d->score_kind = s.kind;
  // From the 65th line on the table stays as it is, while the variation and score above already
  // hold the new line.
  if (p.lines < kMaxLinesListed) {
    d->line_length[p.lines] = static_cast<std::int16_t>(n);
    for (int i = 0; i < n; ++i) d->line_moves[p.lines][i] = zugrin_host_move(moves[i]);
    d->line_score[p.lines] = s.value;
    d->line_kind[p.lines] = s.kind;
    ++p.lines;
    d->reserved_224 = 0;
    d->line_count = static_cast<std::int16_t>(p.lines);
  }
  d->flags = kLineFlags;
  host::send_report(host::ReportMainline, d);
}

}  // namespace

host::HostMove zugrin_host_move(const ZugrinMove& m) {
  return {static_cast<std::uint8_t>(m.from), static_cast<std::uint8_t>(m.to), 0,
          static_cast<std::uint8_t>(m.promotion)};
}

void zugrin_connect_reports(ZugrinPlugin& p) {
  // The solver keeps a pointer to p, so the plug-in must stay at this address while reports can
  // arrive.
  p.solver.reports = {&p, send_depth, send_current_move, send_solution, send_line};
}

}  // namespace zugrin
