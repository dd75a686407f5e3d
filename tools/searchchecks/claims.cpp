// Checking reported mate distances.
#include "claims.h"

#include "hostchess/notation.h"
#include "mate_prover.h"

namespace searchchecks {
namespace {

using hostchess::Position;

enum class Kind { Mate, Selfmate, Helpmate };

Kind problem_kind(const PluginTraits& traits, int mode) {
  if (!traits.mate_solver) return Kind::Mate;
  if (mode == host::ModeSelfmate || mode == host::ModeSelfmateTuned) return Kind::Selfmate;
  if (mode == host::ModeHelpmate || mode == host::ModeHelpmateTuned) return Kind::Helpmate;
  return Kind::Mate;
}

// The claim in plies: a positive distance in moves is a mate given with the
// nth own move (2n - 1 plies), a negative one a mate received after n own
// moves (2n plies).
int claimed_plies(int value, MateUnit unit) {
  if (unit == MateUnit::Plies) return value < 0 ? -value : value;
  return value > 0 ? 2 * value - 1 : -2 * value;
}

// Plays the moves; false at the first one that is not legal.
bool play(Position& pos, const host::HostMove& move) {
  hostchess::MoveList legal;
  hostchess::generate_legal(pos, legal);
  for (const hostchess::Move& m : legal)
    if (host::same_move(hostchess::to_host_move(m), move)) {
      pos = hostchess::make_move(pos, m);
      return true;
    }
  return false;
}

std::string proof_text(int plies) { return std::to_string(plies) + (plies == 1 ? " ply" : " plies"); }

}  // namespace

std::string claim_text(const Claim& claim) {
  std::string text = std::string(claim.source == ClaimSource::RootMove ? "root move" : "line") + " mate " +
                     std::to_string(claim.value) + ":";
  if (claim.line.empty()) text += " (empty)";
  for (const host::HostMove& m : claim.line) text += " " + hostchess::move_text(m);
  return text;
}

ClaimCheck check_claim(const Position& root, const Claim& claim, const PluginTraits& traits, int mode) {
  const Kind kind = problem_kind(traits, mode);
  const int plies = claimed_plies(claim.value, traits.unit);
  // Who moves by choice and who is mated: a direct mate's winner chooses and
  // the other side is mated; in a selfmate the side to move chooses its own
  // mate; in a helpmate the line is all there is, ending with the side to
  // move mated.
  const int us = root.side, them = 1 - root.side;
  const bool positive = claim.value > 0;
  const int victim = kind == Kind::Mate ? (positive ? them : us) : us;
  const int chooser = kind == Kind::Mate ? (positive ? us : them) : us;
  const Goal goal = kind == Kind::Selfmate ? Goal::Selfmate : Goal::Mate;
  if (kind != Kind::Mate && positive)
    return {Verdict::Refuted, "a positive distance in a problem in which the side to move is mated"};

  // The line: a mate of the victim within the distance proves it.
  Position pos = root;
  int k = 0;
  for (const host::HostMove& m : claim.line) {
    if (k == plies) break;
    if (!play(pos, m)) return {Verdict::Refuted, "move " + std::to_string(k + 1) + " of the line is illegal"};
    ++k;
    if (is_checkmate(pos)) {
      if (pos.side == victim) return {Verdict::Proven, "the line mates at ply " + std::to_string(k)};
      break;
    }
  }
  if (claim.line.empty() && plies == 0)
    return is_checkmate(root) && root.side == victim ? ClaimCheck{Verdict::Proven, "mated at the root"}
                                                      : ClaimCheck{Verdict::Refuted, "the root is no checkmate"};
  if (kind == Kind::Helpmate) return {Verdict::Refuted, "the helpmate line does not end in the mate"};

  // The prover, from the root (a root move's claim is about that move) and
  // else from the end of the line.
  ProofBudget budget;
  int start = 0;
  Position from = root;
  if (claim.source == ClaimSource::RootMove && !claim.line.empty()) {
    start = 1;
    play(from, claim.line[0]);
  }
  if (plies - start <= kMaxProofPlies) {
    const Proof p = forced(from, chooser, goal, plies - start, budget);
    if (p == Proof::Yes)
      return {Verdict::Proven, "proven from the root within " + proof_text(plies)};
    if (p == Proof::No)
      return {Verdict::Refuted, "no forced mate within " + proof_text(plies) + (start ? " after the move" : "")};
  } else {
    // Too deep to refute; a shorter mate still proves it.
    const int shorter = kMaxProofPlies - (plies - start - kMaxProofPlies) % 2;
    if (forced(from, chooser, goal, shorter, budget) == Proof::Yes)
      return {Verdict::Proven, "proven from the root within " + proof_text(shorter + start)};
  }
  if (k > start && plies - k <= kMaxProofPlies) {
    ProofBudget rest;
    const Proof p = forced(pos, chooser, goal, plies - k, rest);
    if (p == Proof::Yes)
      return {Verdict::Proven, "proven from the end of the line within " + proof_text(plies - k)};
    if (p == Proof::No)
      return {Verdict::Refuted, "after the line's " + std::to_string(k) + " moves no forced mate within " +
                                    proof_text(plies - k)};
  }
  return {Verdict::Undecided, "too deep for the prover (" + proof_text(plies) + ")"};
}

}  // namespace searchchecks
