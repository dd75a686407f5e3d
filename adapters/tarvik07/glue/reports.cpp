// The callbacks: each repeats a stop instead of reporting once the host
// has asked to stop.
#include "tarvik07/glue/reports.h"

#include <algorithm>

#include "interface/entry_points.h"
#include "interface/lines.h"

namespace tarvik_adapter {
namespace {

// The plug-in's Eng3: the stop flag and the library's stop.
void repeat_stop() { Eng3(); }

// Depth reports above this one show the current move and the node count.
constexpr int ReportsAboveDepth = 5;

constexpr std::int32_t MateBand = tarvik::TarvikMateBand;
constexpr std::int32_t MateBound = tarvik::TarvikMateBound;

}  // namespace

host::HostMove tarvik_move_to_host(const tarvik::TarvikMove& move) {
  return {static_cast<std::uint8_t>(move.from), static_cast<std::uint8_t>(move.to), 0,
          static_cast<std::uint8_t>(move.promotion & 7)};
}

host::HostScore tarvik_score_to_host(std::int32_t s) {
  if (s >= -MateBand && s <= MateBand) return {static_cast<std::int16_t>(s), host::ScoreCentipawns};
  int moves = 0;
  if (s > 0 && s <= MateBound) moves = (MateBound + 1 - s) >> 1;
  if (s < 0 && s >= -MateBound) moves = -((s + MateBound) >> 1);
  return {static_cast<std::int16_t>(moves), host::ScoreMate};
}

void on_search_depth(TarvikPlugin& p, int depth, int selective_depth) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  adapter::report_depth(p.s, depth, selective_depth);
}

void on_current_move(TarvikPlugin& p, const tarvik::TarvikMove* move, int index, int total) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop) || move == nullptr) return;
  adapter::report_current_move(p.s, tarvik_move_to_host(*move), index, total, ReportsAboveDepth);
}

void on_nodes(TarvikPlugin& p, std::uint32_t low, std::uint32_t high) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  adapter::report_nodes(p.s, low | static_cast<std::uint64_t>(high) << 32, ReportsAboveDepth);
}

void on_line(TarvikPlugin& p, const tarvik::TarvikMove* pv, int count, int score) {
  if (adapter::repeat_stop_if_stopped(p.s.stop, repeat_stop)) return;
  host::HostMove moves[host::MaxLineMoves];
  const int n = pv ? std::clamp(count, 0, host::MaxLineMoves) : 0;
  for (int i = 0; i < n; ++i) moves[i] = tarvik_move_to_host(pv[i]);
  host::MergeRules rules;
  rules.ignore_empty_lines = true;  // a line without moves is neither merged nor reported
  adapter::report_line(p.s, moves, n, tarvik_score_to_host(score), score, rules);
}

}  // namespace tarvik_adapter
