// The reports.  Every sender but the line table's is silent once the stop
// bit is set, and writes a record only when the host gave it.
#include "belvane/glue/reports.h"

#include <cstring>

#include "platform/win32.h"

// Turns search state into the records the host displays and decides when each is sent. The search
// calls back through the listener set by attach_reports: a new best line goes to the main-line
// display or, when several lines are wanted, first into an ordered store of lines, and current
// moves pass at intervals. The deepening driver calls report_depth before searching an iteration,
// since the other senders rely on the iteration number and the cleared ply records it leaves. In
// return the driver reads lowest_shown and highest_shown to stop once the shown lines are all
// mates.
BELVANE_NAMESPACE_BEGIN
namespace {

constexpr std::uint32_t kCurrentMoveEvery = 350;   // ms between two current-move reports
constexpr int kCurrentMoveFromDepth = 7;
constexpr std::uint32_t kHashFillAfter = 20000;    // ms into the search before the first fill report
constexpr std::uint32_t kHashFillEvery = 10000;
constexpr int kLineTableUpToDepth = 5;
// The lowest starts high and the highest starts low, so that the first ordinary score shown
// replaces both.
constexpr Score kShownLowStart = 32680;
constexpr Score kShownHighStart = -32688;

bool stopped(const GlueState& g) {
  return (g.engine.search.control.load(std::memory_order_relaxed) & kControlStop) != 0;
}

std::uint32_t elapsed_seconds(const GlueState& g) { return host::elapsed_seconds(GetTickCount(), g.search_start); }

// The engine's line in host moves: at most 10, up to the first "no move".
int line_to_host(const SearchState& s, host::HostMove* out) {
  int n = 0;
  for (; n < s.line_length && n < kPvPlies; ++n) {
    if (s.line[n].from == s.line[n].to) break;
    out[n] = move_to_host(s.line[n]);
  }
  return n;
}

// Counts the ply records in a row from ply 1 with a nonzero `from`. report_depth zeroes them, so
// the count reflects plies reached in this iteration; the stored maximum keeps the answer from
// shrinking when the search backs up.
int measure_seldepth(GlueState& g) {
  int n = 0;
  while (n < 80 && n + 1 < kPlyRecords && g.engine.rec(n + 1).from != 0) ++n;
  if (n > g.greatest_seldepth) g.greatest_seldepth = n;
  return g.greatest_seldepth;
}

void report_seldepth(GlueState& g) {
  int n = 0;
  while (n < 80 && n + 1 < kPlyRecords && g.engine.rec(n + 1).from != 0) ++n;
  if (n <= g.greatest_seldepth) return;
  g.greatest_seldepth = n;
  host::send_depth(g.displays, g.iteration, n);
}

// The shown lines into the display: `grouped` puts the lines of the
// iteration depth or deeper first.  Updates the lowest and highest shown
// score; answers the number shown.
int show_lines(GlueState& g, bool grouped) {
  SearchState& s = g.engine.search;
  const int wanted = g.lines_wanted < host::MaxDisplayLines ? g.lines_wanted : host::MaxDisplayLines;
  const int shown = g.line_count < wanted ? g.line_count : wanted;
  s.lowest_shown = kShownLowStart;
  s.highest_shown = kShownHighStart;
  int slot = 0;
  for (int pass = 0; pass < (grouped ? 2 : 1) && slot < shown; ++pass)
    for (int i = 0; i < g.line_count && slot < shown; ++i) {
      const BelvaneStoredLine& l = g.lines[i];
      // Pass 0 takes the lines of this iteration and pass 1 the older ones. At iteration 8, stored
      // depths 8, 7, 8 are shown as 8, 8, 7.
      if (grouped && (l.depth >= g.iteration) != (pass == 0)) continue;
      if (host::MainlineDisplay* d = g.displays.mainline) {
        d->line_length[slot] = static_cast<std::int16_t>(l.length);
        d->line_score[slot] = l.host_value;
        d->line_kind[slot] = l.kind;
        d->line_seconds[slot] = l.seconds;
        std::memset(d->line_moves[slot], 0, sizeof d->line_moves[slot]);
        std::memcpy(d->line_moves[slot], l.moves, sizeof(host::HostMove) * static_cast<std::size_t>(l.length));
      }
      if (l.engine_score < s.lowest_shown) s.lowest_shown = l.engine_score;
      if (l.engine_score > s.highest_shown) s.highest_shown = l.engine_score;
      ++slot;
    }
  g.shown_lines = slot;
  if (g.displays.mainline) g.displays.mainline->line_count = static_cast<std::int16_t>(slot);
  return slot;
}

// Line 0 of the display as the principal variation.
void line_zero_as_pv(host::MainlineDisplay& d) {
  d.reserved_88 = 0;
  d.pv_length = d.line_length[0];
  std::memset(d.pv, 0, sizeof d.pv);
  std::memcpy(d.pv, d.line_moves[0], sizeof(host::HostMove) * static_cast<std::size_t>(d.line_length[0]));
  d.score = d.line_score[0];
  d.score_kind = d.line_kind[0];
  d.seconds = static_cast<std::int32_t>(d.line_seconds[0]);
}

// Puts the engine's current line into the store, which holds one line per first move: the old line
// with the same first move goes out, the new one goes in by rank, and the display is sent if the
// table changed.
void merge_lines(GlueState& g) {
  SearchState& s = g.engine.search;
  host::HostMove moves[kPvPlies];
  const int n = line_to_host(s, moves);
  if (n == 0) return;
  const host::HostScore hs = score_to_host(static_cast<std::int16_t>(s.root_score), g.contempt);
  bool changed = false;
  for (int i = 0; i < g.line_count; ++i) {
    const host::HostMove& m = g.lines[i].moves[0];
    if (m.from == moves[0].from && m.to == moves[0].to && m.promotion == moves[0].promotion) {
      if (i < g.shown_lines) changed = true;
      std::memmove(&g.lines[i], &g.lines[i + 1], sizeof(BelvaneStoredLine) * (g.line_count - i - 1));
      --g.line_count;
      break;
    }
  }
  // Lines of this iteration stand first, best score first, and an equal score goes behind. With
  // (depth 8, 40), (8, 10), (7, 90) stored at iteration 8, a new score of 25 gets p = 1: the 90
  // does not outrank it, being from an earlier iteration.
  int p = 0;
  while (p < g.line_count && g.lines[p].depth >= g.iteration && g.lines[p].engine_score >= s.root_score) ++p;
  if (p < g.line_count) changed = true;
  const int wanted = g.lines_wanted < kStoredLines ? g.lines_wanted : kStoredLines;
  if (p < wanted) {
    // When the store is full its last line is given up, so that the shift by one stays inside the
    // array.
    const int keep = g.line_count < kStoredLines ? g.line_count : kStoredLines - 1;
    std::memmove(&g.lines[p + 1], &g.lines[p], sizeof(BelvaneStoredLine) * (keep - p));
    g.line_count = keep + 1;
    BelvaneStoredLine& l = g.lines[p];
    l = BelvaneStoredLine{};
    l.length = n;
    std::memcpy(l.moves, moves, sizeof(host::HostMove) * n);
    l.depth = g.iteration;
    l.engine_score = s.root_score;
    l.seconds = static_cast<std::int32_t>(elapsed_seconds(g));
    l.host_value = hs.value;
    l.kind = hs.kind;
    show_lines(g, true);
    changed = true;
  }
  // Up to iteration 5 nothing is sent from here; report_line_table sends the table once at the end
  // of the iteration instead.
  if (!changed || g.iteration <= kLineTableUpToDepth || g.shown_lines < 1 || !g.displays.mainline) return;
  host::MainlineDisplay& d = *g.displays.mainline;
  d.flags = host::HasPV | host::HasLines | host::HasScore | host::HasDepth | host::HasSelDepth | host::HasTime |
            host::HasLineTimes | host::HasNodes;
  line_zero_as_pv(d);
  d.nodes_low = static_cast<std::uint32_t>(g.engine.nodes);
  d.nodes_high = static_cast<std::uint32_t>(g.engine.nodes >> 32);
  d.depth = static_cast<std::int16_t>(g.iteration);
  d.sel_depth = static_cast<std::int16_t>(measure_seldepth(g));
  host::send_report(host::ReportMainline, &d);
}

void report_best_line(GlueState& g) {
  if (stopped(g)) return;
  // Zero makes the interval test in report_current_move pass, so a current move can follow the new
  // line without the usual wait.
  g.last_current_move = 0;
  report_hash_fill(g);
  if (g.lines_wanted > 1) {
    merge_lines(g);
    return;
  }
  if (!g.displays.mainline) return;
  host::MainlineDisplay& d = *g.displays.mainline;
  host::HostMove moves[kPvPlies];
  const int n = line_to_host(g.engine.search, moves);
  if (n == 0) return;
  d.flags = host::HasPV | host::HasScore | host::HasDepth | host::HasSelDepth | host::HasTime | host::HasNodes;
  d.nodes_low = static_cast<std::uint32_t>(g.engine.nodes);
  d.nodes_high = static_cast<std::uint32_t>(g.engine.nodes >> 32);
  d.depth = static_cast<std::int16_t>(g.iteration);
  d.sel_depth = static_cast<std::int16_t>(measure_seldepth(g));
  d.reserved_88 = 0;
  d.pv_length = static_cast<std::int16_t>(n);
  d.line_count = 0;
  std::memset(d.pv, 0, sizeof d.pv);
  std::memcpy(d.pv, moves, sizeof(host::HostMove) * n);
  const host::HostScore hs = score_to_host(static_cast<std::int16_t>(g.engine.search.root_score), g.contempt);
  d.score = hs.value;
  d.score_kind = hs.kind;
  d.seconds = static_cast<std::int32_t>(elapsed_seconds(g));
  host::send_report(host::ReportMainline, &d);
}

// Also carries the node count and selective depth, so those follow the same interval. The time is
// stamped before the display is checked.
void report_current_move(GlueState& g) {
  if (stopped(g)) return;
  const std::uint32_t now = GetTickCount();
  if (g.iteration < kCurrentMoveFromDepth || now - g.last_current_move <= kCurrentMoveEvery) return;
  g.last_current_move = now;
  if (!g.displays.current_move) return;
  const SearchState& s = g.engine.search;
  host::send_current_move(g.displays, move_to_host(s.root_moves[s.root_index]), s.root_index + 1, s.root_count);
  report_nodes(g);
  report_seldepth(g);
}

void on_current_move(void* ctx) { report_current_move(*static_cast<GlueState*>(ctx)); }
void on_best_line(void* ctx) { report_best_line(*static_cast<GlueState*>(ctx)); }

}  // namespace

