// The one instance of the Tarvik 07 plug-in: the shared adapter state, the
// loaded library with its fifteen functions, the parameter list's flags and
// the cached logos.
#pragma once

#include <atomic>

#include "common/adapter.h"
#include "common/library.h"
#include "common/logo.h"
#include "tarvik/glue/api.h"

namespace tarvik_adapter {

// The library's functions, in the order they are looked up: the first
// thirteen are required, the last two optional.
enum TarvikFunction {
  FnInitEngine,
  FnQuitEngine,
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
  FnMakeMove,
  FnSetParameter,
  FnGetParameter,
  FnCount
};
extern const adapter::LibraryFunction TarvikFunctions[FnCount];

struct TarvikPlugin {
  adapter::AdapterState s;
  adapter::EngineLibrary library;
  std::int32_t list_changed = 0;      // set by Eng14 when an entry differs from its default
  std::int32_t defaults_applied = 0;  // the library's options are at their defaults
  adapter::LogoCache logos;

  template <typename F>
  F fn(TarvikFunction f) const {
    return library.get<F>(f);
  }
};

TarvikPlugin& plugin();

}  // namespace tarvik_adapter
