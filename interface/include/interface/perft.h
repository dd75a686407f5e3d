// What an engine's glue provides so that `perft ENGINE FEN DEPTH` runs over
// the engine's own move generator and make/unmake.  The tool reads the FEN
// into a request's position fields; the glue loads it through its own
// request path, as it would load a host's request, and counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/host_records.h"

// Called once per root move with --divide: the move (as the host shows it)
// and the leaf count below it.
using PerftDivideFn = void (*)(void* ctx, const host::HostMove& move, std::uint64_t nodes);

// Counts the leaves `depth` plies below the request's position.  When
// `divide` is not null it is called for every root move.  Answers false with
// a message in `error` when the engine refuses the position.
using PerftRunFn = bool (*)(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                            std::uint64_t* nodes, char* error, std::size_t error_size);

struct PerftEngine {
  const char* name;
  PerftRunFn run;
};
