// The binding of the Lumbra K2 engine library: the record it exchanges with
// its client, its thirteen exported functions and the four callbacks it
// imports by name from the module "Lumbra K2.eng".  Every function takes
// 32-bit arguments that the caller removes.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define LUMBRA_CALL __cdecl
#define LUMBRA_API extern "C"
#else
#define LUMBRA_CALL
#define LUMBRA_API extern "C" __attribute__((visibility("default")))
#endif

// A move: squares rank * 8 + file (a1 = 0, h8 = 63) and the promotion letter
// ('Q', 'R', 'B', 'N'; lower case accepted on input; 0 none).
#pragma pack(push, 1)
struct LumbraMove {
  std::int32_t from;
  std::int32_t to;
  std::int32_t promotion;
};
#pragma pack(pop)
static_assert(sizeof(LumbraMove) == 12);

// Scores: centipawns for the side to move at the root; a mate in N for it
// is 10000 - 2N, being mated in N is -(9999 - 2N); every score beyond
// +-9898 is a mate.
constexpr int LumbraMateLimit = 9898;

// The file the library ships as, and the module it takes its callbacks from.
constexpr char LumbraLibraryFile[] = "lumbra k2.dll";
constexpr char LumbraCallbackModule[] = "Lumbra K2.eng";

namespace lumbra_api {
using InitFn = int(LUMBRA_CALL*)(int hash_kb, const char* folder);
using IntFn = int(LUMBRA_CALL*)();
using VoidFn = void(LUMBRA_CALL*)();
using TextFn = int(LUMBRA_CALL*)(const char* text);
using MoveFn = int(LUMBRA_CALL*)(const LumbraMove* move);
using TwoIntFn = int(LUMBRA_CALL*)(int, int);
using OneIntFn = int(LUMBRA_CALL*)(int);

using ShowDepthFn = void(LUMBRA_CALL*)(int depth, int deepest);
using ShowNodesFn = void(LUMBRA_CALL*)(unsigned nodes, int high);
using ShowMoveFn = void(LUMBRA_CALL*)(const LumbraMove* move, int index, int total);
using ShowMainlineFn = void(LUMBRA_CALL*)(const LumbraMove* pv, int count, int score);
}  // namespace lumbra_api

// The library's exports.
LUMBRA_API int LUMBRA_CALL LumbraInit(int hash_kb, const char* folder);
LUMBRA_API int LUMBRA_CALL LumbraExit();
LUMBRA_API int LUMBRA_CALL LumbraSetPosition(const char* text);
LUMBRA_API int LUMBRA_CALL LumbraSetStartPosition();
LUMBRA_API int LUMBRA_CALL LumbraEnterMove(const LumbraMove* move);
LUMBRA_API int LUMBRA_CALL LumbraSetTime(int moves_to_go, int seconds);
LUMBRA_API int LUMBRA_CALL LumbraSetBlitz(int seconds, int increment);
LUMBRA_API int LUMBRA_CALL LumbraSetInfinite();
LUMBRA_API int LUMBRA_CALL LumbraSetDepth(int depth);
LUMBRA_API int LUMBRA_CALL LumbraAnalyse(int lines, int ponder);
LUMBRA_API void LUMBRA_CALL LumbraStopAnalyse();
LUMBRA_API int LUMBRA_CALL LumbraPonderingOff();
LUMBRA_API void LUMBRA_CALL LumbraNextBest();

// The callbacks, exported by the module that loads the library.
LUMBRA_API void LUMBRA_CALL ShowDepth(int depth, int deepest);
LUMBRA_API void LUMBRA_CALL ShowNodes(unsigned nodes, int high);
LUMBRA_API void LUMBRA_CALL ShowMove(const LumbraMove* move, int index, int total);
LUMBRA_API void LUMBRA_CALL ShowMainline(const LumbraMove* pv, int count, int score);
