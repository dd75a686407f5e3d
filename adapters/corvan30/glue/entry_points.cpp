// The entry points of the Corvan30 plug-in: lifecycle with the engine
// library and the timer thread, identity answers, one search per Eng9,
// stop and ponder hit, the parameter list and the logo.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/library.h"
#include "common/logo.h"
#include "corvan30/glue/handlers.h"
#include "corvan30/glue/identity.h"
#include "corvan30/glue/parameters.h"
#include "corvan30/glue/request.h"
#include "corvan30/glue/state.h"
#include "corvan30/glue/timer.h"
#include "interface/displays.h"
#include "interface/entry_points.h"
#include "interface/parameters.h"
#include "interface/report.h"

using namespace corvan30;

namespace {

using adapter::StartFailed;
using adapter::StartOk;
using adapter::StartRefused;
// Runs the plug-in's life and its searches over the shared state that plugin() returns. Eng1 loads
// the library, lets its init function fill the table of engine calls, opens the engine and starts
// the timer thread; Eng2 undoes this. Eng9 sends position, clock and parameters, then stays inside
// the engine's compute call until it returns, holding the gate throughout. Eng3 and Eng10 take no
// gate, so they can reach a search that is running, and they signal Eng9 through the stop and
// ponder-hit flags.
constexpr int StartNoLibrary = 6;

// The library's one export, which fills the engine table.
constexpr adapter::LibraryFunction LibraryFunctions[] = {{"EngineInit", true}};

bool is_initialised(PluginState& p) { return InterlockedExchange(&p.initialised, p.initialised) != 0; }

// Closes the engine, forgets every slot, unloads the library.
void unload_library(PluginState& p) {
  // Close is called while the table and the library are still there; after the steps below no slot
  // may be called.
  if (auto close = engine_slot<DLLENGINECLOSE>(SLOT_CLOSE)) close();
  std::memset(&p.table, 0, sizeof p.table);
  p.library.unload();
  p.engine_init = nullptr;
}

void forget_records(PluginState& p) { p.displays.release(); }

// Bytes of the hash memory, in 64 bits and clamped.
std::uint32_t hash_bytes(int kb) {
  // The product is made in 64 bits because 2097152 KB is already 2^31 bytes; 4194304 KB gives 2^32
  // and is clamped to 4294967295, a negative size to 0.
  const std::int64_t bytes = static_cast<std::int64_t>(kb) * 1024;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(bytes, 0, 0xffffffffLL));
}

}  // namespace

ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  PluginState& p = plugin();
  if (!p.gate.try_enter()) return StartRefused;
  if (is_initialised(p) || p.displays.holding() || InterlockedExchange(&p.initialised, 1) != 0) {
    p.gate.leave();
    return StartRefused;
  }
  // The members are filled by position, so the order follows the table and not the export numbers.
  p.handlers = HANDLERTABLE{&Eng34, &Eng33, &Eng30, &Eng31, &Eng32};
  std::memset(&p.table, 0, sizeof p.table);
  p.engine_init = p.library.load(identity.own_file, identity.library_file, LibraryFunctions, 1)
                      ? p.library.get<ENGINEINIT>(0)
                      : nullptr;
  if (p.engine_init) p.engine_init(&p.handlers, &p.table);
  auto open = engine_slot<DLLENGINEOPEN>(SLOT_OPEN);
  const std::uint32_t bytes = open ? open(hash_bytes(hash_kb)) : static_cast<std::uint32_t>(std::max(hash_kb, 0));
  // Held before the checks below, so the memory figure is written on a failed start too; the
  // failure branch then forgets the records.
  p.displays.hold(mainline, current, depth, nodes, memory);
  host::write_memory_figure(p.displays, static_cast<std::int32_t>(bytes / 1024));
  if (!p.library.loaded() || p.engine_init == nullptr || open == nullptr) {
    unload_library(p);
    forget_records(p);
    InterlockedExchange(&p.initialised, 0);
    p.gate.leave();
    return StartNoLibrary;
  }
  // Cleared first, so without a get function the set call passes zeros apart from field 7.
  std::memset(&p.params, 0, sizeof p.params);
  if (auto get = engine_slot<DLLGETPARAMETERS>(SLOT_GETPARAMETERS)) get(&p.params);
  // Changed between get and set so that the engine's other values go back as they came; p.contempt
  // keeps the same figure.
  p.params.field[7] = 15;
  p.contempt = 15;
  if (auto set = engine_slot<DLLSETPARAMETERS>(SLOT_SETPARAMETERS)) set(&p.params);
  p.list_changed = 0;
  p.defaults_applied = 1;
  p.busy.store(0);
  if (!start_timer_thread()) {
    unload_library(p);
    forget_records(p);
    InterlockedExchange(&p.initialised, 0);
    p.gate.leave();
    return StartFailed;
  }
  p.gate.leave();
  return StartOk;
}

