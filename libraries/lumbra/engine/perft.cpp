// perft: the check of the move generator and of make and take-back.
#include "lumbra/engine/perft.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "lumbra/engine/makemove.h"

namespace lumbra {
namespace {

// Counts leaves by recursion on the engine's own position and move stack: generate, make, test
// whether the mover's king is attacked, descend, take back. With checking on, each make and
// take-back is verified on the way. All plies write to one PerftRun, which keeps the first fault
// while counting goes on.
struct Walk {
  Engine& e;
  bool check;
  PerftRun& run;
};

// Everything of a position but its record: what take-back must restore
// exactly.
struct Snapshot {
  // The comparison is bytewise and ends where `record` begins, so a field placed after the record
  // in Position would escape it.
  unsigned char bytes[offsetof(Position, record)];
  void take(const Position& p) { std::memcpy(bytes, &p, sizeof bytes); }
  bool same(const Position& p) const { return std::memcmp(bytes, &p, sizeof bytes) == 0; }
};

void fault(Walk& w, const char* when, std::uint32_t move, const char* why) {
  if (!w.run.consistent) return;
  w.run.consistent = false;
  std::snprintf(w.run.fault, sizeof w.run.fault, "%s %d-%d: %s", when, move_from(move), move_to(move), why);
}

std::uint64_t count(Walk& w, int ply, int depth, PerftDivide divide, void* ctx) {
  if (depth == 0) return 1;
  Engine& e = w.e;
  Position& p = e.pos;
  // Each ply writes behind the one above: with 20 root moves last[1] is 20 and ply 2 starts at
  // entry 20, so deeper plies leave this list intact.
  const int first = ply == 1 ? 0 : e.stack.last[ply - 1];
  MoveSink sink{e.stack.entries + first, MoveStackEntries - first};
  lumbra_generate(p, e.tables, OrderingHints{}, sink);
  e.stack.last[ply] = first + sink.count;
  const int side = p.side;
  std::uint64_t total = 0;
  for (int i = 0; i < sink.count; ++i) {
    const std::uint32_t m = e.stack.entries[first + i].move;
    Snapshot before;
    if (w.check) before.take(p);
    if (!lumbra_make_move(p, e.keys, m)) {
      fault(w, "make", m, "game record full");
      // Nothing was made, so nothing may be taken back; the move's leaves are missing from the
      // total.
      continue;
    }
    char why[120];
    if (w.check && !lumbra_board_check(p, e.keys, why, sizeof why)) fault(w, "after make", m, why);
    // Making the move flipped p.side, hence the side saved beforehand.
    const bool legal = !lumbra_attacked(p, e.tables, king_square(p, side), opponent(side));
    std::uint64_t n = 0;
    if (legal) n = depth == 1 ? 1 : count(w, ply + 1, depth - 1, nullptr, nullptr);
    lumbra_unmake_move(p, e.keys);
    if (w.check) {
      if (!lumbra_board_check(p, e.keys, why, sizeof why)) fault(w, "after take-back", m, why);
      if (!before.same(p)) fault(w, "take-back", m, "position not restored");
    }
    // Called after the take-back, so the callback finds the root position; deeper plies pass no
    // callback.
    if (legal && divide) divide(ctx, m, n);
    total += n;
  }
  return total;
}

}  // namespace

PerftRun lumbra_perft(Engine& e, int depth, bool check, PerftDivide divide, void* ctx) {
  PerftRun run;
  Walk w{e, check, run};
  run.nodes = count(w, 1, depth, divide, ctx);
  return run;
}

}  // namespace lumbra
