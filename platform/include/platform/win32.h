// The Windows services the plug-ins and libraries use, under their Windows
// names.  On Windows these are the real ones; on Linux this layer implements
// them.  No other module calls the operating system directly.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <process.h>
#include <string.h>
#else

using BOOL = int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using HANDLE = void*;
using HMODULE = void*;
using HINSTANCE = void*;
using HBITMAP = void*;
using FARPROC = void (*)();
using LPCSTR = const char*;
using LPSTR = char*;

constexpr DWORD INFINITE = 0xffffffffu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xffffffffu;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Milliseconds of the system tick counter (wraps after about 49 days).
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
LONG InterlockedExchange(volatile LONG* target, LONG value);
BOOL DisableThreadLibraryCalls(HMODULE module);

// Module loading with Windows file-name rules: '\' separates like '/', each
// path component is matched ignoring case (an exact match first).
HMODULE LoadLibraryA(LPCSTR path);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// Finds a loaded module by its base file name, ignoring case; null names the
// main program.
HMODULE GetModuleHandleA(LPCSTR name);
// Full path of a module (null: the main program); answers the length copied.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// Threads: the start routine takes one argument; the stack size is rounded up
// to the system minimum.  Answers a handle for WaitForSingleObject, or
// (uintptr_t)-1 on failure.
std::uintptr_t _beginthread(void (*start)(void*), unsigned stack_size, void* arg);
void _endthread();
// Waits for a thread started by _beginthread to end (WAIT_OBJECT_0) or for
// the time-out (WAIT_TIMEOUT).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

char* _strlwr(char* text);
char* _strupr(char* text);
#endif

namespace platform {

// Wall-clock milliseconds as the C run-time clock() gives them on Windows.
long wall_clock_ms();

// Replaces the time source behind GetTickCount and wall_clock_ms in this
// module, for tests; null restores the system clock.
using TickSource = DWORD (*)(void* ctx);
void set_tick_source(TickSource source, void* ctx);

}  // namespace platform
