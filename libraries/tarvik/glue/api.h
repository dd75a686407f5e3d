// The Tarvik library's interface: its fifteen exported functions and the
// five callbacks it imports by name from the module "Tarvik 07.eng".  All
// take 32-bit arguments that the caller removes.  The adapter plug-in binds
// the functions by name and exports the callbacks.
#pragma once

#include <cstdint>

#include "tarvik/engine/boundary.h"

#if defined(_WIN32)
#define TARVIK_CALL __cdecl
#define TARVIK_EXPORT extern "C"
#else
#define TARVIK_CALL
#define TARVIK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace tarvik {

// The library's shipped file name and the module its callbacks come from.
constexpr const char* LibraryFileName = "tarvik07.dll";
constexpr const char* CallbackModuleName = "Tarvik 07.eng";

using InitEngineFn = int(TARVIK_CALL*)(int hash_kilobytes, const char* folder);
using IntFn = int(TARVIK_CALL*)();
using VoidFn = void(TARVIK_CALL*)();
using SetPositionFn = int(TARVIK_CALL*)(const std::uint8_t* board, int side, int ep_file, int castling);
using MakeMoveFn = int(TARVIK_CALL*)(const TarvikMove* move);
using SetTimeFn = int(TARVIK_CALL*)(int seconds, int moves_to_go, int increment);
using IntArgFn = int(TARVIK_CALL*)(int value);
using AnalyseFn = int(TARVIK_CALL*)(int lines, int ponder);
using SetParameterFn = void(TARVIK_CALL*)(int id, int value);
using GetParameterFn = int(TARVIK_CALL*)(int id, int want_default);

using LineCallback = void(TARVIK_CALL*)(const TarvikMove* pv, int count, int score);
using CurrentMoveCallback = void(TARVIK_CALL*)(const TarvikMove* move, int index, int total);
using DepthCallback = void(TARVIK_CALL*)(int depth, int selective_depth);
using NodesCallback = void(TARVIK_CALL*)(std::uint32_t low, std::uint32_t high);

}  // namespace tarvik
