// The node search: repetition and draw tests, the node evaluation, one-ply
// extensions, the transposition and learn probes, null move with the mate
// threat, the move loop best first, and the stores.
#include "lumbra/engine/search.h"

#include "lumbra/engine/makemove.h"

namespace lumbra {
namespace {

bool is_capture(std::uint32_t move) { return (move_flags(move) & FlagCapture) != 0; }
bool is_promotion(std::uint32_t move) { return (move_flags(move) & FlagPromotion) != 0; }

// The move that led to the node (0 for a null move or none).
std::uint32_t last_move(const Position& p) { return p.game_length >= 1 ? p.record[p.game_length].move : 0; }

// Picks the best-scored remaining move into place i.
void pick(StackEntry* moves, int i, int n) {
  int best = i;
  for (int j = i + 1; j < n; ++j)
    if (moves[j].score > moves[best].score) best = j;
  if (best != i) {
    const StackEntry t = moves[i];
    moves[i] = moves[best];
    moves[best] = t;
  }
}

// A stored move that does not fit the position is not used.
bool fits(const Position& p, std::uint32_t move) {
  if (move == 0) return true;
  const int from = move_from(move);
  const int to = move_to(move);
  return from < 64 && to < 64 && p.colour[from] == p.side && p.colour[to] != p.side;
}

int total_material(const Position& p) { return p.material[White] + p.material[Black]; }

void update_pv(Engine& e, int ply, std::uint32_t move) {
  std::uint32_t* line = e.pv[ply];
  const std::uint32_t* child = e.pv[ply + 1];
  line[0] = move;
  int i = 0;
  for (; i < PlyArray && child[i] != 0; ++i) line[i + 1] = child[i];
  line[i + 1] = 0;
}

}  // namespace

void lumbra_poll_clock(Engine& e) {
  const bool pondering = e.ponder.load(std::memory_order_relaxed) != 0;
  if (lumbra_clock_check(e.clock, false, e.nodes, e.iteration_depth, pondering))
    e.stop.store(1, std::memory_order_relaxed);
  if (!pondering && e.stop_at_ponder_hit) e.stop.store(1, std::memory_order_relaxed);
}

int lumbra_evaluate_full(Engine& e, bool& draw) {
  Position& p = e.pos;
  draw = false;
  if (lumbra_special_endgame(p)) return lumbra_evaluate_endgame(p, e.tables, draw);
  AttackMaps maps;
  lumbra_attack_map(p, e.tables, White, maps.of[White]);
  lumbra_attack_map(p, e.tables, Black, maps.of[Black]);
  EvalNotes notes;
  const int score = lumbra_evaluate(p, e.tables, e.root_tables, maps, notes);
  draw = notes.draw;
  return score;
}

int lumbra_evaluate_node(Engine& e, int ply, int alpha, int beta, bool& draw) {
  Position& p = e.pos;
  const int side = p.side;
  const int opp = opponent(side);
  draw = false;
  const int material = p.material[side] - p.material[opp];

  // Pieces too few to mate, no pawns.
  if (lumbra_minor_draw(p)) {
    draw = true;
    e.positional[ply] = -material;
    return DrawScore;
  }

  // Lazy: material and the parent's positional part, when that is far
  // enough outside the window.
  const bool both_have_men = p.count[White] > 1 && p.count[Black] > 1;
  if (ply > 1 && ply != e.iteration_depth + 1 && both_have_men && !lumbra_special_endgame(p)) {
    const int inherited = -e.positional[ply - 1];
    const int lazy = clamp_evaluation(material + inherited);
    const std::uint32_t m = last_move(p);
    int margin;
    if (ply > e.budget + 3)
      margin = LazyDeep;
    else if (move_flags(m) & FlagAdvance)
      margin = LazyAfterAdvance;
    else if (ply > e.budget)
      margin = LazyQuietBase + (e.iteration_depth - ply);
    else if (m != 0 && !is_capture(m))
      margin = 2 * e.root_tables.term + LazyQuietBase;
    else
      margin = LazyDefault;
    if (ply > e.budget + 8 || lazy <= alpha - margin || lazy >= beta + margin) {
      e.positional[ply] = inherited;
      return lazy;
    }
  }

  int score = 0;
  int bits = 0;
  if (ply > 2 && e.cache.probe(side, p.key_a, p.key_b, score, bits)) {
    draw = (bits & 1) != 0;
  } else {
    score = lumbra_evaluate_full(e, draw);
    e.cache.store(side, p.key_a, p.key_b, score, draw ? 1 : 0);
  }
  e.positional[ply] = score - material;
  return score;
}

int lumbra_search(Engine& e, int ply, int depth, int alpha, int beta, bool null_child, int parent_moves) {
  Position& p = e.pos;
  const StaticTables& t = e.tables;
  e.pv[ply][0] = 0;
  ++e.nodes;
  if (ply > e.deepest) e.deepest = ply;
  if (e.nodes >= e.clock.next_check) lumbra_poll_clock(e);
  if (e.stop.load(std::memory_order_relaxed)) return 0;

  const int side = p.side;
  const int opp = opponent(side);

  // 1. Repetition of a position of the game or the line, and the fifty-move rule.
  if (ply <= e.budget + 3 && lumbra_repetition(p)) {
    e.cut_short[ply] = true;
    return DrawScore;
  }
  if (p.game_length - p.irreversible > FiftyMovePlies) return DrawScore;

  // 2. The node's static score.  (Every move made here was legal, so the
  // opposing king is never attacked.)
  const int own_king = king_square(p, side);
  const bool in_check = lumbra_attacked(p, t, own_king, opp);
  bool draw = false;
  const int stat = lumbra_evaluate_node(e, ply, alpha, beta, draw);
  if (draw) return DrawScore;
  if (ply > MaxPly) return stat;
  if (ply + e.root_best > Mate - 2) {
    e.cut_short[ply] = true;
    return stat;
  }
  const bool mate_window = alpha >= MateBand || beta <= -MateBand || alpha <= -MateBand || beta >= MateBand;

  // 3. One-ply extensions within the budget; pruning at the last plies.
  const std::uint32_t last = last_move(p);
  const bool may_extend = ply + depth + 1 <= e.budget;
  if (may_extend) {
    bool extend = in_check || (move_flags(last) & FlagAdvance);
    if (!extend && ply == 3 && is_capture(last) && p.game_length >= 2) {
      const RecordEntry& now = p.record[p.game_length];
      const RecordEntry& before = p.record[p.game_length - 1];
      extend = is_capture(before.move) && move_to(before.move) == move_to(now.move) &&
               Values[now.captured_kind] == Values[before.captured_kind];
    }
    if (extend) ++depth;
  }
  if (depth == 1 && !in_check && !mate_window && stat >= beta + DepthOneMargin) return beta;
  if (depth == 2 && ply + depth == e.iteration_depth + 1 && !in_check && !mate_window && !is_capture(last) &&
      stat + ReductionMargin < alpha)
    depth = 1;

  // 4. Transposition table, then (near the root while learning) the learn tables.
  const int alpha0 = alpha;
  const int beta0 = beta;
  int floor = -Mate - 1;
  int ceiling = Mate + 1;
  TtProbe probe;
  std::uint32_t hash_move = 0;
  {
    int score = 0;
    const int bound = lumbra_tt_probe(e.tt, side, p.key_a, p.key_b, depth < 0 ? 0 : depth, alpha, beta, score, ply,
                                      probe);
    if (!fits(p, probe.move)) probe.move = 0;
    hash_move = probe.move;
    if (bound == BoundExact) return score;
    if (bound == BoundLower) floor = score;
    if (bound == BoundUpper) ceiling = score;
    if (bound != 0 && alpha >= beta) return score;
    if (bound == 0 && e.learning && ply < LearnPlies) {
      const LearnRecord* r = lumbra_learn_find(e.learn, side, p.key_a, p.key_b, depth < 0 ? 0 : depth);
      const std::uint32_t learned = r ? r->move : 0;
      const std::uint32_t flags = move_flags(learned);
      const int promotion = (flags & FlagPromotion) ? static_cast<int>(flags & FlagPromotionKind) : 0;
      // A learned move is used only when it is a legal move here.
      if (r && fits(p, learned) &&
          (learned == 0 || lumbra_find_legal(e, move_from(learned), move_to(learned), promotion) != 0)) {
        const int lb = lumbra_apply_bound(r->bound, score_from_table(r->score, ply), alpha, beta, score);
        if (lb != BoundUpper && learned != 0) hash_move = learned;
        if (lb == BoundExact) return score;
        if (lb == BoundLower) floor = score;
        if (lb == BoundUpper) ceiling = score;
        if (lb != 0 && alpha >= beta) return score;
      }
    }
  }

  // 5. The moves: all of them, or in quiescence the captures (with checks
  // on the first quiescence ply) after the stand-pat test.
  const bool quiescence = depth <= 0 && !in_check;
  if (quiescence) {
    if (stat >= beta) return stat;
    if (stat > alpha) alpha = stat;
  }
  const int first = ply == 1 ? 0 : e.stack.last[ply - 1];
  e.stack.first[ply] = first;
  MoveSink sink{e.stack.entries + first, MoveStackEntries - first};
  if (quiescence) {
    lumbra_generate_quiescence(p, t, depth == 0, sink);
  } else {
    OrderingHints hints;
    const Killers& k = e.killers[ply];
    hints.hash_move = hash_move ? hash_move : k.mate;
    hints.killers[0] = k.cut[0];
    hints.killers[1] = k.cut[1];
    hints.killers[2] = k.best;
    hints.killers[3] = ply >= 3 ? e.killers[ply - 2].cut[0] : 0;
    hints.last_to = last ? move_to(last) : -1;
    hints.history = ply > 1 ? e.history : nullptr;
    lumbra_generate(p, t, hints, sink);
  }
  const int count = sink.count;
  e.stack.last[ply] = first + count;
  StackEntry* moves = e.stack.entries + first;

  // 6. Null move.
  if (!null_child && depth > 1 && !in_check && count >= 10 && parent_moves > 9 &&
      total_material(p) > NullMoveMaterial && !mate_window) {
    const int r = depth <= 3 || e.root_move_irreversible ? 1 : 2;
    if (lumbra_make_null(p, e.keys)) {
      const int v = -lumbra_search(e, ply + 1, depth - r - 1, -beta, 1 - beta, true, count);
      lumbra_unmake_null(p, e.keys);
      if (e.stop.load(std::memory_order_relaxed)) return 0;
      // A pass proves no mate: a cut-off answers beta.
      if (v >= beta) return beta;
      if (v < MateThreatBound && depth <= 3 && stat >= beta && ply + depth + 1 <= e.budget) ++depth;
    }
  }

  // 7. The move loop, best first.
  bool tainted = false;
  int best = quiescence ? stat : -Mate - 1;
  std::uint32_t best_move = 0;
  int legal = 0;
  for (int i = 0; i < count; ++i) {
    pick(moves, i, count);
    const std::uint32_t m = moves[i].move;
    if (quiescence && moves[i].score + stat < alpha - QuiescenceSlack && !(move_flags(m) & FlagCheck)) continue;
    // Only a king move, an evasion, en passant or a man on a line through
    // the king can leave the king attacked.
    const bool needs_test = in_check || own_king == move_from(m) || (move_flags(m) & FlagEnPassant) ||
                            t.distance.aligned[own_king][move_from(m)];
    if (!lumbra_make_move(p, e.keys, m)) continue;
    if (needs_test && lumbra_attacked(p, t, own_king == move_from(m) ? move_to(m) : own_king, opp)) {
      lumbra_unmake_move(p, e.keys);
      continue;
    }
    ++legal;
    e.cut_short[ply + 1] = false;
    const int v = -lumbra_search(e, ply + 1, depth - 1, -beta, -alpha, false, count);
    tainted |= e.cut_short[ply + 1];
    lumbra_unmake_move(p, e.keys);
    if (e.stop.load(std::memory_order_relaxed)) return 0;
    if (v > best) {
      best = v;
      best_move = m;
      if (v > alpha) {
        alpha = v;
        update_pv(e, ply, m);
        if (v >= beta) break;
      }
    }
  }

  // 8. No legal move: mate or stalemate (in quiescence the stand-pat score).
  if (legal == 0 && !quiescence) return in_check ? ply - Mate : DrawScore;
  if (best < floor) best = floor;
  if (best > ceiling) best = ceiling;

  if (best_move != 0) {
    Killers& k = e.killers[ply];
    if (best >= beta) {
      if (!is_capture(best_move) && !is_promotion(best_move)) {
        if (!same_move(best_move, k.cut[0])) {
          k.cut[1] = k.cut[0];
          k.cut[0] = best_move;
        }
        const int kind = p.kind[move_from(best_move)];
        const int shift = e.iteration_depth < 31 ? e.iteration_depth : 31;
        int h = e.history[side][kind][move_to(best_move)] + ((depth > 0 ? depth : 0) * 32 >> shift);
        e.history[side][kind][move_to(best_move)] = static_cast<std::uint8_t>(h > 255 ? 255 : h);
      }
      if (best >= MateBand) k.mate = best_move;
    } else {
      k.best = best_move;
    }
  }
  if (!tainted && !is_promotion(best_move) && depth >= 0) {
    lumbra_tt_store(e.tt, side, p.key_a, p.key_b, depth, best, alpha0, beta0, best_move, ply, e.root_age, probe.slot);
    if (e.learning && e.store_flag && ply < LearnPlies)
      lumbra_learn_store(e.learn, side, p.key_a, p.key_b, depth, best, alpha0, beta0, best_move, ply);
  }
  return best;
}

}  // namespace lumbra
