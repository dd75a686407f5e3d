// The entry points of the Tarvik 07 plug-in and the five callbacks its
// engine library takes from it by name.
#include "interface/entry_points.h"

#include "interface/parameters.h"
#include "tarvik/glue/callbacks.h"
#include "tarvik07/glue/identity.h"
#include "tarvik07/glue/parameters.h"
#include "tarvik07/glue/reports.h"
#include "tarvik07/glue/request.h"
#include "tarvik07/glue/state.h"

using namespace tarvik_adapter;

namespace {

using adapter::StartFailed;
using adapter::StartOk;
using adapter::StartRefused;
// Answers the host's calls and the engine library's callbacks on one shared plugin() state. Eng1
// loads the library and starts the engine, Eng9 sends a request and stays in the library's
// analysis until it returns, and Eng2 shuts down. The library reports through the Display
// functions, which pass their data on to the report handlers. Eng1 and Eng9 hold the gate while
// they work; Eng3, Eng10 and Eng11 do not take it, so they can act on a running search.
constexpr int LibraryMissing = 9;  // Eng1's answer without a usable library

}  // namespace

ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  TarvikPlugin& p = plugin();
  if (!p.s.gate.try_enter()) return StartRefused;
  // From here on each way out leaves the gate, as a gate still held would turn away later starts
  // and searches.
  if (!adapter::begin_start(p.s)) {
    p.s.gate.leave();
    return StartRefused;
  }
  if (!p.library.load(PluginFile, tarvik::LibraryFileName, TarvikFunctions, FnCount)) {
    adapter::abandon_start(p.s);
    p.s.gate.leave();
    return LibraryMissing;
  }
  // An answer of 0 means failure. The library is loaded by now, so this way out also hands over
  // its quit function, unlike the one above.
  if (p.fn<tarvik::InitEngineFn>(FnInitEngine)(hash_kb, p.library.folder()) == 0) {
    adapter::end_failed_start<tarvik::IntFn>(p.s, p.library, FnQuitEngine);
    p.s.gate.leave();
    return StartFailed;
  }
  adapter::finish_start(p.s, mainline, current, depth, nodes, memory, hash_kb);
  // Comes after the load, as it asks the library for its defaults.
  init_tarvik_parameters(p);
  p.s.gate.leave();
  return StartOk;
}

ENG_API int ENG_CALL Eng2() {
  TarvikPlugin& p = plugin();
  return adapter::stop_adapter<tarvik::IntFn>(p.s, p.library, FnQuitEngine);
}

ENG_API void ENG_CALL Eng3() {
  TarvikPlugin& p = plugin();
  // The flag goes up before the library is told, so callbacks arriving meanwhile already repeat
  // the stop.
  p.s.stop.store(1);
  if (auto stop = p.fn<tarvik::VoidFn>(FnStopAnalyse)) stop();
}

ENG_API int ENG_CALL Eng4() { return plugin().s.busy.load(); }

ENG_API int ENG_CALL Eng5() { return adapter::initialised(plugin().s) ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return Author; }

ENG_API const char* ENG_CALL Eng7() { return EngineName; }

ENG_API int ENG_CALL Eng8() { return Rating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  TarvikPlugin& p = plugin();
  if (request == nullptr || !p.s.gate.try_enter()) return 0;
  if (!adapter::initialised(p.s)) {
    p.s.gate.leave();
    return 0;
  }
  const host::AnalyseRequest& r = *request;
  adapter::begin_request(p.s);
  send_tarvik_position(p, r);
  send_tarvik_clock(p, r);
  send_tarvik_parameters(p);
  adapter::before_analysis(p.s, adapter::lines_wanted(r));
  int result = 0;
  // A stop seen here, after the request was sent, skips the search, and the result stays 0.
  if (p.s.stop.load() == 0)
    result = p.fn<tarvik::AnalyseFn>(FnAnalyse)(p.s.lines_wanted, adapter::ponders(r) ? 1 : 0);
  // Cleared before the gate opens, so that it cannot wipe the busy state of the next request.
  p.s.busy.store(0);
  p.s.gate.leave();
  return result;
}

ENG_API int ENG_CALL Eng10() {
  if (auto off = plugin().fn<tarvik::VoidFn>(FnPonderingOff)) off();
  return 0;
}

ENG_API void ENG_CALL Eng11() {
  if (auto next = plugin().fn<tarvik::VoidFn>(FnNextBest)) next();
}

ENG_API int ENG_CALL Eng12(int) { return Capabilities; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(parameter_list(), plugin().s.displays.mainline);
}

ENG_API int ENG_CALL Eng14(host::ParameterList* list) { return take_parameter_list(plugin(), list); }

ENG_API HBITMAP ENG_CALL Eng19(int kind) {
  static constexpr adapter::LogoSet logos{PluginFile, {0, LogoSmall, LogoLarge}};
  return adapter::logo_bitmap(plugin().logos, logos, kind);
}

TARVIK_EXPORT void TARVIK_CALL DisplayMainline(const tarvik::TarvikMove* pv, int count, int score) {
  on_line(plugin(), pv, count, score);
}

TARVIK_EXPORT void TARVIK_CALL DisplayMultiline(const tarvik::TarvikMove* pv, int count, int score) {
  on_line(plugin(), pv, count, score);
}

TARVIK_EXPORT void TARVIK_CALL DisplayCurrentMove(const tarvik::TarvikMove* move, int index, int total) {
  on_current_move(plugin(), move, index, total);
}

TARVIK_EXPORT void TARVIK_CALL DisplaySearchDepth(int depth, int selective_depth) {
  on_search_depth(plugin(), depth, selective_depth);
}

// The count comes in two halves: high 1 and low 0 make 4294967296.
TARVIK_EXPORT void TARVIK_CALL DisplayNodes(std::uint32_t low, std::uint32_t high) {
  on_nodes(plugin(), low, high);
}
