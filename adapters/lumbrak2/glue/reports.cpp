// The callbacks: each repeats a stop instead of reporting once the host
// has asked to stop.
#include "lumbrak2/glue/reports.h"

#include "interface/entry_points.h"

namespace lumbra_adapter {
namespace {

// The plug-in's Eng3: the stop flag and the library's stop.
void repeat_stop() { Eng3(); }

// Depth reports above these show the current move and the node count.
constexpr int CurrentMoveDepth = 5;
constexpr int NodesDepth = 4;

}  // namespace

host::HostMove lumbra_move_to_host(const LumbraMove& move) {
  std::uint8_t promotion = 0;
  switch (move.promotion) {
    case 'Q':
      promotion = host::PieceQueen;
      break;
    case 'N':
      promotion = host::PieceKnight;
      break;
    case 'B':
      promotion = host::PieceBishop;
      break;
    case 'R':
      promotion = host::PieceRook;
      break;
    default:
      break;
  }
  return {static_cast<std::uint8_t>(host::swap_square_halves(move.from)),
          static_cast<std::uint8_t>(host::swap_square_halves(move.to)), 0, promotion};
}

host::HostScore lumbra_score_to_host(int s) {
  if (s >= -LumbraMateLimit && s <= LumbraMateLimit) return {static_cast<std::int16_t>(s), host::ScoreCentipawns};
  int moves = 0;
  if (s > 0 && s <= 9999) moves = (10000 - s) >> 1;
  if (s < 0 && s >= -9999) moves = -((s + 9999) >> 1);
  return {static_cast<std::int16_t>(moves), host::ScoreMate};
}

void on_show_depth(LumbraPlugin& p, int depth, int deepest) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  // A ponder hit that came before the library took the ponder flag of this
  // request is given to it again, once.
  if (p.s.ponder_hit.load() != 0 && !p.ponder_off_repeated) {
    p.ponder_off_repeated = true;
    if (auto off = p.fn<lumbra_api::IntFn>(FnPonderingOff)) off();
  }
  adapter::report_depth(p.s, depth, deepest);
}

void on_show_move(LumbraPlugin& p, const LumbraMove* move, int index, int total) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop) || move == nullptr) return;
  adapter::report_current_move(p.s, lumbra_move_to_host(*move), index, total, CurrentMoveDepth);
}

void on_show_nodes(LumbraPlugin& p, unsigned nodes, int high) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  const std::uint64_t count = nodes | static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
  adapter::report_nodes(p.s, count, NodesDepth);
}

void on_show_mainline(LumbraPlugin& p, const LumbraMove* pv, int count, int score) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  host::HostMove moves[host::MaxLineMoves];
  int n = pv ? count : 0;
  if (n < 0) n = 0;
  if (n > host::MaxLineMoves) n = host::MaxLineMoves;
  for (int i = 0; i < n; ++i) moves[i] = lumbra_move_to_host(pv[i]);
  adapter::report_line(p.s, moves, n, lumbra_score_to_host(score), score, host::MergeRules{});
}

}  // namespace lumbra_adapter
