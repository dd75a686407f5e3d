// The one instance of the Corvan30 plug-in: lifecycle and request flags,
// the held display records, the loaded library with its two tables, the
// parameters, the timer thread's deadline and flags, the multi-line table.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/adapter.h"
#include "common/library.h"
#include "common/logo.h"
#include "corvan/glue/engine_library.h"
#include "interface/displays.h"
#include "interface/host_records.h"
#include "interface/lines.h"
#include "platform/win32.h"

namespace corvan30 {

using namespace corvan_api;

struct PluginState {
  volatile LONG initialised = 0;
  std::atomic<int> busy{0};
  std::atomic<int> stop{0};
  adapter::EntryGate gate;              // held by Eng1, Eng2 and Eng9 while they run
  std::atomic<int> computing{0};        // inside DLLENGINECOMPUTE
  std::atomic<int> ponder_hit{0};       // 1: a ponder hit the engine has not taken yet

  host::HeldDisplays displays;

  adapter::EngineLibrary library;
  ENGINEINIT engine_init = nullptr;
  ENGINETABLE table{};
  HANDLERTABLE handlers{};

  ENGINEPARAMS params{};  // the library's defaults with "Contempt value" 15
  std::int32_t contempt = 15;
  std::int32_t list_changed = 0;
  std::int32_t defaults_applied = 0;

  // The position the search starts from, as a host board (after the game
  // moves), for the promotion byte of reported moves.
  host::HostBoard root_board{};

  std::atomic<std::uint32_t> deadline{0};
  std::atomic<int> thread_stop{0};
  std::atomic<int> thread_running{0};
  std::uintptr_t thread = 0;

  std::atomic<int> depth_limit{0};
  std::atomic<int> depth_reached{0};
  int last_depth = 0;
  int lines_wanted = 1;
  std::uint32_t search_start = 0;
  host::LineTable lines{};

  adapter::LogoCache logo;
};

PluginState& plugin();

// A filled slot of the engine table as its operation, or null.
template <typename Fn>
Fn engine_slot(EngineSlot slot) {
  return slot_fn<Fn>(plugin().table, slot);
}

}  // namespace corvan30
