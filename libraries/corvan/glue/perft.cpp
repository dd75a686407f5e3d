// The engine's entry for the perft tool: the position goes in as a position
// text through the engine's own set-up, then the engine's perft runs with
// its state checks.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "corvan/engine/operations.h"
#include "corvan/engine/perft.h"

using PerftDivideFn = void (*)(void* ctx, const char* move, std::uint64_t nodes);

namespace {

struct DivideContext {
  PerftDivideFn divide;
  void* ctx;
};

void divide_move(void* ctx, corvan::Move m, int promotion_kind, std::uint64_t nodes) {
  auto* d = static_cast<DivideContext*>(ctx);
  char text[6];
  const int from = corvan::move_from(m), to = corvan::move_to(m);
  text[0] = static_cast<char>('a' + corvan::file_of(from));
  text[1] = static_cast<char>('1' + corvan::rank_of(from));
  text[2] = static_cast<char>('a' + corvan::file_of(to));
  text[3] = static_cast<char>('1' + corvan::rank_of(to));
  text[4] = '\0';
  switch (promotion_kind) {
    case corvan::KindQueen: text[4] = 'q'; break;
    case corvan::KindRook: text[4] = 'r'; break;
    case corvan::KindBishop: text[4] = 'b'; break;
    case corvan::KindKnight: text[4] = 'n'; break;
    default: break;
  }
  text[5] = '\0';
  d->divide(d->ctx, text, nodes);
}

// The first four fields of a FEN: the engine's position text.
std::string position_text(const char* fen) {
  std::string out;
  int fields = 0;
  bool in_field = false;
  for (const char* c = fen; *c != '\0'; ++c) {
    const bool blank = *c == ' ' || *c == '\t';
    if (!blank && !in_field) {
      if (fields == 4) break;
      ++fields;
      if (!out.empty()) out += ' ';
    }
    in_field = !blank;
    if (!blank) out += *c;
  }
  return out;
}

}  // namespace

bool corvan_perft(const char* fen, int depth, PerftDivideFn divide, void* ctx, std::uint64_t* nodes,
                  char* error, std::size_t error_size) {
  auto engine = std::make_unique<corvan::Engine>();
  corvan::engine_reset(*engine);
  const std::string text = position_text(fen ? fen : "");
  if (corvan::engine_set_up(*engine, text.c_str()) != 0) {
    std::snprintf(error, error_size, "the engine refuses the position text \"%s\"", text.c_str());
    return false;
  }
  DivideContext d{divide, ctx};
  const corvan::PerftResult r = corvan::perft(*engine, depth, true, divide ? divide_move : nullptr, &d);
  if (!r.consistent) {
    std::snprintf(error, error_size, "state check failed: %s", r.fault ? r.fault : "?");
    return false;
  }
  *nodes = r.nodes;
  return true;
}
