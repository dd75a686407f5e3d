// The plug-in's one instance and the library's function names.
#include "tarvik07/glue/state.h"

namespace tarvik_adapter {

// Names the library's functions and holds the plug-in's one instance. The rows must keep the order
// of TarvikFunction; false marks a function that may be absent.
const adapter::LibraryFunction TarvikFunctions[FnCount] = {
    {"InitEngine", true},   {"QuitEngine", true},   {"StopAnalyse", true},      {"Analyse", true},
    {"PonderingOff", true}, {"NextBest", true},     {"SetTime", true},          {"SetInfinite", true},
    {"SetDepth", true},     {"SetBlitz", true},     {"SetPosition", true},      {"SetStartPosition", true},
    {"MakeMove", true},     {"SetParameter", false}, {"GetParameter", false},
};

// Built on the first call; later calls return the same object.
TarvikPlugin& plugin() {
  static TarvikPlugin instance;
  return instance;
}

}  // namespace tarvik_adapter
