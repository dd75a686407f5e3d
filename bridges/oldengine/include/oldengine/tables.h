// The two thunk tables of the old engine interface: their halves' export
// names, the fixed index order of each, the types of the functions they
// reach, and the calls through them.
//
// A bridge (32-bit) exports thk3216_ThunkData32 and thk1632_ThunkData32; its
// 16-bit library exports THK3216_THUNKDATA16, which holds the library's
// twelve old entry points in the downward index order, and
// THK1632_THUNKDATA16.  The bridge's upward half holds its two callbacks.
#pragma once

#include <cstdint>

#include "oldengine/records.h"
#include "platform/thunk.h"

namespace oldengine {

inline constexpr char Down32Name[] = "thk3216_ThunkData32";
inline constexpr char Down16Name[] = "THK3216_THUNKDATA16";
inline constexpr char Up32Name[] = "thk1632_ThunkData32";
inline constexpr char Up16Name[] = "THK1632_THUNKDATA16";

// Calls down, 32 to 16.
enum DownwardIndex : unsigned {
  IndexCapability = 0,
  IndexNextBest = 1,
  IndexSwitchFromPermBrain = 2,
  IndexAnalyse = 3,
  IndexGetElo = 4,
  IndexGetVersion = 5,
  IndexAbout = 6,
  IndexIsAvailable = 7,
  IndexIsWorking = 8,
  IndexStop = 9,
  IndexExit = 10,
  IndexInit = 11,
  DownwardSlots = 12,
};

// Calls up, 16 to 32.
enum UpwardIndex : unsigned {
  IndexNewIOHandler = 0,
  IndexNewPVDisplay = 1,
  UpwardSlots = 2,
};

// The old entry points, as the 16-bit library defines them.  A byte result
// comes back in the low byte of the 16-bit result.
using OldInitFn = std::int16_t(FAR_PASCAL*)(std::uint32_t hash_kb);
using OldExitFn = void(FAR_PASCAL*)();
using OldStopFn = std::uint16_t(FAR_PASCAL*)();
using OldIsWorkingFn = std::uint16_t(FAR_PASCAL*)();
using OldIsAvailableFn = std::uint16_t(FAR_PASCAL*)();
using OldTextFn = void(FAR_PASCAL*)(platform::FarPtr buffer);  // a buffer of at least 64 bytes
using OldGetEloFn = std::int16_t(FAR_PASCAL*)();
using OldAnalyseFn = void(FAR_PASCAL*)(platform::FarPtr request);
using OldSwitchFromPermBrainFn = void(FAR_PASCAL*)();
using OldNextBestFn = void(FAR_PASCAL*)();
using OldCapabilityFn = std::uint16_t(FAR_PASCAL*)(std::uint16_t host_value);

// The bridge's callbacks (32-bit), exported as _NewPVDisplay@4 and
// _NewIOHandler@0.
using NewPVDisplayFn = int(WINAPI*)(PVDISPLAY* display);
using NewIOHandlerFn = void(WINAPI*)();

// A library's old entry points, to be laid out in the downward order.
struct OldEngineEntries {
  OldInitFn init;
  OldExitFn exit;
  OldStopFn stop;
  OldIsWorkingFn is_working;
  OldIsAvailableFn is_available;
  OldTextFn about;
  OldTextFn get_version;
  OldGetEloFn get_elo;
  OldAnalyseFn analyse;
  OldSwitchFromPermBrainFn switch_from_perm_brain;
  OldNextBestFn next_best;
  OldCapabilityFn capability;
};

// The slots of a library's downward half, in index order.
class DownwardTable {
 public:
  explicit DownwardTable(const OldEngineEntries& e)
      : slots_{platform::thunk_slot(e.capability), platform::thunk_slot(e.next_best),
               platform::thunk_slot(e.switch_from_perm_brain), platform::thunk_slot(e.analyse),
               platform::thunk_slot(e.get_elo), platform::thunk_slot(e.get_version),
               platform::thunk_slot(e.about), platform::thunk_slot(e.is_available),
               platform::thunk_slot(e.is_working), platform::thunk_slot(e.stop),
               platform::thunk_slot(e.exit), platform::thunk_slot(e.init)} {}
  const platform::ThunkSlot* slots() const { return slots_; }

