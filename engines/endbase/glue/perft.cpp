// The entry of the `perft` tool: the position through the request path,
// then the engine's perft.
#include <cstdio>

#include "endbase/engine/perft.h"
#include "endbase/glue/reports.h"
#include "endbase/glue/request.h"
#include "interface/perft.h"

namespace {

// Sets a host position up on an engine board, runs the engine's perft on it and hands per-move
// counts back through an adapter that turns engine moves into host moves.
struct Divide {
  PerftDivideFn fn;
  void* ctx;
};

void divide_in_host_moves(void* ctx, endbase::Move move, std::uint64_t nodes) {
  auto* d = static_cast<Divide*>(ctx);
  d->fn(d->ctx, endbase::endbase_move_to_host(move), nodes);
}

}  // namespace

bool endbase_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                   std::uint64_t* nodes, char* error, std::size_t error_size) {
  endbase::Board board;
  std::uint8_t shown[host::HostBoardSize];
  if (endbase::endbase_load_request(board, position, shown) != endbase::SetUp::Ok) {
    std::snprintf(error, error_size, "the position cannot be played (one king a side, the side not to move not in check)");
    return false;
  }
  // d lives in this frame, so its address is good only until the function returns. Without a
  // divide callback the engine gets a null function, since the adapter would otherwise call a null
  // fn.
  Divide d{divide, ctx};
  *nodes = endbase::endbase_perft(board, depth, divide ? &divide_in_host_moves : nullptr, &d);
  return true;
}
