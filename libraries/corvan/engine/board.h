// The Corvan position: piece-type records, men, the 0x88 board, position
// keys, the position-text parser with the board set-up, and the check that
// rebuilds the board's counts and compares them.
#pragma once

#include <cstdint>

#include "corvan/engine/config.h"

CORVAN_NAMESPACE_BEGIN

// A move: from-square in the low byte, to-square in the high byte (0x88).
using Move = std::uint16_t;
constexpr int move_from(Move m) { return m & 0xff; }
constexpr int move_to(Move m) { return (m >> 8) & 0xff; }
constexpr Move make_move(int from, int to) { return static_cast<Move>((from & 0xff) | ((to & 0xff) << 8)); }
constexpr bool on_board(int square) { return (square & 0x88) == 0; }
constexpr int rank_of(int square) { return square >> 4; }
constexpr int file_of(int square) { return square & 7; }
constexpr int square_at(int file, int rank) { return rank * 16 + file; }

// Side index of a side (1 White, -1 Black): 0 White, 1 Black.
constexpr int side_index(int side) { return side > 0 ? 0 : 1; }

// The static part of a piece-type record.
struct PieceType {
  int index;  // 0 (k) .. 12 (K)
  int kind;   // 7 pawn .. 12 king, 6 empty
  int cls;    // like kind, knight and bishop share 9
  char letter;
  int side;   // 1, -1, 0
  int bit;    // attack-table bit
};
extern const PieceType kTypes[TypeCount];

constexpr int type_of(int kind, int side) { return side > 0 ? kind : 12 - kind; }
constexpr int kind_of_type(int type) { return type >= EmptyType ? type : 12 - type; }

// One man: its square (8 added while captured), its current type and side.
struct Man {
  int square;
  int type;
  int side;
};

struct KeyEntry {
  std::uint32_t key;
  std::uint16_t check;
};
using KeyTable = KeyEntry[TypeCount][128];

// Draws the key entries with the engine's generator from seed 0 and answers
// the generator's state afterwards.
std::uint32_t draw_keys(KeyTable& keys);
// The generator: seed * 22695477 + 1, output (seed >> 16) & 0x7fff.
int next_random(std::uint32_t& seed);

// The board and the men.
struct Position {
  std::uint8_t board[128];      // man index per square, EmptyMan when empty
  Man men[33];                  // 0..15 White, 16..31 Black, 32 the empty node
  std::uint16_t on_board[2];    // bit r: man record r of the side stands on the board
  int type_count[TypeCount];
  int pawns_on_file[2][8];
  int piece_material[2];        // base values of the pieces without pawns and kings
};

// Base value of a kind in centipawns (the version's bishop and knight values).
int kind_value(int kind);
inline int type_value(int type) { return kind_value(kind_of_type(type)); }
inline int man_kind(const Position& p, int man) { return kind_of_type(p.men[man].type); }
inline int man_at(const Position& p, int square) { return p.board[square]; }
inline int king_square(const Position& p, int side) { return p.men[side > 0 ? 0 : 16].square; }
inline int total_material(const Position& p) { return p.piece_material[0] + p.piece_material[1]; }

// A position text read into its fields.
struct ParsedText {
  char board_field[PositionTextMax + 1];
  int side;          // 1 or -1
  std::uint32_t castling;
  int ep_square;     // NoSquare when none
  bool start;        // the null text: the start position
};

inline constexpr const char* StartText = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq -";

// Reads a position text (null: the start position).  Answers 0, or -1 when
// the text is refused (too long, a missing or unknown side letter, an
// unknown castling character, an en-passant square off the board, text
// after the last field).
int parse_position_text(const char* text, ParsedText& out);

// Sets the board from a board field.  Answers 0, or -1 when the field does
// not describe exactly 64 squares, holds a character other than the piece
// letters, digits, '/' and white space, a letter that finds no free man,
// not exactly one king a side, or a pawn on the first or last rank.
int set_up_board(Position& p, const KeyTable& keys, const char* field, std::uint32_t& key,
                 std::uint16_t& check);

// True when a man of `side` attacks the square.
bool square_attacked(const Position& p, int square, int side);
// True when `side`'s king is attacked.
inline bool in_check(const Position& p, int side) {
  return square_attacked(p, king_square(p, side), -side);
}

// Computes the key of the board with the side to move.
void board_key(const Position& p, const KeyTable& keys, int side, std::uint32_t& key,
               std::uint16_t& check);

// Rebuilds the counts, lists and material from the board and compares them
// with those kept; answers false with a reason when they differ.
bool board_is_consistent(const Position& p, const char** reason);

// Direction tables.
inline constexpr int kKnightSteps[8] = {33, 31, 18, 14, -14, -18, -31, -33};
inline constexpr int kKingSteps[8] = {17, 16, 15, 1, -1, -15, -16, -17};
inline constexpr int kBishopSteps[4] = {17, 15, -15, -17};
inline constexpr int kRookSteps[4] = {16, 1, -1, -16};

// The 0x88 difference tables, indexed by difference + 119: the attack bits
// of the kinds that can reach that difference, and the unit step along the
// line (0 when the squares share no line).
struct AttackTables {
  std::uint8_t bits[239] = {};
  std::int8_t steps[239] = {};
  constexpr AttackTables() {
    for (int step : kKnightSteps) bits[step + 119] |= 16;
    for (int step : kKingSteps) bits[step + 119] |= 1;
    for (int step : kRookSteps)
      for (int n = 1, d = step; n < 8; ++n, d += step) {
        bits[d + 119] |= 4 | 2;
        steps[d + 119] = static_cast<std::int8_t>(step);
      }
    for (int step : kBishopSteps)
      for (int n = 1, d = step; n < 8; ++n, d += step) {
        bits[d + 119] |= 8 | 2;
        steps[d + 119] = static_cast<std::int8_t>(step);
      }
    bits[15 + 119] |= 32;
    bits[17 + 119] |= 32;
    bits[-15 + 119] |= 64;
    bits[-17 + 119] |= 64;
  }
};
inline constexpr AttackTables kAttack;
inline int attack_bits(int from, int to) { return kAttack.bits[to - from + 119]; }
inline int line_step(int from, int to) { return kAttack.steps[to - from + 119]; }
inline bool is_slider(int kind) { return kind == KindBishop || kind == KindRook || kind == KindQueen; }

CORVAN_NAMESPACE_END
