// A stand-in for the module the library takes its callbacks from: it keeps
// every callback with its arguments, and can run a hook inside each.
#pragma once

#include "lumbra/glue/lumbra_library.h"

struct StandInCall {
  int kind;  // 'D' ShowDepth, 'N' ShowNodes, 'M' ShowMove, 'L' ShowMainline
  int a;     // depth, nodes, index, count
  int b;     // deepest, high word, total, score
  LumbraMove moves[32];  // the move of ShowMove, the line of ShowMainline
};

constexpr int StandInCapacity = 20000;

using StandInHookFn = void(LUMBRA_CALL*)(const StandInCall* call);
using StandInCallsFn = const StandInCall*(LUMBRA_CALL*)(int* count);
using StandInClearFn = void(LUMBRA_CALL*)();
using StandInSetHookFn = void(LUMBRA_CALL*)(StandInHookFn hook);

LUMBRA_API const StandInCall* LUMBRA_CALL StandInCalls(int* count);
LUMBRA_API void LUMBRA_CALL StandInClear();
LUMBRA_API void LUMBRA_CALL StandInSetHook(StandInHookFn hook);
