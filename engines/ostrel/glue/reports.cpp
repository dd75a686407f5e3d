// Engine moves and scores into host values, and the plug-in's reports: the
// search's listener filled in.
#include "ostrel/glue/reports.h"

#include <algorithm>

#include "interface/lines.h"
#include "ostrel/glue/state.h"
#include "platform/win32.h"

OSTREL_NAMESPACE_BEGIN

namespace {

// Engine promotion piece to host promotion code.
constexpr std::uint8_t kPromotionToHost[7] = {0, 0, host::PieceKnight, host::PieceBishop, host::PieceRook,
                                              host::PieceQueen, 0};

}  // namespace

host::HostMove ostrel_move_to_host(OstrelMove m) {
  host::HostMove h{};
  h.from = static_cast<std::uint8_t>(host::swap_square_halves(move_from(m) & 63));
  h.to = static_cast<std::uint8_t>(host::swap_square_halves(move_to(m) & 63));
  h.flags = 0;
  const int piece = move_promotion(m);
  h.promotion = (move_flags(m) & FlagPromotion) && piece >= Knight && piece <= Queen ? kPromotionToHost[piece] : 0;
  return h;
}

// Centipawns within the mate band (held to 16 bits), else plies to the mate.
host::HostScore ostrel_score_to_host(int score) {
  if (score > kMateBand) return {static_cast<std::int16_t>(std::min(kInfinity - score, 32767)), host::ScoreMate};
  if (score < -kMateBand)
    return {static_cast<std::int16_t>(std::max(-(kInfinity + score), -32767)), host::ScoreMate};
  return {static_cast<std::int16_t>(std::clamp(score, -32767, 32767)), host::ScoreCentipawns};
}


// 344, or the stop when the depth passes the limit.
void OstrelPlugin::on_depth(int depth) {
  if (stopped()) return;
  if (depth > limits_.depth_limit) {
    flags_.stop.store(1, std::memory_order_relaxed);
    return;
  }
  last_depth_ = depth;
  host::send_depth(displays_, depth);
}

// 343 and 342 from depth 6 on.
void OstrelPlugin::on_root_move(OstrelMove move, int number) {
  if (stopped() || last_depth_ < 6) return;
  host::send_nodes(displays_, searcher_.nodes());
  if (stopped()) return;
  host::send_current_move(displays_, ostrel_move_to_host(move), number, 0);
}

// 343, then the line with score and seconds as 340.  The line and root-move
// counts of the record stay as they stand.
void OstrelPlugin::on_line(const OstrelMove* line, int score) {
  if (stopped()) return;
  host::send_nodes(displays_, searcher_.nodes());
  if (stopped() || !displays_.mainline) return;
  host::HostMove moves[host::MaxLineMoves];
  int n = 0;
  while (n < host::MaxLineMoves && line[n]) {
    moves[n] = ostrel_move_to_host(line[n]);
    ++n;
  }
  std::uint32_t seconds;
  if constexpr (kVersion.seconds_clock)
    seconds = searcher_.elapsed();
  else
    seconds = host::elapsed_seconds(GetTickCount(), searcher_.start_ticks());
  host::send_best_line(*displays_.mainline, moves, n, ostrel_score_to_host(score), seconds,
                       {.clear_counts = false});
}

OSTREL_NAMESPACE_END
