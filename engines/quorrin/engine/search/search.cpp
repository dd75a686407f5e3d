// Node search and quiescence.
#include "quorrin/engine/search/search.h"

#include <algorithm>

#include "quorrin/engine/board.h"
#include "quorrin/engine/hash.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/ordering.h"
#include "quorrin/engine/tables.h"
#include "quorrin/engine/eval/eval_masks.h"
#include "quorrin/engine/search/engine.h"
#include "quorrin/engine/search/timecontrol.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

using namespace search_constants;


// Extensions beyond twice the iteration count are halved (Quorrin 2).
int scaled(const Engine& e, int ply, int amount) {
  if constexpr (kVersion.halves_deep_extensions) {
    if (ply > 2 * e.search.iteration) return amount / 2;
  }
  return amount;
}

// The node lies on the principal variation: its window is the root's at odd
// plies and the negated root window at even plies.
bool on_pv(const Engine& e, int alpha, int beta, int ply) {
  const SearchState& s = e.search;
  return ply % 2 == 1 ? (alpha == s.node_alpha && beta == s.node_beta)
                      : (alpha == -s.node_beta && beta == -s.node_alpha);
}

// The child of a move: quiescence below one ply of depth.
int child(Engine& e, int alpha, int beta, int side, int depth, int ply) {
  return depth < kPly ? quiesce(e, alpha, beta, side, ply)
                      : search_node(e, alpha, beta, side, depth, ply, true);
}

// The principal variation below this node ends here (at a leaf, a draw or a
// hash hit).
void end_pv(Tree& t, int ply, bool hash_hit = false) {
  t.ply[ply].pv.end = ply;
  t.ply[ply].pv.hash_hit = hash_hit;
}

// A capture on the square where the previous move captured (or promoted),
// of a man worth the same, unless that move was itself such a recapture.
bool is_recapture(const Tree& t, int ply, Move m) {
  const Move prev = t.ply[ply - 1].move;
  if (prev == 0 || move_captured(m) == 0 || move_to(m) != move_to(prev)) return false;
  if (move_captured(prev) == 0 && move_promotion(prev) == 0) return false;
  if (t.ply[ply - 1].extension_flags & kExtendedRecapture) return false;
  return move_promotion(prev) != 0 ||
         kExchangeValue[move_captured(m)] == kExchangeValue[move_captured(prev)];
}

// Internal iterative deepening: a shallower search of this node finds the
// move to try first.
void find_hash_move(Engine& e, int alpha, int beta, int side, int depth, int ply) {
  Tree& t = *e.tree;
  const bool threat = t.ply[ply].mate_threat;
  const int reduced = depth - IidReduction;
  auto shallow = [&](int a) {
    return reduced < kPly ? quiesce(e, a, beta, side, ply)
                          : search_node(e, a, beta, side, reduced, ply, true);
  };
  // The ply's move slot still holds a move of another node: only a move the
  // shallow search itself fails high with may become the hash move.
  t.ply[ply].move = 0;
  int v = shallow(alpha);
  if (v <= alpha) v = shallow(-Infinity);
  Move found = 0;
  if (v >= beta)
    found = t.ply[ply].move;
  else if (t.ply[ply].pv.end > ply)
    found = t.ply[ply].pv.moves[ply];
  if (found != 0) t.ply[ply].hash_move = found;
  t.ply[ply].mate_threat = threat;
  end_pv(t, ply);
}

}  // namespace

std::int32_t draw_score(const DrawInputs& in, bool root_side) {
  std::int64_t a = in.contempt;
  if (in.draw_mode == 0) {
    if (in.move_number <= EarlyDrawLastMove)
      a -= EarlyDrawPenalty;
    else if (in.middlegame != 0)
      a -= MiddleDrawPenalty;
  }
  a = std::clamp<std::int64_t>(a, -DrawScoreLimit, DrawScoreLimit);
  return static_cast<std::int32_t>(root_side ? a : -a);
}

int draw_value(const Engine& e, int side) {
  const DrawInputs in{e.settings.contempt, e.settings.draw_mode, e.game.move_number, e.eval.middlegame};
  return draw_score(in, side == e.search.root_side);
}

