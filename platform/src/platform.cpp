// Time and small run-time services of the platform layer: the tick counter,
// the wall clock with its replaceable source, Sleep, InterlockedExchange and
// the case conversions of the Windows run-time.
#include "platform/win32.h"

#include <atomic>

#if defined(_WIN32)
#include <cstdio>
#else
#include <cerrno>
#include <ctime>
#include <sched.h>
#endif

namespace {

// The replaceable tick source: a function and its context, swapped as one
// value so that a reader never pairs one source with another's context.
struct TickClock {
  platform::TickSource source;
  void* ctx;
};
std::atomic<TickClock> g_clock{TickClock{nullptr, nullptr}};
static_assert(std::atomic<TickClock>::is_always_lock_free, "the clock must not need a lock");

#if defined(_WIN32)
// The system tick counter in milliseconds.
DWORD system_ticks() { return (::GetTickCount)(); }
#else
// The system tick counter in milliseconds: monotonic time, wrapping at 2^32.
DWORD system_ticks() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}
#endif

// The system tick when this module was loaded: the origin of the wall clock,
// which counts from program start as the Windows clock() does.
const DWORD g_start_ticks = system_ticks();

// Milliseconds of the current tick source.
DWORD current_ticks() {
  TickClock clock = g_clock.load(std::memory_order_acquire);
  return clock.source ? clock.source(clock.ctx) : system_ticks();
}

}  // namespace

namespace platform {

long wall_clock_ms() {
  TickClock clock = g_clock.load(std::memory_order_acquire);
  if (clock.source) return static_cast<long>(clock.source(clock.ctx));
  return static_cast<long>(static_cast<DWORD>(system_ticks() - g_start_ticks));
}

DWORD tick_count() { return current_ticks(); }

void set_tick_source(TickSource source, void* ctx) {
  g_clock.store(TickClock{source, source ? ctx : nullptr}, std::memory_order_release);
}

#if defined(_WIN32)
const char* last_load_error() {
  thread_local char text[128];
  const unsigned long error = ::GetLastError();
  const char* meaning = error == ERROR_MOD_NOT_FOUND     ? ": no such module, or a module it needs is missing"
                        : error == ERROR_DLL_INIT_FAILED ? ": its entry routine refused the load (a library it loads "
                                                           "at start, such as one beside it, may be missing)"
                                                         : "";
  std::snprintf(text, sizeof text, "error %lu%s", error, meaning);
  return text;
}
#endif

}  // namespace platform

#if !defined(_WIN32)

DWORD GetTickCount() { return current_ticks(); }

// Sleeps at least the given time; 0 gives up the rest of the time slice and
// INFINITE never returns, as on Windows.
void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  for (;;) {
    DWORD chunk = milliseconds == INFINITE ? 1000000u : milliseconds;
    timespec wait{static_cast<time_t>(chunk / 1000u), static_cast<long>(chunk % 1000u) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    if (milliseconds != INFINITE) return;
  }
}

LONG InterlockedExchange(volatile LONG* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }

// ASCII case conversion in place, as the C locale of the Windows run-time
// does; other bytes stay as they are.
char* _strlwr(char* text) {
  if (!text) return nullptr;
  for (char* p = text; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  return text;
}

char* _strupr(char* text) {
  if (!text) return nullptr;
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  return text;
}

#endif
