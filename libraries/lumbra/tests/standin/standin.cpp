// The recording callbacks of the stand-in module.
#include "standin.h"

namespace {

StandInCall g_calls[StandInCapacity];
int g_count = 0;
StandInHookFn g_hook = nullptr;

StandInCall* next_call(int kind, int a, int b) {
  // When the array is full the last entry is overwritten and g_count stays at StandInCapacity, so
  // call 20001 lands in g_calls[19999].
  StandInCall* c = g_count < StandInCapacity ? &g_calls[g_count++] : &g_calls[StandInCapacity - 1];
  *c = StandInCall{};
  c->kind = kind;
  c->a = a;
  c->b = b;
  return c;
}

// Runs the hook last, once the entry is filled in, so that it sees the complete call.
void done(const StandInCall* c) {
  if (g_hook) g_hook(c);
}

}  // namespace

LUMBRA_API void LUMBRA_CALL ShowDepth(int depth, int deepest) { done(next_call('D', depth, deepest)); }

LUMBRA_API void LUMBRA_CALL ShowNodes(unsigned nodes, int high) {
  done(next_call('N', static_cast<int>(nodes), high));
}

LUMBRA_API void LUMBRA_CALL ShowMove(const LumbraMove* move, int index, int total) {
  StandInCall* c = next_call('M', index, total);
  if (move) c->moves[0] = *move;
  done(c);
}

LUMBRA_API void LUMBRA_CALL ShowMainline(const LumbraMove* pv, int count, int score) {
  StandInCall* c = next_call('L', count, score);
  // Longer lines are cut to the 32 moves an entry holds, while its a keeps the full count.
  for (int i = 0; i < count && i < 32 && pv; ++i) c->moves[i] = pv[i];
  done(c);
}

LUMBRA_API const StandInCall* LUMBRA_CALL StandInCalls(int* count) {
  if (count) *count = g_count;
  return g_calls;
}

// Old entries stay in place; next_call resets each one on reuse.
LUMBRA_API void LUMBRA_CALL StandInClear() { g_count = 0; }

LUMBRA_API void LUMBRA_CALL StandInSetHook(StandInHookFn hook) { g_hook = hook; }
