// A request into the engine: its position and game moves.
#pragma once

#include "belvane/engine/board.h"
#include "interface/host_records.h"

BELVANE_NAMESPACE_BEGIN

// The position record of a request's board fields (start flag, board, side,
// castling rights, en-passant file), host values turned into the engine's.
BelvanePosition request_board(const host::AnalyseRequest& r);
// A game move of a request as the engine's move.
BelvaneMove request_move(const host::HostMove& m);
// Game moves a request holds: its count clamped to 0..512.
int request_move_count(const host::AnalyseRequest& r);
// Sets the engine up from the request and replays its game moves (a move the
// engine finds illegal is skipped).  Answers the set-up's error: with one,
// nothing is set up and nothing may be searched.
SetupError request_to_position(Engine& e, const host::AnalyseRequest& r);

// The time and depth limits of a request.
struct Limits {
  std::uint32_t target_ms;
  std::uint32_t maximum_ms;
  int depth;
  std::uint8_t limit;    // no time limit (modes 2 and 4), all moves (mode 3)
  bool pondering;        // PonderFlag 2: only a stop or Eng10 ends it
};
Limits request_to_limits(const host::AnalyseRequest& r);
// Target and maximum at least 500 ms, the maximum at least the target, the
// depth 47 at most (a negative one becomes 47).
Limits set_time_limits(std::int64_t target, std::int64_t maximum, int depth);

BELVANE_NAMESPACE_END
