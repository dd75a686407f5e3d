// Request loading: the engine position from a request's board, side,
// castling rights and en-passant file, and the replay of its game moves.
#pragma once

#include <cstdint>

#include "quorrin/engine/board.h"
#include "quorrin/engine/types.h"
#include "quorrin/engine/eval/eval_constants.h"
#include "interface/host_records.h"

QUORRIN_NAMESPACE_BEGIN

struct Engine;

constexpr int InitialLazyMargin = kLazyMarginSetUp;

// The standard initial position, white to move.
void set_initial_position(Engine& e);

// A position given as a host board.  Answers false, leaving the tree with no
// position to search, for a board that cannot be played (bad codes, not one
// king a side, too many men, pawns on the back ranks, the side not to move
// in check), with the reason in `why` when given.
bool set_position(Engine& e, const std::uint8_t host_board[64], std::uint8_t side_byte,
                  std::uint8_t rights, std::uint8_t ep_file, BoardError* why = nullptr);

// After either set-up: node count, contempt and lazy margin back to their start.
void reset_game_state(Engine& e);

// The legal move of the side that a game move names by its squares and
// promotion (byte 2 is not read); 0 when there is none.
Move find_game_move(Engine& e, int side, const host::HostMove& hm);

// Position, reset and replay of the game moves (at most 512).  A game move
// that is not legal ends the replay: the position before it is searched.
// Answers false when the board cannot be played.
// The reason a board is refused goes to `why` when given.
bool load_request_position(Engine& e, const host::AnalyseRequest& r, BoardError* why = nullptr);

QUORRIN_NAMESPACE_END
