// Perft over the solver's own generator and make/unmake.
#include "zugrin/engine/perft.h"

#include <cstring>

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/makemove.h"

namespace zugrin {

namespace {

// A position snapshot for the verifying perft.
struct Snapshot {
  int cells[kSquares];
  int side, castling, ep_file, king0, king1, ply;
  int counts[kPieceCodes];
};

Snapshot snapshot(const ZugrinSolver& s) {
  Snapshot p;
  std::memcpy(p.cells, s.cells, sizeof p.cells);
  std::memcpy(p.counts, s.counts, sizeof p.counts);
  p.side = s.side;
  p.castling = s.castling;
  p.ep_file = s.ep_file;
  p.king0 = s.king[0];
  p.king1 = s.king[1];
  p.ply = s.ply;
  return p;
}

// Every member is an int or an array of ints, so the struct has no padding and a bytewise compare
// equals a compare of all fields. A member of another size could bring in padding bytes and false
// differences.
bool same_snapshot(const Snapshot& a, const Snapshot& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::uint64_t zugrin_perft_count(ZugrinSolver& s, int depth, bool verify, bool& ok) {
  if (depth == 0) return 1;
  int start = s.top;
  int end = zugrin_generate_rest(s, -1, -1, start);
  if (s.gen_overflow) ok = false;
  // The recursive calls generate from s.top on, so it must stand behind this node's moves or they
  // would be overwritten.
  s.top = end;
  std::uint64_t total = 0;
  Snapshot before{};
  if (verify) before = snapshot(s);
  for (int i = start; i < end && ok; ++i) {
    zugrin_make(s, i);
    if (verify && !zugrin_board_is_ok(s)) ok = false;
    // The generator does not test legality: a move that leaves its own king to be taken is made
    // and unmade but counts nothing.
    if (!zugrin_can_take_king(s)) total += zugrin_perft_count(s, depth - 1, verify, ok);
    zugrin_unmake(s, i);
    if (verify && (!zugrin_board_is_ok(s) || !same_snapshot(before, snapshot(s)))) ok = false;
  }
  s.top = start;
  return total;
}

}  // namespace zugrin
