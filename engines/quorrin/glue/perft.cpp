// The engine's entry for the perft tool: the position through the request
// path, as a host's request would be loaded, then the engine's own perft.
// The build names the entry (QUORRIN_PERFT_ENTRY) as it registers it.
#include <cstdio>
#include <memory>

#include "interface/perft.h"
#include "quorrin/engine/board.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/perft.h"
#include "quorrin/engine/search/engine.h"
#include "quorrin/glue/reports.h"
#include "quorrin/glue/request.h"

bool QUORRIN_PERFT_ENTRY(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                         std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace quorrin;
  if (depth < 0 || depth > kMaxPly - 1) {
    std::snprintf(error, error_size, "depth must be 0 to %d", kMaxPly - 1);
    return false;
  }
  auto engine = std::make_unique<Engine>();
  engine->tree = std::make_unique<Tree>();
  BoardError why = BoardError::None;
  if (!load_request_position(*engine, position, &why)) {
    std::snprintf(error, error_size, "the position cannot be played: %s", board_error_text(why));
    return false;
  }
  Tree& t = *engine->tree;
  const int side = engine->game.side_to_move;
  if (!divide || depth == 0) {
    *nodes = perft(t, 1, side, depth);
    return true;
  }
  // Per root move: the legal moves of the root and the leaves below each.
  Move* begin = t.moves + kMaxMoves;
  Move* end = in_check(t, side) ? generate_evasions(t, 1, side, begin)
                                : generate_noncaptures(t, 1, side, generate_captures(t, 1, side, begin));
  std::uint64_t total = 0;
  for (Move* m = begin; m != end; ++m) {
    make_move(t, 1, *m, side);
    if (!in_check(t, side)) {
      const std::uint64_t n = perft(t, 2, opponent(side), depth - 1);
      divide(ctx, move_to_host(*m), n);
      total += n;
    }
    unmake_move(t, 1, *m, side);
  }
  *nodes = total;
  return true;
}
