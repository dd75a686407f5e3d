// The timer thread.
#include "corvan30/glue/timer.h"

#include <cstdint>

#include "corvan30/glue/state.h"

namespace corvan30 {

namespace {

constexpr DWORD kCheckMs = 100;
constexpr DWORD kSliceMs = 10;  // the thread-stop flag is looked at this often

void timer_thread(void*) {
  PluginState& p = plugin();
  while (p.thread_stop.load() == 0) {
    for (DWORD slept = 0; slept < kCheckMs && p.thread_stop.load() == 0; slept += kSliceMs) Sleep(kSliceMs);
    const std::uint32_t deadline = p.deadline.load();
    // Tick counts wrap after 49 days: compare by the signed difference.
    if (deadline != 0 && static_cast<std::int32_t>(GetTickCount() - deadline) >= 0) {
      auto timeout = engine_slot<DLLENGINETIMEOUT>(SLOT_TIMEOUT);
      if (timeout != nullptr && p.thread_stop.load() == 0) {
        // Cleared first, so that a deadline armed during the call stands.
        p.deadline.store(0);
        timeout();
      }
    }
  }
  p.thread_running.store(0);
}

}  // namespace

bool start_timer_thread() {
  PluginState& p = plugin();
  p.thread_stop.store(0);
  p.thread_running.store(1);  // before the thread starts, so that a stop waits for it
  const std::uintptr_t handle = _beginthread(timer_thread, 8192, nullptr);
  if (handle == static_cast<std::uintptr_t>(-1) || handle == 0) {
    p.thread_running.store(0);
    p.thread = 0;
    return false;
  }
  p.thread = handle;
  return true;
}

void stop_timer_thread() {
  PluginState& p = plugin();
  p.thread_stop.store(1);
  while (p.thread_running.load() != 0) Sleep(0);
#if !defined(_WIN32)
  // The thread has also left this module's code once the wait answers.
  if (p.thread != 0) WaitForSingleObject(reinterpret_cast<HANDLE>(p.thread), INFINITE);
#endif
  p.thread = 0;
}

}  // namespace corvan30
