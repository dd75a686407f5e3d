// History counters and the orders built from them.
#include "belvane/engine/ordering.h"

// Counts how often a slot is credited and turns the counters into move orders. Both sorts are
// bubble passes in place: they start from the order already in the arrays and swap on strict
// inequality, so ties stay put and the passes come to an end.
BELVANE_NAMESPACE_BEGIN

void clear_history(Engine& e) {
  for (auto& h : e.slot_history) h = 0;
}

void halve_history(Engine& e) {
  for (auto& h : e.slot_history) h >>= 1;
}

void count_history(Engine& e, int slot) {
  if (++e.slot_history[slot] == 0) {
    // The increment has just wrapped to 0. Setting the counter back first lets the halving leave
    // it at 0x7fffffff, still at the top of the order instead of the bottom.
    e.slot_history[slot] = 0xffffffffu;
    halve_history(e);
  }
}

void order_quiet_pieces(Engine& e) {
  for (int c = 0; c < 2; ++c) {
    const int first = first_slot(c ? kBlackBit : kWhiteBit);
    const int n = e.piece_count[c];
    std::uint8_t* order = e.slot_order + first;
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int i = 0; i + 1 < n; ++i)
        if (e.slot_history[order[i]] > e.slot_history[order[i + 1]]) {
          const std::uint8_t t = order[i];
          order[i] = order[i + 1];
          order[i + 1] = t;
          swapped = true;
        }
    }
  }
}

void sort_root_moves(Engine& e) {
  SearchState& s = e.search;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < s.root_count; ++i)
      if (s.root_scores[i] < s.root_scores[i + 1]) {
        const Score ts = s.root_scores[i];
        s.root_scores[i] = s.root_scores[i + 1];
        s.root_scores[i + 1] = ts;
        const BelvaneMove tm = s.root_moves[i];
        s.root_moves[i] = s.root_moves[i + 1];
        s.root_moves[i + 1] = tm;
        swapped = true;
      }
  }
  s.best_root = 0;
  // Each threshold reached adds one: a gain of 0x200 gives 1, a gain of 0x300 passes both tests
  // and gives 2, a loss gives 0.
  s.time_shift = (s.root_score - s.start_score >= 0x180) + (s.root_score - s.start_score >= 0x300);
}

void reset_root_scores(Engine& e) {
  for (int i = 0; i < e.search.root_count; ++i) e.search.root_scores[i] = kScoreMin;
}

BELVANE_NAMESPACE_END