bool is_pawn_push(const Tree& t, Move m, int side, int max_units) {
  if (move_piece(m) != kPawn) return false;
  const int to = move_to(m);
  const int rank = relative_rank(side, to);
  if (rank == 6) return true;
  return rank >= 5 && t.piece_units[opponent(side)] <= max_units &&
         (passed_pawn_mask(side, to) & t.pieces[opponent(side)][kPawn]) == 0;
}

void take_child_pv(Tree& t, int ply, Move m) {
  PrincipalVariation& pv = t.ply[ply].pv;
  const PrincipalVariation& below = t.ply[ply + 1].pv;
  pv.moves[ply] = m;
  const int end = std::max(below.end, ply + 1);
  for (int p = ply + 1; p < end; ++p) pv.moves[p] = below.moves[p];
  pv.end = end;
  pv.hash_hit = below.hash_hit;
}

bool count_node(Engine& e, bool time_check) {
  SearchState& s = e.search;
  ++e.tree->stats.nodes;
  if (--s.countdown != 0) return false;
  s.countdown = s.check_interval;
  if (stopped(e)) return true;
  if (time_check && time_is_up(e, false)) {
    s.abort = true;
    e.control.stop.store(true, std::memory_order_relaxed);
    return true;
  }
  return false;
}

int search_node(Engine& e, int alpha, int beta, int side, int depth, int ply, bool null_allowed) {
  Tree& t = *e.tree;
  PlyData& pd = t.ply[ply];
  const int other = opponent(side);

  // Node count and time check, the ply limit, draws by repetition.
  if (count_node(e, true)) return 0;
  if (ply >= kMaxPly) return beta;
  // The ply's list starts behind the parent's before anything below (the
  // null move, internal deepening) opens a list of its own.
  start_moves(t, ply);
  end_pv(t, ply);
  if (is_repetition(t, ply, side)) return draw_value(e, side);

  // The transposition table.
  pd.mate_threat = false;
  const int probe = probe_hash(t, ply, depth, side, alpha, beta);
  if (probe == kProbeLower) return beta;
  if (probe == kProbeUpper) return alpha;
  if (probe == kProbeExact) {
    if (alpha < beta) end_pv(t, ply, true);
    return alpha;
  }
  pd.in_check = in_check(t, side);

  // The null move.
  const int units = t.piece_units[side];
  if (null_allowed && probe != kProbeNoNull && !pd.in_check && units > 0 &&
      !(units <= NullMinorUnits && depth > NullMinorMaxDepth)) {
    pd.move = 0;
    make_null_move(t, ply);
    const int reduced = depth - NullReduction;
    const int v = -(reduced < kPly ? quiesce(e, -beta, -beta + 1, other, ply + 1)
                                   : search_node(e, -beta, -beta + 1, other, reduced, ply + 1, false));
    unmake_null_move(t, ply);
    if (stopped(e)) return 0;
    if (v >= beta) {
      ++t.stats.null_cutoffs;
      store_hash(t, ply, depth, side, kBoundLower, v, false);
      return v;
    }
    if (v < MateThreatScore) pd.mate_threat = true;
  }

  // Internal iterative deepening on the principal variation.
  if (pd.hash_move == 0 && depth > IidMinDepth && on_pv(e, alpha, beta, ply)) {
    find_hash_move(e, alpha, beta, side, depth, ply);
    if (stopped(e)) return 0;
  }

  // The moves.
  const int alpha_start = alpha;
  int legal = 0;
  start_moves(t, ply);
  while ((pd.in_check ? next_evasion(t, ply, side) : next_move(t, ply, side)) != 0) {
    const Move m = pd.move;
    int ext = -kPly;
    pd.extension_flags = 0;
    if (pd.mate_threat) {
      ext = scaled(e, ply, MateThreatExtension) - kPly;
      ++t.stats.mate_threat_extensions;
    }
    if (is_recapture(t, ply, m)) {
      ext += scaled(e, ply, RecaptureExtension);
      pd.extension_flags |= kExtendedRecapture;
      ++t.stats.recapture_extensions;
    }
    if (is_pawn_push(t, m, side, PassedPushMaxUnits) &&
        static_exchange(t, move_from(m), move_to(m), side) == kExchangeValue[move_captured(m)]) {
      ext += scaled(e, ply, PawnPushExtension);
      pd.extension_flags |= kExtendedPawnPush;
      ++t.stats.pawn_push_extensions;
    }
    make_move(t, ply, m, side);
    if (!pd.in_check && in_check(t, side)) {
      ++t.stats.nodes;  // an illegal move counts as a node
      unmake_move(t, ply, m, side);
      continue;
    }
    ++legal;
    if (in_check(t, other)) {
      ext += scaled(e, ply, CheckExtension);
      ++t.stats.check_extensions;
    }
    if (depth >= FrontierLow && depth < FrontierHigh && !pd.in_check && ext == -kPly) {
      const int v = evaluate(e, ply + 1, other, -beta - FrontierWindow, FrontierWindow - alpha);
      if (-v + FrontierMargin < alpha) ext = FrontierReduced;
    }
    int v;
    if (legal == 1) {
      if (pd.last - pd.first == 1) {
        ext += scaled(e, ply, OneReplyExtension);
        pd.extension_flags |= kExtendedOneReply;
        ++t.stats.one_reply_extensions;
      }
      v = -child(e, -beta, -alpha, other, depth + std::min(ext, 0), ply + 1);
    } else {
      const int d = depth + std::min(ext, 0);
      v = -child(e, -alpha - 1, -alpha, other, d, ply + 1);
      if (v > alpha && v < beta) v = -child(e, -beta, -alpha, other, d, ply + 1);
    }
    if (stopped(e)) {
      unmake_move(t, ply, m, side);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        record_killer_and_history(t, ply, depth, side, m);
        unmake_move(t, ply, m, side);
        store_hash(t, ply, depth, side, kBoundLower, v, pd.mate_threat);
        ++t.stats.fail_highs;
        if (legal == 1) ++t.stats.fail_highs_first;
        return v;
      }
      alpha = v;
      take_child_pv(t, ply, m);
      pd.pv.iteration = e.search.iteration;
    }
    unmake_move(t, ply, m, side);
  }

  // No move left.
  if (legal > 0) {
    if (alpha > alpha_start) {
      record_killer_and_history(t, ply, depth, side, pd.pv.moves[ply]);
      store_hash(t, ply, depth, side, kBoundExact, alpha, pd.mate_threat);
    } else {
      store_hash(t, ply, depth, side, kBoundUpper, alpha, pd.mate_threat);
    }
    return alpha;
  }
  const int v = pd.in_check ? ply - Infinity : draw_value(e, side);
  return v;
}

