// The stand-in for "Tarvik 07.eng" that the library's tests load first:
// its five callbacks record every call, and a hook runs inside each.
#pragma once

#include <cstdint>

#include "tarvik/glue/api.h"

extern "C" {

enum StandInKind : std::int32_t {
  StandInMainline = 1,
  StandInMultiline = 2,
  StandInCurrentMove = 3,
  StandInSearchDepth = 4,
  StandInNodes = 5,
};

// One callback as it came: the line or move (at most 128 moves kept), the
// integer arguments in order, and whether it came on the first thread that
// ever called a callback other than DisplayNodes.
struct StandInCall {
  std::int32_t kind;
  std::int32_t args[3];
  std::int32_t count;
  tarvik::TarvikMove moves[128];
  std::int32_t on_search_thread;
};

using StandInHook = void(TARVIK_CALL*)(const StandInCall* call, void* ctx);

using StandInResetFn = void(TARVIK_CALL*)();
using StandInCountFn = int(TARVIK_CALL*)();
using StandInGetFn = int(TARVIK_CALL*)(int index, StandInCall* out);
using StandInSetHookFn = void(TARVIK_CALL*)(StandInHook hook, void* ctx);
}
