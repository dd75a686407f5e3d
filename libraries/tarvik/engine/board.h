// The Tarvik position: the 0x88 board of piece slots with the per-type piece
// lists, the square values, the incremental pawn maps, the game records
// with the key history, the ply stack the search runs on and the shared move
// stack; its set-up from a host board, the game moves played onto it, the
// conversions at the library boundary, and the check that rebuilds the
// whole state from the board and compares.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "tarvik/engine/boundary.h"
#include "tarvik/engine/config.h"
#include "tarvik/engine/tables.h"

namespace tarvik {

// Who gives check to the side to move: two (kind, step) pairs.  Kinds:
// 0x40 a White pawn, 0x80 a Black pawn, 0x20 a knight, 0x0f a line piece.
// The step of a line check is the unit step from the checker towards the
// king; for a pawn or a knight it is the king's square minus the checker's.
struct CheckRecord {
  std::uint8_t kind1 = 0;
  std::int8_t step1 = 0;
  std::uint8_t kind2 = 0;
  std::int8_t step2 = 0;
};
static_assert(sizeof(CheckRecord) == 4);

constexpr int CheckWhitePawn = 0x40;
constexpr int CheckBlackPawn = 0x80;
constexpr int CheckKnight = 0x20;
constexpr int CheckLine = 0x0f;

constexpr bool in_check(const CheckRecord& c) { return (c.kind1 | c.kind2) != 0; }
constexpr bool double_check(const CheckRecord& c) { return c.kind1 != 0 && c.kind2 != 0; }

// One entry of the move stack: the move word and its ordering score.
struct ListEntry {
  Move move;
  std::int32_t score;
};

// One ply of the search (the root is ply 0).  Make writes the child's
// position fields; the search keeps its window, killers and lines here.
struct PlyRecord {
  // Move lists in the shared stack: bottom [list_start, list_end), top
  // (top_next, top_start] growing downwards.
  int list_start = 0;
  int list_end = 0;
  int top_start = 0;
  int top_next = 0;

  std::uint64_t key = 0;       // position key
  std::uint64_t pawn_key = 0;  // pawn-and-king key
  int irreversible = 0;        // key-history index of the last position after an irreversible move
  Move move = 0;               // the move that led here
  std::uint8_t moved_slot = 0; // slot standing on the to-square afterwards
  std::uint8_t captured = 0;   // slot captured (0 none, also after en passant)
  CheckRecord check{};         // checks on the side to move
  std::uint8_t ep = NoSquare;  // en-passant square
  std::uint8_t ply = 0;
  std::uint8_t passing_side = 0;

  std::int32_t positional = 0;          // White's piece-square entries minus Black's
  std::int32_t mobility[2] = {0, 0};    // mobility sums (1/256 centipawn)
  std::int32_t mobility_count[2] = {0, 0};
  std::uint8_t pawns[2] = {0, 0};       // pawn counts
  std::uint8_t material[2] = {0, 0};    // material codes

  // Search fields.
  std::int32_t alpha = 0;
  std::int32_t beta = 0;
  std::int32_t working_alpha = 0;
  Move hash_move = 0;
  std::int32_t bucket = 0;
  std::int32_t extension = 0;
  std::uint8_t marker = 0;
  std::uint8_t flags = 0;
  Move mate_killer = 0;
  Move killer[3] = {0, 0, 0};
  Move inherited_mate_killer = 0;
  Move best = 0;
  Move pv_move = 0;
};

// One position of the game since set-up; the current one is the last.
struct GameRecord {
  std::uint64_t key = 0;
  std::uint64_t pawn_key = 0;
  int irreversible = 0;
  Move move = 0;
  CheckRecord check{};
  std::uint8_t ep = NoSquare;
  std::uint8_t side_moved = 0;
  std::uint8_t moved_slot = 0;
  std::uint8_t captured = 0;
};

// Mobility weight tables per side.
constexpr int MobKnight = 0;
constexpr int MobDiagonal = 1;
constexpr int MobDiagonalXray = 2;
constexpr int MobFile = 3;
constexpr int MobRank = 4;
constexpr int MobTables = 5;

// Ordering moves of a node that the generators score against.
struct OrderingMoves {
  Move hash_move = 0;
  Move mate_killer = 0;
  Move killer[3] = {0, 0, 0};
  Move inherited_mate_killer = 0;
  Move refutation = 0;
};

struct Position {
  // ---- Board ----
  std::uint8_t board[BoardSize];       // slot per square, 0 empty
  std::uint8_t list[SlotCount];        // square per slot, NoSquare none
  std::uint8_t last[TypeCount];        // last slot in use per type (the base when none)
  std::int32_t value[BoardSize];       // fixed value of the piece on each square, 0 for kings
  std::uint8_t king[2];
  int side;
  std::uint8_t castled[2];
  std::uint16_t moved[BoardSize];      // moves made from each square
  std::int8_t pawn_control[BoardSize]; // +1 per White pawn attacking, -1 per Black pawn
  std::uint8_t file_code[2][10];       // per side, indexed by file + 1

