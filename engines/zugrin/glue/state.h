// The Zugrin5 plug-in's state: the held display records, the flags, the
// problem set up last, the parameters and the solver.  The exported entry
// points (entry_points.cpp) drive one static instance; tests make their own.
#pragma once

#include <atomic>
#include <cstdint>

#include "interface/displays.h"
#include "interface/host_records.h"
#include "interface/parameters.h"
#include "zugrin/engine/board.h"

namespace zugrin {

enum class ProblemKind { Mate, Selfmate, Helpmate };

struct ZugrinPlugin {
  ZugrinPlugin() = default;
  ZugrinPlugin(const ZugrinPlugin&) = delete;
  ZugrinPlugin& operator=(const ZugrinPlugin&) = delete;

  // Display records of Eng1, kept until Eng2 (the nodes record is never
  // written).
  host::HeldDisplays displays;

  std::atomic<int> initialised{0};
  std::atomic<int> busy{0};

  // The problem that the last problem mode (or the parameters) set up.
  int mode = host::ModeAllMoves;  // SearchMode value applied last
  int ply_limit = 1;              // nothing is searched before a problem is set
  int king_squares = kDefaultKingSquares;
  int threat_depth = kDefaultThreatDepth;
  int heuristic = kDefaultHeuristic;
  int checks_first = kChecksFirstMate;

  // Parameter handling: set by Eng14 when any entry differs from its
  // default, and by Eng1 once the defaults are in force.
  std::int32_t parameters_differ = 0;
  int defaults_applied = 0;

  host::ParameterEntry entries[3] = {
      host::check_box_parameter("Heuristic search", kDefaultHeuristic),
      host::integer_parameter("King squares", kDefaultKingSquares, 0, 8),
      host::integer_parameter("Mate threat depth", kDefaultThreatDepth, 0, 9),
  };
  host::ParameterList list = host::make_parameter_list(entries);

  // Listed so far in this request.
  int solutions = 0;
  int lines = 0;

  ZugrinSolver solver;
};

// Eng1, Eng2 and Eng9 on a plug-in instance.
int zugrin_start(ZugrinPlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory);
int zugrin_stop_plugin(ZugrinPlugin& p);
int zugrin_analyse(ZugrinPlugin& p, const host::AnalyseRequest* request);

}  // namespace zugrin
