// The Zugrin5 plug-in's glue: its state, the problem set-up from a request
// and the parameters, and the host reports.  The exported entry points
// (entry_points.cpp) drive one static instance; tests make their own.
#pragma once

#include <atomic>
#include <cstdint>

#include "board.h"
#include "interface/host_records.h"
#include "interface/parameters.h"

namespace zugrin {

enum class ProblemKind { Mate, Selfmate, Helpmate };

struct ZugrinPlugin {
  ZugrinPlugin() = default;
  ZugrinPlugin(const ZugrinPlugin&) = delete;
  ZugrinPlugin& operator=(const ZugrinPlugin&) = delete;

  // Display records of Eng1, kept until Eng2.
  host::MainlineDisplay* mainline = nullptr;
  host::CurrentMoveDisplay* current = nullptr;
  host::DepthDisplay* depth = nullptr;
  host::NodesDisplay* nodes = nullptr;  // kept, never written
  host::MemoryDisplay* memory = nullptr;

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

// The problem kind of a SearchMode value.
ProblemKind zugrin_problem_kind(int mode);

// Takes the problem kind and ply limit (and, in modes 7 to 9, the heuristic
// settings) from a request's mode and depth; other modes keep the last problem.
void zugrin_apply_mode(ZugrinPlugin& p, int mode, int depth);

// While any parameter differs from its default every request becomes a mate
// search of limit 64 with the parameters' values; the first request after
// they return to their defaults gets that set-up once more with the defaults.
void zugrin_apply_parameters(ZugrinPlugin& p);

// Sets up the request's position: the standard initial position when the
// start flag is set, else its board, side, en-passant file and castling.
void zugrin_load_request_board(ZugrinSolver& s, const host::AnalyseRequest& request);

// Plays one game move at ply 0 and keeps it.  Only a legal move is played
// (squares, and promotion piece, matched against the legal moves); answers
// false, leaving the position as it was, for any other.
bool zugrin_play_game_move(ZugrinSolver& s, const host::HostMove& move);

// Eng1 to Eng14 on a plug-in instance.
int zugrin_start(ZugrinPlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory);
int zugrin_stop_plugin(ZugrinPlugin& p);
int zugrin_analyse(ZugrinPlugin& p, const host::AnalyseRequest* request);

// Connects the solver's reports to the host records of the plug-in.
void zugrin_connect_reports(ZugrinPlugin& p);

// The solver move as the host shows it (flags byte 0).
host::HostMove zugrin_host_move(const ZugrinMove& m);

}  // namespace zugrin
