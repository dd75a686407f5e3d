// The entry points of the plug-in, each forwarding to its one instance.
#include "interface/entry_points.h"

#include "interface/parameters.h"
#include "platform/win32.h"
#include "quorrin/glue/identity.h"
#include "quorrin/glue/parameters.h"
#include "quorrin/glue/state.h"

using namespace quorrin;

// The last two integers are unnamed and dropped, so their values have no effect; hash_kb is the
// only number that goes on to start_plugin.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int, int) {
  return start_plugin(glue(), mainline, current, depth, nodes, memory, hash_kb);
}

ENG_API int ENG_CALL Eng2() { return free_plugin(glue()); }

ENG_API void ENG_CALL Eng3() { stop_search(glue()); }

// The relaxed load gives the flag's value at that moment and orders no other memory, so a caller
// must not take it as proof that other data written by the search is visible.
ENG_API int ENG_CALL Eng4() { return glue().busy.load(std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng5() { return is_initialised(glue()) ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return identity.author; }

ENG_API const char* ENG_CALL Eng7() { return identity.name; }

ENG_API int ENG_CALL Eng8() { return identity.rating; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) { return analyse(glue(), request); }

ENG_API int ENG_CALL Eng10() { return ponder_hit(glue()); }

ENG_API void ENG_CALL Eng11() {}

ENG_API int ENG_CALL Eng12(int) { return identity.capabilities; }

ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(parameter_list(), glue().displays.mainline);
}

// No engine setting is written in this function itself; apply_parameters reads list_changed and
// the entries when it runs.
ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(parameter_list(), list, glue().list_changed);
}
