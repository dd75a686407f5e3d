// The parameters' effect on the problem set up.
#include "zugrin/glue/parameters.h"

#include "zugrin/glue/request.h"

namespace zugrin {

namespace {

int entry_value(const host::ParameterList& list, int index, int fallback) {
  // The cast turns a negative index into a huge one (-1 becomes 4294967295), so this one test
  // covers both ends of the range.
  if (static_cast<std::uint32_t>(index) >= list.entry_count) return fallback;
  const host::ParameterEntry& e = list.entries[index];
  return e.changed ? static_cast<int>(e.current) : fallback;
}

// The mate search of limit 64 with the given heuristic settings.
void set_up_tuned_mate(ZugrinPlugin& p, int king_squares, int threat_depth, int heuristic) {
  // The mode goes first so that the three values written after it are the ones that stand.
  zugrin_apply_mode(p, host::ModeMateTuned, kTunedDepth);
  p.king_squares = king_squares;
  p.threat_depth = threat_depth;
  p.heuristic = heuristic;
}

}  // namespace

void zugrin_apply_parameters(ZugrinPlugin& p) {
  if (p.parameters_differ) {
    set_up_tuned_mate(p, entry_value(p.list, 1, kDefaultKingSquares),
                      entry_value(p.list, 2, kDefaultThreatDepth), entry_value(p.list, 0, kDefaultHeuristic));
    // Clearing the mark makes the next request with default parameters set the defaults once;
    // later ones then leave the plug-in's set-up untouched.
    p.defaults_applied = 0;
  } else if (!p.defaults_applied) {
    set_up_tuned_mate(p, kDefaultKingSquares, kDefaultThreatDepth, kDefaultHeuristic);
    p.defaults_applied = 1;
  }
}

}  // namespace zugrin
