// The entry points of the test plug-in, with a two-entry parameter list.
#include "interface/entry_points.h"
#include "interface/parameters.h"
#include "testplugin.h"

namespace testplugin {
namespace {

// The order matters: apply_parameters reads entry 0 as the check box and entry 1 as the offset.
host::ParameterEntry g_entries[] = {
    host::check_box_parameter("Play last move", 0),
    host::integer_parameter("Score offset", 0, -100, 100),
};
host::ParameterList g_list = host::make_parameter_list(g_entries);
std::int32_t g_list_changed = 0;

}  // namespace

// The local static is built on the first call, once even if several threads arrive together.
State& state() {
  static State s;
  return s;
}

// search calls this at its start, so a value changed during a search counts from the next one.
void apply_parameters() {
  state().play_last = g_entries[0].current != 0;
  state().score_offset = static_cast<int>(g_entries[1].current);
}

}  // namespace testplugin

using testplugin::state;

// Answers 0 when started, 1 when already started, busy or still holding displays, and 2 when the
// hash size is zero or negative.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  testplugin::State& s = state();
  if (s.initialised.load() || s.busy.load() || s.displays.holding()) return 1;
  // The exchange claims the start in one step: if two callers both get past the test above, only
  // one of them sees 0 here.
  if (s.initialised.exchange(1)) return 1;
  if (hash_kb <= 0) {
    // No memory for its tables: the start-up fails.
    s.initialised.store(0);
    // initialised is 0 again, so a later call with a positive size can succeed.
    return 2;
  }
  // The displays must be held first, because the memory figure is written through them.
  s.displays.hold(mainline, current, depth, nodes, memory);
  host::write_memory_figure(s.displays, hash_kb);
  return 0;
}

// Answers 1 if this call ended a started plug-in, otherwise 0. The displays go before initialised
// drops, since until then Eng1 refuses and cannot hold new ones that this call would release.
ENG_API int ENG_CALL Eng2() {
  testplugin::State& s = state();
  if (!s.initialised.load()) return 0;
  s.displays.release();
  return s.initialised.exchange(0);
}

// Only raises a flag that the search polls, so it returns before the search has ended.
ENG_API void ENG_CALL Eng3() { state().stop.store(true, std::memory_order_relaxed); }
ENG_API int ENG_CALL Eng4() { return state().busy.load(); }
ENG_API int ENG_CALL Eng5() { return state().initialised.load(); }
ENG_API const char* ENG_CALL Eng6() { return testplugin::Author; }
ENG_API const char* ENG_CALL Eng7() { return testplugin::Name; }
ENG_API int ENG_CALL Eng8() { return testplugin::Rating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  if (!request) return 0;
  return testplugin::search(*request);
}

ENG_API int ENG_CALL Eng10() {
  state().ponder_hit.store(true, std::memory_order_relaxed);
  return 1;
}

// Adds instead of setting, so two calls move the choice two moves on.
ENG_API void ENG_CALL Eng11() { state().next_best.fetch_add(1, std::memory_order_relaxed); }
ENG_API int ENG_CALL Eng12(int) { return testplugin::Capability; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(testplugin::g_list, state().displays.mainline);
}

ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(testplugin::g_list, list, testplugin::g_list_changed);
}
