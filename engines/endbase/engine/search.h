// The answer to a request: the position's own stored value when it is
// covered, the value after every legal move, and for a move that leaves the
// files' material the values of all replies.  The engine reports each root
// move with its value code through a listener that the glue fills.
#pragma once

#include <atomic>
#include <cstdint>

#include "endbase/engine/board.h"
#include "endbase/engine/dbfile.h"
#include "endbase/engine/lookup.h"

ENDBASE_NAMESPACE_BEGIN

struct AnswerListener {
  void* ctx = nullptr;
  // One root move with its value code, in decoding order.
  void (*root_move)(void* ctx, Move move, int code) = nullptr;
};

// The engine: its board, the database with its cache, the look-up arrays
// and the stop flag.
struct Endbase {
  Board board;
  Database db;
  DbLookup* roots = nullptr;    // kRootLookups entries
  DbLookup* replies = nullptr;  // kReplyLookups entries
  int reply_capacity = kReplyLookups;  // how many of them a request may fill (tests take fewer)
  std::atomic<int> stop{0};
};

// Allocates the look-up arrays and resets the database (folder "D:\", the
// first disc table, no file open); false when memory runs out (nothing is
// kept then).
bool endbase_start(Endbase& e);

// Frees the arrays and closes every file.
void endbase_finish(Endbase& e);

// vmin of two codes: b when a has no value yet (999 or 990), a when b is not
// covered, else the smaller.
constexpr int endbase_vmin(int a, int b) {
  if (a == kCodeError || a == kCodeNotCovered) return b;
  if (b == kCodeNotCovered) return a;
  return a < b ? a : b;
}

// The answer code for the position on the board: 10 checkmate, 0 stalemate,
// otherwise the database answer (which reports the root moves).  999 when
// the answer cannot be given (more than five men, stop, or more look-ups
// than the arrays hold).  A root move that leaves the files' material and
// leaves the opponent without a move is valued 11 (a mate given) or 0 (a
// stalemate), and the answer takes that value.
int endbase_answer(Endbase& e, const AnswerListener& listener);

// Sorts look-ups by file (none first), block and index, and decodes each
// run of one file and block.  Answers 0, or -1 when stopped.
int endbase_decode_batch(DbLookup* entries, int count, const StopCheck& stop);

ENDBASE_NAMESPACE_END
