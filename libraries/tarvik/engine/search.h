// The search state of the Tarvik engine: the root move list, the iteration
// state of the drivers and the search-wide tables of the node search.
#pragma once

#include <cstdint>

#include "tarvik/engine/board.h"

namespace tarvik {

struct RootMove {
  Move move = 0;
  std::int32_t flags = 0;
  std::uint64_t nodes = 0;  // nodes spent on this move
  std::int32_t score = 0;   // White's view, last search result
  std::int32_t previous = 0;
};

constexpr int MaxRootMoves = 255;

struct SearchState {
  RootMove root[MaxRootMoves];
  int root_count = 0;
  int root_index = 0;
  int side = White;                // side to move at the root
  std::uint64_t root_key = 0;

  // Last completed iteration, for the learn store.
  int completed_depth = 0;
  Move completed_move = 0;
  std::int32_t completed_score = 0;
};

}  // namespace tarvik
