// The engine's entry for the perft tool: the request's position set up
// through the library's own SetPosition path, then the engine's perft.
#include <cstdio>
#include <memory>

#include "interface/perft.h"
#include "tarvik/engine/board.h"
#include "tarvik/engine/perft.h"

namespace {

// Counts the move tree of a host request on a Position of its own, leaving the library's engine
// untouched, and reports the count of each divided move in host form. The engine's perft passes a
// single raw pointer to its callback, so Divide packs the caller's function and context behind it
// and divide_one unpacks them.
struct Divide {
  PerftDivideFn fn;
  void* ctx;
};

void divide_one(void* raw, tarvik::Move m, std::uint64_t nodes) {
  auto* d = static_cast<Divide*>(raw);
  tarvik::TarvikMove t{};
  if (!tarvik::tarvik_export_move(m, t)) return;
  const host::HostMove move{static_cast<std::uint8_t>(t.from), static_cast<std::uint8_t>(t.to), 0,
                            static_cast<std::uint8_t>(t.promotion)};
  d->fn(d->ctx, move, nodes);
}

}  // namespace

bool tarvik_perft_request(const host::AnalyseRequest& request, int depth, PerftDivideFn divide, void* ctx,
                  std::uint64_t* nodes, char* error, std::size_t error_size) {
  if (depth < 0 || depth >= tarvik::MaxPly) {
    std::snprintf(error, error_size, "depth %d is beyond the engine's ply stack", depth);
    return false;
  }
  auto pos = std::make_unique<tarvik::Position>();
  // Cleared first because a refused board leaves the earlier contents in place and only sets the
  // refused mark tested below.
  tarvik::tarvik_clear_position(*pos);
  if (request.start_flag)
    tarvik::tarvik_set_start(*pos);
  else
    tarvik::tarvik_set_board(*pos, request.board, request.side_to_move, request.ep_file, request.castling);
  if (pos->refused) {
    std::snprintf(error, error_size, "the engine refuses this position: %s",
                  tarvik::tarvik_board_fault(request.board, request.side_to_move, request.ep_file).c_str());
    return false;
  }
  // Lives on this stack frame, so the pointer to it is valid only while tarvik_perft runs.
  Divide d{divide, ctx};
  *nodes = tarvik::tarvik_perft(*pos, depth, divide ? divide_one : nullptr, &d);
  return true;
}
