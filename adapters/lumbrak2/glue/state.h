// The one instance of the Lumbra K2 plug-in: the shared adapter state and
// the loaded library with its thirteen functions.
#pragma once

#include "common/adapter.h"
#include "common/library.h"
#include "lumbra/glue/lumbra_library.h"

namespace lumbra_adapter {

// The library's functions, in the order they are looked up.
enum LumbraFunction {
  FnInit,
  FnExit,
  FnStopAnalyse,
  FnAnalyse,
  FnPonderingOff,
  FnNextBest,
  FnSetTime,
  FnSetInfinite,
  FnSetDepth,
  FnSetBlitz,
  FnSetPosition,
  FnSetStartPosition,
  FnEnterMove,
  FnCount
};
extern const adapter::LibraryFunction LumbraFunctions[FnCount];

struct LumbraPlugin {
  adapter::AdapterState s;
  adapter::EngineLibrary library;
  bool ponder_off_repeated = false;  // the first depth report of a request repeated a ponder hit

  template <typename F>
  F fn(LumbraFunction f) const {
    return library.get<F>(f);
  }
};

LumbraPlugin& plugin();

}  // namespace lumbra_adapter
