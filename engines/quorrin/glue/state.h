// The one instance of the plug-in: the lifecycle and request flags that the
// entry points set, the held display records, the line table of the running
// search, the parameter state, the table sizes and the engine.
#pragma once

#include <atomic>
#include <cstdint>

#include "quorrin/glue/budget.h"
#include "interface/displays.h"
#include "interface/host_records.h"
#include "interface/lines.h"
#include "platform/win32.h"
#include "quorrin/engine/search/engine.h"

QUORRIN_NAMESPACE_BEGIN

struct GlueState {
  // Lifecycle: the initialised flag changes only by atomic exchange.
  volatile LONG initialised = 0;
  std::atomic<int> busy{0};
  // Written by Eng10 on any thread; the stop and time flags the search polls
  // are the engine's (engine.control).
  std::atomic<int> ponder_hit{0};

  // Display records borrowed from Eng1 until Eng2.
  host::HeldDisplays displays;

  // The running search.
  std::uint32_t search_start_ms = 0;
  host::LineTable lines{};

  // Parameters: the list's changed flag and whether the defaults were
  // applied; the values in force are the engine's settings.
  std::int32_t list_changed = 0;
  std::int32_t defaults_applied = 0;

  TableSizes sizes{};

  Engine engine;
};

// The plug-in's instance and its engine.
GlueState& glue();
inline Engine& engine() { return glue().engine; }

// Eng1: takes the display records and starts the engine with tables for
// hash_kb kilobytes; answers 0, 1 when refused (already started, or a call
// under way) or 2 when the memory cannot be had.
int start_plugin(GlueState& g, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                 int hash_kb);
// Eng2: frees the engine and forgets the display records unless a search is
// running; answers whether the plug-in was started.
int free_plugin(GlueState& g);
// Eng3: the running search stops.
void stop_search(GlueState& g);
// Eng5: whether the plug-in is started.
bool is_initialised(const GlueState& g);
// Eng9: loads the request and searches it with the driver it asks for.
int analyse(GlueState& g, host::AnalyseRequest* request);
// Eng10: the pondering search becomes a timed one.
int ponder_hit(GlueState& g);

// Allocates the tree record and the tables of the sizes in g.sizes, builds the
// initial position and resets the game state.  Answers false, with nothing
// held and the sizes 0, when the memory cannot be had.
bool engine_start(GlueState& g);

// Frees the tree record and the tables; the sizes become 0.
void engine_free(GlueState& g);

// Sets up the request's position and replays its game moves.  Answers false
// (nothing to search) for a board that cannot be played.
bool load_request_position(GlueState& g, const host::AnalyseRequest& r);

// The single-line and the multi-line driver for the side to move, reporting
// through the plug-in's listener.
int run_single_line(GlueState& g);
int run_multi_line(GlueState& g);

QUORRIN_NAMESPACE_END
