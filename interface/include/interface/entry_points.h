// Entry points that the host calls in a plug-in.  Each plug-in defines the
// ones it serves; add_deliverable() exports exactly those by their plain
// names.  Arguments are 32-bit and removed by the caller.
#pragma once

#include <cstdint>

#include "interface/host_records.h"

#if defined(_WIN32)
#define ENG_CALL __cdecl
#define ENG_API extern "C"
#else
#define ENG_CALL
#define ENG_API extern "C" __attribute__((visibility("default")))
#endif

ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes,
                          host::MemoryDisplay* memory, int hash_kb, int unused1, int unused2);
ENG_API int ENG_CALL Eng2();
ENG_API void ENG_CALL Eng3();
ENG_API int ENG_CALL Eng4();
ENG_API int ENG_CALL Eng5();
ENG_API const char* ENG_CALL Eng6();
ENG_API const char* ENG_CALL Eng7();
ENG_API int ENG_CALL Eng8();
ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request);
ENG_API int ENG_CALL Eng10();
ENG_API void ENG_CALL Eng11();
ENG_API int ENG_CALL Eng12(int host_value);
ENG_API host::ParameterList* ENG_CALL Eng13();
ENG_API int ENG_CALL Eng14(host::ParameterList* list);

// The endgame-database plug-ins' extras: the edition number; a board with
// its side to move (0 White), reported and answered with the discs that
// hold its material; the disc; the folder of the database files.
ENG_API int ENG_CALL Eng21();
ENG_API int ENG_CALL Eng22(const std::uint8_t* board, int side);
ENG_API int ENG_CALL Eng23(int disc);
ENG_API int ENG_CALL Eng24(const char* folder);

namespace host {
// Function-pointer types a host uses after looking the entry points up by name.
using Eng1Fn = int(ENG_CALL*)(MainlineDisplay*, CurrentMoveDisplay*, DepthDisplay*, NodesDisplay*,
                              MemoryDisplay*, int, int, int);
using IntFn = int(ENG_CALL*)();
using VoidFn = void(ENG_CALL*)();
using TextFn = const char*(ENG_CALL*)();
using Eng9Fn = int(ENG_CALL*)(AnalyseRequest*);
using Eng12Fn = int(ENG_CALL*)(int);
using Eng13Fn = ParameterList*(ENG_CALL*)();
using Eng14Fn = int(ENG_CALL*)(ParameterList*);
using Eng22Fn = int(ENG_CALL*)(const std::uint8_t*, int);
using Eng23Fn = int(ENG_CALL*)(int);
using Eng24Fn = int(ENG_CALL*)(const char*);
}  // namespace host
