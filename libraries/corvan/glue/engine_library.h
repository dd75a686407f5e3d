// The engine-library interface of the Corvan libraries: the one export
// EngineInit, the table of the engine's operations it fills and the table
// of the caller's handlers it takes.  Shared by the library and the module
// that loads it.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define CORVAN_CALL __cdecl
#define CORVAN_EXPORT extern "C"
#else
#define CORVAN_CALL
#define CORVAN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

static_assert(sizeof(void*) == 4, "the library tables carry 32-bit pointers: build with -m32");

namespace corvan_api {

// A move on the 0x88 board: from-square in the low byte, to-square in the high byte.
using MOVE = std::uint16_t;
constexpr std::uint8_t NO_SQUARE = 0x0c;
constexpr MOVE NO_MOVE = 0x0c0c;
constexpr int PV_MOVES = 19;

enum TIMEMODEL : int {
  TM_FIXEDDEPTH = 0,
  TM_SECONDSPERMOVE = 1,
  TM_SUDDENDEATH = 2,
  TM_INCREMENT = 3,
  TM_FIXEDTIME = 4,
  TM_CLASSICAL = 5,
  TM_MOVESTOGO = 6,
};

constexpr int ENGINEPARAMS_FIELDS = 11;
struct ENGINEPARAMS {
  std::int32_t field[ENGINEPARAMS_FIELDS];
};
static_assert(sizeof(ENGINEPARAMS) == 44);

// The caller's handlers.
using INPUTHANDLER = int(CORVAN_CALL*)();
using TIMEOUTHANDLER = int(CORVAN_CALL*)(std::uint32_t ms);
using MAINLINEHANDLER = int(CORVAN_CALL*)(int line, int depth, int score, std::uint32_t ms, const MOVE* pv);
using CURRENTMOVEHANDLER = int(CORVAN_CALL*)(int depth, int move);
using NODEHANDLER = int(CORVAN_CALL*)(std::uint32_t nodes);

#pragma pack(push, 4)
struct HANDLERTABLE {
  INPUTHANDLER input;
  TIMEOUTHANDLER timeout;
  MAINLINEHANDLER mainline;
  CURRENTMOVEHANDLER current_move;
  NODEHANDLER nodes;
};
#pragma pack(pop)
static_assert(sizeof(HANDLERTABLE) == 20);

// The engine's operations.
using DLLENGINEOPEN = std::uint32_t(CORVAN_CALL*)(std::uint32_t bytes);
using DLLENGINECLOSE = void(CORVAN_CALL*)();
using DLLSETUPPOSITION = int(CORVAN_CALL*)(const char* text);
using DLLMAKEMOVE = int(CORVAN_CALL*)(int move, int letter);
using DLLSETTIMECONTROLS = void(CORVAN_CALL*)(int model, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                                              std::int32_t v4);
using RESERVEDSLOT = int(CORVAN_CALL*)(int);
using DLLSETMOVENO = void(CORVAN_CALL*)(int number);
using DLLENGINECOMPUTE = int(CORVAN_CALL*)(int lines, int ponder);
using DLLENGINESTOPPONDERING = int(CORVAN_CALL*)();
using DLLENGINEABORT = int(CORVAN_CALL*)();
using DLLENGINETIMEOUT = std::int32_t(CORVAN_CALL*)();
using DLLSETPARAMETERS = void(CORVAN_CALL*)(const ENGINEPARAMS* params);
using DLLGETPARAMETERS = void(CORVAN_CALL*)(ENGINEPARAMS* params);

enum EngineSlot : int {
  SLOT_OPEN = 0,
  SLOT_CLOSE = 1,
  SLOT_SETUPPOSITION = 2,
  SLOT_MAKEMOVE = 3,
  SLOT_SETTIMECONTROLS = 4,
  SLOT_RESERVED = 5,
  SLOT_SETMOVENO = 6,
  SLOT_COMPUTE = 7,
  SLOT_STOPPONDERING = 8,
  SLOT_ABORT = 9,
  SLOT_TIMEOUT = 10,
  SLOT_SETPARAMETERS = 11,
  SLOT_GETPARAMETERS = 12,
  ENGINE_SLOTS = 13,
};

// The caller zeroes it; EngineInit fills every slot but 5.
struct ENGINETABLE {
  void* slot[ENGINE_SLOTS];
};
static_assert(sizeof(ENGINETABLE) == 52);

using ENGINEINIT = void(CORVAN_CALL*)(const HANDLERTABLE* handlers, ENGINETABLE* table);

// A slot as the operation it holds.
template <typename Fn>
Fn slot_fn(const ENGINETABLE& table, EngineSlot slot) {
  return reinterpret_cast<Fn>(table.slot[slot]);
}

}  // namespace corvan_api

CORVAN_EXPORT void CORVAN_CALL EngineInit(const corvan_api::HANDLERTABLE* handlers,
                                          corvan_api::ENGINETABLE* table);
