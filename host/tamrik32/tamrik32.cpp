// Stand-in for the host library: Func3 hands every report to the sink that
// the running host installed, and answers what the sink answers.
#include "host/tamrik32.h"

namespace {
Tamrik32Sink g_sink = nullptr;
void* g_context = nullptr;
}  // namespace

TAMRIK32_API int TAMRIK32_CALL Func3(int code, int word16, int word8, void* record) {
  Tamrik32Sink sink = g_sink;
  return sink ? sink(g_context, code, word16, word8, record) : 0;
}

TAMRIK32_API void TAMRIK32_CALL Tamrik32SetSink(Tamrik32Sink sink, void* context) {
  g_sink = sink;
  g_context = context;
}
