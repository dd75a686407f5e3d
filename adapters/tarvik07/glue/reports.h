// The library's moves and scores in host values, and the five callbacks'
// reports.
#pragma once

#include <cstdint>

#include "interface/host_records.h"
#include "tarvik/glue/api.h"
#include "tarvik07/glue/state.h"

namespace tarvik_adapter {

// The low bytes of the squares (host squares already), the promotion's
// low three bits.
host::HostMove tarvik_move_to_host(const tarvik::TarvikMove& move);

// Centipawns up to +-9900; beyond, the moves to the mate: (10002 - s) >> 1
// for the root side's mate (10000 is mate in 1), -((s + 10001) >> 1)
// against it (-9999 is mated in 1); beyond +-10001 no distance (0).
host::HostScore tarvik_score_to_host(std::int32_t score);

void on_search_depth(TarvikPlugin& p, int depth, int selective_depth);
void on_current_move(TarvikPlugin& p, const tarvik::TarvikMove* move, int index, int total);
void on_nodes(TarvikPlugin& p, std::uint32_t low, std::uint32_t high);
// A line from DisplayMainline or DisplayMultiline: with more than one line
// wanted it is merged into the line table, otherwise it is the best line.
void on_line(TarvikPlugin& p, const tarvik::TarvikMove* pv, int count, int score);

}  // namespace tarvik_adapter
