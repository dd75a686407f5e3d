// The engine's handlers (the exports Eng30 to Eng34) and the conversions of
// engine moves, lines and scores into host values.
#pragma once

#include <cstdint>

#include "corvan/glue/engine_library.h"
#include "interface/host_records.h"
#include "interface/report.h"

namespace corvan30 {

// A 0x88 square as a HostSquare and back.
constexpr int host_from_0x88(int s) { return ((s & 7) << 3) | ((s >> 4) & 7); }
constexpr int square_0x88(int h) { return ((h & 7) << 4) | ((h >> 3) & 7); }

// A move; byte 3 is 2 when `promotion_test` is on and the man on its from
// square of `board` is a pawn going to rank 1 or 8.
host::HostMove move_to_host(corvan_api::MOVE move, const host::HostBoard* board);

// The line's moves (at most 19, up to the first empty or degenerate entry),
// each with its promotion byte from the board where it is played.  Answers
// the count.
int pv_to_host(const corvan_api::MOVE* pv, const host::HostBoard& root, host::HostMove* out);

// The engine's score as the host shows it.
host::HostScore score_to_host(int score, int contempt);

// Ends a several-lines depth search once a handler call comes from beyond
// the depth at which the limit was first reached.  Answers 1 when it ended it.
int check_depth_limit(int depth);

}  // namespace corvan30
