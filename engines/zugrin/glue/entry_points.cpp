// The entry points of the Zugrin5 plug-in, over its one static instance.
#include "interface/entry_points.h"

#include "platform/win32.h"
#include "zugrin/glue/identity.h"
#include "zugrin/glue/state.h"

namespace {

zugrin::ZugrinPlugin g_plugin;

}  // namespace

// The five displays are handed on to zugrin_start; the three trailing integers are accepted and
// ignored.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int, int, int) {
  return zugrin::zugrin_start(g_plugin, mainline, current, depth, nodes, memory);
}

ENG_API int ENG_CALL Eng2() { return zugrin::zugrin_stop_plugin(g_plugin); }

// Only raises the flag and returns at once, without waiting. A running search sees it at its next
// zugrin_stopped test, unmakes its moves on the way up and reports nothing more.
ENG_API void ENG_CALL Eng3() { g_plugin.solver.stop.store(true, std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng4() { return g_plugin.busy.load(std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng5() { return g_plugin.initialised; }

ENG_API const char* ENG_CALL Eng6() { return zugrin::kAuthor; }

ENG_API const char* ENG_CALL Eng7() { return zugrin::kEngineName; }

ENG_API int ENG_CALL Eng8() { return zugrin::kRating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) { return zugrin::zugrin_analyse(g_plugin, request); }

ENG_API int ENG_CALL Eng10() { return 0; }

ENG_API void ENG_CALL Eng11() {}

// The argument is ignored, so the answer is the same for every value.
ENG_API int ENG_CALL Eng12(int) { return zugrin::kCapabilities; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(g_plugin.list, g_plugin.displays.mainline);
}

// Works on the same list that Eng13 passes on. zugrin_apply_parameters later picks its branch by
// parameters_differ and reads its values from that list.
ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(g_plugin.list, list, g_plugin.parameters_differ);
}