ENG_API int ENG_CALL Eng2() {
  PluginState& p = plugin();
  if (!p.gate.try_enter()) return 0;  // a search is running: free nothing
  if (!is_initialised(p)) {
    p.gate.leave();
    return 0;
  }
  stop_timer_thread();
  unload_library(p);
  forget_records(p);
  const int was = InterlockedExchange(&p.initialised, 0);
  p.gate.leave();
  return was;
}

ENG_API void ENG_CALL Eng3() {
  PluginState& p = plugin();
  // Set before the abort call, so Eng9 can still see the stop while it prepares a search and skip
  // compute.
  p.stop.store(1);
  if (auto abort = engine_slot<DLLENGINEABORT>(SLOT_ABORT)) abort();
}

ENG_API int ENG_CALL Eng4() { return plugin().busy.load(); }

ENG_API int ENG_CALL Eng5() { return is_initialised(plugin()) ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return identity.author; }

ENG_API const char* ENG_CALL Eng7() { return identity.name; }

ENG_API int ENG_CALL Eng8() { return identity.rating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  PluginState& p = plugin();
  if (request == nullptr || !p.gate.try_enter()) return 0;
  if (!is_initialised(p)) {
    p.gate.leave();
    return 0;
  }
  p.busy.store(1);
  p.stop.store(0);
  p.ponder_hit.store(0);
  // A refused position skips only the compute call; report 341 and the resets below still take
  // place.
  const bool position = send_position(*request);
  send_clock(*request);
  send_parameters(*request);
  host::send_new_analysis(p.displays);
  p.last_depth = 0;
  if (p.displays.mainline != nullptr) p.displays.mainline->line_count = 0;
  p.search_start = GetTickCount();
  // A wish below 2 gives one line, and a larger one is capped at host::MaxDisplayLines.
  p.lines_wanted = request->lines_wanted >= 2 ? std::min<int>(request->lines_wanted, host::MaxDisplayLines) : 1;
  host::reset_line_table(p.lines);
  auto compute = engine_slot<DLLENGINECOMPUTE>(SLOT_COMPUTE);
  if (position && compute != nullptr && p.stop.load() == 0) {
    int ponder = request->mode != host::ModeAllMoves && request->ponder == host::PonderPermanentBrain ? 1 : 0;
    // A ponder hit during report 341 makes the search a timed one.
    if (p.ponder_hit.exchange(0) != 0 && p.depth_limit.load() == 0) ponder = 0;
    p.computing.store(1);
    compute(p.lines_wanted, ponder);
    p.computing.store(0);
  }
  p.ponder_hit.store(0);
  p.busy.store(0);
  p.gate.leave();
  return 0;
}

ENG_API int ENG_CALL Eng10() {
  PluginState& p = plugin();
  // With a depth limit set, the engine is not told of the hit and the limit itself is the answer.
  if (const int limit = p.depth_limit.load()) return limit;
  auto fn = engine_slot<DLLENGINESTOPPONDERING>(SLOT_STOPPONDERING);
  const int answer = fn ? fn() : 0;
  // Not yet taken by a running search: handed over when the search starts.
  if (answer == 0 && p.busy.load() != 0) p.ponder_hit.store(1);
  return answer;
}

ENG_API void ENG_CALL Eng11() {}

ENG_API int ENG_CALL Eng12(int) { return identity.capabilities; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(parameter_list(), plugin().displays.mainline);
}

ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(parameter_list(), list, plugin().list_changed);
}

ENG_API HBITMAP ENG_CALL Eng19(int kind) {
  // Only kind 1 has a picture; the 0 for kind 2 makes logo_bitmap answer null.
  static constexpr adapter::LogoSet logos{identity.own_file, {0, LogoResource, 0}};
  return adapter::logo_bitmap(plugin().logo, logos, kind);
}