 private:
  platform::ThunkSlot slots_[DownwardSlots];
};

// The slots of a bridge's upward half, in index order.
class UpwardTable {
 public:
  UpwardTable(NewIOHandlerFn io_handler, NewPVDisplayFn pv_display)
      : slots_{platform::thunk_slot(io_handler), platform::thunk_slot(pv_display)} {}
  const platform::ThunkSlot* slots() const { return slots_; }

 private:
  platform::ThunkSlot slots_[UpwardSlots];
};

// The halves, ready for ThunkConnect32 and ThunkConnect16.
inline platform::ThunkData32 bridge_down_half() { return platform::thunk_half32(DownwardSlots, Down16Name); }
inline platform::ThunkData32 bridge_up_half(const UpwardTable& table) {
  return platform::thunk_half32(UpwardSlots, Up16Name, table.slots());
}
inline platform::ThunkData16 library_down_half(const DownwardTable& table) {
  return platform::thunk_half16(DownwardSlots, Down32Name, table.slots());
}
inline platform::ThunkData16 library_up_half() { return platform::thunk_half16(UpwardSlots, Up32Name); }

// Calls down, from the bridge: each takes the 16-bit lock, and maps the
// flat pointers it is given to 16:16 pointers for the call.
inline std::int16_t old_init(const platform::ThunkData32& down, std::uint32_t hash_kb) {
  return platform::call16<OldInitFn>(down, IndexInit, hash_kb);
}
inline void old_exit(const platform::ThunkData32& down) { platform::call16<OldExitFn>(down, IndexExit); }
inline std::uint16_t old_stop(const platform::ThunkData32& down) {
  return platform::call16<OldStopFn>(down, IndexStop);
}
inline std::uint16_t old_is_working(const platform::ThunkData32& down) {
  return platform::call16<OldIsWorkingFn>(down, IndexIsWorking);
}
inline std::uint16_t old_is_available(const platform::ThunkData32& down) {
  return platform::call16<OldIsAvailableFn>(down, IndexIsAvailable);
}
inline void old_about(const platform::ThunkData32& down, char* buffer) {
  platform::call16<OldTextFn>(down, IndexAbout, platform::MapLS(buffer));
}
inline void old_get_version(const platform::ThunkData32& down, char* buffer) {
  platform::call16<OldTextFn>(down, IndexGetVersion, platform::MapLS(buffer));
}
inline std::int16_t old_get_elo(const platform::ThunkData32& down) {
  return platform::call16<OldGetEloFn>(down, IndexGetElo);
}
inline void old_analyse(const platform::ThunkData32& down, OLDENGINEREQUEST* request) {
  platform::call16<OldAnalyseFn>(down, IndexAnalyse, platform::MapLS(request));
}
inline void old_switch_from_perm_brain(const platform::ThunkData32& down) {
  platform::call16<OldSwitchFromPermBrainFn>(down, IndexSwitchFromPermBrain);
}
inline void old_next_best(const platform::ThunkData32& down) {
  platform::call16<OldNextBestFn>(down, IndexNextBest);
}
inline std::uint16_t old_capability(const platform::ThunkData32& down, std::uint16_t host_value) {
  return platform::call16<OldCapabilityFn>(down, IndexCapability, host_value);
}

// Calls up, from the library: each gives the 16-bit lock up for its
// duration; the display's 16:16 pointer is mapped to a flat one for the
// bridge.  An unconnected table calls nothing and answers 0.
inline int new_pv_display(const platform::ThunkData16& up, platform::FarPtr display) {
  return platform::call32<NewPVDisplayFn>(up, IndexNewPVDisplay, static_cast<PVDISPLAY*>(platform::MapSL(display)));
}
inline void new_io_handler(const platform::ThunkData16& up) {
  platform::call32<NewIOHandlerFn>(up, IndexNewIOHandler);
}

}  // namespace oldengine
