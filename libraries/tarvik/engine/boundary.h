// The records and values that cross the Tarvik library's boundary: the
// move record in host squares and the five report functions' types.
#pragma once

#include <cstdint>

namespace tarvik {

// Host squares (file * 8 + rank, a1 = 0, h8 = 63) and a colour-less host
// promotion piece (2 queen, 3 knight, 4 bishop, 5 rook, 0 none).
struct TarvikMove {
  std::int32_t from;
  std::int32_t to;
  std::int32_t promotion;
};
static_assert(sizeof(TarvikMove) == 12);

// Scores from the root side's view: centipawns, or beyond +-9900 a mate
// (10001 - ply for the side that mates); +-10001 are window bounds.
constexpr std::int32_t TarvikMateBound = 10001;
constexpr std::int32_t TarvikMateBand = 9900;

}  // namespace tarvik
