// The thirteen exports of the library over its one engine, and the listener
// that turns the engine's reports into calls of the four callbacks.
#include "lumbra/engine/engine.h"
#include "lumbra/glue/lumbra_library.h"

namespace {

// Every export works on this one object, so the callbacks below can ignore their context pointer.
lumbra::Engine g_engine;

// A move word as the callbacks take it.
LumbraMove to_lumbra_move(std::uint32_t m) {
  const std::uint32_t flags = lumbra::move_flags(m);
  // The kind bits are read only under the promotion flag; any other move gets kind 0 and so letter
  // 0.
  const int kind = (flags & lumbra::FlagPromotion) ? static_cast<int>(flags & lumbra::FlagPromotionKind) : 0;
  return {lumbra::move_from(m), lumbra::move_to(m), kind ? lumbra::PromotionLetters[kind] : 0};
}

// Records handed out live here and are valid during the callback only.
LumbraMove g_move;
// Each report overwrites the line from the start, and entries past the reported count keep older
// moves, so a client must go by the count.
LumbraMove g_line[lumbra::BestLineLength];

void on_depth(void*, int depth, int deepest) { ShowDepth(depth, deepest); }

void on_nodes(void*, std::uint32_t nodes, int high) { ShowNodes(nodes, high); }

void on_move(void*, std::uint32_t move, int index, int total) {
  // One shared record serves all move reports, so the next one replaces it.
  g_move = to_lumbra_move(move);
  ShowMove(&g_move, index, total);
}

void on_mainline(void*, const std::uint32_t* line, int limit, int score) {
  // Both bounds are tested before line[n] is read, so a line without a closing 0 is still cut at
  // the limit or at the size of g_line.
  int n = 0;
  for (; n < limit && n < lumbra::BestLineLength && line[n] != 0; ++n) g_line[n] = to_lumbra_move(line[n]);
  ShowMainline(g_line, n, score);
}

// Sets the same four pointers each time, so repeated calls do no harm.
void connect_listener() {
  g_engine.listener.show_depth = on_depth;
  g_engine.listener.show_nodes = on_nodes;
  g_engine.listener.show_move = on_move;
  g_engine.listener.show_mainline = on_mainline;
}

}  // namespace

LUMBRA_API int LUMBRA_CALL LumbraInit(int hash_kb, const char* folder) {
  // The callbacks are connected first, so they are in place while the engine initialises.
  connect_listener();
  return lumbra::lumbra_init(g_engine, hash_kb, folder);
}

LUMBRA_API int LUMBRA_CALL LumbraExit() { return lumbra::lumbra_exit(g_engine); }

LUMBRA_API int LUMBRA_CALL LumbraSetPosition(const char* text) { return lumbra::lumbra_set_position(g_engine, text); }

LUMBRA_API int LUMBRA_CALL LumbraSetStartPosition() {
  // The answer is 0 in any case, as it is for the time, blitz and infinite setters below.
  lumbra::lumbra_set_start_position(g_engine);
  return 0;
}

LUMBRA_API int LUMBRA_CALL LumbraEnterMove(const LumbraMove* move) {
  // A null record is never read; it reaches the engine as squares -1 and -1, which lie off the
  // board, and the engine's answer goes back to the caller.
  if (move == nullptr) return lumbra::lumbra_enter_move(g_engine, -1, -1, 0);
  return lumbra::lumbra_enter_move(g_engine, move->from, move->to, move->promotion);
}

LUMBRA_API int LUMBRA_CALL LumbraSetTime(int moves_to_go, int seconds) {
  lumbra::lumbra_set_time(g_engine, moves_to_go, seconds);
  return 0;
}

LUMBRA_API int LUMBRA_CALL LumbraSetBlitz(int seconds, int increment) {
  lumbra::lumbra_set_blitz(g_engine, seconds, increment);
  return 0;
}

LUMBRA_API int LUMBRA_CALL LumbraSetInfinite() {
  lumbra::lumbra_set_infinite(g_engine);
  return 0;
}

// Unlike the three setters above, this passes on the engine's own answer.
LUMBRA_API int LUMBRA_CALL LumbraSetDepth(int depth) { return lumbra::lumbra_set_depth(g_engine, depth); }

LUMBRA_API int LUMBRA_CALL LumbraAnalyse(int lines, int ponder) {
  connect_listener();
  return lumbra::lumbra_analyse(g_engine, lines, ponder);
}

// Nothing comes back from this call, so the caller cannot tell from it whether an analysis was
// running.
LUMBRA_API void LUMBRA_CALL LumbraStopAnalyse() { lumbra::lumbra_stop_analyse(g_engine); }

LUMBRA_API int LUMBRA_CALL LumbraPonderingOff() { return lumbra::lumbra_pondering_off(g_engine); }

LUMBRA_API void LUMBRA_CALL LumbraNextBest() { lumbra::lumbra_next_best(g_engine); }
