// Lifecycle steps, request translation and report senders of the adapters.
#include "common/adapter.h"

namespace adapter {
namespace {

// Moves an adapter through its life and passes its engine library's reports on to the host, all
// over one AdapterState. A start runs from begin_start to finish_start or abandon_start; a request
// runs begin_request, then before_analysis, then the reports. report_depth prepares the others:
// the depth it shows decides whether current moves and node counts are sent, and the depth it
// stores is attached to merged lines.
int shown_depth(const AdapterState& s) { return s.displays.depth ? s.displays.depth->depth : 0; }

std::uint32_t elapsed(const AdapterState& s) { return host::elapsed_seconds(GetTickCount(), s.search_start_ms); }

}  // namespace

bool begin_start(AdapterState& s) {
  if (initialised(s) || s.busy.load() != 0 || s.displays.holding()) return false;
  // The exchange settles two starts that both pass the checks above: the one that gets the old
  // value 0 goes on.
  return InterlockedExchange(&s.initialised, 1) == 0;
}

void abandon_start(AdapterState& s) { InterlockedExchange(&s.initialised, 0); }

void finish_start(AdapterState& s, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                  host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                  std::int32_t memory_figure) {
  s.displays.hold(mainline, current, depth, nodes, memory);
  s.busy.store(0);
  // Writes through the held records, so it has to follow hold().
  host::write_memory_figure(s.displays, memory_figure);
}

int finish_stop(AdapterState& s) {
  // Released while the flag is still 1, so a start that reads 0 finds no records held.
  s.displays.release();
  return InterlockedExchange(&s.initialised, 0);
}

void begin_request(AdapterState& s) {
  s.busy.store(1);
  s.stop.store(0);
  s.ponder_hit.store(0);
  s.current_depth.store(0);
}

void before_analysis(AdapterState& s, int lines_wanted) {
  host::send_new_analysis(s.displays);
  host::reset_line_table(s.lines);
  s.lines_wanted = lines_wanted;
  s.search_start_ms = GetTickCount();
}

ClockCall clock_call(const host::AnalyseRequest& r) {
  switch (r.mode) {
    case host::ModeClock:
      return r.moves_to_go == host::MovesToGoRestOfGame ? ClockCall::Blitz : ClockCall::Time;
    case host::ModeDepth:
    case host::ModeAllMoves:
      return ClockCall::Depth;
    default:
      return ClockCall::Infinite;
  }
}

// The report functions below do not test the stop flag, so a callback asks here first and sends
// nothing on true.
bool repeat_stop_if_stopped(const std::atomic<int>& stop, RepeatStop repeat_stop) {
  if (stop.load() == 0) return false;
  if (repeat_stop) repeat_stop();
  return true;
}

void report_depth(AdapterState& s, int depth, int deepest) {
  s.current_depth.store(depth);
  host::send_depth(s.displays, depth, deepest);
}

void report_current_move(AdapterState& s, const host::HostMove& move, int index, int total, int above_depth) {
  // Without a depth record shown_depth is 0, so a limit of 0 or more holds the report back.
  host::send_current_move(s.displays, move, index, total, shown_depth(s) > above_depth);
}

void report_nodes(AdapterState& s, std::uint64_t nodes, int above_depth) {
  host::send_nodes(s.displays, nodes, shown_depth(s) > above_depth);
}

void report_line(AdapterState& s, const host::HostMove* moves, int count, host::HostScore score,
                 std::int32_t engine_score, host::MergeRules rules) {
  if (moves == nullptr) count = 0;
  if (s.displays.mainline == nullptr) return;
  if (s.lines_wanted > 1) {
    host::LineCandidate c{moves, count, score, engine_score, s.current_depth.load(), elapsed(s)};
    host::merge_lines(s.lines, c, s.lines_wanted, *s.displays.mainline, rules);
    return;
  }
  host::send_best_line(*s.displays.mainline, moves, count, score, elapsed(s));
}

}  // namespace adapter
