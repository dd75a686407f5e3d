// Multi-line table merge and the best-line reports.
#include "interface/lines.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// The moves of a line that fit a report: none without an array, at most 32.
int line_length(const HostMove* moves, int count) {
  if (moves == nullptr || count <= 0) return 0;
  return std::min(count, MaxLineMoves);
}

// Index of the first stored line that starts with the same move, or -1.
// A line without moves has no first move and matches nothing.
int find_same_first_move(const LineTable& table, const LineCandidate& c, int n) {
  if (n == 0) return -1;
  for (int i = 0; i < table.count; ++i)
    if (table.lines[i].length > 0 && same_move(table.lines[i].moves[0], c.moves[0])) return i;
  return -1;
}

// Index before which the candidate goes: the first line of a lower depth or
// a lower engine score, else the end.
int place_of(const LineTable& table, const LineCandidate& c) {
  for (int i = 0; i < table.count; ++i)
    if (table.lines[i].depth < c.depth || table.lines[i].engine_score < c.engine_score) return i;
  return table.count;
}

// Copies stored line into display slot g.
void show_line(MainlineDisplay& d, int g, const StoredLine& line) {
  d.line_length[g] = static_cast<std::int16_t>(line.length);
  d.line_score[g] = line.host_score;
  d.line_kind[g] = line.kind;
  d.line_seconds[g] = static_cast<std::int32_t>(line.seconds);
  std::memcpy(d.line_moves[g], line.moves, sizeof(HostMove) * static_cast<unsigned>(line.length));
}

// Rewrites the display's line block from the table and recomputes the
// lowest and highest shown engine score.
void rebuild_display(LineTable& table, int depth, int lines_wanted, MainlineDisplay& d) {
  table.lowest_shown = ShownHighStart;
  table.highest_shown = ShownLowStart;
  const int shown = std::max(0, std::min({table.count, lines_wanted, MaxDisplayLines}));
  d.line_count = static_cast<std::int16_t>(shown);
  int g = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < table.count && g < shown; ++i) {
      const StoredLine& line = table.lines[i];
      if ((line.depth >= depth) != (pass == 0)) continue;
      show_line(d, g++, line);
      table.lowest_shown = std::min(table.lowest_shown, line.engine_score);
      table.highest_shown = std::max(table.highest_shown, line.engine_score);
    }
  }
  if (g < shown) d.line_count = static_cast<std::int16_t>(g);
}

// Makes display line 0 the principal variation and sends the table.
void send_line_table(MainlineDisplay& d) {
  d.flags = FlagsMultiLine;
  d.reserved_88 = 0;
  d.pv_length = 0;
  if (d.line_count > 0) {
    d.pv_length = d.line_length[0];
    std::memcpy(d.pv, d.line_moves[0], sizeof(HostMove) * static_cast<unsigned>(d.pv_length));
    d.score = d.line_score[0];
    d.score_kind = d.line_kind[0];
    d.seconds = d.line_seconds[0];
  }
  send_report(ReportMainline, &d);
}

}  // namespace

// Count 0; the shown-score bounds wide open until the first merge.
void reset_line_table(LineTable& table) {
  table.count = 0;
  table.lowest_shown = ShownLowStart;
  table.highest_shown = ShownHighStart;
}

// Removes the line of the same first move, places the candidate by depth and
// score, and reports when what the display shows has changed.
bool merge_lines(LineTable& table, const LineCandidate& c, int lines_wanted, MainlineDisplay& d,
                 MergeRules rules) {
  const int n = line_length(c.moves, c.count);
  if (n == 0 && rules.ignore_empty_lines) return false;
  table.count = std::clamp(table.count, 0, LineTableSlots);
  bool changed = false;

  const int same = find_same_first_move(table, c, n);
  if (same >= 0) {
    std::memmove(&table.lines[same], &table.lines[same + 1],
                 sizeof(StoredLine) * static_cast<unsigned>(table.count - same - 1));
    --table.count;
    if (same < d.line_count) changed = true;
  }
  if (table.count > MaxDisplayLines) table.count = MaxDisplayLines;

  const int j = place_of(table, c);
  if (j < table.count) changed = true;
  if (j < lines_wanted) {
    std::memmove(&table.lines[j + 1], &table.lines[j],
                 sizeof(StoredLine) * static_cast<unsigned>(table.count - j));
    StoredLine& line = table.lines[j];
    line.length = n;
    if (n > 0) std::memcpy(line.moves, c.moves, sizeof(HostMove) * static_cast<unsigned>(n));
    line.depth = c.depth;
    line.engine_score = c.engine_score;
    line.seconds = static_cast<std::int32_t>(c.seconds);
    line.host_score = c.score.value;
    line.kind = c.score.kind;
    ++table.count;
    changed = true;
  }
  if (!changed) return false;
  // Rebuilt on every change, so that a line removed above without a new one
  // in its place also leaves the display.
  rebuild_display(table, c.depth, lines_wanted, d);
  send_line_table(d);
  return true;
}

// Clears the multi-line blocks' counts and writes the one line.
int send_best_line(MainlineDisplay& d, const HostMove* moves, int count, HostScore score,
                   std::uint32_t seconds, BestLineRules rules) {
  d.flags = 0;
  if (rules.clear_counts) {
    d.line_count = 0;
    d.move_list_count = 0;
  }
  d.pv_length = 0;

  d.flags |= HasPV;
  d.reserved_88 = 0;
  const int n = line_length(moves, count);
  d.pv_length = static_cast<std::int16_t>(n);
  if (n > 0) std::memcpy(d.pv, moves, sizeof(HostMove) * static_cast<unsigned>(n));

  d.flags |= HasScore;
  d.score = score.value;
  d.score_kind = score.kind;

  d.flags |= HasTime;
  d.seconds = static_cast<std::int32_t>(seconds);
  return send_report(ReportMainline, &d);
}

}  // namespace host
