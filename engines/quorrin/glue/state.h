// The state of the plug-in glue: the lifecycle and request flags that the
// entry points set, the borrowed display records, the applied parameters and
// the limits of the running search.  One instance per loaded plug-in.
#pragma once

#include <atomic>
#include <cstdint>

#include "budget.h"
#include "interface/host_records.h"
#include "interface/lines.h"
#include "platform/win32.h"

QUORRIN_NAMESPACE_BEGIN

struct GlueState {
  // Lifecycle: the initialised flag changes only by atomic exchange.
  volatile LONG initialised = 0;
  std::atomic<int> busy{0};

  // Request flags, written by Eng3 / Eng10 on any thread, polled by the search.
  std::atomic<bool> stop{false};
  std::atomic<int> ponder_hit{0};
  std::atomic<bool> timed{false};      // the running search obeys its time limits
  std::atomic<bool> unlimited{false};  // the running search goes on until stopped

  // Display records borrowed from Eng1 until Eng2.
  host::MainlineDisplay* mainline = nullptr;
  host::CurrentMoveDisplay* current_move = nullptr;
  host::DepthDisplay* depth = nullptr;
  host::NodesDisplay* nodes = nullptr;
  host::MemoryDisplay* memory = nullptr;

  // The running search.
  std::uint32_t search_start_ms = 0;
  std::int32_t lines_wanted = 1;
  host::LineTable lines{};
  TimeBudget budget{};

  // Parameters: the list's changed flag, whether the defaults were applied,
  // and the values in force.
  std::int32_t list_changed = 0;
  std::int32_t defaults_applied = 0;
  std::int32_t no_tricks = 1;
  std::int32_t draw_mode = 0;
  std::int32_t contempt = 0;  // the negated "Contempt value"

  // Game state from the request.
  std::int32_t side_to_move = 1;  // 1 white, 0 black
  std::int32_t move_number = 1;

  TableSizes sizes{};
};

QUORRIN_NAMESPACE_END