  // ---- Game ----
  std::uint32_t history[KeyHistorySize];  // check words of the positions since set-up
  int n;                                  // entries in the history
  GameRecord game[KeyHistorySize];
  int game_index;                         // the current game record
  int moves_since_setup;
  bool refused;                           // the last set-up was refused: nothing to search

  // ---- Search stacks ----
  PlyRecord stack[MaxPly + 1];  // stack[0] stands before the root; ply p is stack[p + 1]
  PlyRecord* cur;
  ListEntry moves[MoveStackSize];
  std::uint8_t deepest;         // the deepest ply any make has reached
  std::atomic<std::uint32_t> nodes;  // raised by every make; written by the search thread only

  // ---- Tables the generators and the make read ----
  std::int32_t pst[TypeCount][BoardSize];     // piece-square entries, each from its side's view
  std::int32_t mobility_table[2][MobTables][BoardSize];
  std::uint8_t attack[BoardSize];             // attack counts: White's files 0-7, Black's 8-15
  std::uint8_t history_table[BoardSize * BoardSize];
  OrderingMoves order;
};

// ---- Set-up ---------------------------------------------------------------

// A host board's faults that make it unplayable; empty when it is playable.
// Checked: more than 32 men, not one king a side, a pawn on the first or
// last rank, too many pieces of a kind for their slots (promotions
// included), a side other than 0 or 1, the side not to move in check, an
// en-passant file outside 0..8 or without the pawn that made the double step.
std::string tarvik_board_fault(const std::uint8_t host_board[64], int side, int ep_file);

// The body of SetPosition: refuses an unplayable board (the previous
// position stays, marked refused) and answers 0 either way.
int tarvik_set_board(Position& pos, const std::uint8_t host_board[64], int side, int ep_file,
                     int castling);
// SetStartPosition.
int tarvik_set_start(Position& pos);

// Fresh state: an empty board, no pieces, tables cleared.
void tarvik_clear_position(Position& pos);

// The two keys of the current board, computed from scratch.
void tarvik_position_key(const Position& pos, std::uint64_t& key, std::uint64_t& pawn_key);

// The ply stack reset and the root record loaded from the current game
// record (keys, check record, en-passant square, irreversible index), with
// the sums, counts and codes computed from the board.
void tarvik_reset_plies(Position& pos);

// The body of MakeMove: answers nonzero when the move was legal and made.
int tarvik_play_move(Position& pos, const TarvikMove& move);

// ---- Boundary conversions -----------------------------------------------------

constexpr int tarvik_host_to_square(int h) { return (h % 8) * 16 + h / 8; }
constexpr int tarvik_square_to_host(int s) { return s / 16 + (s % 8) * 8; }
// Host promotion piece (2 queen, 3 knight, 4 bishop, 5 rook) to the
// internal promoted type (5, 2, 3, 4) and back; others give 0 / 2.
constexpr int tarvik_host_to_promotion(int host) {
  return host == 2 ? Queen : host == 3 ? Knight : host == 4 ? Bishop : host == 5 ? Rook : 0;
}
constexpr int tarvik_promotion_to_host(int type) {
  return type == Knight ? 3 : type == Bishop ? 4 : type == Rook ? 5 : 2;
}
// An internal move as the library hands it out; false for a move that must
// not leave the library (a square off the board, or from equal to to).
bool tarvik_export_move(Move m, TarvikMove& out);

// ---- Recomputation check --------------------------------------------------------

// Rebuilds the whole position state from the board (piece lists as sets of
// squares per type, square values, king squares, keys, pawn-control map,
// file codes, sums, counts, codes, the check record) and compares it with
// the incremental state of the current ply.  Empty when they agree, else a
// description of the first difference.
std::string tarvik_verify(const Position& pos);

// The check record of the side to move, rebuilt from scratch.
CheckRecord tarvik_scan_checks(const Position& pos);

// Material code and pawn count of a side, counted from the board.
void tarvik_count_material(const Position& pos, int side, std::uint8_t& material, std::uint8_t& pawns);
// White's piece-square entries minus Black's, summed over the board.
std::int32_t tarvik_positional_sum(const Position& pos);

// The pawn-control map and the file codes, rebuilt from the board.
void tarvik_pawn_maps(Position& pos);

}  // namespace tarvik
