// The entry points of the Lumbra K2 plug-in and the four callbacks its
// engine library takes from it.
#include "interface/entry_points.h"

#include "lumbrak2/glue/identity.h"
#include "lumbrak2/glue/reports.h"
#include "lumbrak2/glue/request.h"
#include "lumbrak2/glue/state.h"

using namespace lumbra_adapter;

namespace {

using adapter::StartFailed;
using adapter::StartOk;
using adapter::StartRefused;
constexpr int LibraryMissing = 9;  // Eng1's answer without a usable library

}  // namespace

// Takes the gate, claims the start, loads the library and initialises it, in that order. Each
// failure undoes the steps before it and leaves the gate, so that a later call can enter again.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  LumbraPlugin& p = plugin();
  if (!p.s.gate.try_enter()) return StartRefused;
  if (!adapter::begin_start(p.s)) {
    p.s.gate.leave();
    return StartRefused;
  }
  if (!p.library.load(PluginFile, LumbraLibraryFile, LumbraFunctions, FnCount)) {
    // FnInit has not run yet, so this path does not involve FnExit, unlike the failed
    // initialisation below.
    adapter::abandon_start(p.s);
    p.s.gate.leave();
    return LibraryMissing;
  }
  const int kilobytes = p.fn<lumbra_api::InitFn>(FnInit)(hash_kb, p.library.folder());
  // Only a negative answer is a failure; 0 or more is the memory figure handed to finish_start.
  if (kilobytes < 0) {
    adapter::end_failed_start<lumbra_api::IntFn>(p.s, p.library, FnExit);
    p.s.gate.leave();
    return StartFailed;
  }
  adapter::finish_start(p.s, mainline, current, depth, nodes, memory, kilobytes);
  p.s.gate.leave();
  return StartOk;
}

ENG_API int ENG_CALL Eng2() {
  LumbraPlugin& p = plugin();
  return adapter::stop_adapter<lumbra_api::IntFn>(p.s, p.library, FnExit);
}

// Does not enter the gate, because Eng9 holds it for the whole search and the callbacks call this
// function from inside it.
ENG_API void ENG_CALL Eng3() {
  LumbraPlugin& p = plugin();
  // Set before the library is told, so that Eng9 skips a search not yet begun and the callbacks
  // repeat the stop during a running one.
  p.s.stop.store(1);
  if (auto stop = p.fn<lumbra_api::VoidFn>(FnStopAnalyse)) stop();
}

ENG_API int ENG_CALL Eng4() { return plugin().s.busy.load(); }

ENG_API int ENG_CALL Eng5() { return adapter::initialised(plugin().s) ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return Author; }

ENG_API const char* ENG_CALL Eng7() { return EngineName; }

ENG_API int ENG_CALL Eng8() { return Rating; }

// A null request, a gate already held or a plug-in not started answers 0 without searching.
ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  LumbraPlugin& p = plugin();
  if (request == nullptr || !p.s.gate.try_enter()) return 0;
  if (!adapter::initialised(p.s)) {
    p.s.gate.leave();
    return 0;
  }
  host::AnalyseRequest& r = *request;
  adapter::begin_request(p.s);
  // Lets on_show_depth repeat a ponder hit once for this request.
  p.ponder_off_repeated = false;
  send_lumbra_position(p, r);
  send_lumbra_clock(p, r);
  adapter::before_analysis(p.s, adapter::lines_wanted(r));
  int result = 0;
  // A stop that arrived while the position and clock were being sent leaves the result at 0.
  if (p.s.stop.load() == 0) {
    // A hit that is already in starts a normal search; one arriving just after this test is
    // covered by the repeat in on_show_depth.
    const int ponder = adapter::ponders(r) && p.s.ponder_hit.load() == 0 ? 1 : 0;
    result = p.fn<lumbra_api::TwoIntFn>(FnAnalyse)(p.s.lines_wanted, ponder);
  }
  // Cleared while the gate is still held, so the store cannot land in the middle of a following
  // request.
  p.s.busy.store(0);
  p.s.gate.leave();
  return result;
}

ENG_API int ENG_CALL Eng10() {
  LumbraPlugin& p = plugin();
  // Stored before the call, so the hit is remembered even when the library is not yet searching.
  p.s.ponder_hit.store(1);
  if (auto off = p.fn<lumbra_api::IntFn>(FnPonderingOff)) return off();
  return 0;
}

ENG_API void ENG_CALL Eng11() {
  if (auto next = plugin().fn<lumbra_api::VoidFn>(FnNextBest)) next();
}

ENG_API int ENG_CALL Eng12(int) { return Capabilities; }

LUMBRA_API void LUMBRA_CALL ShowDepth(int depth, int deepest) { on_show_depth(plugin(), depth, deepest); }

// The count comes in two 32-bit halves: nodes 0 with high 1 means 4294967296.
LUMBRA_API void LUMBRA_CALL ShowNodes(unsigned nodes, int high) { on_show_nodes(plugin(), nodes, high); }

LUMBRA_API void LUMBRA_CALL ShowMove(const LumbraMove* move, int index, int total) {
  on_show_move(plugin(), move, index, total);
}

LUMBRA_API void LUMBRA_CALL ShowMainline(const LumbraMove* pv, int count, int score) {
  on_show_mainline(plugin(), pv, count, score);
}
