// Iterative deepening, the node search and the quiescence search.
#include "ostrel/engine/search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ostrel/engine/evaluate.h"
#include "ostrel/engine/makemove.h"
#include "platform/win32.h"

OSTREL_NAMESPACE_BEGIN

namespace {

bool is_mate(int score) { return score > kMateBand || score < -kMateBand; }

void copy_line(OstrelMove* to, const OstrelMove* from) {
  int i = 0;
  for (; i < kMaxPly && from[i]; ++i) to[i] = from[i];
  to[i] = 0;
}

}  // namespace

void TimeTarget::start(std::int32_t request_target) {
  target = request_target;
  cap = kExtensionCapFactor * std::int64_t{request_target};
}

bool TimeTarget::extend_for_fail_low() {
  if (target >= cap) return false;
  target = std::min(target * kFailLowFactor, cap);
  return true;
}

void TimeTarget::extend_for_swing(std::int64_t elapsed, int score_change) {
  if (2 * elapsed >= target && target < cap && std::abs(score_change) > kScoreSwing)
    target = std::min(target * 2, cap);
}

// Elapsed time in centiseconds (Ostrel 3: whole seconds) from the tick count.
std::uint32_t Searcher::elapsed() const {
  const std::uint32_t unit = kVersion.seconds_clock ? 1000 : 10;
  return GetTickCount() / unit - start_ / unit;
}

// The node check: the stop flag, or the target reached while not pondering.
bool Searcher::out_of_time() {
  if (flags_.stop.load(std::memory_order_relaxed)) return true;
  if (flags_.ponder.load(std::memory_order_relaxed)) return false;
  return elapsed() >= time_.target;
}

// Test hook: compares a made position with its recomputation.
void Searcher::check_make(const OstrelPosition& p) {
  if (!check_makes_ || make_fault_) return;
  make_fault_ = ostrel_position_fault(p, kKeys.stage[stage_]);
}

int Searcher::root_evaluation() { return ostrel_evaluate(plies_[0].pos, stage_, &tables_); }

// Enters `move` at the head of this ply's line, followed by the child's line.
void Searcher::update_pv(OstrelMove move, int ply) {
  OstrelMove* row = plies_[ply].pv;
  row[0] = move;
  copy_line(row + 1, plies_[ply + 1].pv);
  row[kMaxPly] = 0;
}

// Has the position at `ply` occurred 2, 4, 6 ... plies earlier within the
// reversible moves, game positions included?
bool Searcher::repetition(int ply) const {
  const int index = key_base_ + ply;
  const std::uint64_t key = keys_[index];
  const int reversible = plies_[ply].pos.fifty;
  for (int back = 2; back <= reversible && index - back >= 0; back += 2)
    if (keys_[index - back] == key) return true;
  return false;
}

