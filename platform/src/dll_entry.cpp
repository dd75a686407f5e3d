// The entry routine of a library that defines its own DllMain (add_deliverable
// DLL_MAIN).  On Windows the system calls DllMain itself and this file adds
// nothing.  On Linux a shared object has no entry routine that can refuse a
// load, so this file gives the module one that LoadLibraryA finds and calls:
// an ELF note (in a PT_NOTE segment, readable at run time without any export)
// holds the offset of platform_module_entry, which calls DllMain once with
// DLL_PROCESS_ATTACH and keeps its answer.  A destructor of the module calls
// DllMain with DLL_PROCESS_DETACH when the module goes, as Windows does also
// after a refused attach.
#include "platform/win32.h"

#if !defined(_WIN32)

#include <cstdlib>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

bool g_attached = false;
BOOL g_answer = FALSE;
HINSTANCE g_instance = nullptr;

// Set by the exit handler: the module goes because the process ends, which
// DllMain is told by a non-null third argument.
bool g_process_ending = false;

void mark_process_ending() { g_process_ending = true; }

// Runs before the module's static objects are destroyed at an unload (the
// compiler's own destructor entry comes first in the array, so it runs last),
// after them at process exit.
__attribute__((destructor)) void platform_module_detach() {
  if (!g_attached) return;
  g_attached = false;
  static int ending_marker;
  DllMain(g_instance, DLL_PROCESS_DETACH, g_process_ending ? &ending_marker : nullptr);
}

}  // namespace

// Called by LoadLibraryA after every load that succeeds: the first call
// attaches, later ones (further references) answer what the first did.
extern "C" __attribute__((visibility("hidden"), used)) BOOL platform_module_entry(HINSTANCE instance) {
  if (g_attached) return g_answer;
  g_attached = true;
  g_instance = instance;
  // An exit handler of a shared object runs at process exit before its
  // destructors, and at an unload after them.
  std::atexit(mark_process_ending);
  g_answer = DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
  return g_answer;
}

// The note LoadLibraryA looks for: owner "Win32", type 'ENTR', and a
// 32-bit offset from the descriptor to platform_module_entry.
asm(".pushsection .note.platform.entry,\"a\",@note\n"
    ".balign 4\n"
    ".long 6\n"
    ".long 4\n"
    ".long 0x52544e45\n"
    ".asciz \"Win32\"\n"
    ".balign 4\n"
    "1: .long platform_module_entry - 1b\n"
    ".popsection\n");

#endif
