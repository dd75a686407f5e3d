// Position, game moves and clock of a request.
#include "tarvik07/glue/request.h"

#include <algorithm>

namespace tarvik_adapter {

// Turns a request into library calls. send_tarvik_position sets up the board and replays the game
// moves through tarvik_game_move, and send_tarvik_clock picks one clock function for the mode.
// Move bytes are sign-extended, so 200 arrives as -56 and 0xff as -1.
tarvik::TarvikMove tarvik_game_move(const host::HostMove& move) {
  const auto byte = [](std::uint8_t b) { return static_cast<std::int32_t>(static_cast<std::int8_t>(b)); };
  return {byte(move.from), byte(move.to), (move.flags & host::MovePromotion) ? byte(move.promotion) : 0};
}

void send_tarvik_position(TarvikPlugin& p, const host::AnalyseRequest& r) {
  if (r.start_flag) {
    p.fn<tarvik::IntFn>(FnSetStartPosition)();
  } else {
    p.fn<tarvik::SetPositionFn>(FnSetPosition)(r.board, r.side_to_move, r.ep_file, r.castling);
  }
  p.s.current_depth.store(0);
  // This function is optional and its pointer may be null; a library without it gets no reset.
  if (auto set = p.fn<tarvik::SetParameterFn>(FnSetParameter)) set(0, 0);
  // A count of -3 becomes 0 and 600 becomes 512, which keeps the loop inside game_moves.
  const int count = std::clamp<int>(r.move_count, 0, host::MaxGameMoves);
  const auto make = p.fn<tarvik::MakeMoveFn>(FnMakeMove);
  for (int i = 0; i < count; ++i) {
    const tarvik::TarvikMove m = tarvik_game_move(r.game_moves[i]);
    make(&m);
  }
}

void send_tarvik_clock(TarvikPlugin& p, const host::AnalyseRequest& r) {
  switch (adapter::clock_call(r)) {
    case adapter::ClockCall::Blitz:
      p.fn<tarvik::IntArgFn>(FnSetBlitz)(r.remaining_seconds);
      break;
    case adapter::ClockCall::Time:
      p.fn<tarvik::SetTimeFn>(FnSetTime)(r.remaining_seconds, r.moves_to_go, r.increment_seconds);
      break;
    case adapter::ClockCall::Depth:
      p.fn<tarvik::IntArgFn>(FnSetDepth)(r.depth);
      break;
    case adapter::ClockCall::Infinite:
      p.fn<tarvik::IntFn>(FnSetInfinite)();
      break;
  }
}

}  // namespace tarvik_adapter