// One request: set-up, then iterations 1..46 with aspiration windows.
OstrelMove Searcher::deepen(const OstrelPosition& root, std::int32_t target, const std::uint64_t* game_keys,
                            int game_count) {
  tables_.new_search();
  nodes_ = 0;
  since_check_ = 0;
  std::memset(history_, 0, sizeof(history_));
  time_.start(target);
  start_ = GetTickCount();
  best_move_ = 0;
  root_line_[0] = 0;
  make_fault_ = nullptr;

  // The stage key goes into the root key and so into every search key, and
  // into the game positions' keys, so that repetitions across both match.
  stage_ = ostrel_set_stage(root);
  stage_margin_ = kVersion.futility_margin[stage_];
  const std::uint64_t stage_key = kKeys.stage[stage_];
  const int games = game_keys ? std::clamp(game_count, 0, kMaxGameMoves + 1) : 0;
  for (int i = 0; i + 1 < games; ++i) keys_[i] = game_keys[i] ^ stage_key;
  key_base_ = games > 0 ? games - 1 : 0;

  Ply& top = plies_[0];
  top.pos = root;
  top.pos.key ^= stage_key;
  top.units = kVersion.root_units;
  top.extended = false;
  top.after_null = false;
  top.null_ok = true;
  top.pv[0] = 0;

  // A root without a legal move is answered at once.
  ostrel_generate(top.pos, top.list, Ordering{});
  bool any_legal = false;
  for (int i = 0; i < top.list.count && !any_legal; ++i) {
    OstrelPosition copy = top.pos;
    any_legal = ostrel_make_move(copy, top.list.entry[i].move) != 0;
  }
  if (!any_legal) {
    const OstrelMove none[1] = {0};
    listener_.on_line(none, top.pos.in_check ? -kInfinity : 0);
    return 0;
  }

  int last = 0, previous = 0;
  OstrelMove previous_line[kMaxPly + 1] = {0};
  for (int d = 1; d <= kMaxIteration;) {
    listener_.on_depth(d);
    if (flags_.stop.load(std::memory_order_relaxed)) return best_move_;

    // The window stays within (-infinity, infinity) also around a mate score.
    const int centre = d == 1 ? root_evaluation() : last;
    int low = std::max(centre - kAspiration, -kInfinity);
    int high = std::min(centre + kAspiration, kInfinity);
    new_best_ = false;
    bool failed_low = false, timed_out = false;
    int failures = 0, score = last;
    for (int tries = 0; tries < kAspirationTries; ++tries) {
      root_alpha_ = low;
      root_beta_ = high;
      root_failed_low_ = false;
      top.iteration_depth = d;
      const int v = search(0, low, high, d - 1);
      if (v == kTimedOut) {
        timed_out = true;
        break;
      }
      // Only the last completed try tells whether the iteration failed low:
      // a fail low that a wider window has since resolved does not count.
      failed_low = root_failed_low_;
      score = last = v;
      if (v > low && v < high) break;
      if (++failures >= 2) {
        low = -kInfinity;
        high = kInfinity;
      } else if (v <= low) {
        high = low + 1;
        low = -kInfinity;
      } else {
        low = high - 1;
        high = kInfinity;
      }
    }

    if (failed_low && !new_best_ && d > 1) {
      copy_line(root_line_, previous_line);
      if (root_line_[0]) best_move_ = root_line_[0];
    }
    // The time ran out while the root stood failed low and not pondering:
    // more time, within the cap, and the same depth again.
    if (failed_low && !flags_.ponder.load(std::memory_order_relaxed) && time_.extend_for_fail_low()) continue;
    if (!timed_out) listener_.on_line(root_line_, score);
    if (flags_.stop.load(std::memory_order_relaxed) || timed_out || (is_mate(score) && d > 2)) return best_move_;
    if (d > 1) time_.extend_for_swing(elapsed(), score - previous);
    previous = score;
    copy_line(previous_line, root_line_);
    ++d;
  }
  return best_move_;
}

