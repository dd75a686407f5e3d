// The entry of the perft tool: the request's position through the text the
// plug-in would send and the library's own parser, then perft with the
// state checked after every make and take-back.
#include <cstdio>
#include <memory>

#include "common/position_text.h"
#include "interface/perft.h"
#include "lumbra/engine/engine.h"
#include "lumbra/engine/perft.h"
#include "lumbra/engine/position_text.h"

namespace {

struct Divide {
  PerftDivideFn fn;
  void* ctx;
};

// The host's form of an engine move: squares file * 8 + rank, promotion codes.
host::HostMove host_move(std::uint32_t move) {
  static const std::uint8_t codes[6] = {0, 0, host::PieceKnight, host::PieceBishop, host::PieceRook, host::PieceQueen};
  const std::uint32_t flags = lumbra::move_flags(move);
  const int kind = (flags & lumbra::FlagPromotion) ? static_cast<int>(flags & lumbra::FlagPromotionKind) : 0;
  return {static_cast<std::uint8_t>(host::swap_square_halves(lumbra::move_from(move))),
          static_cast<std::uint8_t>(host::swap_square_halves(lumbra::move_to(move))), 0, codes[kind]};
}

void divide_move(void* ctx, std::uint32_t move, std::uint64_t nodes) {
  const Divide& d = *static_cast<const Divide*>(ctx);
  d.fn(d.ctx, host_move(move), nodes);
}

}  // namespace

bool lumbra_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                  std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace lumbra;
  if (depth < 0 || depth > MaxPly) {
    std::snprintf(error, error_size, "depth must be 0 to %d", MaxPly);
    return false;
  }
  auto engine = std::make_unique<Engine>();
  Engine& e = *engine;
  lumbra_build_tables(e.tables);
  lumbra_draw_keys(e.keys);
  if (position.start_flag) {
    lumbra_initial_board(e.pos);
    lumbra_setup_position(e.pos, e.keys);
  } else {
    host::AnalyseRequest request = position;
    char text[adapter::PositionTextSize];
    adapter::build_position_text(request, text, sizeof text);
    if (lumbra_parse_fen(e.pos, e.keys, e.tables, text) != 0) {
      std::snprintf(error, error_size, "position text refused: %s", text);
      return false;
    }
  }
  Divide d{divide, ctx};
  const PerftRun run = lumbra_perft(e, depth, true, divide ? divide_move : nullptr, &d);
  if (!run.consistent) {
    std::snprintf(error, error_size, "state check failed: %s", run.fault);
    return false;
  }
  *nodes = run.nodes;
  return true;
}
