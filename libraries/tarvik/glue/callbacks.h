// The five callbacks the library imports from "Tarvik 07.eng".
#pragma once

#include "tarvik/glue/api.h"

extern "C" {
// Declares with C linkage the functions that state.cpp calls to pass engine reports out, so that
// their unmangled names match the callback module's exports.
void TARVIK_CALL DisplayMainline(const tarvik::TarvikMove* pv, int count, int score);
void TARVIK_CALL DisplayMultiline(const tarvik::TarvikMove* pv, int count, int score);
void TARVIK_CALL DisplayCurrentMove(const tarvik::TarvikMove* move, int index, int total);
void TARVIK_CALL DisplaySearchDepth(int depth, int selective_depth);
void TARVIK_CALL DisplayNodes(std::uint32_t low, std::uint32_t high);
}
