// Leaf counts over the engine's own generators, make/unmake and legality
// tests, walked as the search walks a node: captures and quiet moves (with
// castling and en passant) in a node not in check, the target-square
// generators and king steps in a node that answers a check, every
// promotion piece in turn.  The root (record 1) is generated in full and
// each move tested by attack, as the root move list is.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Called after every make (with the child's record index) and after every
// unmake (with the node's); answers false to stop the count.
using PerftHook = bool (*)(void* ctx, Engine& e, int k, bool after_make);

// Leaves `depth` plies below the node of record k (the board holds its
// position, the records above it are filled).  `hook` may be null.
std::uint64_t perft(Engine& e, int k, int depth, PerftHook hook = nullptr, void* ctx = nullptr);

// The moves of a node as the search generates them, without legality.
// Internal to perft and the search: answers false when the node's move
// stages are exhausted.
struct NodeWalk {
  int stage = 0;
  int block = 0;  // next cell between king and checker (evasions)
};
bool next_node_move(Engine& e, int k, NodeWalk& w, int& from, int& to, std::uint8_t& kind);
// Is the move just made at record k legal (the mover's king not attacked)?
bool legal_after(const Engine& e, int k);

BELVANE_NAMESPACE_END

#include "belvane/engine/makemove.h"

BELVANE_NAMESPACE_BEGIN

// Calls `visit` for every legal move at the node of record k in generation
// order, with the move made (from, to and flags as played), and `undone`
// after each move made (legal or not) has been taken back.  Either answers
// false to end the walk.
template <class Visit, class Undone>
void for_each_legal_move(Engine& e, int k, Visit&& visit, Undone&& undone) {
  NodeWalk w;
  int from, to;
  std::uint8_t kind;
  while (next_node_move(e, k, w, from, to, kind)) {
    for (std::uint8_t flags = kind;;) {
      do_move(e, k, from, to, flags);
      const std::uint8_t played = e.rec(k).flags;
      e.rec(k).castling = rights_after(e.rec(k - 1).castling, from, to);
      const bool go_on = !legal_after(e, k) || visit(from, to, played);
      undo_move(e, k);
      if (!go_on || !undone()) return;
      if (!is_promotion(played) || (played & kKindMask) == kPromoteKnight) break;
      flags = static_cast<std::uint8_t>(played + 0x20);
    }
  }
}

template <class Visit>
void for_each_legal_move(Engine& e, int k, Visit&& visit) {
  for_each_legal_move(
      e, k,
      [&](int from, int to, std::uint8_t flags) {
        visit(from, to, flags);
        return true;
      },
      [] { return true; });
}

BELVANE_NAMESPACE_END
