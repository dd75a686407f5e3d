// The test plug-in's "search": iterations that report depth, a few root
// moves, a node count and the chosen line, until the depth limit, a stop or
// (for unlimited searches) forever.
#include <string>

#include "hostchess/movegen.h"
#include "hostchess/request.h"
#include "interface/report.h"
#include "platform/win32.h"
#include "testplugin.h"

namespace testplugin {
namespace {

// Relaxed order is enough, as no other data is handed over with the flag.
bool stopped() { return state().stop.load(std::memory_order_relaxed); }

// The third field stays 0 in reported moves, whatever flags the move has.
host::HostMove reported(const hostchess::Move& m) { return {m.from, m.to, 0, m.promotion}; }

std::int32_t elapsed_seconds(DWORD start) {
  return static_cast<std::int32_t>(host::elapsed_seconds(GetTickCount(), start));
}

// The answer when there is no legal move: an empty line, mated or drawn.
void report_no_move(const hostchess::Position& pos, DWORD start) {
  host::MainlineDisplay* m = state().displays.mainline;
  if (stopped() || !m) return;
  m->flags = host::FlagsSingleLine;
  m->reserved_88 = 0;
  m->pv_length = 0;
  // With no legal move, check means mate and no check means a draw, which goes out as 0
  // centipawns.
  bool mated = hostchess::in_check(pos, pos.side);
  m->score = 0;
  m->score_kind = mated ? host::ScoreMate : host::ScoreCentipawns;
  m->seconds = elapsed_seconds(start);
  host::send_report(host::ReportMainline, m);
}

// One iteration's main-line report: a single line, a line table or (mode
// all moves) the root-move list.
void report_iteration(const hostchess::Position& pos, const hostchess::MoveList& moves, int best,
                      int depth, std::uint64_t nodes, const host::AnalyseRequest& request,
                      DWORD start) {
  host::MainlineDisplay* m = state().displays.mainline;
  if (stopped() || !m) return;
  // Made up so that tests can foretell it: depth 3 with offset 0 gives 30, depth 1 with offset -7
  // gives 3.
  int score = 10 * depth + state().score_offset;
  std::int32_t seconds = elapsed_seconds(start);
  if (request.mode == host::ModeAllMoves) {
    // The display has room for MaxRootMoves entries, so a longer move list is cut there.
    int count = moves.count < host::MaxRootMoves ? moves.count : host::MaxRootMoves;
    m->flags = host::HasMoveList | host::HasDepth | host::HasNodes | host::HasTime;
    m->move_list_count = static_cast<std::int16_t>(count);
    for (int i = 0; i < count; ++i) {
      // The list starts at the chosen move and wraps round: with 3 moves and best 2 the order is
      // 2, 0, 1. The value drops by one per place, so the chosen move keeps the highest.
      m->move_list[i] = reported(moves.moves[(best + i) % moves.count]);
      m->move_value[i] = static_cast<std::int16_t>(score - i);
      m->move_kind[i] = host::ScoreCentipawns;
    }
    m->depth = static_cast<std::int16_t>(depth);
    // The 64-bit count travels as two 32-bit halves.
    m->nodes_low = static_cast<std::uint32_t>(nodes);
    m->nodes_high = static_cast<std::uint32_t>(nodes >> 32);
    m->seconds = seconds;
    host::send_report(host::ReportMainline, m);
    return;
  }
  // The chosen move and the first legal reply make the principal variation.
  hostchess::Position next = hostchess::make_move(pos, moves.moves[best]);
  hostchess::MoveList replies;
  hostchess::generate_legal(next, replies);
  m->reserved_88 = 0;
  m->pv[0] = reported(moves.moves[best]);
  m->pv_length = 1;
  // When the chosen move mates or stalemates there is no reply, and the line stays one move long.
  if (replies.count > 0) m->pv[m->pv_length++] = reported(replies.moves[0]);
  m->score = static_cast<std::int16_t>(score);
  m->score_kind = host::ScoreCentipawns;
  m->seconds = seconds;
  if (request.lines_wanted < 2) {
    m->flags = host::FlagsSingleLine;
    m->line_count = 0;
    m->move_list_count = 0;
  } else {
    // There cannot be more lines than legal moves, nor more than the table holds. With 3 legal
    // moves and 5 lines wanted, 3 are sent.
    int lines = request.lines_wanted < moves.count ? request.lines_wanted : moves.count;
    if (lines > host::MaxDisplayLines) lines = host::MaxDisplayLines;
    m->flags = host::FlagsMultiLine;
    m->line_count = static_cast<std::int16_t>(lines);
    for (int i = 0; i < lines; ++i) {
      // Table lines hold just the root move, while the principal variation above may also hold a
      // reply.
      m->line_length[i] = 1;
      m->line_moves[i][0] = reported(moves.moves[(best + i) % moves.count]);
      m->line_score[i] = static_cast<std::int16_t>(score - i);
      m->line_kind[i] = host::ScoreCentipawns;
      m->line_seconds[i] = seconds;
    }
  }
  host::send_report(host::ReportMainline, m);
}

}  // namespace

// Runs on the caller's thread until the depth limit or a stop. Eng3, Eng10 and Eng11 reach it from
// other threads through the atomics in State.
int search(const host::AnalyseRequest& request) {
  State& s = state();
  // The signals of an earlier search are cleared here, so a stop, ponder hit or next best counts
  // only if it comes after these lines.
  s.stop.store(false, std::memory_order_relaxed);
  s.ponder_hit.store(false, std::memory_order_relaxed);
  s.next_best.store(0, std::memory_order_relaxed);
  apply_parameters();

  hostchess::Game game;
  std::string error;
  bool readable = hostchess::read_request(request, game, error);
  // Sent before readable is looked at, so a request that cannot be played still opens with a
  // new-analysis report.
  host::send_new_analysis(s.displays);
  s.busy.store(1);
  DWORD start = GetTickCount();
  if (!readable) {
    // A request that cannot be played gets an empty answer.
    report_no_move(hostchess::start_position(), start);
    s.busy.store(0);
    return 0;
  }
  const hostchess::Position& pos = game.current;
  hostchess::MoveList moves;
  hostchess::generate_legal(pos, moves);
  // The request's depth counts in two modes only and is held within 1 to MaxDepth: 0 becomes 1 and
  // 100 becomes 64. The other modes use ClockDepth.
  int limit = request.mode == host::ModeDepth || request.mode == host::ModeAllMoves
                  ? (request.depth < 1 ? 1 : request.depth > MaxDepth ? MaxDepth : request.depth)
                  : ClockDepth;
  std::uint64_t nodes = 0;
  for (int depth = 1; !stopped(); ++depth) {
    // Worked out again in each iteration, so that a ponder hit brings the limit back. In clock
    // mode with limit 3, a hit during depth 2 lets depth 3 run, while a hit during depth 40 ends
    // the search at the next test.
    bool unlimited = (request.ponder == host::PonderPermanentBrain || request.mode == host::ModeInfinite) &&
                     !s.ponder_hit.load(std::memory_order_relaxed);
    if (!unlimited && depth > limit) break;
    // limit is at least 1, so depth 1 gets here unless a stop came first. Leaving the loop also
    // keeps the remainders below from dividing by zero.
    if (moves.count == 0) {
      report_no_move(pos, start);
      break;
    }
    // An unlimited search has no highest depth, so the reported figure stays at 32767 once it gets
    // there.
    if (!stopped()) host::send_depth(s.displays, depth < 0x7fff ? depth : 0x7fff);
    int first = s.play_last ? moves.count - 1 : 0;
    // The remainder wraps the choice round. With 20 moves and play_last on, first is 19, and one
    // next best gives 20 % 20 = 0, the first move.
    int best = (first + s.next_best.load(std::memory_order_relaxed)) % moves.count;
    for (int i = 0; i < moves.count && i < ReportedRootMoves && !stopped(); ++i)
      host::send_current_move(s.displays, reported(moves.moves[(best + i) % moves.count]), i + 1, moves.count);
    // A made-up but repeatable count: 20 root moves give 20, 60 and 120 after depths 1, 2 and 3.
    nodes += static_cast<std::uint64_t>(moves.count) * static_cast<std::uint64_t>(depth);
    if (!stopped()) host::send_nodes(s.displays, nodes);
    report_iteration(pos, moves, best, depth, nodes, request, start);
    // Without the pause an unlimited search would flood the host with reports.
    if (unlimited) Sleep(UnlimitedPauseMs);
  }
  // Cleared after the last report, so Eng4 answers busy for as long as reports may come.
  s.busy.store(0);
  return 0;
}

}  // namespace testplugin