void report_hash_fill(GlueState& g) {
  if (stopped(g)) return;
  const std::uint32_t now = GetTickCount();
  if (now - g.search_start <= kHashFillAfter || now - g.last_hash_fill_tick <= kHashFillEvery) return;
  const HashTable& t = g.engine.search.hash;
  if (!t.size) return;
  std::uint32_t filled = 0;
  // Reads the first word of one 8-byte entry in every 328 bytes, and a used one counts for 41
  // entries. In a 1 MiB table (131072 entries) that is 3197 samples; 1600 used ones give 65600,
  // shown as 50 percent.
  const std::uint32_t samples = (t.size / 4 + 81) / 82;
  for (std::uint32_t i = 0; i < samples && i * 328u + 8 <= t.size; ++i) {
    std::uint32_t word;
    std::memcpy(&word, t.start + i * 328u, sizeof word);
    if (word != kHashEmpty) filled += 41;
  }
  const int fill = static_cast<int>((100u * (filled + 40u) + t.size / 16) / (t.size / 8));
  g.last_hash_fill_tick = now;
  if (g.displays.memory) g.displays.memory->hash_fill = fill;
  if (fill != g.last_hash_fill) {
    g.last_hash_fill = fill;
    host::send_hash_fill(g.displays, fill);
  }
}

