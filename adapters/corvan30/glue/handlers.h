// The plug-in's exports beyond Eng1..Eng14: the logo and the five handlers
// the engine library reports through.
#pragma once

#include <cstdint>

#include "corvan/glue/engine_library.h"
#include "interface/entry_points.h"
#include "platform/win32.h"

ENG_API HBITMAP ENG_CALL Eng19(int kind);
ENG_API int ENG_CALL Eng30(int line, int depth, int score, std::uint32_t ms, const corvan_api::MOVE* pv);
ENG_API int ENG_CALL Eng31(int depth, int move);
ENG_API int ENG_CALL Eng32(std::uint32_t nodes);
ENG_API int ENG_CALL Eng33(std::uint32_t ms);
ENG_API int ENG_CALL Eng34();
