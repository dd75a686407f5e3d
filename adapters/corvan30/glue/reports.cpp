// The handlers and the conversions to host values.
#include "corvan30/glue/reports.h"

#include <cstring>

#include "corvan30/glue/handlers.h"
#include "corvan30/glue/host_board.h"
#include "interface/displays.h"
#include "interface/entry_points.h"
#include "interface/lines.h"
#include "corvan30/glue/state.h"

using namespace corvan30;
using corvan_api::MOVE;
using corvan_api::NO_SQUARE;

namespace corvan30 {

// Byte 0 of the move is the from square and byte 1 the to square, both 0x88. e7 is 0x64 and
// becomes host square 4 * 8 + 6 = 38. The conversion masks its input, so an off-board square still
// yields a value from 0 to 63.
host::HostMove move_to_host(MOVE move, const host::HostBoard* board) {
  const int from = move & 0xff, to = (move >> 8) & 0xff;
  host::HostMove m{static_cast<std::uint8_t>(host_from_0x88(from)), static_cast<std::uint8_t>(host_from_0x88(to)), 0, 0};
  // Off-board squares skip the board test, since their masked values would point at an unrelated
  // square. A null board leaves the promotion byte 0.
  if (board != nullptr && (from & 0x88) == 0 && (to & 0x88) == 0 && promotes_on_board(*board, m.from, m.to))
    m.promotion = host::PieceQueen;
  return m;
}

// `out` needs room for PV_MOVES entries. A null line counts as empty.
int pv_to_host(const MOVE* pv, const host::HostBoard& root, host::HostMove* out) {
  if (pv == nullptr) return 0;
  host::HostBoard board;
  // The moves are played on a copy, because root_board must stay at the search's start for later
  // reports.
  std::memcpy(board, root, sizeof board);
  int n = 0;
  for (; n < corvan_api::PV_MOVES; ++n) {
    const int from = pv[n] & 0xff, to = (pv[n] >> 8) & 0xff;
    if (from == NO_SQUARE || to == NO_SQUARE || from == to || ((from | to) & 0x88) != 0) break;
    out[n] = move_to_host(pv[n], &board);
    // Playing each move keeps the board in step, so a pawn that reaches the last rank late in the
    // line is still recognised.
    play_on_board(board, out[n].from, out[n].to, host::PieceQueen);
  }
  return n;
}

// Scores beyond 9900 either way are mates, counted in moves: 9997 gives 3 / 2 = 1, and -9996 gives
// -2 / 2 = -1. Others lose the contempt: with 15, a score of 50 shows as 35.
host::HostScore score_to_host(int s, int contempt) {
  if (s > 9900) return {static_cast<std::int16_t>((10000 - s) / 2), host::ScoreMate};
  if (s < -9900) return {static_cast<std::int16_t>((-9998 - s) / 2), host::ScoreMate};
  // An exact 0 stays 0; subtracting the contempt here would show it as -15.
  if (s == 0) return {0, host::ScoreCentipawns};
  return {static_cast<std::int16_t>(s - contempt), host::ScoreCentipawns};
}

// With limit 5, the first call at depth 5 stores 5 and passes, further lines at 5 pass too, and a
// call at 6 stops the search. If the first call beyond the limit comes at 6, then 7 ends it. Limit
// 0 switches the check off.
int check_depth_limit(int depth) {
  PluginState& p = plugin();
  const int limit = p.depth_limit.load();
  if (limit == 0 || depth < limit) return 0;
  if (p.depth_reached.load() == 0) {
    p.depth_reached.store(depth);
    return 0;
  }
  if (depth <= p.depth_reached.load()) return 0;
  Eng3();
  return 1;
}

}  // namespace corvan30

