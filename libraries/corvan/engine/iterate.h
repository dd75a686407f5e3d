// One whole search: the budget, the timer, iterative deepening for one
// line and several lines, and the reports.
#pragma once

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

// Runs the search of the current position on the calling thread.  Answers
// what disarming the timer answered (0 without a timer function).
int compute(Engine& e, int lines, int ponder);

CORVAN_NAMESPACE_END
