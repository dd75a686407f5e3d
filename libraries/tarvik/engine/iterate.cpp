// The search drivers: per-search reset, root draw tests, root list and
// the deepening loops.
#include "tarvik/engine/iterate.h"

#include "platform/win32.h"
#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"

namespace tarvik {

int tarvik_repetitions(const Position& pos, std::uint32_t check) {
  const int n = pos.n;
  const int b = pos.cur->irreversible;
  if (n - 5 >= b + 96) return 50;
  int count = 0;
  for (int i = n - 5; i >= b && i >= 0; i -= 2)
    if (pos.history[i] == check) ++count;
  return count;
}

int tarvik_root_draw(const Position& pos) {
  const PlyRecord& p = *pos.cur;
  if (tarvik_repetitions(pos, key_high(p.key)) >= 2) return 1;
  if (p.pawns[White] == 0 && p.pawns[Black] == 0 && !in_check(p.check) && p.material[White] <= 4 &&
      p.material[Black] <= 4)
    return 1;
  return 0;
}

int tarvik_root_moves(Engine& e, int side) {
  Position& pos = e.pos;
  SearchState& s = e.search;
  s.root_count = 0;
  s.root_key = pos.cur->key;
  pos.cur->alpha = side == White ? -MateScore : MateScore;
  tarvik_generate_side(pos, side);
  const PlyRecord& root = *pos.cur;
  for (int i = root.list_start; i < root.list_end && s.root_count < MaxRootMoves; ++i) {
    const Move m = pos.moves[i].move;
    if (!tarvik_make_side(pos, side, m)) continue;
    RootMove& r = s.root[s.root_count++];
    r = RootMove{};
    r.move = m;
    tarvik_unmake_side(pos, side);
  }
  return s.root_count;
}

bool tarvik_time_up(Engine& e, std::uint32_t now_ms) {
  SearchClock& c = e.clock;
  const std::int32_t elapsed = tarvik_elapsed_tenths(c, now_ms);
  c.elapsed.store(elapsed, std::memory_order_relaxed);
  if (elapsed > c.largest.load(std::memory_order_relaxed)) c.largest.store(elapsed, std::memory_order_relaxed);
  return tarvik_time_is_up(c.iteration_depth.load(std::memory_order_relaxed), c.depth_cap.load(std::memory_order_relaxed),
                           c.budget.load(std::memory_order_relaxed), c.extra.load(std::memory_order_relaxed), elapsed);
}

void tarvik_start_search(Engine& e) {
  tarvik_reset_plies(e.pos);
  SearchClock& c = e.clock;
  c.start_ms.store(GetTickCount(), std::memory_order_relaxed);
  c.elapsed.store(0, std::memory_order_relaxed);
  c.largest.store(0, std::memory_order_relaxed);
  e.stop.store(0, std::memory_order_relaxed);
  e.nodes.reset(e.pos);
  const Budget b = tarvik_time_budget(e.clock_setting, e.pos.moves_since_setup);
  c.total.store(b.total, std::memory_order_relaxed);
  c.budget.store(b.budget, std::memory_order_relaxed);
  c.extra.store(0, std::memory_order_relaxed);
  c.depth_cap.store(e.clock_setting.depth_cap, std::memory_order_relaxed);
}

bool tarvik_search_root(Engine& e, int lines, int depth_cap) {
  (void)lines;
  (void)depth_cap;
  if (e.stop.load(std::memory_order_relaxed)) return false;
  tarvik_build_schedule(e);
  const int side = e.pos.side;
  e.search.side = side;
  if (tarvik_root_draw(e.pos)) return false;
  if (tarvik_root_moves(e, side) == 0) return false;
  return false;
}

}  // namespace tarvik
