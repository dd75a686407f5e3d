// The entry points of the Endbase4 and Endbase_xq plug-ins, over their one
// static instance.
#include "interface/entry_points.h"

#include "endbase/glue/identity.h"
#include "endbase/glue/state.h"

namespace {

// Forwards the host's exported calls to one static plug-in object, so they all share its engine,
// displays and flags. The stop and busy flags are atomics that Eng3 and Eng4 touch directly,
// without going through the glue functions.
endbase::EndbasePlugin g_plugin;

}  // namespace

// The three trailing integers belong to the signature but are ignored.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int, int, int) {
  return endbase::endbase_eng1(g_plugin, mainline, current, depth, nodes, memory);
}

ENG_API int ENG_CALL Eng2() {
  endbase::endbase_eng2(g_plugin);
  return 0;
}

// Only raises the flag and returns without waiting; a running answer notices it at its next check
// and gives up.
ENG_API void ENG_CALL Eng3() { g_plugin.engine.stop.store(1, std::memory_order_relaxed); }

ENG_API int ENG_CALL Eng4() { return g_plugin.busy.load(std::memory_order_relaxed); }

// Judges by the mainline display alone; the other displays are not tested.
ENG_API int ENG_CALL Eng5() { return g_plugin.displays.mainline ? 1 : 0; }

ENG_API const char* ENG_CALL Eng6() { return endbase::kAuthor; }

ENG_API const char* ENG_CALL Eng7() { return endbase::kEngineName; }

ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) { return endbase::endbase_eng9(g_plugin, request); }

ENG_API int ENG_CALL Eng21() { return endbase::kEdition; }

ENG_API int ENG_CALL Eng22(const std::uint8_t* board, int side) {
  return endbase::endbase_eng22(g_plugin, board, side);
}

ENG_API int ENG_CALL Eng23(int disc) { return endbase::endbase_eng23(g_plugin, disc); }

ENG_API int ENG_CALL Eng24(const char* folder) { return endbase::endbase_eng24(g_plugin, folder); }
