// The plug-in's one instance and the library's function names.
#include "lumbrak2/glue/state.h"

namespace lumbra_adapter {

// The rows stand in the order of LumbraFunction, whose values pick the function in fn(); a row
// moved alone would pair a name with another function's signature.
const adapter::LibraryFunction LumbraFunctions[FnCount] = {
    {"LumbraInit", true},        {"LumbraExit", true},      {"LumbraStopAnalyse", true},
    {"LumbraAnalyse", true},     {"LumbraPonderingOff", true}, {"LumbraNextBest", true},
    {"LumbraSetTime", true},     {"LumbraSetInfinite", true},  {"LumbraSetDepth", true},
    {"LumbraSetBlitz", true},    {"LumbraSetPosition", true},  {"LumbraSetStartPosition", true},
    {"LumbraEnterMove", true},
};

// Built on the first call, then shared.
LumbraPlugin& plugin() {
  static LumbraPlugin instance;
  return instance;
}

}  // namespace lumbra_adapter
