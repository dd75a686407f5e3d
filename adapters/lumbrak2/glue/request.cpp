// Position, game moves and clock of a request.
#include "lumbrak2/glue/request.h"

#include "common/position_text.h"

namespace lumbra_adapter {

// Sends a request's position and clock to the library. The base position goes first, then the game
// moves are entered one by one on top of it; the clock goes out as one call of its own. Squares
// change from file * 8 + rank to rank * 8 + file, so e7 turns from 38 into 52.
LumbraMove lumbra_game_move(const host::HostMove& move) {
  static const char letters[8] = {0, 0, 'Q', 'N', 'B', 'R', 0, 0};
  const int promotion = (move.flags & host::MovePromotion) ? letters[move.promotion & 7] : 0;
  // A code above 7 gives no promotion: 10 would otherwise be masked to 2 and sent as 'Q'.
  return {host::swap_square_halves(move.from), host::swap_square_halves(move.to),
          (move.promotion & ~7) ? 0 : promotion};
}

void send_lumbra_position(LumbraPlugin& p, host::AnalyseRequest& r) {
  if (r.start_flag) {
    p.fn<lumbra_api::IntFn>(FnSetStartPosition)();
  } else {
    char text[adapter::PositionTextSize];
    adapter::build_position_text(r, text, sizeof text);
    p.fn<lumbra_api::TextFn>(FnSetPosition)(text);
  }
  // The host's count, kept within the moves a request holds.
  int count = r.move_count;
  if (count < 0) count = 0;
  if (count > host::MaxGameMoves) count = host::MaxGameMoves;
  const auto enter = p.fn<lumbra_api::MoveFn>(FnEnterMove);
  for (int i = 0; i < count; ++i) {
    const LumbraMove m = lumbra_game_move(r.game_moves[i]);
    enter(&m);
  }
}

void send_lumbra_clock(LumbraPlugin& p, const host::AnalyseRequest& r) {
  switch (adapter::clock_call(r)) {
    case adapter::ClockCall::Blitz:
      p.fn<lumbra_api::TwoIntFn>(FnSetBlitz)(r.remaining_seconds, r.increment_seconds);
      break;
    case adapter::ClockCall::Time:
      // The moves come first here, while the blitz call takes the seconds first.
      p.fn<lumbra_api::TwoIntFn>(FnSetTime)(r.moves_to_go, r.remaining_seconds);
      break;
    case adapter::ClockCall::Depth:
      p.fn<lumbra_api::OneIntFn>(FnSetDepth)(r.depth);
      break;
    case adapter::ClockCall::Infinite:
      p.fn<lumbra_api::IntFn>(FnSetInfinite)();
      break;
  }
}

}  // namespace lumbra_adapter
