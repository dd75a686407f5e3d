// The search drivers behind Analyse: the per-search reset, the root draw
// tests, the root move list and the deepening loops with their time
// decisions.
#pragma once

#include <cstdint>

#include "tarvik/engine/engine.h"

namespace tarvik {

// Ply stack reset with the root loaded, clock started, stop bit cleared,
// node counts zeroed, budget computed.
void tarvik_start_search(Engine& e);
// The searches of Analyse after the reset; true when a deepening loop ran
// (false for a stop before it, a drawn root or one without a legal move).
bool tarvik_search_root(Engine& e, int lines, int depth_cap);

// Earlier occurrences of the position's check word in the reversible part
// of the key history, with the current ply's history count and
// irreversible index; 50 once a hundred plies have passed without one.
int tarvik_repetitions(const Position& pos, std::uint32_t check);
// 1 when the position of the current ply is a draw: repeated twice before,
// the hundred-ply rule, or no pawns with at most a minor piece a side and
// the side to move not in check.
int tarvik_root_draw(const Position& pos);
// Fills the root list with the legal moves of the side to move in
// generation order; answers their number.
int tarvik_root_moves(Engine& e, int side);

// The time test of the clock thread and the drivers (updates the elapsed
// and the largest elapsed time).
bool tarvik_time_up(Engine& e, std::uint32_t now_ms);

}  // namespace tarvik
