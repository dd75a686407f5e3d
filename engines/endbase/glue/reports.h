// The engine's answer in host values: value codes into scores, engine moves
// into host moves, the root-move list, and the 341 and 340 reports.
#pragma once

#include <cstdint>

#include "endbase/engine/board.h"
#include "interface/displays.h"
#include "interface/report.h"

ENDBASE_NAMESPACE_BEGIN

// The flags of the board report (HasBoard and the database bit) and of the
// answer (HasMoveList, HasBoard, HasScore).
constexpr std::uint32_t kBoardFlags = host::HasBoard | host::HasDatabaseBoard;  // 0x1000008
constexpr std::uint32_t kAnswerFlags = host::HasMoveList | host::HasBoard | host::HasScore;  // 0x1c
static_assert(kBoardFlags == 0x1000008 && kAnswerFlags == 0x1c);

// A value code as the host shows it (s the sign, m the magnitude): 0 a draw;
// m 10 mate 0; 11..48 a mate in s(m - 9) plies; 49 and 50..208 the database
// value s and s(m - 49) of kind 3; 209..248 and 249..988 s(m - 209) and
// s(m - 249) of kind 4; anything else (990 and 999 among them) 0 of kind 3.
host::HostScore endbase_code_to_host(int code);

host::HostMove endbase_move_to_host(Move move);

// Writes the host board into MainlineDisplay with the board flags and sends
// 341.
void endbase_send_board(const host::HeldDisplays& d, const std::uint8_t board[host::HostBoardSize]);

// Empties the root-move list (its count and the word before it).
void endbase_clear_answers(const host::HeldDisplays& d);

// Appends a root move with the host value of its code; a list of 128 takes
// no more.
void endbase_add_answer(const host::HeldDisplays& d, Move move, int code);

// The answer code as score and kind, the answer flags, and 340; answers
// Func3's result.
int endbase_send_answer(const host::HeldDisplays& d, int code);

ENDBASE_NAMESPACE_END