namespace {

// A handler called after a stop repeats it and reports nothing.
void repeat_stop() { Eng3(); }
bool stopped_repeat() { return adapter::repeat_stop_if_stopped(plugin().stop, repeat_stop); }

// A ponder hit that came before the engine's search began is handed over now.
void deliver_ponder_hit() {
  PluginState& p = plugin();
  if (p.ponder_hit.load() != 1) return;
  // Cleared before the call, so that later handler calls do not hand over the same hit again.
  p.ponder_hit.store(0);
  if (auto fn = engine_slot<corvan_api::DLLENGINESTOPPONDERING>(corvan_api::SLOT_STOPPONDERING)) fn();
}

void send_single_line(int depth, int score, std::uint32_t ms, const MOVE* pv) {
  PluginState& p = plugin();
  host::MainlineDisplay* d = p.displays.mainline;
  if (d == nullptr) return;
  host::HostMove moves[corvan_api::PV_MOVES];
  const int n = pv_to_host(pv, p.root_board, moves);
  d->flags = host::HasPV | host::HasScore | host::HasDepth | host::HasTime;
  d->line_count = 0;
  d->move_list_count = 0;
  d->reserved_88 = 0;
  d->pv_length = static_cast<std::int16_t>(n);
  std::memcpy(d->pv, moves, sizeof(host::HostMove) * static_cast<unsigned>(n));
  const host::HostScore hs = score_to_host(score, p.contempt);
  d->score = hs.value;
  d->score_kind = hs.kind;
  // Rounds to the nearest second: 1499 ms gives 1, 1500 gives 2. The 64-bit sum keeps the added
  // 500 from wrapping.
  d->seconds = static_cast<std::int32_t>((static_cast<std::uint64_t>(ms) + 500) / 1000);
  // Eng31 compares with this and sends no separate depth report for a depth already shown here.
  p.last_depth = depth;
  d->depth = static_cast<std::int16_t>(depth);
  host::send_report(host::ReportMainline, d);
}

void merge_corvan_lines(int depth, int score, const MOVE* pv) {
  PluginState& p = plugin();
  if (p.displays.mainline == nullptr) return;
  host::HostMove moves[corvan_api::PV_MOVES];
  const int n = pv_to_host(pv, p.root_board, moves);
  host::LineCandidate c{};
  c.moves = moves;
  c.count = n;
  c.score = score_to_host(score, p.contempt);
  c.engine_score = score;
  c.depth = depth;
  // Unsigned arithmetic keeps the elapsed time right even when the tick count wraps during the
  // search.
  c.seconds = (GetTickCount() + 500u - p.search_start) / 1000u;
  host::MergeRules rules;
  rules.with_depth = true;
  if (host::merge_lines(p.lines, c, p.lines_wanted, *p.displays.mainline, rules)) p.last_depth = depth;
}

}  // namespace

ENG_API int ENG_CALL Eng30(int line, int depth, int score, std::uint32_t ms, const MOVE* pv) {
  (void)line;
  if (stopped_repeat()) return 0;
  deliver_ponder_hit();
  if (plugin().lines_wanted > 1) {
    // Checked before merging, so a line from beyond the limit never enters the table.
    if (check_depth_limit(depth)) return 0;
    merge_corvan_lines(depth, score, pv);
    return 0;
  }
  send_single_line(depth, score, ms, pv);
  return 0;
}

// The low 16 bits of `move` hold both squares. A depth is sent only when it exceeds last_depth,
// and current moves go out from depth 7 on.
ENG_API int ENG_CALL Eng31(int depth, int move) {
  if (stopped_repeat()) return 0;
  deliver_ponder_hit();
  PluginState& p = plugin();
  if (p.lines_wanted > 1 && check_depth_limit(depth)) return 0;
  if (depth > p.last_depth && p.displays.depth != nullptr) {
    p.last_depth = depth;
    host::send_depth(p.displays, depth);
  }
  // The iteration's start comes without a move: only the depth goes out.
  if (depth > 6 && (move & 0xffff) != corvan_api::NO_MOVE)
    host::send_current_move(p.displays, move_to_host(static_cast<MOVE>(move & 0xffff), &p.root_board), 0, 0);
  return 0;
}

ENG_API int ENG_CALL Eng32(std::uint32_t nodes) {
  if (stopped_repeat()) return 0;
  host::send_nodes(plugin().displays, nodes);
  return 0;
}

// Arms the deadline that the timer thread polls, or disarms it with 0. At tick 5000, 1000 ms gives
// 6000. The sum may wrap, as the thread compares by signed difference.
ENG_API int ENG_CALL Eng33(std::uint32_t ms) {
  PluginState& p = plugin();
  if (ms == 0) {
    p.deadline.store(0);
    return 0;
  }
  std::uint32_t at = GetTickCount() + ms;
  if (at == 0) at = 1;  // 0 means no timer
  p.deadline.store(at);
  return 1;
}

ENG_API int ENG_CALL Eng34() { return 0; }
