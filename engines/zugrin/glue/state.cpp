// The plug-in's start and stop, and one search per request.
#include "zugrin/glue/state.h"

#include "zugrin/engine/movegen.h"
#include "zugrin/engine/search.h"
#include "zugrin/glue/parameters.h"
#include "zugrin/glue/reports.h"
#include "zugrin/glue/request.h"

namespace zugrin {

// Takes a plug-in instance from start through its searches to stop. Starting installs the
// generators, holds the display records and connects the reports before it sets initialised, which
// a search checks first. Each search loads the position, settles the problem and then runs the
// matching root function, while the report senders count solutions and lines in the same state.
int zugrin_start(ZugrinPlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory) {
  if (p.initialised || p.displays.mainline) return 1;
  zugrin_install_generators(p.solver);
  p.displays.hold(mainline, current, depth, nodes, memory);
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
  p.displays.release();
  p.initialised = 0;
  return 1;
}

int zugrin_analyse(ZugrinPlugin& p, const host::AnalyseRequest* request) {
  if (!p.initialised || !request) return 0;  // no generators, no records: nothing to search with
  ZugrinSolver& s = p.solver;
  s.stop.store(false, std::memory_order_relaxed);
  zugrin_load_request_board(s, *request);
  zugrin_replay_game_moves(s, *request);
  // Parameters come after the mode so that their settings can replace what the mode has just set.
  zugrin_apply_mode(p, request->mode, request->depth);
  zugrin_apply_parameters(p);
  host::send_new_analysis(p.displays);

  p.busy.store(1, std::memory_order_relaxed);
  p.solutions = 0;
  p.lines = 0;
  // Copied only now, since the mode and the parameters may both have changed these values.
  s.king_squares = p.king_squares;
  s.threat_depth = p.threat_depth;
  s.checks_first_mask = p.checks_first;
  int result = 0;
  // The kind comes from p.mode and not from the request: a mode without a table entry leaves
  // p.mode alone, so the previous problem runs again on the new position.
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
