// The engine's entry for the perft tool: the position set up through the
// library's own SetPosition path, then the engine's perft.
#include <cstdio>
#include <memory>
#include <string>

#include "hostchess/position.h"
#include "tarvik/engine/board.h"
#include "tarvik/engine/perft.h"

namespace {

struct Divide {
  void (*fn)(void*, const char*, std::uint64_t);
  void* ctx;
};

void divide_one(void* raw, tarvik::Move m, std::uint64_t nodes) {
  auto* d = static_cast<Divide*>(raw);
  tarvik::TarvikMove t{};
  if (!tarvik::tarvik_export_move(m, t)) return;
  // Coordinate notation; host promotion codes 2..5 are q, n, b, r.
  const char letters[] = "??qnbr";
  char text[6] = {static_cast<char>('a' + t.from / 8), static_cast<char>('1' + t.from % 8),
                  static_cast<char>('a' + t.to / 8), static_cast<char>('1' + t.to % 8),
                  t.promotion ? letters[t.promotion] : '\0', '\0'};
  d->fn(d->ctx, text, nodes);
}

}  // namespace

bool tarvik_perft_fen(const char* fen, int depth, void (*divide)(void*, const char*, std::uint64_t), void* ctx,
                      std::uint64_t* nodes, char* error, std::size_t error_size) {
  hostchess::Position p;
  std::string message;
  if (!hostchess::parse_fen(fen ? fen : "", p, message)) {
    std::snprintf(error, error_size, "%s", message.c_str());
    return false;
  }
  if (depth >= tarvik::MaxPly) {
    std::snprintf(error, error_size, "depth %d is beyond the engine's ply stack", depth);
    return false;
  }
  auto pos = std::make_unique<tarvik::Position>();
  tarvik::tarvik_clear_position(*pos);
  const int ep_file = p.ep_square == hostchess::NoSquare ? 0 : host::host_square_file(p.ep_square) + 1;
  tarvik::tarvik_set_board(*pos, p.board, p.side, ep_file, p.castling);
  if (pos->refused) {
    std::snprintf(error, error_size, "the engine refuses this position: %s",
                  tarvik::tarvik_board_fault(p.board, p.side, ep_file).c_str());
    return false;
  }
  Divide d{divide, ctx};
  *nodes = tarvik::tarvik_perft(*pos, depth, divide ? divide_one : nullptr, &d);
  return true;
}
