// The exports of a bridge plug-in: the host entry points Eng1..Eng12, the two
// callbacks its 16-bit library calls up, the two thunk halves, and the entry
// routine that connects them when the plug-in is loaded.  Every entry point
// but Eng4 and Eng5 goes down to the library as its old entry point.
#include <algorithm>
#include <cstring>

#include "glue/config.h"
#include "glue/reports.h"
#include "glue/request.h"
#include "glue/state.h"
#include "interface/entry_points.h"
#include "oldengine/paths.h"
#include "oldengine/tables.h"
#include "platform/win32.h"

using bridge::down;
using bridge::kVariant;
using bridge::state;

ENG_API int WINAPI NewPVDisplay(oldengine::PVDISPLAY* display);
ENG_API void WINAPI NewIOHandler();

namespace {
const oldengine::UpwardTable kUpward(&NewIOHandler, &NewPVDisplay);
}  // namespace

platform::ThunkData32 thk3216_ThunkData32 = oldengine::bridge_down_half();
platform::ThunkData32 thk1632_ThunkData32 = oldengine::bridge_up_half(kUpward);

namespace bridge {

BridgeState& state() {
  static BridgeState instance;
  return instance;
}

}  // namespace bridge

// The entry routine, on every call whatever the reason: the plug-in's folder
// from its own path, then both tables connected (or released) with the
// library's path and the plug-in's.  A missing library, a table half it
// lacks, or an own path that cannot be had makes the plug-in fail to load.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  oldengine::SiblingPaths paths;
  if (!oldengine::sibling_paths(kVariant.own_file, kVariant.library_file, paths) && reason == DLL_PROCESS_ATTACH)
    return FALSE;
  const BOOL down_ok = ThunkConnect32(&thk3216_ThunkData32, paths.other, paths.own, instance, reason);
  if (!down_ok && reason == DLL_PROCESS_ATTACH) return FALSE;
  const BOOL up_ok = ThunkConnect32(&thk1632_ThunkData32, paths.other, paths.own, instance, reason);
  return down_ok && up_ok;
}

// Starts the library once: the records are kept and the initialised flag
// set before the library's start-up, whatever it answers, so after a failure
// Eng2 comes before another Eng1.
ENG_API int ENG_CALL Eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                          host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory,
                          int hash_kb, int, int) {
  bridge::BridgeState& s = state();
  if (s.busy.load() || s.displays.mainline || s.initialised.exchange(1)) return 1;
  s.displays.hold(mainline, current, depth, nodes, memory);
  s.busy.store(0);
  std::int32_t figure = hash_kb;
  if constexpr (kVariant.caps_memory_figure) figure = std::min(figure, bridge::MemoryFigureCap);
  host::write_memory_figure(s.displays, figure);
  return oldengine::old_init(down(), static_cast<std::uint32_t>(hash_kb));
}

ENG_API int ENG_CALL Eng2() {
  bridge::BridgeState& s = state();
  if (!s.initialised.load()) return 0;
  if (s.busy.load()) return 1;
  oldengine::old_exit(down());
  s.displays.release();
  s.initialised.store(0);
  return 1;
}

// The host reads no result of Eng3; the library's answer is dropped.
ENG_API void ENG_CALL Eng3() { oldengine::old_stop(down()); }

ENG_API int ENG_CALL Eng4() { return state().busy.load(); }

ENG_API int ENG_CALL Eng5() { return state().initialised.load() || state().displays.mainline ? 1 : 0; }

namespace {

// A text the library copied, cut to the buffer however it ended.
const char* library_text(char* buffer, void (*call)(const platform::ThunkData32&, char*)) {
  buffer[0] = '\0';
  call(down(), buffer);
  buffer[bridge::TextBufferSize - 1] = '\0';
  return buffer;
}

}  // namespace

ENG_API const char* ENG_CALL Eng6() { return library_text(state().author, oldengine::old_about); }

ENG_API const char* ENG_CALL Eng7() {
  char* name = state().name;
  library_text(name, oldengine::old_get_version);
  if (!name[0]) std::strcpy(name, kVariant.fallback_name);
  return name;
}

ENG_API int ENG_CALL Eng8() { return oldengine::old_get_elo(down()); }

// One request, copied into the static request and searched by the library;
// the call returns when the search has ended.
ENG_API int ENG_CALL Eng9(host::AnalyseRequest* request) {
  bridge::BridgeState& s = state();
  if (s.busy.exchange(1)) return 1;
  s.request.zero_0 = 0;
  s.request.zero_4 = 0;
  if (!request) {
    s.busy.store(0);
    return 0;
  }
  if (!bridge::copy_request(*request, s.request)) {
    s.busy.store(0);
    return request->move_count;
  }
  oldengine::old_analyse(down(), &s.request);
  s.busy.store(0);
  return 0;
}

ENG_API int ENG_CALL Eng10() {
  oldengine::old_switch_from_perm_brain(down());
  return 0;
}

ENG_API void ENG_CALL Eng11() { oldengine::old_next_best(down()); }

ENG_API int ENG_CALL Eng12(int host_value) {
  const auto capability =
      static_cast<std::int16_t>(oldengine::old_capability(down(), static_cast<std::uint16_t>(host_value)));
  return capability | kVariant.capability_bits;
}

// The library's display, turned into reports on the thread of Eng9, while
// the library waits in its call up.
ENG_API int WINAPI NewPVDisplay(oldengine::PVDISPLAY* display) {
  return display ? bridge::send_display(state(), *display) : 0;
}

// The library yields: the rest of this thread's time slice goes to others.
ENG_API void WINAPI NewIOHandler() { Sleep(0); }
