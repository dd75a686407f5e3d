// The plug-in's glue: start and stop, the request's position and game moves,
// the problem set-up from mode, depth and parameters, and one search per
// request.
#include "plugin.h"

#include <algorithm>

#include "generate.h"
#include "interface/report.h"
#include "makemove.h"
#include "search.h"

namespace zugrin {

namespace {

// The standard initial position in host square order (file * 8 + rank).
constexpr std::uint8_t kInitialBoard[kSquares] = {
    5, 6, 0, 0, 0, 0, 14, 13,  // a-file
    3, 6, 0, 0, 0, 0, 14, 11,  // b
    4, 6, 0, 0, 0, 0, 14, 12,  // c
    2, 6, 0, 0, 0, 0, 14, 10,  // d
    1, 6, 0, 0, 0, 0, 14, 9,   // e
    4, 6, 0, 0, 0, 0, 14, 12,  // f
    3, 6, 0, 0, 0, 0, 14, 11,  // g
    5, 6, 0, 0, 0, 0, 14, 13,  // h
};
constexpr int kInitialCastling = kWhiteLong | kWhiteShort | kBlackLong | kBlackShort;

// Problem set-up per mode: kind, plies added to the depth, and whether the
// mode sets the heuristic values of the tuned modes.
struct ModeSetUp {
  int mode;
  ProblemKind kind;
  int extra_plies;
  bool tuned;
};
constexpr ModeSetUp kModes[] = {
    {host::ModeAllMoves, ProblemKind::Mate, 1, false},
    {host::ModeSelfmate, ProblemKind::Selfmate, 2, false},
    {host::ModeHelpmate, ProblemKind::Helpmate, 2, false},
    {host::ModeMateTuned, ProblemKind::Mate, 1, true},
    {host::ModeSelfmateTuned, ProblemKind::Selfmate, 2, true},
    {host::ModeHelpmateTuned, ProblemKind::Helpmate, 2, true},
};

int entry_value(const host::ParameterList& list, int index, int fallback) {
  if (static_cast<std::uint32_t>(index) >= list.entry_count) return fallback;
  const host::ParameterEntry& e = list.entries[index];
  return e.changed ? static_cast<int>(e.current) : fallback;
}

// The mate search of limit 64 with the given heuristic settings.
void set_up_tuned_mate(ZugrinPlugin& p, int king_squares, int threat_depth, int heuristic) {
  zugrin_apply_mode(p, host::ModeMateTuned, kTunedDepth);
  p.king_squares = king_squares;
  p.threat_depth = threat_depth;
  p.heuristic = heuristic;
}

// Replays the request's game moves; the first one that is not legal ends the
// replay, and the search starts from the position reached.
void replay_game_moves(ZugrinSolver& s, const host::AnalyseRequest& request) {
  int count = std::clamp<int>(request.move_count, 0, host::MaxGameMoves);
  for (int i = 0; i < count; ++i)
    if (!zugrin_play_game_move(s, request.game_moves[i])) break;
}

// The five display records of Eng1 (all null once Eng2 forgets them).
void keep_records(ZugrinPlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                  host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory) {
  p.mainline = mainline;
  p.current = current;
  p.depth = depth;
  p.nodes = nodes;
  p.memory = memory;
}

}  // namespace

ProblemKind zugrin_problem_kind(int mode) {
  for (const ModeSetUp& m : kModes)
    if (m.mode == mode) return m.kind;
  return ProblemKind::Mate;
}

void zugrin_apply_mode(ZugrinPlugin& p, int mode, int depth) {
  for (const ModeSetUp& m : kModes) {
    if (m.mode != mode) continue;
    p.mode = mode;
    p.ply_limit = std::clamp(depth + m.extra_plies, 1, kMaxPlyLimit);
    if (m.tuned) {
      p.king_squares = kTunedKingSquares;
      p.threat_depth = kTunedThreatDepth;
    }
    p.checks_first = m.kind == ProblemKind::Mate ? kChecksFirstMate : 0;
    return;
  }
}

void zugrin_apply_parameters(ZugrinPlugin& p) {
  if (p.parameters_differ) {
    set_up_tuned_mate(p, entry_value(p.list, 1, kDefaultKingSquares),
                      entry_value(p.list, 2, kDefaultThreatDepth), entry_value(p.list, 0, kDefaultHeuristic));
    p.defaults_applied = 0;
  } else if (!p.defaults_applied) {
    set_up_tuned_mate(p, kDefaultKingSquares, kDefaultThreatDepth, kDefaultHeuristic);
    p.defaults_applied = 1;
  }
}

void zugrin_load_request_board(ZugrinSolver& s, const host::AnalyseRequest& request) {
  if (request.start_flag)
    zugrin_load_board(s, kInitialBoard, 0, 0, kInitialCastling);
  else
    zugrin_load_board(s, request.board, request.side_to_move, request.ep_file, request.castling);
}

bool zugrin_play_game_move(ZugrinSolver& s, const host::HostMove& move) {
  if (move.from >= kSquares || move.to >= kSquares) return false;
  s.ply = 0;
  int end = zugrin_generate_rest(s, -1, -1, 0);
  s.top = end;
  bool played = false;
  for (int i = 0; i < end && !played; ++i) {
    const ZugrinMove& m = s.moves[i];
    if (m.from != move.from || m.to != move.to || m.promotion != move.promotion) continue;
    zugrin_make(s, i);
    if (zugrin_can_take_king(s)) {
      zugrin_unmake(s, i);
      continue;
    }
    played = true;
  }
  s.ply = 0;  // the game move is kept: the search starts from here
  s.top = 0;
  return played;
}

int zugrin_start(ZugrinPlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory) {
  if (p.initialised || p.mainline) return 1;
  zugrin_install_generators(p.solver);
  keep_records(p, mainline, current, depth, nodes, memory);
  p.heuristic = kDefaultHeuristic;
  p.defaults_applied = 1;
  p.parameters_differ = 0;
  if (memory) {
    memory->memory = 0;
    memory->hash_fill = 0;
  }
  zugrin_connect_reports(p);
  p.initialised = 1;
  return 0;
}

int zugrin_stop_plugin(ZugrinPlugin& p) {
  if (!p.initialised) return 0;
  keep_records(p, nullptr, nullptr, nullptr, nullptr, nullptr);
  p.initialised = 0;
  return 1;
}

int zugrin_analyse(ZugrinPlugin& p, const host::AnalyseRequest* request) {
  if (!p.initialised || !request) return 0;  // no generators, no records: nothing to search with
  ZugrinSolver& s = p.solver;
  s.stop.store(false, std::memory_order_relaxed);
  zugrin_load_request_board(s, *request);
  replay_game_moves(s, *request);
  zugrin_apply_mode(p, request->mode, request->depth);
  zugrin_apply_parameters(p);
  host::send_report(host::ReportNewAnalysis, p.mainline);

  p.busy.store(1, std::memory_order_relaxed);
  p.solutions = 0;
  p.lines = 0;
  s.king_squares = p.king_squares;
  s.threat_depth = p.threat_depth;
  s.checks_first_mask = p.checks_first;
  int result = 0;
  switch (zugrin_problem_kind(p.mode)) {
    case ProblemKind::Mate:
      result = p.heuristic ? zugrin_heur_root(s, p.ply_limit) : zugrin_mate_root(s, p.ply_limit);
      break;
    case ProblemKind::Selfmate:
      result = zugrin_selfmate_root(s, p.ply_limit, p.heuristic != 0);
      break;
    case ProblemKind::Helpmate:
      result = zugrin_helpmate_root(s, p.ply_limit);
      break;
  }
  p.busy.store(0, std::memory_order_relaxed);
  return result;
}

}  // namespace zugrin
