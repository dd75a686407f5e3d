// The best-line reports: one best line, and the multi-line table whose lines
// the display shows ordered by depth, then score.
//
// The plug-ins that keep a StoredLine table share this merge.  Each converts
// its own engine moves and scores to host values first and passes its own
// depth and elapsed seconds; the engine score stays in engine units and only
// orders the lines.  Nothing here tests a stop flag: a plug-in that must stay
// silent after a stop tests its flag before it calls a sender.
#pragma once

#include <cstdint>

#include "interface/host_records.h"
#include "interface/report.h"

namespace host {

constexpr int LineTableSlots = MaxDisplayLines + 1;  // the last slot holds a line only between two merges

// Lowest and highest shown engine score before the first merge of a search.
constexpr std::int32_t ShownLowStart = -32769;
constexpr std::int32_t ShownHighStart = 32769;

struct LineTable {
  StoredLine lines[LineTableSlots];
  std::int32_t count;
  std::int32_t lowest_shown;   // lowest engine score among the lines the display shows
  std::int32_t highest_shown;  // highest engine score among them
};

// Empties the table before a search.
void reset_line_table(LineTable& table);

// One new line, already in host moves and host score.
struct LineCandidate {
  const HostMove* moves;  // null: a line without moves
  std::int32_t count;     // cut to 32
  HostScore score;
  std::int32_t engine_score;
  std::int32_t depth;
  std::uint32_t seconds;
};

struct MergeRules {
  // A line without moves is neither merged nor reported (otherwise it is
  // merged like any other but matches no stored line).
  bool ignore_empty_lines = false;
};

// Merges a line into the table.  When the display changes, rebuilds its line
// block (lines of the candidate's depth or deeper first, then the older ones,
// each group in table order), makes line 0 the principal variation and sends
// report 340 with flags 0x30013.  Answers true when it reported.
bool merge_lines(LineTable& table, const LineCandidate& candidate, int lines_wanted,
                 MainlineDisplay& display, MergeRules rules = {});

struct BestLineRules {
  // The line and root-move counts are set to 0 (their blocks are not valid
  // in this report); a plug-in that leaves them as they stand sets false.
  bool clear_counts = true;
};

// Reports one best line: flags 0x10011, no line table and no root-move list,
// the first 32 moves as the principal variation, its score and seconds.
// Answers Func3's result.
int send_best_line(MainlineDisplay& display, const HostMove* moves, int count, HostScore score,
                   std::uint32_t seconds, BestLineRules rules = {});

}  // namespace host