// Swaps the rank and file halves of a square: e4 is 3 * 8 + 4 = 28 in the engine and 4 * 8 + 3 =
// 35 for the host. Flag bits 5 and 6 pick the promotion piece, so the order of kPiece must match
// them.
host::HostMove move_to_host(const BelvaneMove& m) {
  host::HostMove h{};
  h.from = static_cast<std::uint8_t>(((m.from & 7) << 3) | ((m.from >> 3) & 7));
  h.to = static_cast<std::uint8_t>(((m.to & 7) << 3) | ((m.to >> 3) & 7));
  if (is_promotion(m.flags)) {
    static constexpr std::uint8_t kPiece[4] = {host::PieceQueen, host::PieceRook, host::PieceBishop, host::PieceKnight};
    h.promotion = kPiece[(m.flags >> 5) & 3];
  }
  return h;
}

host::HostMove cells_to_host(int from, int to, std::uint8_t flags) {
  return move_to_host(BelvaneMove{static_cast<std::uint8_t>(cell_square(from)), static_cast<std::uint8_t>(cell_square(to)), 0,
                                  static_cast<std::uint8_t>(flags & kKindMask)});
}

// Mates become a signed move count, 192 score units a move: 32480 gives (32672 - 32480) / 192 + 1
// = 2, and -32480 gives -2. Other scores lose the contempt that the driver worked into the search
// and are rounded to centipawns: 384 with no contempt gives 150. An exact 0 stays 0 whatever the
// contempt.
host::HostScore score_to_host(std::int16_t s, Score contempt) {
  constexpr int kMateLimit = 20480;
  if (s > kMateLimit) return {static_cast<std::int16_t>((32672 - s) / 192 + 1), host::ScoreMate};
  if (s < -kMateLimit) return {static_cast<std::int16_t>(-((s + 32672) / 192) - 1), host::ScoreMate};
  if (s == 0) return {0, host::ScoreCentipawns};
  return {static_cast<std::int16_t>(((s - contempt) * 100 + 128) >> 8), host::ScoreCentipawns};
}

