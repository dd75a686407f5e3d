// The host library stand-in.  Plug-ins import only Func3; a host installs a
// sink with Tamrik32SetSink to receive the reports.
#pragma once

#if defined(_WIN32)
#define TAMRIK32_CALL __cdecl
#if defined(TAMRIK32_BUILD)
#define TAMRIK32_API extern "C" __declspec(dllexport)
#else
#define TAMRIK32_API extern "C" __declspec(dllimport)
#endif
#else
#define TAMRIK32_CALL
#define TAMRIK32_API extern "C" __attribute__((visibility("default")))
#endif

using Tamrik32Sink = int (*)(void* context, int code, int word16, int word8, void* record);

TAMRIK32_API int TAMRIK32_CALL Func3(int code, int word16, int word8, void* record);
TAMRIK32_API void TAMRIK32_CALL Tamrik32SetSink(Tamrik32Sink sink, void* context);
