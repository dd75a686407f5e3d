// The plug-in's one instance and its life: start, requests, stop, next
// best, ponder hit, finish.  Eng1, Eng2 and Eng9 each hold a gate while they
// run, so that no search starts on an engine being started or freed, no two
// searches run at once (also not from inside a report), and nothing is freed
// under a running search.  Taking the gate never waits.
#include "belvane/glue/state.h"

#include <cstdlib>

#include "belvane/engine/board.h"
#include "belvane/engine/hash.h"
#include "belvane/engine/tables.h"
#include "belvane/glue/iterate.h"
#include "belvane/glue/reports.h"
#include "belvane/glue/request.h"

BELVANE_NAMESPACE_BEGIN
namespace {

constexpr std::uint32_t kHashMinimum = 262144;
constexpr std::uint32_t kHashMaximum = 134217728;
constexpr std::int32_t kHashMaximumKb = static_cast<std::int32_t>(kHashMaximum / 1024);
constexpr std::uintptr_t kHashAlignment = 32;

class GateHold {
 public:
  explicit GateHold(GlueState& g) : g_(g) {
    bool expected = false;
    held_ = g_.entered.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }
  ~GateHold() {
    if (held_) g_.entered.store(false, std::memory_order_release);
  }
  bool held() const { return held_; }

 private:
  GlueState& g_;
  bool held_;
};

bool initialised(GlueState& g) { return __atomic_load_n(&g.initialised, __ATOMIC_SEQ_CST) != 0; }

bool stop_bit(const GlueState& g) {
  return (g.engine.search.control.load(std::memory_order_relaxed) & kControlStop) != 0;
}

void free_hash(GlueState& g) {
  build_chunk_table(g.engine.search.hash, nullptr, 0);
  std::free(g.hash_block);
  g.hash_block = nullptr;
}

}  // namespace

GlueState& glue() {
  static GlueState state;
  return state;
}

std::uint32_t hash_size_for(std::int32_t kb) {
  if (kb >= kHashMaximumKb) return kHashMaximum;
  if (kb <= 0) return kHashMinimum;
  const std::uint32_t bytes = (static_cast<std::uint32_t>(kb) * 1024u) & ~(kHashMinimum - 1);
  return bytes < kHashMinimum ? kHashMinimum : bytes;
}

int start_plugin(GlueState& g, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                 std::int32_t kb) {
  GateHold gate(g);
  if (!gate.held() || initialised(g) || g.displays.mainline) return 1;
  if (InterlockedExchange(&g.initialised, 1) != 0) return 1;
  const std::uint32_t size = hash_size_for(kb);
  // Everything is had before anything is built.
  void* block = std::malloc(size + kHashAlignment);
  if (!block || !engine_tables_init()) {
    std::free(block);
    InterlockedExchange(&g.initialised, 0);
    return 2;
  }
  g.displays.hold(mainline, current, depth, nodes, memory);
  g.busy.store(0);
  host::write_memory_figure(g.displays, static_cast<std::int32_t>(size / 1024));
  g.hash_block = block;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
  auto* start = reinterpret_cast<std::uint8_t*>((at + kHashAlignment - 1) & ~(kHashAlignment - 1));
  build_chunk_table(g.engine.search.hash, start, size);
  clear_hash(g.engine.search.hash);
  set_initial_position(g.engine);
  attach_reports(g);
  g.contempt = kContempt;
  g.parameters_changed = 0;
  return 0;
}

int finish_plugin(GlueState& g) {
  if (!initialised(g)) return 0;
  GateHold gate(g);
  if (!gate.held() || g.busy.load() != 0) return 1;  // a search is running: free nothing
  free_hash(g);
  g.displays.release();
  return InterlockedExchange(&g.initialised, 0);
}

void request_stop(GlueState& g) {
  g.hard_stop.store(true);
  g.engine.search.control.fetch_or(kControlStop);
}

int is_started(GlueState& g) { return initialised(g) || g.displays.mainline ? 1 : 0; }

int run_request(GlueState& g, const host::AnalyseRequest* request) {
  if (!request) return 0;
  GateHold gate(g);
  // Before Eng1, or without a main-line record, there is nothing to report into.
  if (!gate.held() || !initialised(g) || !g.displays.mainline) return 0;
  Engine& e = g.engine;
  SearchState& s = e.search;
  g.hard_stop.store(false);
  s.control.store(0);
  g.busy.store(1);
  const SetupError err = request_to_position(e, *request);
  const Limits limits = request_to_limits(*request);
  s.control.store(limits.pondering ? kControlPondering : 0);
  if (g.hard_stop.load()) s.control.fetch_or(kControlStop);
  g.next_best.store(0);
  g.passes.store(0);
  reset_reports(g);
  g.lines_wanted = request->lines_wanted;
  report_new_analysis(g);
  g.search_start = GetTickCount();
  // A board the engine cannot set up is answered with 341 alone.
  if (stop_bit(g) || err != SetupError::None) {
    g.busy.store(0);
    return 0;
  }
  int result = 1;
  if (request->mode != host::ModeAllMoves)
    result = deepening_driver(g, limits.target_ms, limits.maximum_ms, limits.depth, limits.limit);
  if (!stop_bit(g)) report_nodes(g);
  g.busy.store(0);
  return result;
}

int ponder_hit(GlueState& g) {
  g.engine.search.control.fetch_and(static_cast<std::uint8_t>(~kControlPondering));
  return 1;
}

int request_next_best(GlueState& g) {
  if (g.root_moves.load() <= 1 && g.passes.load() == 0) return 1;
  g.next_best.store(1);
  g.engine.search.control.fetch_or(kControlStop);
  return 0;
}

BELVANE_NAMESPACE_END
