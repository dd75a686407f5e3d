// Piece-square tables by game stage and piece kind.
#pragma once

#include <cstdint>

#include "ostrel/engine/config.h"

OSTREL_NAMESPACE_BEGIN

// kPst[stage][piece - 1] points at 64 values written with rank 8 first: a man
// on relative rank rr (0 = its own first rank) and file f reads entry
// (7 - rr) * 8 + f.
using PstTable = std::int16_t[64];
extern const PstTable* const kPst[4][6];

OSTREL_NAMESPACE_END
