// Static exchange evaluation for ordering captures.
#pragma once

#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

// The material that `side` can secure by capturing on `target` with the man
// on `from` and letting both sides recapture with their least valuable
// attackers, each free to stop when going on would lose.
int ostrel_see(int target, const OstrelPosition& p, int side, int from);

OSTREL_NAMESPACE_END