int quiesce(Engine& e, int alpha, int beta, int side, int ply) {
  Tree& t = *e.tree;
  PlyData& pd = t.ply[ply];
  if (ply >= kMaxPly) return beta;
  if (count_node(e, false)) return 0;
  end_pv(t, ply);

  // Stand pat.
  int best = alpha;
  const int stand = evaluate(e, ply, side, alpha, beta);
  if (stand > alpha) {
    if (stand >= beta) return stand;
    best = stand;
  }

  // Captures worth trying, keyed for the order.
  start_moves(t, ply);
  Move* const list = t.moves + pd.first;
  Move* const end = generate_captures(t, ply, side, list);
  const int material = side == kWhite ? t.material : -t.material;
  const int delta = best - material - QuiescenceDeltaMargin;
  int kept = 0;
  for (Move* it = list; it != end; ++it) {
    const Move m = *it;
    const int victim = kExchangeValue[move_captured(m)];
    if (victim + kExchangeValue[move_promotion(m)] < delta) continue;
    if (move_captured(m) == kKing) return beta;  // the previous move was illegal
    const int mover = kExchangeValue[move_piece(m)];
    int key = victim;
    if (mover > victim || (mover == victim && delta > 0)) {
      key = static_exchange(t, move_from(m), move_to(m), side);
      if (key < 0) continue;
    }
    list[kept] = m;
    t.sort_keys[pd.first + kept] = key;
    ++kept;
  }
  pd.last = pd.first + kept;
  sort_moves(t, pd.first, pd.last);

  const int other = opponent(side);
  for (int i = pd.first; i < pd.last; ++i) {
    const Move m = t.moves[i];
    pd.move = m;
    make_move(t, ply, m, side);
    const int v = -quiesce(e, -beta, -best, other, ply + 1);
    unmake_move(t, ply, m, side);
    if (stopped(e)) return 0;
    if (v > best) {
      if (v >= beta) return v;
      best = v;
      take_child_pv(t, ply, m);
    }
  }
  return best;
}

QUORRIN_NAMESPACE_END
