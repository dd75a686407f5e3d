// The engine's entry for the perft tool: the position goes through the
// plug-in's request path, then the engine's own perft runs on it.
#include <cstdio>
#include <memory>

#include "belvane/engine/perft.h"
#include "belvane/engine/prepare.h"
#include "belvane/glue/reports.h"
#include "belvane/glue/request.h"
#include "interface/perft.h"

// Counts the legal move paths of length depth from a host position. It works on an Engine of its
// own, apart from the plug-in's shared state. A refused depth or position leaves a text in error,
// returns false and does not write nodes; divide, when given, receives a subtotal for each root
// move.
bool belvane3_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                    std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace belvane;
  if (depth < 0 || depth > kPlyRecords - 2) {
    std::snprintf(error, error_size, "depth must be 0 to %d", kPlyRecords - 2);
    return false;
  }
  engine_tables_init();
  auto e = std::make_unique<Engine>();
  const SetupError err = request_to_position(*e, position);
  if (err != SetupError::None) {
    std::snprintf(error, error_size, "position refused: %s", setup_error_text(err));
    return false;
  }
  build_board(*e);
  prepare_root_eval(*e);
  // Depth 0 has no root moves to split up, and depth - 1 below would be negative.
  if (!divide || depth == 0) {
    *nodes = perft(*e, 1, depth);
    return true;
  }
  std::uint64_t total = 0;
  for_each_legal_move(*e, 1, [&](int from, int to, std::uint8_t flags) {
    const std::uint64_t n = perft(*e, 2, depth - 1);
    divide(ctx, cells_to_host(from, to, flags), n);
    total += n;
  });
  *nodes = total;
  return true;
}
