// The operations the library exports: start and end, position set-up and
// game moves, the clock modes, and the analysis with its three requests
// that may come while it runs.
#include "lumbra/engine/engine.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "lumbra/engine/makemove.h"
#include "lumbra/engine/position_text.h"
#include "lumbra/engine/search.h"

namespace lumbra {
namespace {

// Runs an engine record from start-up to release: it sets up positions, enters game moves, chooses
// clock modes and starts the analysis. Start-up must come first, as it builds the tables and
// allocates the hash memory that the rest works on. A refused position text clears the valid flag,
// and game moves and analysis are then turned away until a position is accepted or a new game
// starts. Requests during an analysis go through atomics.
constexpr char IllegalPosition[] = "LumbraSetPosition: illegal position obtained thru FEN-string\n%.*s\n";

void clear_hash(Engine& e) {
  e.tt.clear();
  e.cache.clear();
}

// A message about a refused game move.
int log_illegal_move(Engine& e, int from, int to) {
  char text[96];
  std::snprintf(text, sizeof text, "LumbraEnterMove: Illegal Move: %d -> %d!", from, to);
  return lumbra_log(e.log, text);
}

}  // namespace

void lumbra_new_game(Engine& e) {
  std::memset(e.killers, 0, sizeof e.killers);
  std::memset(e.history, 0, sizeof e.history);
  e.stop.store(1, std::memory_order_relaxed);
  e.depth_cap = DefaultDepthCap;
  clear_hash(e);
  // The keys must be drawn before the position is set up below, which computes its key halves from
  // them.
  lumbra_draw_keys(e.keys);
  lumbra_initial_board(e.pos);
  // The clock of the current mode, set up anew.
  lumbra_clock_setup(e.clock, e.clock.mode, e.clock.seconds[White], e.clock.moves_setting, e.clock.increment);
  lumbra_setup_position(e.pos, e.keys);
  e.position_valid = true;
  lumbra_clock_check(e.clock, true, 0, 0, true);
}

int lumbra_init(Engine& e, int hash_kb, const char* folder) {
  lumbra_build_tables(e.tables);
  lumbra_join_path(e.log.path, folder, "Lumbra.Log");
  lumbra_learn_open(e.learn, folder);
  const int kilobytes = e.tt.allocate(hash_kb);
  e.cache.allocate();
  // Set before the first clock set-up, whose check schedules the next reading at 0 + interval
  // nodes.
  e.clock.interval = NodeCheckStart;
  // Must precede the new game, which sets the clock up again from the mode and seconds it finds
  // there.
  lumbra_set_infinite(e);
  lumbra_new_game(e);
  return kilobytes;
}

int lumbra_exit(Engine& e) {
  e.tt.release();
  e.cache.release();
  return lumbra_learn_close(e.learn);
}

void lumbra_set_start_position(Engine& e) { lumbra_new_game(e); }

int lumbra_set_position(Engine& e, const char* text) {
  // A text without its end within the working buffer is refused unread.
  std::size_t length = 0;
  while (text && length < PositionTextLimit && text[length] != '\0') ++length;
  const bool fits = text != nullptr && length < PositionTextLimit;
  // Parsing into the scratch position keeps a half-read text out of the game position, which is
  // replaced only on success.
  if (fits && lumbra_parse_fen(e.scratch, e.keys, e.tables, text) == 0) {
    std::memcpy(&e.pos, &e.scratch, sizeof e.pos);
    e.position_valid = true;
    clear_hash(e);
    return 0;
  }
  e.position_valid = false;
  char message[PositionTextLimit];
  // The precision bounds the read of a text whose end was not found, and a null text prints as
  // empty.
  std::snprintf(message, sizeof message, IllegalPosition, static_cast<int>(length), text ? text : "");
  return lumbra_log(e.log, message);
}

// Generated moves may leave the own king attacked, so the first one that matches is made on the
// board, tested and taken back. The position is thus changed for a moment and must not be in use
// by a search.
std::uint32_t lumbra_find_legal(Engine& e, int from, int to, int promotion) {
  Position& p = e.pos;
  StackEntry moves[RootMovesMax];
  MoveSink sink{moves, RootMovesMax};
  lumbra_generate(p, e.tables, OrderingHints{}, sink);
  // Kept from before the move, because the king to test is the mover's.
  const int side = p.side;
  for (int i = 0; i < sink.count; ++i) {
    const std::uint32_t m = moves[i].move;
    const std::uint32_t flags = move_flags(m);
    const int kind = (flags & FlagPromotion) ? static_cast<int>(flags & FlagPromotionKind) : 0;
    if (move_from(m) != from || move_to(m) != to || kind != promotion) continue;
    if (!lumbra_make_move(p, e.keys, m)) return 0;
    const bool legal = !lumbra_attacked(p, e.tables, king_square(p, side), opponent(side));
    lumbra_unmake_move(p, e.keys);
    return legal ? m : 0;
  }
  return 0;
}

// Answers the mover's colour, 0 or 1, when the move is made; every refusal answers what the log
// call returns and leaves the move unmade.
int lumbra_enter_move(Engine& e, int from, int to, int letter) {
  Position& p = e.pos;
  if (!e.position_valid || from < 0 || from > 63 || to < 0 || to > 63) return log_illegal_move(e, from, to);
  // With 1200 entries and 100 reserved, moves are refused from game length 1100 on, so the search
  // still has room for its own.
  if (p.game_length >= GameRecordCapacity - SearchRecordReserve) {
    char text[96];
    std::snprintf(text, sizeof text, "LumbraEnterMove: game record full: %d -> %d!", from, to);
    return lumbra_log(e.log, text);
  }
  // A pawn reaching its last rank promotes to the piece the letter names.
  int promotion = 0;
  const bool promotes = p.kind[from] == Pawn && p.colour[from] == p.side && own_rank(p.side, to) == 8;
  if (promotes) {
    const int upper = std::toupper(static_cast<unsigned char>(letter & 0xff));
    // The letter's index is the piece kind: 'q' becomes 'Q' at index 5, Queen. Pawn and king
    // letters lie outside the loop and are refused.
    for (int k = Knight; k <= Queen; ++k)
      if (letter > 0 && letter < 256 && PromotionLetters[k] == upper) promotion = k;
    if (promotion == 0) return log_illegal_move(e, from, to);
  }
  const std::uint32_t move = lumbra_find_legal(e, from, to, promotion);
  if (move == 0) return log_illegal_move(e, from, to);
  const int colour = p.side;
  lumbra_make_move(p, e.keys, move);
  return colour;
}

void lumbra_set_time(Engine& e, int moves_to_go, int seconds) {
  lumbra_clock_setup(e.clock, ClockMovesToGo, seconds, moves_to_go, 0);
  // Lifts a cap left by an earlier depth setting.
  e.depth_cap = DefaultDepthCap;
}

void lumbra_set_blitz(Engine& e, int seconds, int increment) {
  lumbra_clock_setup(e.clock, ClockBlitz, seconds, BlitzMovesToGo, increment);
  e.depth_cap = DefaultDepthCap;
}

void lumbra_set_infinite(Engine& e) {
  lumbra_clock_setup(e.clock, ClockInfinite, InfiniteSeconds, 1, 0);
  e.depth_cap = DefaultDepthCap;
}

int lumbra_set_depth(Engine& e, int depth) {
  // Comes first because it resets the depth cap. A depth of 40 is then capped at 28, yet 40 is
  // what the call answers.
  lumbra_set_infinite(e);
  e.depth_cap = depth < 1 ? 1 : depth > DeepestDepthCap ? DeepestDepthCap : depth;
  return depth;
}

int lumbra_analyse(Engine& e, int lines, int ponder) {
  e.selector.store(lines, std::memory_order_relaxed);
  e.ponder.store(ponder != 0 ? 1 : 0, std::memory_order_relaxed);
  e.clock.credit.store(0, std::memory_order_relaxed);
  if (e.listener.show_depth) e.listener.show_depth(e.listener.ctx, 1, 1);
  const int side = e.pos.side;
  // Without a valid position the listener has already been told depth 1, but no search runs.
  if (!e.position_valid) return side;
  lumbra_deepen(e);
  return side;
}

// Just raises the flag and returns without waiting for the search to end.
void lumbra_stop_analyse(Engine& e) { e.stop.store(1, std::memory_order_relaxed); }

int lumbra_pondering_off(Engine& e) {
  e.ponder.store(0, std::memory_order_relaxed);
  return lumbra_clock_ponder_off(e.clock);
}

void lumbra_next_best(Engine& e) {
  int v = e.selector.load(std::memory_order_relaxed);
  // Counts down but jumps from 1 to -2, so 3 goes to 2, 1, -2, -3. A failed exchange reloads v, so
  // a concurrent change is not lost.
  while (!e.selector.compare_exchange_weak(v, v == 1 ? -2 : v - 1, std::memory_order_relaxed)) {
  }
}

}  // namespace lumbra
