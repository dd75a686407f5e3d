// The reports of NewPVDisplay.
#include "glue/reports.h"

#include <algorithm>

#include "interface/report.h"

namespace bridge {
namespace {

using namespace oldengine;

// A negative count becomes 0, so the copies and loops that use the result do nothing; with a limit
// of 32, a count of 40 becomes 32.
int clamp_count(int count, int most) { return std::clamp(count, 0, most); }

// 340: the blocks the flags declare, each marked in DisplayFlags as it is
// written.
int send_mainline(host::MainlineDisplay& m, const PVDISPLAY& d) {
  const unsigned flags = d.flags;
  // The host record is reused between reports, so the flags and counts are cleared first. A block
  // this display does not declare then reads as absent, although its arrays keep their earlier
  // contents.
  m.flags = 0;
  m.line_count = 0;
  m.move_list_count = 0;
  m.pv_length = 0;
  if (flags & PVD_PV) {
    m.flags |= host::HasPV;
    m.reserved_88 = 0;
    const int length = clamp_count(d.pv_length, host::MaxLineMoves);
    m.pv_length = static_cast<std::int16_t>(length);
    std::copy_n(d.pv, length, m.pv);
  }
  if (flags & (PVD_SCORE_CP | PVD_SCORE_MATE)) {
    m.flags |= host::HasScore;
    m.score = d.score;
    // The two score bits shift down to the kind: 0x0002 gives 1, 0x0004 gives 2, both together
    // give 3.
    m.score_kind = score_kind(d.flags);
  }
  if (flags & PVD_LINES) {
    m.flags |= host::HasLines;
    m.reserved_224 = 0;
    const int lines = clamp_count(d.line_count, host::MaxDisplayLines);
    m.line_count = static_cast<std::int16_t>(lines);
    for (int i = 0; i < lines; ++i) {
      const int length = clamp_count(d.line_length[i], host::MaxLineMoves);
      m.line_length[i] = static_cast<std::int16_t>(length);
      std::copy_n(d.line_moves[i], length, m.line_moves[i]);
      m.line_score[i] = d.line_score[i];
      m.line_kind[i] = score_kind(d.line_flags[i]);
      // The library's display has no time per line, so 0 replaces whatever an earlier report left.
      m.line_seconds[i] = 0;
    }
  }
  if (flags & PVD_ALL_MOVES) {
    m.flags |= host::HasMoveList;
    m.reserved_9060 = 0;
    const int count = clamp_count(d.move_count, host::MaxRootMoves);
    m.move_list_count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) {
      m.move_list[i] = d.moves[i];
      m.move_value[i] = d.move_score[i];
      m.move_kind[i] = score_kind(d.move_flags[i]);
    }
  }
  if (flags & PVD_TIME) {
    m.flags |= host::HasTime;
    m.seconds = d.seconds;
  }
  return host::send_report(host::ReportMainline, &m);
}

}  // namespace

int send_display(BridgeState& s, const PVDISPLAY& d) {
  const host::HeldDisplays& r = s.displays;
  const unsigned flags = d.flags;
  int result = 0;
  if constexpr (kVariant.reports_hash_fill) {
    // The word may still hold the hash kilobytes from start-up; only a high half of 0xffff marks a
    // fill, so 0xffff0025 reads as 37 percent.
    if ((flags & PVD_MAINLINE_MASK) && holds_hash_fill(d.memory_word) && r.memory) {
      const int percent = static_cast<int>(d.memory_word & 0xffffu);
      // An unchanged fill is not sent again, and as last_fill starts at 0, neither is a first fill
      // of 0.
      if (percent != s.last_fill) {
        s.last_fill = percent;
        host::write_memory_figure(r, 0);
        result = host::send_hash_fill(r, percent);
      }
    }
  }
  if ((flags & PVD_NODES) && r.nodes) result = host::send_nodes(r, d.nodes);
  if ((flags & PVD_MAINLINE_MASK) && r.mainline) result = send_mainline(*r.mainline, d);
  // Depth is read here even without PVD_DEPTH; depth 6 sends nothing, 7 does. An undeclared number
  // or move count may be stale, so 0 goes instead.
  if ((flags & PVD_CURMOVE) && d.depth > 6 && r.current_move)
    result = host::send_current_move(r, d.current_move, (flags & PVD_CURMOVE_NO) ? d.current_number : 0,
                                     (flags & PVD_ROOT_MOVES) ? d.root_moves : 0);
  if ((flags & PVD_DEPTH) && r.depth) result = host::send_depth(r, d.depth, (flags & PVD_SELDEPTH) ? d.sel_depth : 0);
  if ((flags & PVD_START) && r.mainline) result = host::send_new_analysis(r);
  return result;
}

}  // namespace bridge
