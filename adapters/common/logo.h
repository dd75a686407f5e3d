// The logo pictures a plug-in hands out through Eng19: bitmap resources of
// the plug-in file, each loaded the first time it is asked for and kept.
#pragma once

#include "platform/win32.h"

namespace adapter {

// The cached handles of one plug-in, one per kind (1 and 2).
struct LogoCache {
  HBITMAP handle[3] = {nullptr, nullptr, nullptr};
};

// The resource id of each kind (0: no picture of that kind).
struct LogoSet {
  const char* module_name;  // the plug-in's own file name
  int resource[3];          // index 1 and 2
};

// Eng19: the picture of `kind` from the plug-in's module, cached; null for
// a kind without a picture or when the module or picture cannot be found
// (a failed load is tried again next time).
HBITMAP logo_bitmap(LogoCache& cache, const LogoSet& set, int kind);

}  // namespace adapter
