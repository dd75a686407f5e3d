// The one instance of the plug-in: lifecycle flags, the borrowed display
// records, the hash memory, the engine, the limits of the running search,
// the report state, the next-best state and the line table.
#pragma once

#include <atomic>
#include <cstdint>

#include "belvane/engine/engine.h"
#include "interface/displays.h"
#include "interface/host_records.h"
#include "platform/win32.h"

BELVANE_NAMESPACE_BEGIN

// One entry of the plug-in's own line table.
struct BelvaneStoredLine {
  std::int32_t length;
  host::HostMove moves[kPvPlies];
  std::int32_t depth;
  std::int32_t engine_score;
  std::int32_t seconds;
  std::int16_t host_value;
  std::int16_t kind;
};
static_assert(sizeof(BelvaneStoredLine) == 60);

inline constexpr int kStoredLines = 64;
inline constexpr int kExcludedMoves = 256;  // entries 1..255: the best move of each pass
inline constexpr Score kContempt = 40;

struct GlueState {
  volatile LONG initialised = 0;
  std::atomic<int> busy{0};
  std::atomic<bool> entered{false};    // Eng1, Eng2 or Eng9 running
  std::atomic<bool> hard_stop{false};  // Eng3 since the start of the request
  std::atomic<int> next_best{0};       // Eng11 since the start of the pass
  host::HeldDisplays displays;
  void* hash_block = nullptr;
  Score contempt = kContempt;
  std::int32_t parameters_changed = 0;

  // The request.
  int lines_wanted = 1;
  std::uint32_t search_start = 0;

  // Reports.
  int iteration = 0;
  int greatest_seldepth = 0;
  std::uint32_t last_current_move = 0;
  std::uint32_t last_hash_fill_tick = 0;
  int last_hash_fill = 0;

  // Next best: completed passes and the root moves of this pass (read by
  // Eng11 from any thread), the best move of each pass.
  std::atomic<int> passes{0};
  std::atomic<int> root_moves{0};
  BelvaneMove excluded[kExcludedMoves]{};

  // Several lines.
  BelvaneStoredLine lines[kStoredLines]{};
  int line_count = 0;
  int shown_lines = 0;  // lines in the display's line table

  Engine engine;
};

GlueState& glue();

// Hash bytes for a memory figure in kilobytes: a multiple of 256 KB from
// 256 KB to 128 MB (131072 KB and more give 128 MB).
std::uint32_t hash_size_for(std::int32_t kb);

// What the entry points do.
int start_plugin(GlueState& g, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                 std::int32_t kb);                                   // Eng1: 0 started, 1 refused, 2 no memory
int finish_plugin(GlueState& g);                                     // Eng2
void request_stop(GlueState& g);                                     // Eng3
int is_started(GlueState& g);                                        // Eng5
int run_request(GlueState& g, const host::AnalyseRequest* request);  // Eng9
int ponder_hit(GlueState& g);                                        // Eng10
int request_next_best(GlueState& g);                                 // Eng11: 1 when declined

BELVANE_NAMESPACE_END
