// The plug-in's instance and what the entry points do with it: start-up of
// the engine with its tables, freeing, one search per Eng9 and the request
// flags.
#include "quorrin/glue/state.h"

#include <limits>
#include <new>

#include "interface/lines.h"
#include "quorrin/engine/hash.h"
#include "quorrin/engine/search/iterate.h"
#include "quorrin/glue/identity.h"
#include "quorrin/glue/parameters.h"
#include "quorrin/glue/reports.h"
#include "quorrin/glue/request.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

constexpr std::uint64_t InitialSpeed = 5000;
constexpr std::uint64_t InitialCheckInterval = 500;

// Answers of Eng1.
constexpr int StartOk = 0;
constexpr int StartRefused = 1;
constexpr int StartFailed = 2;

// Eng1, Eng2 and Eng9 each hold this gate while they run, so that a search
// never starts on an engine being started or freed, no two searches run at
// once (also not from inside a report), and Eng2 frees nothing under a
// running search.  Taking it never waits.
class Gate {
 public:
  bool try_enter() {
    bool expected = false;
    return held_.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }
  void leave() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

Gate g_gate;

// The request asks for a search until Eng10 or Eng3.
bool wants_unlimited(const host::AnalyseRequest& r) {
  return r.ponder == host::PonderPermanentBrain || r.mode == host::ModeInfinite;
}

// The search of one Eng9 once its position is loaded and report 341 sent:
// the depth display cleared, the clock and the line table started, the time
// flags set, and one of the two drivers; nothing when a stop arrived during
// report 341.
int run_search(GlueState& g, const host::AnalyseRequest& r) {
  SearchControl& control = g.engine.control;
  if (g.displays.depth != nullptr) g.displays.depth->depth = 0;
  g.search_start_ms = GetTickCount();
  g.engine.settings.lines = r.lines_wanted;
  g.lines.lowest_shown = host::ShownLowStart;
  g.lines.highest_shown = host::ShownHighStart;
  if (control.stop.load(std::memory_order_relaxed)) return g.engine.settings.lines;
  const bool unlimited = g.ponder_hit.load(std::memory_order_relaxed) == 0 && wants_unlimited(r);
  // Eng10 may come at any moment: set the timed flag last so that a ponder hit
  // in between is not undone.
  control.unlimited.store(unlimited, std::memory_order_relaxed);
  control.timed.store(!unlimited, std::memory_order_relaxed);
  if (unlimited && g.ponder_hit.load(std::memory_order_relaxed) != 0) {
    control.unlimited.store(false, std::memory_order_relaxed);
    control.timed.store(true, std::memory_order_relaxed);
  }
  const int result = g.engine.settings.lines < 2 ? run_single_line(g) : run_multi_line(g);
  control.timed.store(false, std::memory_order_relaxed);
  control.unlimited.store(false, std::memory_order_relaxed);
  return result;
}

// Table sizes this build can address at all: the five tables together within
// 32 bits of bytes.  Larger requests fail like any allocation that fails.
bool addressable(const TableSizes& s) {
  return table_bytes(s) <= std::numeric_limits<std::uint32_t>::max() &&
         s.entries <= (std::uint64_t{1} << 30);
}

}  // namespace

GlueState& glue() {
  static GlueState instance;
  return instance;
}

bool engine_start(GlueState& g) {
  Engine& e = g.engine;
  if (!addressable(g.sizes)) {
    g.sizes = TableSizes{};
    return false;
  }
  e.tree.reset(new (std::nothrow) Tree());
  if (!e.tree || !allocate_hash(e.tree->hash, static_cast<std::uint32_t>(g.sizes.entries),
                                static_cast<std::uint32_t>(g.sizes.pawn_entries))) {
    e.tree.reset();
    g.sizes = TableSizes{};
    return false;
  }
  set_initial_position(e);
  reset_game_state(e);
  e.search.nodes_per_second = InitialSpeed;
  e.search.check_interval = InitialCheckInterval;
  e.search.countdown = InitialCheckInterval;
  return true;
}

void engine_free(GlueState& g) {
  Engine& e = g.engine;
  if (e.tree) free_hash(e.tree->hash);
  e.tree.reset();
  g.sizes = TableSizes{};
}

bool load_request_position(GlueState& g, const host::AnalyseRequest& r) {
  return load_request_position(g.engine, r);
}

bool is_initialised(const GlueState& g) { return __atomic_load_n(&g.initialised, __ATOMIC_SEQ_CST) != 0; }

int start_plugin(GlueState& g, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                 int hash_kb) {
  if (!g_gate.try_enter()) return StartRefused;
  if (is_initialised(g) || g.busy.load() != 0 || g.displays.holding()) {
    g_gate.leave();
    return StartRefused;
  }
  if (InterlockedExchange(&g.initialised, 1) != 0) {
    g_gate.leave();
    return StartRefused;
  }
  g.sizes = compute_table_sizes(hash_kb);
  if (!engine_start(g)) {
    InterlockedExchange(&g.initialised, 0);
    g_gate.leave();
    return StartFailed;
  }
  g.displays.hold(mainline, current, depth, nodes, memory);
  g.busy.store(0);
  host::write_memory_figure(g.displays, memory_figure(g.sizes, identity.memory_in_bytes));
  g.list_changed = 0;
  g.defaults_applied = 0;
  apply_parameters(g);
  g_gate.leave();
  return StartOk;
}

int free_plugin(GlueState& g) {
  if (!g_gate.try_enter()) return 0;  // a search is running: free nothing
  if (!is_initialised(g)) {
    g_gate.leave();
    return 0;
  }
  engine_free(g);
  g.displays.release();
  const int was = InterlockedExchange(&g.initialised, 0);
  g_gate.leave();
  return was;
}

void stop_search(GlueState& g) { g.engine.control.stop.store(true, std::memory_order_relaxed); }

int analyse(GlueState& g, host::AnalyseRequest* request) {
  if (request == nullptr || !g_gate.try_enter()) return 0;
  if (!is_initialised(g)) {
    g_gate.leave();
    return 0;
  }
  g.ponder_hit.store(0, std::memory_order_relaxed);
  g.engine.control.stop.store(false, std::memory_order_relaxed);
  if (!load_request_position(g, *request)) {
    g_gate.leave();
    return 0;
  }
  g.engine.limits = compute_time_budget(request->remaining_seconds, request->increment_seconds,
                                        request->moves_to_go, request->mode, request->depth);
  apply_parameters(g);
  report_new_analysis(g);
  g.busy.store(1);
  host::reset_line_table(g.lines);
  const int result = run_search(g, *request);
  g.busy.store(0);
  g_gate.leave();
  return result;
}

int ponder_hit(GlueState& g) {
  g.engine.control.unlimited.store(false, std::memory_order_relaxed);
  g.ponder_hit.store(1, std::memory_order_relaxed);
  g.engine.control.timed.store(true, std::memory_order_relaxed);
  return 1;
}

int run_single_line(GlueState& g) {
  g.engine.listener = search_listener(g);
  return iterate(g.engine, g.engine.game.side_to_move);
}

int run_multi_line(GlueState& g) {
  g.engine.listener = search_listener(g);
  return iterate_lines(g.engine, g.engine.game.side_to_move);
}

QUORRIN_NAMESPACE_END
