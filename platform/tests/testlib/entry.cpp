// A library with its own entry routine, for the platform tests: it writes
// each call into "<its own path>.log" and refuses to load when its file name
// contains "refuse".
#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace {
int g_attaches = 0;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  char path[1024];
  DWORD length = GetModuleFileNameA(static_cast<HMODULE>(instance), path, sizeof path - 8);
  if (length == 0 || length >= sizeof path - 8) return FALSE;
  std::strcat(path, ".log");
  if (std::FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s%s\n", reason == DLL_PROCESS_ATTACH ? "attach" : reason == DLL_PROCESS_DETACH ? "detach" : "other",
                 reserved ? " at exit" : "");
    std::fclose(log);
  }
  if (reason == DLL_PROCESS_ATTACH) ++g_attaches;
  return reason != DLL_PROCESS_ATTACH || !std::strstr(path, "refuse");
}

extern "C" __attribute__((visibility("default"))) int PlatEntryAttaches() { return g_attaches; }

// Exported under its Windows decorated name, "_PlatEntryDouble@4".
extern "C" __attribute__((visibility("default"))) int WINAPI PlatEntryDouble(int value) { return 2 * value; }