void report_new_analysis(GlueState& g) { host::send_new_analysis(g.displays); }

// Opens an iteration for the other senders. The selective depth starts at the nominal depth, and
// the `from` fields are zeroed so that records of the last iteration are not counted again.
void report_depth(GlueState& g, int depth) {
  if (stopped(g)) return;
  g.iteration = depth;
  g.greatest_seldepth = depth;
  g.last_current_move = 0;
  host::send_depth(g.displays, depth, depth);
  for (int k = 1; k <= 80 && k < kPlyRecords; ++k) g.engine.rec(k).from = 0;
}

void report_nodes(GlueState& g) {
  if (stopped(g)) return;
  host::send_nodes(g.displays, g.engine.nodes);
}

// Still sends after a stop, so the host gets the table of an interrupted early iteration.
// show_lines must run before line_zero_as_pv, which copies what it wrote to slot 0.
void report_line_table(GlueState& g) {
  if (g.lines_wanted <= 1 || g.iteration > kLineTableUpToDepth || !g.displays.mainline || g.line_count == 0) return;
  report_nodes(g);
  host::MainlineDisplay& d = *g.displays.mainline;
  show_lines(g, false);
  d.flags = host::FlagsMultiLine;
  line_zero_as_pv(d);
  // The node count is not written: without HasNodes the host may not read it.
  host::send_report(host::ReportMainline, &d);
}

void reset_reports(GlueState& g) {
  g.line_count = 0;
  g.shown_lines = 0;
  g.iteration = 0;
  g.greatest_seldepth = 0;
  g.last_hash_fill_tick = 0;
  g.last_hash_fill = 0;
  g.last_current_move = 0;
  // The reverse of the start values in show_lines: with the lowest far down and the highest far
  // up, the driver's test for all lines being mates cannot succeed before a line has been shown.
  g.engine.search.lowest_shown = -32688;
  g.engine.search.highest_shown = 32680;
}

// The listener keeps a plain pointer to g, so g must outlive any search that uses it.
void attach_reports(GlueState& g) { g.engine.search.listener = SearchListener{&g, on_current_move, on_best_line}; }

BELVANE_NAMESPACE_END
