// The position: board with moved marks, piece lists, material, pawn files,
// keys, the game record and its irreversible-move mark; its set-up from the
// board, the checks applied to a new position, the repetition test and the
// check that rebuilds the whole state and compares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumbra/engine/config.h"
#include "lumbra/engine/tables.h"

namespace lumbra {

// One entry per move made, game moves and search moves alike, at index
// game length after the move (entry 1 is the first move of a new game).
struct RecordEntry {
  std::uint32_t move;
  std::int16_t captured_kind;
  std::int16_t irreversible_before;
  std::uint8_t ep_before;
  std::uint8_t captured_colour;
  std::uint32_t key_a;
  std::uint32_t key_b;
  // What take-back needs besides: the captured piece's list entry and the
  // side's has-castled flag before the move.
  std::int8_t captured_index;
  bool castled_before;
};

struct Position {
  std::int16_t kind[64];
  std::uint8_t colour[64];  // White, Black or NoColour
  std::int16_t moved[64];   // moves that left or entered the square

  // Piece lists, the king first; each square knows its entry.
  std::int8_t list[2][16];
  int count[2];
  std::int8_t index[64];

  int material[2];       // LumbraValues of every man, the king included
  int pawn_material[2];  // 100 per pawn
  int nonpawn[2];        // material - pawn material - the king
  std::int8_t pawns_on_file[2][8];
  bool castled[2];  // no castling moves while set

  int side;
  int ep;  // en-passant target square, 0 none
  std::uint32_t key_a;  // check key
  std::uint32_t key_b;  // index key

  int game_length;
  int irreversible;
  RecordEntry record[GameRecordCapacity + 1];
};

constexpr int opponent(int side) { return side ^ 1; }

inline int king_square(const Position& p, int side) {
  return p.count[side] > 0 && p.kind[p.list[side][0]] == King ? p.list[side][0] : -1;
}

// The standard initial position on an empty record: White to move, no
// moved marks, game length 0, irreversible mark 1.
void lumbra_initial_board(Position& p);

// Empties the board (the record and counters too).
void lumbra_clear_board(Position& p);

// Recomputes material, pawn files, piece lists and both key halves from the
// board (the en-passant key of a set square included).  Answers false when
// a side has more men than its list holds or more than one king.
bool lumbra_setup_position(Position& p, const PositionKeys& keys);

// The checks of a new position: each side has a king, at most 800 of pawn
// material and 15 men besides the king, no pawn on the first or last rank,
// and the side not to move is not in check.  Answers 0 when fine, 1 when
// rejected.
int lumbra_sanity_check(const Position& p, const StaticTables& t);

// 1 when the current keys occur in the record at an even distance back
// within the reversible moves.
int lumbra_repetition(const Position& p);

// Rebuilds lists, material, pawn files and keys from the board and compares
// them with the incremental state.  Answers true when they agree; otherwise
// writes what differs into `why`.
bool lumbra_board_check(const Position& p, const PositionKeys& keys, char* why, std::size_t size);

// Key halves of the board computed from scratch.
void lumbra_compute_keys(const Position& p, const PositionKeys& keys, std::uint32_t& a, std::uint32_t& b);

}  // namespace lumbra
