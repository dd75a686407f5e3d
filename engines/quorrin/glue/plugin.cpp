// The entry points of the plug-in: lifecycle, identity answers, one search
// per Eng9, the request flags, and the parameter list.
#include "interface/entry_points.h"

#include "engine_link.h"
#include "identity.h"
#include "interface/parameters.h"
#include "parameters.h"
#include "platform/win32.h"
#include "reports.h"
#include "state.h"

namespace quorrin::inline QUORRIN_NS {
namespace {

// Answers of Eng1.
constexpr int StartOk = 0;
constexpr int StartRefused = 1;
constexpr int StartFailed = 2;

// Eng1, Eng2 and Eng9 each hold this gate while they run, so that a search
// never starts on an engine being started or freed, no two searches run at
// once (also not from inside a report), and Eng2 frees nothing under a
// running search.  Taking it never waits.
class Gate {
 public:
  bool try_enter() {
    bool expected = false;
    return held_.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }
  void leave() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

Gate g_gate;

bool is_initialised() { return __atomic_load_n(&glue().initialised, __ATOMIC_SEQ_CST) != 0; }

// The request asks for a search until Eng10 or Eng3.
bool wants_unlimited(const host::AnalyseRequest& r) {
  return r.ponder == host::PonderPermanentBrain || r.mode == host::ModeInfinite;
}

// Steps 7.1 to 7.7 of one Eng9: the search proper, or nothing when a stop
// arrived during report 341.
int run_search(GlueState& g, const host::AnalyseRequest& r) {
  if (g.depth != nullptr) g.depth->depth = 0;
  g.search_start_ms = GetTickCount();
  g.lines_wanted = r.lines_wanted;
  g.lines.lowest_shown = host::ShownLowStart;
  g.lines.highest_shown = host::ShownHighStart;
  if (g.stop.load(std::memory_order_relaxed)) return g.lines_wanted;
  const bool unlimited = g.ponder_hit.load(std::memory_order_relaxed) == 0 && wants_unlimited(r);
  // Eng10 may come at any moment: set the timed flag last so that a ponder hit
  // in between is not undone.
  g.unlimited.store(unlimited, std::memory_order_relaxed);
  g.timed.store(!unlimited, std::memory_order_relaxed);
  if (unlimited && g.ponder_hit.load(std::memory_order_relaxed) != 0) {
    g.unlimited.store(false, std::memory_order_relaxed);
    g.timed.store(true, std::memory_order_relaxed);
  }
  const int result = g.lines_wanted < 2 ? run_single_line(g) : run_multi_line(g);
  g.timed.store(false, std::memory_order_relaxed);
  g.unlimited.store(false, std::memory_order_relaxed);
  return result;
}

}  // namespace
}  // namespace quorrin::inline QUORRIN_NS

using namespace quorrin;

ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  GlueState& g = glue();
  if (!g_gate.try_enter()) return StartRefused;
  if (is_initialised() || g.busy.load() != 0 || g.mainline != nullptr) {
    g_gate.leave();
    return StartRefused;
  }
  if (InterlockedExchange(&g.initialised, 1) != 0) {
    g_gate.leave();
    return StartRefused;
  }
  g.sizes = compute_table_sizes(hash_kb);
  if (!engine_start(g)) {
    InterlockedExchange(&g.initialised, 0);
    g_gate.leave();
    return StartFailed;
  }
  g.mainline = mainline;
  g.current_move = current;
  g.depth = depth;
  g.nodes = nodes;
  g.memory = memory;
  g.busy.store(0);
  if (memory != nullptr) memory->memory = memory_figure(g.sizes, identity.memory_in_bytes);
  g.list_changed = 0;
  g.defaults_applied = 0;
  apply_parameters(g);
  g_gate.leave();
  return StartOk;
}

ENG_API int ENG_CALL Eng2() {
  GlueState& g = glue();
  if (!g_gate.try_enter()) return 0;  // a search is running: free nothing
  if (!is_initialised()) {
    g_gate.leave();
    return 0;
  }
  engine_free(g);
  g.mainline = nullptr;
  g.current_move = nullptr;
  g.depth = nullptr;
  g.nodes = nullptr;
  g.memory = nullptr;
  const int was = InterlockedExchange(&g.initialised, 0);
  g_gate.leave();
  return was;
}

ENG_API void ENG_CALL Eng3() { glue().stop.store(true, std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng4() { return glue().busy.load(std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng5() { return is_initialised() ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return identity.author; }

ENG_API const char* ENG_CALL Eng7() { return identity.name; }

ENG_API int ENG_CALL Eng8() { return identity.rating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  GlueState& g = glue();
  if (request == nullptr || !g_gate.try_enter()) return 0;
  if (!is_initialised()) {
    g_gate.leave();
    return 0;
  }
  g.ponder_hit.store(0, std::memory_order_relaxed);
  g.stop.store(false, std::memory_order_relaxed);
  if (!load_request_position(g, *request)) {
    g_gate.leave();
    return 0;
  }
  g.budget = compute_time_budget(request->remaining_seconds, request->increment_seconds,
                                 request->moves_to_go, request->mode, request->depth);
  apply_parameters(g);
  report_new_analysis(g);
  g.busy.store(1);
  host::reset_line_table(g.lines);
  const int result = run_search(g, *request);
  g.busy.store(0);
  g_gate.leave();
  return result;
}

ENG_API int ENG_CALL Eng10() {
  GlueState& g = glue();
  g.unlimited.store(false, std::memory_order_relaxed);
  g.ponder_hit.store(1, std::memory_order_relaxed);
  g.timed.store(true, std::memory_order_relaxed);
  return 1;
}

ENG_API void ENG_CALL Eng11() {}

ENG_API int ENG_CALL Eng12(int) { return identity.capabilities; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(parameter_list(), glue().mainline);
}

ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(parameter_list(), list, glue().list_changed);
}
