// The exported functions of the Belvane 3 plug-in, each forwarding to the
// plug-in's state.
#include "interface/entry_points.h"

#include "belvane/glue/identity.h"
#include "belvane/glue/parameters.h"
#include "belvane/glue/state.h"
#include "interface/parameters.h"

using namespace belvane;

// Hands the host's calls to one shared state object, glue(), or answers them from constants, so
// nothing is kept here. Eng1 gives that state the display records and the hash size and ignores
// its last two arguments. Eng9 passes in the request to run; Eng3, Eng10 and Eng11 act on the same
// object, and Eng4 and Eng5 read from it.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                          int hash_kb, int, int) {
  return start_plugin(glue(), mainline, current, depth, nodes, memory, hash_kb);
}
ENG_API int ENG_CALL Eng2() { return finish_plugin(glue()); }
ENG_API void ENG_CALL Eng3() { request_stop(glue()); }
// An atomic load: the answer is a snapshot and may be out of date once the host acts on it.
ENG_API int ENG_CALL Eng4() { return glue().busy.load(); }
ENG_API int ENG_CALL Eng5() { return is_started(glue()); }
ENG_API const char* ENG_CALL Eng6() { return kAuthor; }
ENG_API const char* ENG_CALL Eng7() { return kEngineName; }
ENG_API int ENG_CALL Eng8() { return kRating; }
ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) { return run_request(glue(), request); }
ENG_API int ENG_CALL Eng10() { return ponder_hit(glue()); }
// The host contract gives Eng11 no result: a declined request is seen as nothing done.
ENG_API void ENG_CALL Eng11() { request_next_best(glue()); }
ENG_API int ENG_CALL Eng12(int) { return kCapabilities; }
ENG_API host::ParameterList* ENG_CALL Eng13() {
  return host::eng13_parameter_list(parameter_list(), glue().displays.mainline);
}
ENG_API int ENG_CALL Eng14(host::ParameterList* list) {
  return host::eng14_parameter_list(parameter_list(), list, glue().parameters_changed);
}
