// The forced-mate prover: an AND-OR search in which the chooser needs one
// move that works and the other side is refuted only when every reply does.
#include "mate_prover.h"

#include <algorithm>

namespace searchchecks {
namespace {

using hostchess::Move;
using hostchess::MoveList;
using hostchess::Position;

class Prover {
 public:
  Prover(int chooser, Goal goal, ProofBudget& budget)
      : chooser_(chooser), victim_(goal == Goal::Mate ? 1 - chooser : chooser), budget_(budget) {}

  // The goal within `plies` from `pos`, whose legal moves are `moves`.
  Proof solve(const Position& pos, const MoveList& moves, int plies) {
    if (moves.count == 0) return pos.side == victim_ && hostchess::in_check(pos, pos.side) ? Proof::Yes : Proof::No;
    if (plies <= 0) return Proof::No;
    // A mate is given by the side that is not mated: with one ply left only
    // the victim's opponent can still give it.
    if (plies == 1 && pos.side == victim_) return Proof::No;
    return pos.side == chooser_ ? choose(pos, moves, plies) : defend(pos, moves, plies);
  }

 private:
  // The chooser's node: one move that forces the goal is enough.  Checks
  // are tried first; with one ply left only a check can mate.
  Proof choose(const Position& pos, const MoveList& moves, int plies) {
    Child children[MoveList::Capacity];
    int n = 0;
    for (const Move& m : moves) {
      if (!spend()) return Proof::Unknown;
      children[n].pos = hostchess::make_move(pos, m);
      children[n].check = hostchess::in_check(children[n].pos, children[n].pos.side);
      if (plies == 1 && !children[n].check) continue;
      ++n;
    }
    std::stable_sort(children, children + n, [](const Child& a, const Child& b) { return a.check > b.check; });
    bool unknown = false;
    for (int i = 0; i < n; ++i) {
      Proof p = child(children[i].pos, plies - 1);
      if (p == Proof::Yes) return Proof::Yes;
      if (p == Proof::Unknown) {
        if (budget_.used >= budget_.nodes) return Proof::Unknown;
        unknown = true;
      }
    }
    return unknown ? Proof::Unknown : Proof::No;
  }

  // The other side's node: every move must still lose.
  Proof defend(const Position& pos, const MoveList& moves, int plies) {
    bool unknown = false;
    for (const Move& m : moves) {
      if (!spend()) return Proof::Unknown;
      Proof p = child(hostchess::make_move(pos, m), plies - 1);
      if (p == Proof::No) return Proof::No;
      if (p == Proof::Unknown) {
        if (budget_.used >= budget_.nodes) return Proof::Unknown;
        unknown = true;
      }
    }
    return unknown ? Proof::Unknown : Proof::Yes;
  }

  Proof child(const Position& pos, int plies) {
    // Out of plies, only the victim to move can stand mated already.
    if (plies <= 0 && pos.side != victim_) return Proof::No;
    MoveList replies;
    hostchess::generate_legal(pos, replies);
    return solve(pos, replies, plies);
  }

  bool spend() { return budget_.used++ < budget_.nodes; }

  struct Child {
    Position pos;
    bool check = false;
  };

  int chooser_;
  int victim_;
  ProofBudget& budget_;
};

}  // namespace

Proof forced(const Position& pos, int chooser, Goal goal, int plies, ProofBudget& budget) {
  MoveList moves;
  hostchess::generate_legal(pos, moves);
  return Prover(chooser, goal, budget).solve(pos, moves, plies);
}

bool is_checkmate(const Position& pos) {
  MoveList moves;
  hostchess::generate_legal(pos, moves);
  return moves.count == 0 && hostchess::in_check(pos, pos.side);
}

}  // namespace searchchecks
