// The one instance of a bridge: its flags, the borrowed display records, the
// request it hands down, its text buffers, and the two thunk halves it
// exports.
#pragma once

#include <atomic>

#include "glue/config.h"
#include "interface/displays.h"
#include "interface/entry_points.h"
#include "oldengine/records.h"
#include "platform/thunk.h"

// The bridge's halves of the two thunk tables (exported data).
ENG_API platform::ThunkData32 thk3216_ThunkData32;
ENG_API platform::ThunkData32 thk1632_ThunkData32;

namespace bridge {

struct BridgeState {
  // Eng4 and Eng5 may read these from another thread while Eng9 runs.
  std::atomic<int> initialised{0};
  std::atomic<int> busy{0};
  host::HeldDisplays displays;
  oldengine::OLDENGINEREQUEST request{};
  char author[TextBufferSize] = {};
  char name[TextBufferSize] = {};
  // Belvane2: the hash fill last sent; never reset while loaded.
  int last_fill = 0;
};

BridgeState& state();

// The downward table, through which every entry point calls its library.
inline const platform::ThunkData32& down() { return thk3216_ThunkData32; }

}  // namespace bridge
