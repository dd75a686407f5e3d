// The time budget of each time model, worked out at the start of a search.
#pragma once

#include <cstdint>

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

// The budget of `model` with its values t[0..3], the move number n and the
// milliseconds `used` that the side to move has spent.  Pure.
Budget time_budget(int model, const std::int32_t t[4], int move_number, std::int32_t used);

CORVAN_NAMESPACE_END
