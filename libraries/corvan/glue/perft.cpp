// The engine's entry for the perft tool: the request's position goes in as
// the position text an adapter builds from it, through the engine's own
// set-up, then the engine's perft runs with its state checks.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "common/position_text.h"
#include "corvan/engine/operations.h"
#include "corvan/engine/perft.h"
#include "interface/perft.h"

namespace {

// Runs a perft on an engine of its own and passes per-move counts back in the host's move format.
// corvan_perft turns the position into text, sets up the engine from it and starts the count;
// divide_move then uses this context to reach the caller's callback. On failure the error buffer
// is filled and the node count is left unwritten.
struct DivideContext {
  PerftDivideFn divide;
  void* ctx;
};

// Zero stands for no promotion and is also the result for any other kind.
std::uint8_t host_promotion(int kind) {
  switch (kind) {
    case corvan::KindQueen: return host::PieceQueen;
    case corvan::KindRook: return host::PieceRook;
    case corvan::KindBishop: return host::PieceBishop;
    case corvan::KindKnight: return host::PieceKnight;
    default: return 0;
  }
}

void divide_move(void* ctx, corvan::Move m, int promotion_kind, std::uint64_t nodes) {
  auto* d = static_cast<DivideContext*>(ctx);
  const int from = corvan::move_from(m), to = corvan::move_to(m);
  // Squares are converted through file and rank, so the two numberings need not agree.
  const host::HostMove move{
      static_cast<std::uint8_t>(host::host_square(corvan::file_of(from), corvan::rank_of(from))),
      static_cast<std::uint8_t>(host::host_square(corvan::file_of(to), corvan::rank_of(to))), 0,
      host_promotion(promotion_kind)};
  d->divide(d->ctx, move, nodes);
}

}  // namespace

bool corvan_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                  std::uint64_t* nodes, char* error, std::size_t error_size) {
  host::AnalyseRequest request = position;
  char text[128];
  if (!adapter::build_position_text(request, text, sizeof text)) {
    std::snprintf(error, error_size, "the position does not fit in a position text");
    return false;
  }
  // A fresh engine keeps this run apart from the library's shared one, and it is freed on every
  // return path.
  auto engine = std::make_unique<corvan::Engine>();
  corvan::engine_reset(*engine);
  if (corvan::engine_set_up(*engine, text) != 0) {
    std::snprintf(error, error_size, "the engine refuses the position text \"%s\"", text);
    return false;
  }
  DivideContext d{divide, ctx};
  // Without a callback no divide function is passed, so divide_move never meets a null pointer.
  const corvan::PerftResult r = corvan::perft(*engine, depth, true, divide ? divide_move : nullptr, &d);
  if (!r.consistent) {
    std::snprintf(error, error_size, "state check failed: %s", r.fault ? r.fault : "?");
    return false;
  }
  *nodes = r.nodes;
  return true;
}
