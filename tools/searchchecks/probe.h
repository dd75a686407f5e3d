// A loaded plug-in driven as a host drives it, for the search checks: one
// search at a time under a bounded wall time, with what the host needs of
// its reports kept as they arrive (the best move, the deepest depth
// reported, and every mate distance it claimed).  Only distinct claims are
// kept, and only so many, so a plug-in that repeats a report without end
// costs no memory.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hostplugin/display_records.h"
#include "hostplugin/plugin.h"
#include "interface/host_records.h"

namespace searchchecks {

// Where a mate distance stood in a 340 report.
enum class ClaimSource { Line, RootMove };

// A mate distance (ScoreKind 2) that a report gave for a line of moves from
// the root: the principal variation, a line of the line table, or a root
// move of the root-move list (a line of one move).
struct Claim {
  ClaimSource source = ClaimSource::Line;
  std::vector<host::HostMove> line;
  int value = 0;
};

struct SearchOutcome {
  bool returned = true;        // Eng9 returned within the bound, without Eng3
  std::uint64_t reports = 0;   // after 341
  int deepest = 0;             // highest depth of a 344 report
  std::optional<host::HostMove> best;  // of the last 340 report
  std::vector<Claim> claims;   // distinct, in the order they came
  int claims_cut = 0;          // distinct claims that came after the most kept
};

class Probe {
 public:
  // Loads the plug-in and starts it with Eng1; `error` says why not.
  Probe(const std::string& path, int hash_kb);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool ready() const { return started_; }
  const std::string& error() const { return error_; }

  // Eng9 with the request.  After `bound_seconds` without its return the
  // probe sends Eng3 and the outcome says it did not return; a plug-in that
  // does not return after that either ends the test program.  With
  // `ponder_hit_ms`, Eng10 follows that long after the start.
  SearchOutcome search(const host::AnalyseRequest& request, int bound_seconds,
                       std::optional<int> ponder_hit_ms = std::nullopt);

 private:
  static int sink(void* context, int code, int word16, int word8, void* record);
  void on_report(int code, const void* record);
  void add_claim(Claim claim);

  hostplugin::LoadedPlugin plugin_;
  hostplugin::DisplayRecords records_;
  bool started_ = false;
  std::string error_;
  std::mutex mutex_;
  SearchOutcome outcome_;
};

}  // namespace searchchecks
