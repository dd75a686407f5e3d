// The load-time hook of a library that does not want to be told of threads
// starting and ending: add_deliverable links it into every library that
// does not ask otherwise.
#include "platform/win32.h"

#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  return TRUE;
}
#else
__attribute__((constructor)) static void platform_at_load() { DisableThreadLibraryCalls(nullptr); }
#endif
