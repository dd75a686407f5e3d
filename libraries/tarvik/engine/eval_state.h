// The tables the Tarvik evaluation reads: those built once (structure,
// majority, combination and race tables) and those the root preparation
// fills for every search.
#pragma once

#include <cstdint>

#include "tarvik/engine/config.h"

namespace tarvik {

struct EvalTables {
  // ---- Built once ----
  std::int8_t structure[2][256] = {};   // by file code: [0] the first table, [1] the second
  std::uint8_t majority[2][256] = {};   // [0] own pawns on the file and the right one, [1] and the left one too
  std::uint8_t combination[256] = {};   // by material code
  // Whether the enemy king catches a pawn: [pawn side][king * 128 + pawn],
  // 0 it does not, 1 only just, 2 or 3 it does.
  std::uint8_t race[2][BoardSize * BoardSize] = {};
  bool built = false;

  // ---- Per root ----
  int phase = 0;                          // 0 middlegame .. 3 pawns only
  std::int32_t outpost[2][BoardSize] = {};
  std::int32_t defended[2][BoardSize] = {};    // defended-pawn entries, each from its side's view
  std::int32_t centralise[2][BoardSize] = {};  // king centralisation (pawnless and minor endings)
  std::int32_t king_mg[2][BoardSize] = {};     // middlegame king tables
  std::int32_t king_avg[2][BoardSize] = {};    // their averages with the centralisation
  std::int16_t shelter[8][64] = {};            // king shelter scaled by the options
  std::int8_t from_to[BoardSize * BoardSize] = {};  // White's at from*128+to, Black's at +8
  std::uint8_t no_null = 0;
  std::uint8_t storm_mask[2] = {0, 0};
  std::int32_t weight_pawns = 4;   // "Weight pawn structure" as the root found it
};

}  // namespace tarvik