// The node: alpha-beta with principal-variation windows.  `depth` counts the
// plies still searched in full below this node's moves; ply 0 is the root.
int Searcher::search(int ply, int alpha, int beta, int depth) {
  ++nodes_;
  ++since_check_;
  Ply& node = plies_[ply];
  const OstrelPosition& pos = node.pos;
  node.pv[0] = 0;
  if (ply >= kMaxPly - 1) return ostrel_evaluate(pos, stage_, &tables_);

  // 1. Time, every kNodeCheck nodes once a best move exists.
  if (ply > 0 && since_check_ > kNodeCheck && best_move_ != 0) {
    since_check_ = 0;
    if (out_of_time()) return kTimedOut;
  }
  // A node never scores below being mated at its own ply: when that already
  // reaches beta, the node fails high unsearched.  Searching it would give
  // its moves an empty window (alpha = beta), whose bounds the hash table
  // would keep as mates that do not exist.
  if (-(kInfinity - ply) >= beta) return -(kInfinity - ply);

  // 2. Repetition key; principal-variation node.
  keys_[key_base_ + ply] = pos.key;
  const bool pv_node = (ply & 1) == 0 ? (alpha == root_alpha_ && beta == root_beta_)
                                      : (alpha == -root_beta_ && beta == -root_alpha_);
  const bool in_check = pos.in_check != 0;
  Ply& child = plies_[ply + 1];

  // 3. Null move.
  bool mate_threat = false;
  if (ply > 0 && !in_check && !node.after_null && node.null_ok && pos.pieces[White] > 1 && pos.pieces[Black] > 1) {
    child.pos = pos;
    ostrel_make_null(child.pos);
    child.units = node.units;
    child.iteration_depth = node.iteration_depth;
    child.extended = false;
    child.after_null = true;
    child.null_ok = true;
    const int r = kNullReduction < depth ? search(ply + 1, -beta, 1 - beta, depth - kNullReduction - 1)
                                         : quiesce(ply + 1, -beta, 1 - beta);
    if (r == kTimedOut) return kTimedOut;
    const int v = -r;
    if (v >= beta) return v;
    if (v < -kMateStored) mate_threat = true;
  }

  // 4. Hash move, or internal deepening for one (not at the root, where the
  //    best move so far serves).
  OstrelMove hash_move = tables_.tt_move(pos.key);
  if (ply == 0 && !hash_move) hash_move = best_move_;
  if (ply > 0 && pv_node && !hash_move && depth >= 3) {
    const bool null_ok = node.null_ok;
    node.null_ok = false;
    int r = search(ply, alpha, beta, depth - 2);
    if (r != kTimedOut && r <= alpha) r = search(ply, -kInfinity, beta, depth - 2);
    node.null_ok = null_ok;
    if (r == kTimedOut) return kTimedOut;
    hash_move = node.pv[0];
    node.pv[0] = 0;
  }

  // 5. Moves and futility.
  ostrel_generate(pos, node.list, Ordering{hash_move, &history_});
  const bool futility =
      (depth == 1 || depth == 2) && !in_check && node.iteration_depth >= 3 && !node.extended && depth > 0;
  const int margin = depth == 1 ? stage_margin_ : kSecondPlyMargin + stage_margin_;

  // 6. The moves, best score first.
  int best = -(kInfinity - ply);
  int running = std::max(alpha, best);
  bool scored = false;
  OstrelMove best_move = 0;
  int legal = 0;
  for (int i = 0; i < node.list.count; ++i) {
    const OstrelMove move = node.list.select(i).move;
    child.pos = pos;
    if (!ostrel_make_move(child.pos, move)) continue;
    check_make(child.pos);
    ++legal;
    if (ply == 0 && node.iteration_depth >= 5) listener_.on_root_move(move, legal);

    // b, c. Extension units; a full ply once they reach kUnit.
    const int to = move_to(move);
    const int taken = pos.board[to].piece;
    const bool recapture = ply > 0 && (move_flags(move) & FlagCapture) && (pos.last_move & (FlagCapture << 16)) &&
                           child.pos.balance == plies_[ply - 1].pos.balance && kValue[taken] > kValue[Pawn];
    const bool pawn_move = (move_flags(move) & FlagPawnMove) != 0;
    int ext = 0;
    if constexpr (kVersion.extra_extensions) {
      if (child.pos.in_check) ext = kUnit;
      else if (in_check && node.list.count == 1) ext = kUnit;
      else if (recapture) ext = kUnit;
      else if (mate_threat || (pawn_move && (to > 48 || to <= 16))) ext = kUnit;
    } else {
      if (child.pos.in_check) ext = kUnit;
      else if (recapture) ext = kUnit;
      else if (depth < 2) ext = 0;
      else if (pawn_move && stage_ == 3) ext = 9;
      // A node entered by an extended move gives no principal-variation
      // extension, or the line would be extended at every ply to the cap.
      else if (pv_node && !node.extended) ext = kUnit;
    }
    int units = node.units + ext;
    const bool extend = units >= kUnit && node.iteration_depth < kExtensionCap;
    if (extend) units -= kUnit;
    int new_depth = depth - 1 + (extend ? 1 : 0);

    // d. Futility: one ply less for a quiet-looking move far below alpha.
    const int gain = -child.pos.balance;  // material after the move, mover's view
    const bool reduced = futility && ext == 0 && gain + margin <= running;
    if (reduced) --new_depth;

    child.units = units;
    child.iteration_depth = node.iteration_depth + (extend ? 1 : 0);
    child.extended = extend;
    child.after_null = false;
    child.null_ok = true;
    child.pv[0] = 0;
    keys_[key_base_ + ply + 1] = child.pos.key;
    const int child_depth = (units + new_depth * kUnit) / 3;

    int v;
    if (child.pos.fifty >= 100 || repetition(ply + 1)) {
      v = 0;  // e. draw
    } else if (int h; ply > 0 && (h = tables_.tt_probe(child.pos.key, -beta, -running, child_depth, ply + 1,
                                                         child.null_ok)) != kNoHashValue) {
      v = -h;  // f. hash
    } else if (new_depth >= 0) {
      // g. Frontier skip, then principal-variation search.
      if (new_depth == 0 && !extend && !reduced && gain + stage_margin_ + kSkipMargin <= running) continue;
      int r;
      if (legal == 1) {
        r = search(ply + 1, -beta, -running, new_depth);
      } else {
        r = search(ply + 1, -running - 1, -running, new_depth);
        if (r != kTimedOut && -r > running && -r < beta) r = search(ply + 1, -beta, -running, new_depth);
      }
      if (r == kTimedOut) return kTimedOut;
      v = -r;
    } else {
      if (gain + stage_margin_ <= running) continue;
      const int r = quiesce(ply + 1, -beta, -running);
      if (flags_.stop.load(std::memory_order_relaxed)) return kTimedOut;
      tables_.tt_store(child.pos.key, r, -beta, -running, child_depth, 0, ply + 1);
      v = -r;
    }

    // h. A better score; above alpha a new line.
    if (v > best) {
      best = v;
      scored = true;
    }
    if (v > running) {
      running = v;
      best_move = move;
      update_pv(move, ply);
      std::int32_t& h = history_[move_from(move)][move_to(move)];
      h = std::min<std::int32_t>(h + depth, kHistoryCap);
      if (ply == 0) {
        best_move_ = move;
        new_best_ = true;
        copy_line(root_line_, node.pv);
        // A fail high is a bound: in the mate band it is no mate distance,
        // so it waits for the re-search's score.
        if (v < beta || !is_mate(v)) listener_.on_line(root_line_, v);
      }
      if (v >= beta) break;
    }
    // i. A stop ends the node; its result is not used.
    if (flags_.stop.load(std::memory_order_relaxed)) return kTimedOut;
  }

  // 7. No legal move; root fail low; mated scores below alpha.
  if (legal == 0) return in_check ? -(kInfinity - ply) : 0;
  if (ply == 0 && best <= alpha) {
    root_failed_low_ = true;
    // The earlier line with the bound; a bound in the mate band is no mate
    // distance and is not shown.
    const int bound = scored ? best : running;
    if (root_line_[0] && !is_mate(bound)) listener_.on_line(root_line_, bound);
  }
  if (best < -kMateBand) best = running;

  // 8. Store.
  if (ply == 0 && best_move == 0) return best;
  tables_.tt_store(pos.key, best, alpha, beta, (node.units + depth * kUnit) / 3, best_move, ply);
  return best;
}

