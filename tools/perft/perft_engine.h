// What an engine provides so that `perft ENGINE FEN DEPTH` can run over its
// own move generator and make/unmake.
#pragma once

#include <cstddef>
#include <cstdint>

// Called once per root move with --divide: the move in coordinate notation
// (e2e4, e7e8q) and the leaf count below it.
using PerftDivideFn = void (*)(void* ctx, const char* move, std::uint64_t nodes);

// Counts the leaves DEPTH plies below FEN.  When `divide` is not null it is
// called for every root move.  Answers false with a message in `error` when
// the FEN is refused.
using PerftRunFn = bool (*)(const char* fen, int depth, PerftDivideFn divide, void* ctx,
                            std::uint64_t* nodes, char* error, std::size_t error_size);

struct PerftEngine {
  const char* name;
  PerftRunFn run;
};

// Every registered engine, ended by an entry with a null name.
extern const PerftEngine perft_engines[];
