// The engine's operations, one for each slot of the library's table: open
// and close, position set-up, game moves, time controls, move number,
// compute, the ponder hit, abort, the time-out and the parameters.
#pragma once

#include <cstdint>

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

std::uint32_t engine_open(Engine& e, std::uint32_t bytes);
void engine_close(Engine& e);
// 0, or -1 for a refused text (the engine then searches nothing until a
// position is set again).
int engine_set_up(Engine& e, const char* text);
// 0; -1 for a move that is not legal here (nothing is played).
int engine_game_move(Engine& e, std::uint32_t move, int letter);
void engine_time_controls(Engine& e, int model, std::int32_t t1, std::int32_t t2, std::int32_t t3,
                          std::int32_t t4);
void engine_move_number(Engine& e, int number);
int engine_compute(Engine& e, int lines, int ponder);
int engine_stop_pondering(Engine& e);
int engine_abort(Engine& e);
std::int32_t engine_timeout(Engine& e);
void engine_set_parameters(Engine& e, const std::int32_t* params);
void engine_get_parameters(const Engine& e, std::int32_t* params);

CORVAN_NAMESPACE_END
