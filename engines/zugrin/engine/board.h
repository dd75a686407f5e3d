// The solver's board and the one state record that a search works on.
//
// Squares and pieces use the host's own numbering (square file * 8 + rank,
// a1 = 0; piece codes 1 king .. 6 pawn, +8 for Black), so the glue copies a
// request's board in as it stands.
#pragma once

#include <atomic>
#include <cstdint>

#include "zugrin/engine/config.h"

namespace zugrin {

// One move: from, to, flags (castling bit, 0x10 en passant, 0x20 double step,
// 0x40 promotion, 0x80 capture) and the promotion piece without colour.
// A move whose from equals its to is a blank that every loop skips.
struct ZugrinMove {
  std::int32_t from;
  std::int32_t to;
  std::int32_t flags;
  std::int32_t promotion;
};
static_assert(sizeof(ZugrinMove) == 16);

constexpr ZugrinMove kBlankMove{0, 0, 0, 0};

constexpr bool is_blank(const ZugrinMove& m) { return m.from == m.to; }

// Two moves are the same when squares and promotion agree (flags follow).
constexpr bool same_move(const ZugrinMove& a, const ZugrinMove& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// What make() keeps per ply so that unmake() can restore the position.
struct ZugrinPly {
  int move;      // index of the move made in the move list (-1: null move)
  int ep_file;   // en-passant file before the move
  int castling;  // castling rights before the move
  int captured;  // piece code taken (0 none)
};

// Where the searches send what they find; the glue turns these into host
// reports, tests record them.  Any pointer may be null.
struct ZugrinReports {
  void* context = nullptr;
  void (*depth)(void* context, int plies) = nullptr;
  void (*current_move)(void* context, const ZugrinMove& move, int number, int count) = nullptr;
  void (*solution)(void* context, const ZugrinMove& move, int score) = nullptr;
  void (*line)(void* context, const ZugrinMove* moves, int count, int score) = nullptr;
};

struct ZugrinSolver;
using ZugrinGenerator = void (*)(ZugrinSolver& s, int square);

struct ZugrinSolver {
  // Position.
  int cells[kSquares];
  int side;      // kWhite or kBlack
  int castling;  // castling rights bits
  int ep_file;   // file of the pawn that just made a double step, kNoFile none
  int king[2];   // king square per colour (index colour >> 3), kNoSquare when absent
  int counts[kPieceCodes];
  int ply;
  std::uint32_t nodes;

  // The shared move list: the root's moves first, each ply's after its parent's.
  ZugrinMove moves[kMoveListSize];
  int top;            // first free entry
  int gen_front;      // end of the front block (checks, and captures where wanted)
  int gen_end;        // end of the moves generated so far
  bool gen_overflow;  // a move did not fit into the list
  int root_count;     // legal root moves, at the start of the list

  ZugrinPly stack[kMaxPly];
  ZugrinMove killers[kMaxPly][2];
  ZugrinMove root_killers[kMaxRootMoves][2];

  // Settings of the current problem.
  int checks_first_mask;
  int king_squares;
  int threat_depth;
  ZugrinGenerator generators[kPieceCodes];

  std::atomic<bool> stop;
  ZugrinReports reports;
};

constexpr int colour_of(int code) { return code & kBlack; }
constexpr int kind_of(int code) { return code & 7; }
constexpr int square_file(int sq) { return sq >> 3; }
constexpr int square_rank(int sq) { return sq & 7; }
constexpr int make_square(int file, int rank) { return file * 8 + rank; }
constexpr bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Step tables: knight and king targets, and the eight rays (0-3 along ranks
// and files, 4-7 along diagonals) from every square.
struct ZugrinTables {
  int knight[kSquares][8];
  int knight_count[kSquares];
  int king[kSquares][8];
  int king_count[kSquares];
  int ray[kSquares][8][7];
  int ray_length[kSquares][8];
};
const ZugrinTables& zugrin_tables();

// Empties the board and the search state; no generators are installed.
void zugrin_clear(ZugrinSolver& s);

// Sets up a position from host values: 64 piece codes indexed by host square,
// side (0 White, else Black), en-passant file 1..8 (0 none) and castling
// rights.  Codes that name no piece become empty squares; a castling right
// whose king or rook is not at home, and an en-passant file without a pawn
// that has just made a double step there, are dropped.
void zugrin_load_board(ZugrinSolver& s, const std::uint8_t* board, int side, int ep_file,
                       int castling);

// Whether a piece of `colour` attacks `square`.
bool zugrin_attacked(const ZugrinSolver& s, int square, int colour);

// Whether the side to move stands in check.
bool zugrin_in_check(const ZugrinSolver& s);

// Whether the side to move could take the opposing king (the last move was illegal).
bool zugrin_can_take_king(const ZugrinSolver& s);

// Whether each side has exactly one king, the only positions the searches take.
bool zugrin_kings_ok(const ZugrinSolver& s);

// Rebuilds king squares and piece counts from the cells and compares them with
// the incremental ones; used by the tests after every make and unmake.
bool zugrin_board_is_ok(const ZugrinSolver& s);

}  // namespace zugrin
