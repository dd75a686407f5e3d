// The engine plug-ins of this build, for the checks that run on each of
// them, and what those checks must know of each: whether it is a mate
// solver (searched in its problem modes) or an endgame database, the unit
// of its mate distances, and the unit of the depths it reports.  A plug-in not listed in plugin_list.cpp is an engine that
// counts mate distances in moves, as most do; add a line for any other.
#pragma once

#include <string>
#include <vector>

namespace plugins {

enum class MateUnit { Moves, Plies };

struct PluginTraits {
  bool mate_solver = false;
  MateUnit unit = MateUnit::Moves;
  // Answers from endgame tables instead of searching: it reads the
  // request's board, not its game moves, lists every legal move of a
  // position of up to `database_men` men (with a value where its tables
  // have one), and gives no value and no move for a position of more.
  bool database = false;
  int database_men = 0;
  // Searches a depth request of depth d to its own depth 2d - 1 (where a
  // quiet move costs two) and reports depths in that unit.
  bool depth_in_plies = false;
  // A drawn root (a position that stood twice before since the last capture
  // or pawn move, a hundred such plies, or bare minor material: neither side
  // with a pawn, the side to move not in check, each side with at most three
  // knights or one bishop) gets no best move, which is no fault.
  bool drawn_root_without_move = false;
};

// The shipped .eng files of this build, as paths.
std::vector<std::string> plugin_paths();

// The file a plug-in needs beside it (a library that a later build adds)
// when this build does not have it, else "": without it the plug-in cannot
// load, and the checks skip it.
std::string missing_needed_file(const std::string& path);

// The traits of a plug-in, by its file name.
PluginTraits traits_of(const std::string& path);

// A test-name part for a plug-in path: its file name without the extension,
// letters and digits only.
std::string plugin_label(const std::string& path);

}  // namespace plugins
