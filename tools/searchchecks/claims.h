// Whether a mate distance a plug-in reported is real: its line, replayed
// with the host's move generator, ends in the mate within the distance, or
// the independent prover shows that the line's first move (or the end of
// the line) forces the mate within what is left.
#pragma once

#include <string>

#include "hostchess/position.h"
#include "interface/host_records.h"
#include "plugin_list.h"
#include "probe.h"

namespace searchchecks {

using plugins::MateUnit;
using plugins::PluginTraits;

enum class Verdict { Proven, Refuted, Undecided };

struct ClaimCheck {
  Verdict verdict = Verdict::Undecided;
  std::string detail;  // what decided it, or why nothing could
};

// How many plies the prover searches at most; beyond that (or beyond its
// node budget) a claim that its line does not prove stays undecided.
constexpr int kMaxProofPlies = 7;

// Checks one claim about the root position of a request searched in
// `mode`: a mate solver's claims follow its problem kind (selfmate and
// helpmate modes), every other claim is a direct mate, for the side to move
// when positive, against it when negative, in the plug-in's unit.
ClaimCheck check_claim(const hostchess::Position& root, const Claim& claim, const PluginTraits& traits, int mode);

// The claim as text: its value and line, for messages.
std::string claim_text(const Claim& claim);

}  // namespace searchchecks
