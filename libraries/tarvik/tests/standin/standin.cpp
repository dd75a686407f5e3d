// Stand-in for the plug-in module "Tarvik 07.eng" in the library's tests:
// the five callbacks the library imports, recording what they receive.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

#include "recording.h"

namespace {

constexpr int Capacity = 8192;

// Guards all the globals below, since callbacks may come on one thread while a test reads or
// resets on another.
std::mutex g_mutex;
StandInCall g_calls[Capacity];
int g_count = 0;
StandInHook g_hook = nullptr;
void* g_hook_ctx = nullptr;
std::thread::id g_search_thread;
bool g_have_search_thread = false;

// Builds the record outside the lock, then stores it and copies the hook under it. count keeps the
// caller's figure even when the moves are cut: a line of 200 is stored with count 200 and 128
// moves.
void record(StandInKind kind, const tarvik::TarvikMove* moves, int count, int a, int b, int c) {
  StandInCall call{};
  call.kind = kind;
  call.args[0] = a;
  call.args[1] = b;
  call.args[2] = c;
  call.count = count;
  if (moves && count > 0) std::memcpy(call.moves, moves, sizeof(tarvik::TarvikMove) * std::min(count, 128));
  StandInHook hook;
  void* ctx;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A node report never claims the search thread, so one that comes before any other callback is
    // marked 0.
    if (kind != StandInNodes && !g_have_search_thread) {
      g_search_thread = std::this_thread::get_id();
      g_have_search_thread = true;
    }
    call.on_search_thread = g_have_search_thread && std::this_thread::get_id() == g_search_thread;
    // Once the array is full, further calls are not stored, but the hook still sees them.
    if (g_count < Capacity) g_calls[g_count++] = call;
    hook = g_hook;
    ctx = g_hook_ctx;
  }
  // Runs after the lock is released: g_mutex is not recursive, so a hook that calls StandInCount
  // or StandInGet would otherwise deadlock.
  if (hook) hook(&call, ctx);
}

}  // namespace

TARVIK_EXPORT void TARVIK_CALL DisplayMainline(const tarvik::TarvikMove* pv, int count, int score) {
  record(StandInMainline, pv, count, score, 0, 0);
}
TARVIK_EXPORT void TARVIK_CALL DisplayMultiline(const tarvik::TarvikMove* pv, int count, int score) {
  record(StandInMultiline, pv, count, score, 0, 0);
}
TARVIK_EXPORT void TARVIK_CALL DisplayCurrentMove(const tarvik::TarvikMove* move, int index, int total) {
  record(StandInCurrentMove, move, move ? 1 : 0, index, total, 0);
}
TARVIK_EXPORT void TARVIK_CALL DisplaySearchDepth(int depth, int selective) {
  record(StandInSearchDepth, nullptr, 0, depth, selective, 0);
}
// Each half is kept as a signed int, so a low of 0xFFFFFFFF reads as -1; cast back to unsigned
// before joining them.
TARVIK_EXPORT void TARVIK_CALL DisplayNodes(std::uint32_t low, std::uint32_t high) {
  record(StandInNodes, nullptr, 0, static_cast<int>(low), static_cast<int>(high), 0);
}

// Old entries stay in g_calls but are out of reach, as StandInGet checks against g_count.
TARVIK_EXPORT void TARVIK_CALL StandInReset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_count = 0;
  g_hook = nullptr;
  g_hook_ctx = nullptr;
  g_have_search_thread = false;
}
TARVIK_EXPORT int TARVIK_CALL StandInCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_count;
}
TARVIK_EXPORT int TARVIK_CALL StandInGet(int index, StandInCall* out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (index < 0 || index >= g_count || !out) return 0;
  *out = g_calls[index];
  return 1;
}
TARVIK_EXPORT void TARVIK_CALL StandInSetHook(StandInHook hook, void* ctx) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hook = hook;
  g_hook_ctx = ctx;
}
