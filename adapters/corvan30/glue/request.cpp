// Request translation for the engine library.
#include "corvan30/glue/request.h"

#include <algorithm>
#include <cstring>

#include "common/position_text.h"
#include "corvan30/glue/host_board.h"
#include "corvan30/glue/parameters.h"
#include "corvan30/glue/reports.h"
#include "corvan30/glue/state.h"

namespace corvan30 {

// Each move goes to the engine and to root_board, which must hold the same position because
// reported moves get their promotion byte from it. After a false answer root_board may hold only
// part of the game.
bool send_position(host::AnalyseRequest& r) {
  PluginState& p = plugin();
  auto set_up = engine_slot<DLLSETUPPOSITION>(SLOT_SETUPPOSITION);
  auto make = engine_slot<DLLMAKEMOVE>(SLOT_MAKEMOVE);
  auto move_number = engine_slot<DLLSETMOVENO>(SLOT_SETMOVENO);
  // Stays 0 when the set-up slot is empty, which then counts as accepted.
  int answer = 0;
  if (r.start_flag != 0) {
    if (set_up) answer = set_up(nullptr);
    start_board(p.root_board);
  } else {
    char text[128];
    if (!adapter::build_position_text(r, text, sizeof text)) return false;
    if (set_up) answer = set_up(text);
    std::memcpy(p.root_board, r.board, sizeof p.root_board);
  }
  if (answer != 0) return false;
  const int count = std::clamp<int>(r.move_count, 0, host::MaxGameMoves);
  // Indexed by the host's piece code: 2 to 5 give Q, N, B and R, the rest a blank. Eight
  // characters cover every value of the & 7 mask.
  static constexpr char kLetters[] = "  QNBR  ";
  for (int i = 0; i < count; ++i) {
    const host::HostMove& m = r.game_moves[i];
    // square_0x88 masks its input, so 64 would silently become square 0.
    if (m.from > 63 || m.to > 63) return false;
    // e7 to e8 is host 38 to 39, so 0x64 and 0x74, packed as 0x7464.
    const int move = square_0x88(m.from) | (square_0x88(m.to) << 8);
    const char letter = (m.flags & host::MovePromotion) ? kLetters[m.promotion & 7] : ' ';
    if (make && make(move, static_cast<unsigned char>(letter)) != 0) return false;
    play_on_board(p.root_board, m.from, m.to, m.promotion);
  }
  if (move_number) move_number(0);
  return true;
}

void send_clock(host::AnalyseRequest& r) {
  PluginState& p = plugin();
  // A limit left from an earlier request would otherwise end this search too.
  p.depth_limit.store(0);
  p.depth_reached.store(0);
  int model = TM_MOVESTOGO;
  std::int32_t v1 = 0, v2 = 0;
  const int lines = r.lines_wanted;
  // Depth 3 gives 5; depth 0 would give -1 and is raised to 1.
  const int fixed = std::max(2 * static_cast<int>(r.depth) - 1, 1);
  switch (r.mode) {
    case host::ModeClock:
      v1 = r.remaining_seconds;
      v2 = r.moves_to_go == host::MovesToGoRestOfGame ? 0 : r.moves_to_go;
      break;
    case host::ModeDepth:
    case host::ModeAllMoves:
      // Several lines run on 360 seconds for one move instead of a fixed depth; check_depth_limit
      // ends the search from the handlers.
      if (lines >= 2) {
        r.ponder = host::PonderPermanentBrain;
        v1 = 360;
        v2 = 1;
        p.depth_limit.store(fixed);
      } else {
        model = TM_FIXEDDEPTH;
        v1 = fixed;
      }
      break;
    default:
      // Three quarters of the remaining time, so 40 seconds give 30; the product is formed in 64
      // bits to avoid overflow.
      v1 = r.depth == 0x7fff && r.remaining_seconds != 0
               ? static_cast<std::int32_t>(static_cast<std::int64_t>(r.remaining_seconds) * 3 / 4)
               : 360;
      v2 = 1;
      r.ponder = host::PonderPermanentBrain;
      break;
  }
  if (auto fn = engine_slot<DLLSETTIMECONTROLS>(SLOT_SETTIMECONTROLS)) fn(model, v1, v2, 0, 0);
  if (auto fn = engine_slot<RESERVEDSLOT>(SLOT_RESERVED)) fn(0);
  // Keeps the timer thread from firing a deadline left over from an earlier search.
  p.deadline.store(0);
}

void send_parameters(const host::AnalyseRequest& r) {
  PluginState& p = plugin();
  auto set = engine_slot<DLLSETPARAMETERS>(SLOT_SETPARAMETERS);
  const host::ParameterList& list = parameter_list();
  if (p.list_changed != 0) {
    // Changed entries are laid over a copy, so p.params keeps the defaults.
    ENGINEPARAMS block = p.params;
    for (std::uint32_t i = 0; i < list.entry_count && i < 9; ++i) {
      const host::ParameterEntry& entry = list.entries[i];
      if (entry.changed == 0) continue;
      // Entry 8 is passed on in infinite mode only; elsewhere its default stands.
      if (i == 8 && r.mode != host::ModeInfinite) continue;
      // A value from the host's copy stays within the entry's range.
      block.field[i] = static_cast<std::int32_t>(
          std::clamp<std::intptr_t>(entry.current, entry.minimum, entry.maximum));
    }
    // score_to_host must subtract the same contempt the engine was given.
    p.contempt = block.field[7];
    if (set) set(&block);
    // Makes the defaults go out again, once, when list_changed returns to 0.
    p.defaults_applied = 0;
  } else if (p.defaults_applied == 0) {
    p.contempt = p.params.field[7];
    if (set) set(&p.params);
    p.defaults_applied = 1;
  }
}

}  // namespace corvan30
