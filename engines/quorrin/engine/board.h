// Attack queries on the position, rebuilding the bitboards from the 64-byte
// board, the full consistency check, the check of a board to be set up and
// the repetition lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "quorrin/engine/tables.h"
#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// What the man on the square attacks (a pawn attacks as its colour does; the
// colour flag says which side's pawn it is).
Bitboard attacks_from(const Position& p, int square, int side);
// Every man of either colour that attacks the square.
Bitboard attackers_of(const Position& p, int square);
// Whether any man of the side attacks the square.
bool square_attacked_by(const Position& p, int square, int side);
// Whether the side's king is attacked.
inline bool in_check(const Position& p, int side) {
  return square_attacked_by(p, p.king_square[side], opponent(side));
}

// Rebuilds every bitboard, both keys, the material, the counters and the king
// squares of `p` from p.board and the state record.
void compute_position(Position& p, const PlyState& state);
// The same on the tree for the state of the ply; for the root state (ply 0)
// it also empties both repetition lists.
void board_to_bitboards(Tree& t, int ply);
// Full recomputation check: the incremental state of the tree equals a
// rebuild from its board and the ply's state record, and the board and state
// are sane.  Answers false (with a reason when `why` is given) otherwise.
bool position_is_ok(const Tree& t, int ply, const char** why = nullptr);

// Why a board cannot be searched.
enum class BoardError {
  None,
  BadCode,           // a code outside the board codes
  KingCount,         // not exactly one king of each colour
  TooManyMen,        // more than 16 men of a side or more than 8 pawns
  PawnOnBackRank,    // a pawn on the first or eighth rank
  OpponentInCheck,   // the side not to move is in check
};
const char* board_error_text(BoardError e);
// Checks a board (codes by square) for the side to move.
BoardError check_board(const std::int8_t board[64], int side);

// Repetition lists.  Enters the key into the game part of the side's list,
// keeping the newest entries when the game part is full.
void repetition_push_game(Tree& t, int side, Key key);
void repetition_clear(Tree& t);
// Enters the position's key at the search slot of the ply.
void repetition_enter(Tree& t, int ply, int side);
// Fifty-move rule and repetition of an earlier position of this game or
// search; enters the key at the ply's slot (as repetition_enter).  Asked
// below the root (ply 2 on): the root's key is already in the game part, so
// at ply 1 any counter of 2 or more would find it.
bool is_repetition(Tree& t, int ply, int side);

QUORRIN_NAMESPACE_END
