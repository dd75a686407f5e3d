// A small library for the platform tests, built twice (tags 'A' and 'B') and
// linked as shipped libraries are.  Both builds, and the test program, have
// the same internal names: a library must bind only to its own.
#include "platform/win32.h"

#define PLAT_TEST_EXPORT extern "C" __attribute__((visibility("default")))

// The tag of this build; the test program has a function of the same name.
extern "C" int plat_internal_tag() { return PLAT_TEST_TAG; }

// A static inside an inline function: without the shipping link rules it
// would be one object shared by every module and would survive an unload.
inline int& plat_counter() {
  static int count = 0;
  return count;
}

namespace {
void count_in_thread(void*) { ++plat_counter(); }
}  // namespace

PLAT_TEST_EXPORT int PlatTestTag() { return plat_internal_tag(); }

PLAT_TEST_EXPORT int PlatTestBump() { return ++plat_counter(); }

// Tries to load a library that is not there, as an adapter may; answers
// whether the failure was explained.  The module must still unload after it.
PLAT_TEST_EXPORT int PlatTestLoadMissing() {
  return LoadLibraryA("no such folder\\no such library.dll") == nullptr && *platform::last_load_error();
}

// Bumps the counter on a thread of this library's own and waits for it.
PLAT_TEST_EXPORT int PlatTestBumpInThread() {
  std::uintptr_t thread = _beginthread(count_in_thread, 0, nullptr);
  if (thread == static_cast<std::uintptr_t>(-1)) return -1;
  if (WaitForSingleObject(reinterpret_cast<HANDLE>(thread), INFINITE) != WAIT_OBJECT_0) return -1;
  return plat_counter();
}
