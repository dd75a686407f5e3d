// The registry of the engines `perft` runs: entries of interface/perft.h.
#pragma once

#include "interface/perft.h"

// Every registered engine, ended by an entry with a null name.
extern const PerftEngine perft_engines[];
