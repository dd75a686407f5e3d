// Developer tools over the solver's generator: position text and perft.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board.h"
#include "perft_engine.h"

namespace zugrin {

// Sets up the position of a FEN text (the move counters are optional and not
// read).  Answers false with a message when the text is refused: bad syntax,
// not exactly one king per side, or the side to move could take the king.
bool zugrin_load_fen(ZugrinSolver& s, const char* fen, char* error, std::size_t error_size);

// Writes a move in coordinate notation (e2e4, e7e8q) into `text` (6 bytes).
void zugrin_move_text(const ZugrinMove& m, char* text);

// Counts the leaves `depth` plies below the position.  With `verify`, every
// make and unmake is checked against a rebuilt board and a copy of the
// position; `ok` turns false at the first difference or when the move list
// runs full.
std::uint64_t zugrin_perft_count(ZugrinSolver& s, int depth, bool verify, bool& ok);

}  // namespace zugrin

// The perft driver's entry for this engine.
bool zugrin_perft(const char* fen, int depth, PerftTextDivideFn divide, void* ctx, std::uint64_t* nodes,
                  char* error, std::size_t error_size);
