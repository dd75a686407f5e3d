// A scripted stand-in for tarvik07 in the plug-in's tests: it writes every
// call it receives into a log, answers InitEngine as told, and during
// Analyse calls the plug-in's callbacks as a script says.
#pragma once

#include <cstdint>

#include "tarvik/glue/api.h"

extern "C" {

enum ScriptKind : std::int32_t {
  ScriptDepth = 1,        // DisplaySearchDepth(a, b)
  ScriptCurrentMove = 2,  // DisplayCurrentMove(&moves[0], a, b)
  ScriptNodes = 3,        // DisplayNodes(a, b)
  ScriptMainline = 4,     // DisplayMainline(moves, count, a); a null line when count < 0
  ScriptMultiline = 5,    // DisplayMultiline(moves, count, a); likewise
};

struct ScriptStep {
  std::int32_t kind;
  std::int32_t a;
  std::int32_t b;
  std::int32_t count;
  tarvik::TarvikMove moves[48];
};

// The log: one line per call, "Name(arg,arg)", each ending with '\n'.
using ScriptLogFn = int(TARVIK_CALL*)(char* out, int capacity);
using ScriptClearFn = void(TARVIK_CALL*)();
// What InitEngine answers from now on (1 unless set).
using ScriptSetInitAnswerFn = void(TARVIK_CALL*)(int answer);
// The steps every later Analyse runs (copied; at most 64).
using ScriptSetStepsFn = void(TARVIK_CALL*)(const ScriptStep* steps, int count);
}
