// Perft over the split generator, with the optional state checks.
#include "tarvik/engine/perft.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"

namespace tarvik {
namespace {

// What a make and its unmake must leave exactly as it was.
struct Snapshot {
  // The snapshot keeps the piece type on each square rather than the slot number, so a slot that
  // changes over a make and unmake is not itself reported. 0xfe marks an empty square.
  std::uint8_t board_types[BoardSize];
  std::int32_t value[BoardSize];
  std::uint16_t moved[BoardSize];
  std::int8_t pawn_control[BoardSize];
  std::uint8_t file_code[2][10];
  std::uint8_t castled[2];
  std::uint8_t king[2];
  int n;
  int side;
  std::uint64_t key;
};

Snapshot snapshot(const Position& pos) {
  Snapshot s{};
  for (int q = 0; q < BoardSize; ++q) s.board_types[q] = pos.board[q] ? static_cast<std::uint8_t>(slot_type(pos.board[q])) : 0xfe;
  std::memcpy(s.value, pos.value, sizeof s.value);
  std::memcpy(s.moved, pos.moved, sizeof s.moved);
  std::memcpy(s.pawn_control, pos.pawn_control, sizeof s.pawn_control);
  std::memcpy(s.file_code, pos.file_code, sizeof s.file_code);
  s.castled[0] = pos.castled[0];
  s.castled[1] = pos.castled[1];
  s.king[0] = pos.king[0];
  s.king[1] = pos.king[1];
  s.n = pos.n;
  s.side = pos.side;
  s.key = pos.cur->key;
  return s;
}

// The comparison is by bytes, so a new field that brings padding into the struct could make equal
// positions differ.
bool same(const Snapshot& a, const Snapshot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string move_name(Move m) {
  auto square = [](int s) { return std::string{static_cast<char>('a' + file_of(s)), static_cast<char>('1' + rank_of(s))}; };
  return square(move_from(m)) + square(move_to(m));
}

template <int S>
std::uint64_t count(Position& pos, int depth, PerftDivide divide, void* ctx, std::string* fault) {
  if (depth == 0) return 1;
  tarvik_generate_split<S>(pos);
  const PlyRecord& p = *pos.cur;
  // The lists stay in place below this ply while the children run.
  const int bottom_begin = p.list_start, bottom_end = p.list_end;
  const int top_begin = p.top_start, top_end = p.top_next;
  std::uint64_t total = 0;
  auto visit = [&](Move m) {
    // The first fault stops all further moves, so its message survives, and the total returned
    // with it is incomplete.
    if (fault && !fault->empty()) return;
    Snapshot before{};
    if (fault) before = snapshot(pos);
    // Generated moves are pseudo-legal, so a refusal is normal and adds nothing to the count; it
    // must leave the position as it was.
    if (!tarvik_make<S>(pos, m)) {
      if (fault && !same(before, snapshot(pos))) *fault = "refused " + move_name(m) + " changed the position";
      return;
    }
    if (fault) {
      const std::string f = tarvik_verify(pos);
      if (!f.empty()) {
        *fault = "after " + move_name(m) + ": " + f;
        tarvik_unmake<S>(pos);
        return;
      }
    }
    // The children get no divide callback, so it reports the moves of the first ply only, each
    // with its subtree's count.
    const std::uint64_t n = count<S ^ 1>(pos, depth - 1, nullptr, nullptr, fault);
    tarvik_unmake<S>(pos);
    // This check runs only while no fault is set, so that a message from deeper in the tree is not
    // overwritten.
    if (fault && fault->empty()) {
      if (!same(before, snapshot(pos))) *fault = "unmake of " + move_name(m) + " left the position changed";
      else if (const std::string f = tarvik_verify(pos); !f.empty()) *fault = "after unmake of " + move_name(m) + ": " + f;
    }
    total += n;
    if (divide) divide(ctx, m, n);
  };
  // The bottom list is read upward to list_end, the top list downward from top_start; both end
  // bounds are exclusive.
  for (int i = bottom_begin; i < bottom_end; ++i) visit(pos.moves[i].move);
  for (int i = top_begin; i > top_end; --i) visit(pos.moves[i].move);
  return total;
}

}  // namespace

std::uint64_t tarvik_perft(Position& pos, int depth, PerftDivide divide, void* ctx, std::string* fault) {
  // A depth outside 0 to MaxPly - 1 returns 0 and leaves the fault string as it was; depth 0
  // itself counts 1.
  if (depth < 0 || depth >= MaxPly) return 0;
  tarvik_reset_plies(pos);
  if (fault) {
    fault->clear();
    if (const std::string f = tarvik_verify(pos); !f.empty()) {
      *fault = "at the root: " + f;
      return 0;
    }
  }
  return pos.side == White ? count<White>(pos, depth, divide, ctx, fault) : count<Black>(pos, depth, divide, ctx, fault);
}

}  // namespace tarvik
