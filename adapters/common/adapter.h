// The state and the host-facing steps that every adapter plug-in shares:
// lifecycle flags with the entry gate, the borrowed display records, the
// reports its engine library's callbacks send (each repeating a stop
// request instead of reporting once the host has asked to stop), and the
// request translation the adapters agree on.
#pragma once

#include <atomic>
#include <cstdint>

#include "interface/displays.h"
#include "interface/host_records.h"
#include "interface/lines.h"
#include "interface/report.h"
#include "common/library.h"
#include "platform/win32.h"

namespace adapter {

// Eng1, Eng2 and Eng9 each hold the gate while they run, so that no search
// starts on a library being loaded or freed, no two searches run at once
// (also not from inside a report), and Eng2 frees nothing under a running
// search.  Taking it never waits.
class EntryGate {
 public:
  bool try_enter() {
    bool expected = false;
    return held_.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }
  void leave() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

// Eng1's answers that the adapters share (each has its own for a library
// it cannot use).
constexpr int StartOk = 0;
constexpr int StartRefused = 1;
constexpr int StartFailed = 2;

struct AdapterState {
  volatile LONG initialised = 0;  // changed only by atomic exchange
  std::atomic<int> busy{0};
  std::atomic<int> stop{0};
  std::atomic<int> ponder_hit{0};  // Eng10 came during this request
  host::HeldDisplays displays;
  std::uint32_t search_start_ms = 0;
  std::atomic<int> current_depth{0};  // the depth of the last depth callback
  int lines_wanted = 1;
  host::LineTable lines{};
  EntryGate gate;
};

inline bool initialised(AdapterState& s) { return __atomic_load_n(&s.initialised, __ATOMIC_SEQ_CST) != 0; }

// Eng1, steps 1 and 2: refuses (false) while initialised, busy or still
// holding records; otherwise takes the initialised flag.
bool begin_start(AdapterState& s);
// A start that failed: the initialised flag goes back to 0.
void abandon_start(AdapterState& s);
// Eng1's last steps: the records kept, busy 0, the memory figure written.
void finish_start(AdapterState& s, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                  host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                  std::int32_t memory_figure);
// Eng2's last steps: the records forgotten, the initialised flag exchanged
// with 0; answers its old value.
int finish_stop(AdapterState& s);

// A library that started badly: ended with its function `quit` (of type
// QuitFn, skipped when unbound), unloaded, the start abandoned (Eng1 still
// holds the gate).
template <typename QuitFn>
void end_failed_start(AdapterState& s, EngineLibrary& library, int quit) {
  if (auto end = library.get<QuitFn>(quit)) end();
  library.unload();
  abandon_start(s);
}

// Eng2 of an adapter over a library that ends with `quit`: unless a search
// holds the gate (then nothing is freed) or the plug-in is not started, the
// library is ended and unloaded and the records forgotten; answers the old
// initialised flag, else 0.
template <typename QuitFn>
int stop_adapter(AdapterState& s, EngineLibrary& library, int quit) {
  if (!s.gate.try_enter()) return 0;
  int was = 0;
  if (initialised(s)) {
    if (auto end = library.get<QuitFn>(quit)) end();
    library.unload();
    was = finish_stop(s);
  }
  s.gate.leave();
  return was;
}

// Eng9's first steps: busy, stop and ponder-hit flags, current depth 0.
void begin_request(AdapterState& s);
// Before the library's analysis: report 341, an empty line table, the lines
// wanted and the search start.
void before_analysis(AdapterState& s, int lines_wanted);

// The request translations the adapters agree on.
enum class ClockCall { Time, Blitz, Depth, Infinite };
// Mode 1 with moves to go 0x7fff is blitz, with any other a number of moves
// in the time; modes 2 and 3 search to a depth; any other mode is infinite.
ClockCall clock_call(const host::AnalyseRequest& r);
// The search ponders until the ponder hit: PonderFlag 2.
inline bool ponders(const host::AnalyseRequest& r) { return r.ponder == host::PonderPermanentBrain; }
// Lines wanted below 2 are one line.
inline int lines_wanted(const host::AnalyseRequest& r) { return r.lines_wanted < 2 ? 1 : r.lines_wanted; }

// The callbacks' reports.  Each first tests the stop flag: once it is set,
// `repeat_stop` (the plug-in's Eng3) is called again and nothing is written
// or sent.  Answers true when the stop was repeated.
using RepeatStop = void (*)();
bool repeat_stop_if_stopped(const std::atomic<int>& stop, RepeatStop repeat_stop);

// 344: current depth := depth; DepthDisplay 20 := depth, 22 := deepest.
void report_depth(AdapterState& s, int depth, int deepest);
// 342 when the depth the display shows is above `above_depth`; the record is
// written in any case.
void report_current_move(AdapterState& s, const host::HostMove& move, int index, int total, int above_depth);
// 343 likewise.
void report_nodes(AdapterState& s, std::uint64_t nodes, int above_depth);
// 340: with more than one line wanted the line is merged into the line
// table (at the current depth, ordered by its engine score); otherwise it
// is the one best line.
void report_line(AdapterState& s, const host::HostMove* moves, int count, host::HostScore score,
                 std::int32_t engine_score, host::MergeRules rules);

}  // namespace adapter
