// The exported entry points of an Ostrel plug-in: each forwards to the one
// plug-in state of this module.
#include "interface/entry_points.h"
#include "ostrel/glue/identity.h"
#include "ostrel/glue/state.h"
#include "platform/win32.h"

namespace {

// The function-local static is built on the first call that needs it, and initialisation is
// thread-safe, so every forwarding entry shares one object and its state carries over between
// calls.
ostrel::OstrelPlugin& plugin() {
  static ostrel::OstrelPlugin instance;
  return instance;
}

}  // namespace

// The last two arguments are unnamed and ignored; only the displays and hash_kb reach the plug-in.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                          int hash_kb, int, int) {
  return plugin().eng1(mainline, current, depth, nodes, memory, hash_kb);
}
ENG_API int ENG_CALL Eng2() { return plugin().eng2(); }
ENG_API void ENG_CALL Eng3() { plugin().eng3(); }
ENG_API int ENG_CALL Eng4() { return plugin().eng4(); }
ENG_API int ENG_CALL Eng5() { return plugin().eng5(); }
// Answers a string literal that lives as long as the module, so the caller must not free it;
// plugin() is not touched.
ENG_API const char* ENG_CALL Eng6() { return ostrel::kAuthor; }
ENG_API const char* ENG_CALL Eng7() { return ostrel::kEngineName; }
ENG_API int ENG_CALL Eng8() { return ostrel::kRating; }
ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) { return plugin().eng9(request); }
ENG_API int ENG_CALL Eng10() { return plugin().eng10(); }
ENG_API void ENG_CALL Eng11() {}
// Answers 0x2010 whatever the argument.
ENG_API int ENG_CALL Eng12(int) { return ostrel::kCapabilities; }
