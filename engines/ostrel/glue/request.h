// A host request into the Ostrel engine: the position with its game moves,
// and the limits of the search (time budget, depth, pondering).  Only the
// glue converts between host squares, pieces and moves and the engine's own.
#pragma once

#include <cstdint>

#include "interface/host_records.h"
#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

// Limits of one request: iterations, target time (centiseconds; Ostrel 3
// whole seconds), pondering.
struct SearchLimits {
  int depth_limit;
  std::int32_t target;
  bool ponder;
};

SearchLimits ostrel_time_budget(const host::AnalyseRequest& request);

// The position of a request and the keys of the game positions (the start
// position and the one after each game move).
struct LoadedRequest {
  OstrelPosition position;
  std::uint64_t keys[kMaxGameMoves + 1];
  int key_count = 0;
};

// Sets up the request's position and replays its game moves.  Answers the
// reason the request is refused (board without one king a side, pawn on a
// back rank, side not to move in check, move count out of range, illegal game
// move), or null.
const char* ostrel_load_request(const host::AnalyseRequest& request, LoadedRequest& out);

// A game move as an engine move word, flags decoded from `MoveFlags` and the
// board (pawn move).
OstrelMove ostrel_game_move(const host::HostMove& move, const OstrelPosition& p);

// The legal move of `p` with the squares and promotion piece of `move`, or 0.
OstrelMove ostrel_match_legal(const OstrelPosition& p, OstrelMove move);

OSTREL_NAMESPACE_END