// Captures only, from a stand-pat score.
int Searcher::quiesce(int ply, int alpha, int beta) {
  ++nodes_;
  ++since_check_;
  Ply& node = plies_[ply];
  const OstrelPosition& pos = node.pos;
  if (pos.balance - stage_margin_ >= beta) return beta;
  int stand = pos.balance;
  if (alpha - stage_margin_ < pos.balance) {
    stand = ostrel_evaluate(pos, stage_, &tables_);
    if (stand == 0) stand = 1;
  }
  if (ply >= kQuiesceMaxPly || stand >= beta) return stand;
  alpha = std::max(alpha, stand);
  const int threshold = std::max(0, alpha - stage_margin_ - pos.balance);
  ostrel_generate_captures(pos, node.list, threshold);
  int best = stand;
  OstrelPosition& next = plies_[ply + 1].pos;
  for (int i = 0; i < node.list.count; ++i) {
    const MoveEntry& e = node.list.select(i);
    if (e.score < threshold) break;
    next = pos;
    if constexpr (kVersion.reduced_make) {
      ostrel_make_capture(next, e.move);
    } else {
      if (!ostrel_make_move(next, e.move)) continue;
      check_make(next);
    }
    const int v = -quiesce(ply + 1, -beta, -alpha);
    if (flags_.stop.load(std::memory_order_relaxed)) return 0;
    if (v > best) {
      best = v;
      if (v > alpha) {
        alpha = v;
        if (v >= beta) break;
      }
    }
  }
  return best;
}

OSTREL_NAMESPACE_END
