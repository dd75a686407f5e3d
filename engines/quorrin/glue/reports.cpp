// Report senders and the move and score conversions of the plug-in.
#include "quorrin/glue/reports.h"

#include <algorithm>

#include "interface/displays.h"
#include "interface/lines.h"
#include "interface/report.h"
#include "platform/win32.h"
#include "quorrin/glue/state.h"

// Turns what the running search tells its listener into reports for the host. search_listener
// fills the engine's callbacks with the GlueState as context; each callback casts that context
// back and calls a sender or reads the line table. The senders that a stop silences test for it
// first, then convert moves and scores to host values and hand them to the host functions with the
// held display records.
QUORRIN_NAMESPACE_BEGIN
namespace {

// 342 and 343 are shown only from this depth on; shallow iterations pass too
// fast for them to be worth a report.
constexpr int QuietDepth = 5;

// Without a depth display the answer is false, so 342 and 343 are not sent at all. Depth 5 is
// still quiet, 6 is not.
bool deep_enough(const GlueState& g) {
  return g.displays.depth != nullptr && g.displays.depth->depth > QuietDepth;
}

bool silenced(const GlueState& g) { return stopped(g.engine); }

// Engine promotion code (knight 2, bishop 5, rook 6, queen 7) -> host piece.
std::uint8_t promotion_to_host(std::uint32_t piece) {
  // The codes cannot be copied across: engine 5 is a bishop, while board_code in request.cpp reads
  // host 5 as a rook. Zero also covers a move without promotion.
  switch (piece) {
    case 7: return host::PieceQueen;
    case 2: return host::PieceKnight;
    case 5: return host::PieceBishop;
    case 6: return host::PieceRook;
    default: return 0;
  }
}

}  // namespace

// From is bits 0-5, to is bits 6-11 and promotion bits 18-20. A low part of 1350 gives from 6 (g1)
// and to 21 (f3), before the halves are swapped.
host::HostMove move_to_host(std::uint32_t move) {
  host::HostMove m{};
  m.from = static_cast<std::uint8_t>(host::swap_square_halves(static_cast<int>(move & 63)));
  m.to = static_cast<std::uint8_t>(host::swap_square_halves(static_cast<int>((move >> 6) & 63)));
  m.flags = 0;
  m.promotion = promotion_to_host((move >> 18) & 7);
  return m;
}

host::HostScore score_to_host(std::int32_t score, std::int32_t contempt) {
  host::HostScore s = host::score_from_mate_band(score, MateBandStart - 1, MateScore);
  // The kind is tested first so that a mate distance is never zeroed by the contempt.
  if (s.kind == host::ScoreCentipawns && score == contempt) s.value = 0;
  return s;
}

std::uint32_t search_seconds(const GlueState& g) {
  return host::elapsed_seconds(GetTickCount(), g.search_start_ms);
}

void report_new_analysis(GlueState& g) { host::send_new_analysis(g.displays); }

void report_depth(GlueState& g, int depth) {
  if (silenced(g)) return;
  host::send_depth(g.displays, depth);
}

void report_current_move(GlueState& g, std::uint32_t move, int number, int count) {
  if (silenced(g)) return;
  host::send_current_move(g.displays, move_to_host(move), number, count, deep_enough(g));
}

void report_nodes(GlueState& g, std::uint64_t nodes) {
  if (silenced(g)) return;
  host::send_nodes(g.displays, nodes, deep_enough(g));
}

// Converts up to 32 engine moves into host moves; answers how many.
static int line_to_host(const std::uint32_t* moves, int count, host::HostMove* out) {
  // Callers pass arrays of MaxLineMoves, so the clamp keeps the loop inside them; a null list or a
  // negative count gives 0.
  const int n = moves == nullptr ? 0 : std::clamp(count, 0, host::MaxLineMoves);
  for (int i = 0; i < n; ++i) out[i] = move_to_host(moves[i]);
  return n;
}

int report_best_line(GlueState& g, const std::uint32_t* moves, int count, std::int32_t score) {
  if (silenced(g) || g.displays.mainline == nullptr) return 0;
  host::HostMove line[host::MaxLineMoves];
  const int n = line_to_host(moves, count, line);
  return host::send_best_line(*g.displays.mainline, line, n,
                              score_to_host(score, g.engine.settings.contempt), search_seconds(g));
}

void merge_line(GlueState& g, const std::uint32_t* moves, int count, std::int32_t score,
                int depth) {
  if (silenced(g) || g.displays.mainline == nullptr) return;
  host::HostMove line[host::MaxLineMoves];
  const int n = line_to_host(moves, count, line);
  // The candidate keeps a null pointer when the engine gave no moves, distinct from an empty line,
  // and carries the score both converted and raw.
  host::LineCandidate c{moves == nullptr ? nullptr : line, n,
                        score_to_host(score, g.engine.settings.contempt), score, depth,
                        search_seconds(g)};
  host::merge_lines(g.lines, c, g.engine.settings.lines, *g.displays.mainline);
}

// The lambdas capture nothing and reach the state only through context, so g must outlive the
// listener.
SearchListener search_listener(GlueState& g) {
  SearchListener l;
  l.context = &g;
  l.depth = [](void* c, int iteration) { report_depth(*static_cast<GlueState*>(c), iteration); };
  l.current_move = [](void* c, Move move, int number, int count) {
    report_current_move(*static_cast<GlueState*>(c), move, number, count);
  };
  l.nodes = [](void* c, std::uint64_t nodes) { report_nodes(*static_cast<GlueState*>(c), nodes); };
  l.best_line = [](void* c, const Move* moves, int count, int score) {
    report_best_line(*static_cast<GlueState*>(c), moves, count, score);
  };
  l.line = [](void* c, const Move* moves, int count, int score, int iteration) {
    merge_line(*static_cast<GlueState*>(c), moves, count, score, iteration);
  };
  l.shown = [](void* c) {
    const host::LineTable& lines = static_cast<GlueState*>(c)->lines;
    return ShownScores{lines.lowest_shown, lines.highest_shown};
  };
  return l;
}

QUORRIN_NAMESPACE_END
