// The entry of the perft tool: the position through the library's own
// position-text parser, then perft with the state checked after every make
// and take-back.
#include <cstdio>
#include <memory>

#include "lumbra/engine/engine.h"
#include "lumbra/engine/perft.h"
#include "lumbra/engine/position_text.h"
#include "perft_engine.h"

namespace {

struct Divide {
  PerftDivideFn fn;
  void* ctx;
};

void divide_move(void* ctx, std::uint32_t move, std::uint64_t nodes) {
  const Divide& d = *static_cast<const Divide*>(ctx);
  char text[8];
  const int from = lumbra::move_from(move);
  const int to = lumbra::move_to(move);
  const std::uint32_t flags = lumbra::move_flags(move);
  int n = std::snprintf(text, sizeof text, "%c%d%c%d", 'a' + (from & 7), (from >> 3) + 1, 'a' + (to & 7), (to >> 3) + 1);
  if (flags & lumbra::FlagPromotion) {
    text[n++] = "  nbrq"[flags & lumbra::FlagPromotionKind];
    text[n] = '\0';
  }
  d.fn(d.ctx, text, nodes);
}

}  // namespace

bool lumbra_perft(const char* fen, int depth, PerftDivideFn divide, void* ctx, std::uint64_t* nodes, char* error,
                  std::size_t error_size) {
  using namespace lumbra;
  auto engine = std::make_unique<Engine>();
  Engine& e = *engine;
  lumbra_build_tables(e.tables);
  lumbra_draw_keys(e.keys);
  if (depth < 0 || depth > MaxPly) {
    std::snprintf(error, error_size, "depth must be 0 to %d", MaxPly);
    return false;
  }
  if (lumbra_parse_fen(e.pos, e.keys, e.tables, fen) != 0) {
    std::snprintf(error, error_size, "position text refused: %s", fen);
    return false;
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
