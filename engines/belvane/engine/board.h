// Position set-up and export, the game history with its game moves, the
// per-slot specialisation and the check that rebuilds the state from
// scratch and compares it with the incremental one.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Attributes of every piece code (position-record codes 0..15).
extern const SlotAttr kPieceAttr[16];

// Why a position record cannot be set up.
enum class SetupError {
  None,
  BadCode,          // a square holds a code that is no piece
  KingCount,        // not exactly one king of a colour
  TooManyMen,       // more than 16 men of a colour
  PawnOnBackRank,   // a pawn on the first or the last rank
  BadSide,          // side byte neither 0 nor 1
  OpponentInCheck,  // the side not to move is in check
};
const char* setup_error_text(SetupError e);
// Checks a record without touching the engine.
SetupError check_position(const BelvanePosition& p);

// Sets the slot's piece and copies its kind's attributes.
void specialise_slot(Engine& e, int slot, int piece);
// The standard start position, set up.
BelvanePosition initial_position();
void set_initial_position(Engine& e);
// Sets the engine up from the record; a record that check_position refuses
// leaves the engine as it was and answers the error.
SetupError setup_position(Engine& e, const BelvanePosition& p);
// Rebuilds board, slots, maps and ply records 0 and 1 from the kept current
// position (history counters cleared, quiet order rebuilt).
void build_board(Engine& e);
// The position now on the board at the node of ply record k (k = 1: the
// root), as a record.
void export_node(const Engine& e, int k, BelvanePosition& out);
// The kept current position.
void export_position(const Engine& e, BelvanePosition& out);
void save_game_start(Engine& e);
// Plays a game move (byte 2 is not read): 1 played, 0 refused.
int play_game_move(Engine& e, const BelvaneMove& m);

// XOR of the key words and sum of the material codes of the pieces on the board.
std::uint32_t board_key(const Engine& e);
std::int32_t board_material(const Engine& e);

// Full recomputation check at the node of record k: board, slot tables and
// occupancy maps agree with a fresh set-up of the same position, and so do
// the key, the material code and both king cells kept in the ply records.
// Answers false and names the first difference otherwise.
bool position_is_ok(const Engine& e, int k, const char** why = nullptr);

// Coordinate text of a move between two cells (e2e4, e7e8q); out holds 6 bytes.
void cells_to_text(int from, int to, std::uint8_t flags, char* out);

BELVANE_NAMESPACE_END
