// The version record: one source serves Quorrin 2 and Quorrin 1.  Each build
// of the core sees a generated quorrin_version_config.h that defines
// QUORRIN_VERSION (2 or 1); everything of that build lives in the inline
// namespace quorrin::q2 or quorrin::q1, so both builds can be linked into one
// program.  The few behaviours that differ read the constants below through
// `if constexpr`.
#pragma once

#include "quorrin_version_config.h"

#if QUORRIN_VERSION == 2
#define QUORRIN_NS q2
#elif QUORRIN_VERSION == 1
#define QUORRIN_NS q1
#else
#error "QUORRIN_VERSION must be 1 or 2"
#endif

namespace quorrin::inline QUORRIN_NS {

struct Version {
  int number;                  // 2 or 1
  int queen_value;             // queen in the material balance and the exchange values
  bool keeps_minor_major;      // the tree record keeps minor-piece and major-unit counters
  int mate_store_threshold;    // |value| above it is made relative to the node when stored
  int mate_probe_threshold;    // |value| at or above it is made relative to the root when probed
  bool halves_deep_extensions; // extensions beyond twice the iteration count are halved
  int root_depth_extra;        // root depth of iteration n is n * 60 + this
  bool bare_material_draw;     // repetition test also answers a draw for pawnless thin material
};

inline constexpr Version kVersion = QUORRIN_VERSION == 2
    ? Version{2, 900, true, 32467, 32469, true, 45, false}
    : Version{1, 1000, false, 32667, 32669, false, 30, true};

}  // namespace quorrin::inline QUORRIN_NS
