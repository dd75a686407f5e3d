// Positions from played games for the search checks: seeded random games
// from the initial position and from the perft suites' positions, each
// position given as its start and the game moves that lead to it, as a
// host sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostchess/request.h"

namespace searchchecks {

struct GamePosition {
  std::string fen;    // empty: the initial position
  std::string moves;  // game moves in coordinate notation
};

// `count` positions, the same for the same seed; each has a legal move.
std::vector<GamePosition> played_positions(int count, std::uint32_t seed);

// The same position as a board without game moves: the position the game
// moves lead to, as its FEN.
GamePosition as_board(const GamePosition& p);

// A request for the position with the given search settings; fails the
// running test when it cannot be built.
host::AnalyseRequest position_request(const GamePosition& p, const hostchess::SearchSettings& settings);

}  // namespace searchchecks
