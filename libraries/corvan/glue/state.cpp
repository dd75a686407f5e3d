// The library's engine and the bridge from its report functions to the
// caller's handlers.
#include "corvan/glue/state.h"

// Holds the single engine instance and passes its reports on to the caller's handlers. Each bridge
// function gets the LibraryState back from the context pointer and looks up the handler at call
// time, so a handler table copied in later takes effect at once.
CORVAN_NAMESPACE_BEGIN
namespace glue {

namespace {

using corvan_api::HANDLERTABLE;

HANDLERTABLE& handlers_of(void* ctx) { return static_cast<LibraryState*>(ctx)->handlers; }

void on_poll(void* ctx) {
  if (auto fn = handlers_of(ctx).input) fn();
}
int on_timeout(void* ctx, std::uint32_t ms) {
  auto fn = handlers_of(ctx).timeout;
  // With no handler the engine gets 0 as the answer.
  return fn ? fn(ms) : 0;
}
void on_mainline(void* ctx, int line, int depth, int score, std::uint32_t ms, const corvan::Move* pv) {
  if (auto fn = handlers_of(ctx).mainline) fn(line, depth, score, ms, pv);
}
void on_current_move(void* ctx, int depth, corvan::Move move) {
  if (auto fn = handlers_of(ctx).current_move) fn(depth, move);
}
void on_nodes(void* ctx, std::uint32_t nodes) {
  if (auto fn = handlers_of(ctx).nodes) fn(nodes);
}

}  // namespace

LibraryState& library() {
  static LibraryState state;
  // The static initialiser makes the reset run once, before the first caller receives the state.
  static const bool ready = [] {
    corvan::engine_reset(state.engine);
    return true;
  }();
  (void)ready;
  return state;
}

void connect_handlers(LibraryState& state) {
  corvan::Reports& r = state.engine.reports;
  // The engine keeps this address, so the state must stay in place as long as reports can arrive.
  r.ctx = &state;
  r.poll = on_poll;
  r.timeout = on_timeout;
  r.mainline = on_mainline;
  r.current_move = on_current_move;
  r.nodes = on_nodes;
}

}  // namespace glue
CORVAN_NAMESPACE_END
