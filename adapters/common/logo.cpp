// Eng19's pictures.
#include "common/logo.h"

namespace adapter {

// Hands out a plug-in's pictures, loading each on first request; the kind is range-checked before
// it indexes either array, and a null handle counts as not yet loaded.
HBITMAP logo_bitmap(LogoCache& cache, const LogoSet& set, int kind) {
  if (kind < 1 || kind > 2 || set.resource[kind] == 0) return nullptr;
  if (cache.handle[kind] == nullptr) {
    HMODULE module = GetModuleHandleA(set.module_name);
    cache.handle[kind] = LoadBitmapA(static_cast<HINSTANCE>(module), MAKEINTRESOURCEA(set.resource[kind]));
  }
  return cache.handle[kind];
}

}  // namespace adapter
