// What enghost shows of each report: a readable line, or one JSON object
// with only the blocks its flags make valid; and the host's running view
// (last depth, node count, main-line report) for the final answer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include "hostplugin/display_records.h"
#include "interface/host_records.h"

namespace enghost {

enum class Output { Text, Json, Silent };

class ReportPrinter {
 public:
  ReportPrinter(Output output, std::FILE* out) : output_(output), out_(out) {}

  // One report as it arrives through Func3 (any thread).
  void report(int code, hostplugin::RecordKind kind, const void* record);
  // A line saying what the host did (stop, ponderhit, nextbest).
  void host_action(const char* what);
  // A line with the answer of an entry point the host called (probe N).
  void entry_answer(const char* what, int answer);
  // The final line: bestmove MOVE or bestmove (none).  Answers the move, if
  // any, so that the host can check it.
  std::optional<host::HostMove> best_move();
  // Forgets what earlier searches reported.
  void reset();

  // The node count of the search: the larger of the last 343 report and
  // the last 340 report with a node count.
  std::uint64_t nodes() const;
  // Whether any report of the search carried a node count (343, or 340 with
  // its node block).
  bool have_node_count() const;
  // The reports of the search after its 341.
  std::uint64_t reports() const;
  // The root moves listed in the search's last 340 report (0 without a
  // root-move list).
  int root_moves() const;

 private:
  std::string text_of(int code, hostplugin::RecordKind kind, const void* record);
  std::string json_of(int code, hostplugin::RecordKind kind, const void* record);
  void emit(const std::string& line);

  Output output_;
  std::FILE* out_;
  mutable std::mutex mutex_;
  int last_depth_ = -1;  // -1: no 344 yet
  bool have_nodes_ = false;
  bool have_340_nodes_ = false;
  std::uint64_t reports_ = 0;
  std::uint64_t last_343_nodes_ = 0;
  std::uint64_t last_340_nodes_ = 0;
  bool have_mainline_ = false;
  host::MainlineDisplay last_mainline_{};
};

}  // namespace enghost
