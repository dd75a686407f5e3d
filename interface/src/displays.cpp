// Senders of the reports that go with the small display records.
#include "interface/displays.h"

#include "interface/report.h"

namespace host {

// Answers 0 without sending when no main-line record is held; the record goes out with whatever it
// holds at that moment.
int send_new_analysis(const HeldDisplays& d) { return send_report(ReportNewAnalysis, d.mainline); }

// Both depths are narrowed to 16 bits, so a value above 32767 would not show as given.
int send_depth(const HeldDisplays& d, int depth, int sel_depth) {
  if (!d.depth) return 0;
  d.depth->depth = static_cast<std::int16_t>(depth);
  d.depth->sel_depth = static_cast<std::int16_t>(sel_depth);
  return send_report(ReportDepth, d.depth);
}

// With send false the record is still updated but nothing is sent, and the answer is 0, just as
// for a record that is not held.
int send_current_move(const HeldDisplays& d, const HostMove& move, int number, int count, bool send) {
  if (!d.current_move) return 0;
  d.current_move->number = static_cast<std::int16_t>(number);
  d.current_move->count = static_cast<std::int16_t>(count);
  d.current_move->move = move;
  return send ? send_report(ReportCurrentMove, d.current_move) : 0;
}

int send_nodes(const HeldDisplays& d, std::uint64_t nodes, bool send) {
  if (!d.nodes) return 0;
  // The 64-bit count is split into two 32-bit halves: 4294967301 nodes give low 5 and high 1.
  d.nodes->nodes_low = static_cast<std::uint32_t>(nodes);
  d.nodes->nodes_high = static_cast<std::uint32_t>(nodes >> 32);
  d.nodes->zero = 0;
  return send ? send_report(ReportNodes, d.nodes) : 0;
}

int send_hash_fill(const HeldDisplays& d, int percent) {
  if (!d.memory) return 0;
  d.memory->hash_fill = percent;
  return send_report(ReportHashFill, d.memory);
}

void write_memory_figure(const HeldDisplays& d, std::int32_t figure) {
  if (d.memory) d.memory->memory = figure;
}

}  // namespace host
