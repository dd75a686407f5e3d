// The registry of the engines `perft` runs: entries of interface/perft.h,
// and, while engines move to it, the older entries that read FEN text
// themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/perft.h"

using PerftTextDivideFn = void (*)(void* ctx, const char* move, std::uint64_t nodes);
using PerftTextRunFn = bool (*)(const char* fen, int depth, PerftTextDivideFn divide, void* ctx,
                                std::uint64_t* nodes, char* error, std::size_t error_size);
struct PerftTextEngine {
  const char* name;
  PerftTextRunFn run;
};

// Every registered engine, each list ended by an entry with a null name.
extern const PerftEngine perft_engines[];
extern const PerftTextEngine perft_text_engines[];
