// The entry points' behaviour on the one plug-in state.
#include "ostrel/glue/state.h"

#include <algorithm>

OSTREL_NAMESPACE_BEGIN

// Starts the engine once: tables from memoryKB / 1024 megabytes.
int OstrelPlugin::eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current, host::DepthDisplay* depth,
                       host::NodesDisplay* nodes, host::MemoryDisplay* memory, int memory_kb) {
  if (initialised_.load() || busy_.load() || displays_.mainline) return 1;
  if (initialised_.exchange(1) == 1) return 1;
  if (!tables_.size_hash(memory_kb / 1024)) {
    initialised_.store(0);
    return 2;
  }
  displays_.hold(mainline, current, depth, nodes, memory);
  busy_.store(0);
  if constexpr (kVersion.writes_memory_figure) host::write_memory_figure(displays_, std::max(memory_kb, 0) & ~1023);
  return 0;
}

// Frees the tables and forgets the records; refused while a search runs.
int OstrelPlugin::eng2() {
  if (busy_.load() || !initialised_.load()) return 0;
  tables_.release();
  displays_.release();
  return initialised_.exchange(0);
}

// One request: load, budget, 341, search.  A refused request answers 0
// without a report; so does a call before Eng1 or during a search.
int OstrelPlugin::eng9(const host::AnalyseRequest* request) {
  if (!request || !initialised_.load() || busy_.load()) return 0;
  if (ostrel_load_request(*request, request_)) return 0;
  limits_ = ostrel_time_budget(*request);
  flags_.ponder.store(limits_.ponder ? 1 : 0, std::memory_order_relaxed);
  flags_.stop.store(0, std::memory_order_relaxed);  // before 341, so a stop sent from inside it stands
  last_depth_ = 0;
  host::send_new_analysis(displays_);
  busy_.store(1);
  const OstrelPosition root = request_.position;
  const OstrelMove best = searcher_.deepen(root, limits_.target, request_.keys, request_.key_count);
  busy_.store(0);
  return static_cast<int>(best);
}

OSTREL_NAMESPACE_END
