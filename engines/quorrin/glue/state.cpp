// The plug-in's instance: start-up of the engine with its tables, freeing,
// and the calls from the entry points into request loading and the drivers.
#include "glue/state.h"

#include <limits>
#include <new>

#include "core/hash.h"
#include "glue/reports.h"
#include "glue/request.h"
#include "search/iterate.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

constexpr std::uint64_t InitialSpeed = 5000;
constexpr std::uint64_t InitialCheckInterval = 500;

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

int run_single_line(GlueState& g) {
  g.engine.listener = search_listener(g);
  return iterate(g.engine, g.engine.game.side_to_move);
}

int run_multi_line(GlueState& g) {
  g.engine.listener = search_listener(g);
  return iterate_lines(g.engine, g.engine.game.side_to_move);
}

QUORRIN_NAMESPACE_END
