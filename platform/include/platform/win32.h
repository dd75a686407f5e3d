// The Windows services the plug-ins and libraries use, under their Windows
// names.  On Windows these are the real ones; on Linux this layer implements
// them.  No other module calls the operating system directly.
#pragma once

#include <cstdint>
#include <cstdio>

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
using LPVOID = void*;

// The calling convention of the Windows services and of the callbacks that
// name it: the callee removes the arguments.
#define WINAPI __attribute__((stdcall))

constexpr DWORD INFINITE = 0xffffffffu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xffffffffu;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Reasons a library's entry routine is called with.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

// Milliseconds of the system tick counter (wraps after about 49 days).
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
LONG InterlockedExchange(volatile LONG* target, LONG value);
BOOL DisableThreadLibraryCalls(HMODULE module);

// Module loading with Windows file-name rules: '\' separates like '/', a
// relative path is taken from the current folder and "." and ".." are
// removed as written, and each path component is matched ignoring case (an
// exact match first).  A bare file name is a loaded module of that name, else
// a file in the program's folder, else in the current folder, else what the
// system's own search finds.  Modules load with all symbols bound at once and
// kept private to the module.  Each LoadLibraryA that succeeds takes one
// reference that one FreeLibrary gives back; the last one unloads.
//
// A library linked with its own entry routine (add_deliverable DLL_MAIN) has
// it called as Windows calls DllMain: with DLL_PROCESS_ATTACH once, when a
// load brings the module in, and with DLL_PROCESS_DETACH when the module
// goes (at its last FreeLibrary, at process exit, or after a refused
// attach).  An entry routine that answers FALSE to the attach makes the
// load fail: the module is unloaded again and LoadLibraryA answers null.
HMODULE LoadLibraryA(LPCSTR path);
// An entry point that the module itself exports (not one of the libraries it
// uses); names are looked up by text only, ordinals answer null.  A name
// decorated as Windows decorates a __stdcall function ("_Name@8") finds the
// function under its plain name, which is how the ELF form exports it.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// Finds a loaded module by its file name as loaded (not the name it was
// built under), ignoring case; a name with a folder must match the whole
// path.  Takes no reference.  Null names the main program.
HMODULE GetModuleHandleA(LPCSTR name);
// Full path of a module as it was loaded, with the names' case as on disk
// (null: the main program).  Answers the length copied without the final
// zero; a path that does not fit is cut, still terminated, and the answer is
// then `size`.  Answers 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// Threads: the start routine takes one argument; a stack size of 0 gives the
// default stack, any other is rounded up to the system minimum.  Answers a
// handle for WaitForSingleObject, or (uintptr_t)-1 on failure.
//
// Handle lifetime: the handle needs no closing.  It is a serial number, not a
// pointer, and stays meaningful while the module that started the thread
// stays loaded (every module has its own copy of this layer, so a handle is
// waited on in the module that got it): waiting on it
// answers WAIT_OBJECT_0 once the thread has ended, also long after, and any
// number of times.  The thread's resources are given back when a wait sees
// it end, when a later _beginthread finds it ended, or when the module
// unloads.  (On Windows the real handle is closed when the thread ends, so
// there a wait must come before the thread can end; code meant for both
// waits on a thread that it keeps from ending until the wait begins, or on
// a flag it sets.)
std::uintptr_t _beginthread(void (*start)(void*), unsigned stack_size, void* arg);
// Ends the calling thread; destructors of the frames it leaves still run.
void _endthread();
// Waits for a thread started by _beginthread to end (WAIT_OBJECT_0) or for
// the time-out (WAIT_TIMEOUT); a value never handed out answers WAIT_FAILED.
// When it answers WAIT_OBJECT_0 the thread has fully finished, so the module
// that started it may be unloaded.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

char* _strlwr(char* text);
char* _strupr(char* text);

// Bitmap resources.  A resource name below 0x10000 is an integer id.
#define MAKEINTRESOURCEA(id) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<unsigned short>(id))))
// Finds bitmap resource `name` (an integer id) among the resources that the
// module carries (see platform/resources.h for how a module gets them) and
// answers a handle to it, or null when the module has no such picture (a
// null module is the main program).  The handle stays valid while the
// module stays loaded; on Linux it points at the picture's device-independent
// form: the 40-byte header, the colour table and the pixel rows.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
#endif

namespace platform {

// Wall-clock milliseconds since the module was loaded, as the C run-time
// clock() gives them on Windows (on Linux clock() is processor time).
long wall_clock_ms();

// Replaces the time source behind GetTickCount and wall_clock_ms in this
// module, for tests; null restores the system clock.  A test source's value
// is what both answer.  Safe to call while other threads read the clock.
using TickSource = DWORD (*)(void* ctx);
void set_tick_source(TickSource source, void* ctx);

// Why the last LoadLibraryA on this thread failed, for messages.
const char* last_load_error();

// The tick counter behind GetTickCount: the test source when one is set,
// else the system's.
DWORD tick_count();

// Opens a file with the C run-time's fopen and the mode given, under the
// file-name rules of LoadLibraryA: '\' separates like '/', a relative path is
// taken from the current folder, and each path component is matched
// ignoring case (an exact match first).  A drive letter is no more than a
// folder name on Linux.  Answers null when the file cannot be opened.
std::FILE* open_file(const char* path, const char* mode);
// Whether a file of that name exists, under the same rules.
bool file_exists(const char* path);

}  // namespace platform

#if defined(_WIN32)
// On Windows the system's GetTickCount cannot be replaced, so calls in our
// modules go through the layer's counter, which a test clock can drive.
#define GetTickCount() platform::tick_count()
#endif
