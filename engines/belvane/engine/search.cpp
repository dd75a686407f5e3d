// The search.  Every node works in its own ply record: the move it tries,
// its alpha, best value and best move, its hash claim and the resume point
// of the generator it runs.  A node's beta is its parent's alpha, negated.
#include "belvane/engine/search.h"

#include <cstring>

#include "belvane/engine/attacks.h"
#include "belvane/engine/board.h"
#include "belvane/engine/hash.h"
#include "belvane/engine/makemove.h"
#include "belvane/engine/movegen.h"
#include "belvane/engine/ordering.h"
#include "belvane/engine/perft.h"
#include "belvane/engine/prepare.h"
#include "platform/win32.h"

BELVANE_NAMESPACE_BEGIN
namespace {

// Search constants.
constexpr Score kAspiration = 80;     // root window around the last root score
constexpr Score kFrontierMargin = 128; // a depth-1 node this far below alpha searches tactics only
constexpr int kPollInterval = kVersion.poll_interval;  // full-width node ends between two clock reads
constexpr Score kMateThreat = -0x6000; // a null-move value this low means a mate threat
constexpr Score kNoBest = 0x7fffffff;  // the root's best value: never raised by a move

enum Outcome { kGoOn, kCutOff, kUnwind };

// The few moves a node has already tried from the hash table, the killer
// and the best move two plies up, which the generator stages skip.
struct Tried {
  int n = 0;
  int from[4] = {};
  int to[4] = {};
  bool has(int f, int t) const {
    for (int i = 0; i < n; ++i)
      if (from[i] == f && to[i] == t) return true;
    return false;
  }
  void add(int f, int t) {
    if (n < 4) {
      from[n] = f;
      to[n] = t;
      ++n;
    }
  }
};

inline bool no_move(int f, int t) { return f == t; }
// Does move a take back move b (the same piece back to where it came from)?
inline bool reverses(const Ply& a, const Ply& b) { return a.from == b.to && a.to == b.from && a.from != a.to; }

class Searcher {
 public:
  explicit Searcher(Engine& e) : e_(e), s_(e.search) {}

  // One root move (record 1) made, searched below and taken back: its value.
  Score root_move(int i);

 private:
  Outcome search_move(int k, int from, int to, std::uint8_t kind);
  Outcome search_once(int k, int from, int to, std::uint8_t flags, std::uint8_t& played, bool& legal);
  Outcome account(int k, int from, int to, std::uint8_t played, Score value, bool quiet);

  void enter(int j);
  Score static_value(int j) const { return -e_.rec(j - 1).search_score; }
  Score full_width(int j);
  Score frontier(int j, int depth);
  Score evasion(int j);
  Score quiescence(int j, bool with_hash);
  Outcome null_move(int j, Score stat, int depth);
  Score node_end(int j, int depth);
  Score unwind() {
    s_.unwinding = true;
    return 0;
  }
  bool stop_requested() const { return (s_.control.load(std::memory_order_relaxed) & kControlStop) != 0; }

  // Move stages shared by the node kinds.
  Outcome try_stored(int j, int from, int to, Tried& tried, int filter);
  Outcome first_stages(int j, Tried& tried);
  Outcome run_generator(int j, Gen kind, int target, const Tried& tried, bool skip_recaptures, int filter);
  enum Filter { kAny, kTacticalOrCheck, kTacticalOnly };
  bool passes(int j, int from, int to, int filter);

  Engine& e_;
  SearchState& s_;
};

void Searcher::enter(int j) {
  Ply& r = e_.rec(j);
  r.alpha = e_.rec(j - 2).alpha;
  r.flags = 0;
  r.hash_entry = nullptr;
  r.hash_from = r.hash_to = kCellA1;
  if (j <= kPvPlies + 1) s_.pv_length[j] = 0;
}

// Makes, searches and takes back one move at node k; every promotion piece
// in turn below the root.
Outcome Searcher::search_move(int k, int from, int to, std::uint8_t kind) {
  for (std::uint8_t flags = kind;;) {
    std::uint8_t played = 0;
    bool legal = true;
    const Outcome o = search_once(k, from, to, flags, played, legal);
    if (o != kGoOn || !legal) return o;
    if (!is_promotion(played) || (played & kKindMask) == kPromoteKnight) return kGoOn;
    flags = static_cast<std::uint8_t>((played & kKindMask) + 0x20);
  }
}

Outcome Searcher::search_once(int k, int from, int to, std::uint8_t flags, std::uint8_t& played, bool& legal) {
  Ply& p = e_.rec(k);
  const Ply& parent = e_.rec(k - 1);
  const Score v = do_move(e_, k, from, to, static_cast<std::uint8_t>((flags & kKindMask) | (p.flags & kSearchMarks)));
  played = p.flags & kKindMask;
  p.castling = rights_after(parent.castling, from, to);
  const bool capture = p.captured != 0;
  int child = parent.child_depth - 1;
  if (((parent.flags & kMarkEqualTrade) && capture && to == parent.to) ||
      ((parent.flags & kMarkThreat) && to != parent.to))
    ++child;
  if (child < -127) child = -127;
  const bool check = p.check != 0;
  if (check) p.flags |= kMarkThreat;
  Score value;
  if (check || child > 0) {
    if (exposes_own_king(e_, k)) {
      undo_move(e_, k);
      legal = false;
      return kGoOn;
    }
    p.child_depth = static_cast<std::int8_t>(child);
    value = check ? evasion(k + 1) : full_width(k + 1);
  } else {
    if (v <= p.alpha) {
      // Not worth a look below; its static value may still be the best
      // value of the node, when the move is legal.
      if (v > p.best) {
        legal = !exposes_own_king(e_, k);
        if (legal) {
          p.best = v;
          p.best_from = from;
          p.best_to = to;
        }
      }
      undo_move(e_, k);
      return kGoOn;
    }
    if (exposes_own_king(e_, k)) {
      undo_move(e_, k);
      legal = false;
      return kGoOn;
    }
    p.child_depth = static_cast<std::int8_t>(child);
    value = quiescence(k + 1, child == 0);
  }
  if (value == kScoreMin) value = 0;  // no legal move and not in check: stalemate
  value = -value;
  undo_move(e_, k);
  if (s_.unwinding) return kUnwind;
  const bool quiet = !capture && !is_promotion(p.flags) && parent.check == 0;
  return account(k, from, to, played, value, quiet);
}

Outcome Searcher::account(int k, int from, int to, std::uint8_t played, Score value, bool quiet) {
  Ply& p = e_.rec(k);
  const Score beta = -e_.rec(k - 1).alpha;
  if (value > p.best) {
    p.best = value;
    p.best_from = from;
    p.best_to = to;
  }
  if (value <= p.alpha) return kGoOn;
  p.flags |= kMarkImproved;
  p.alpha = value;
  if (quiet) count_history(e_, e_.board[from]);
  if (value >= beta) {
    p.flags |= kMarkCutoff;
    return kCutOff;
  }
  p.flags |= kMarkExact;
  if (k <= kPvPlies) {
    const int below = k + 1 <= kPvPlies ? s_.pv_length[k + 1] : 0;
    const int n = below < kPvPlies - k ? below : kPvPlies - k;
    BelvaneMove m{static_cast<std::uint8_t>(cell_square(from)), static_cast<std::uint8_t>(cell_square(to)),
                  static_cast<std::uint8_t>(e_.slot_piece[e_.board[from]] | (p.captured ? 0x80 : 0)), played};
    s_.pv[k][0] = m;
    for (int i = 0; i < n; ++i) s_.pv[k][i + 1] = s_.pv[k + 1][i];
    s_.pv_length[k] = n + 1;
    p.best_packed = m;
  }
  return kGoOn;
}

bool Searcher::passes(int j, int from, int to, int filter) {
  if (filter == kAny) return true;
  return exchange_filter(e_, j, from, to);
}

// The hash move, the killer or the best move two plies up, when the position
// allows it (and the filter of the node kind lets it through).
Outcome Searcher::try_stored(int j, int from, int to, Tried& tried, int filter) {
  if (no_move(from, to) || tried.has(from, to)) return kGoOn;
  std::uint8_t flags = 0;
  const int kind = filter == kTacticalOnly ? validate_tactical_move(e_, j, from, to, flags)
                                           : validate_move(e_, j, from, to, flags);
  if (kind == kInvalid) return kGoOn;
  if (filter == kTacticalOrCheck && kind != kTacticalMove && !gives_check(e_, j, from, to)) return kGoOn;
  if (!passes(j, from, to, filter)) return kGoOn;
  tried.add(from, to);
  return search_move(j, from, to, flags & kKindMask);
}

// The first stages of full-width and frontier nodes: the hash move, the
// recaptures, the killer and the best move two plies up.
Outcome Searcher::first_stages(int j, Tried& tried) {
  const Ply& r = e_.rec(j);
  const Ply& parent = e_.rec(j - 1);
  Outcome o = try_stored(j, r.hash_from, r.hash_to, tried, kAny);
  if (o == kGoOn) o = run_generator(j, Gen::Capturers, parent.to, tried, false, kAny);
  // A killer onto the previous move's cell is a recapture, already tried.
  if (o == kGoOn && r.killer_to != parent.to) o = try_stored(j, r.killer_from, r.killer_to, tried, kAny);
  if (o == kGoOn && e_.rec(j - 2).best_to != parent.to)
    o = try_stored(j, e_.rec(j - 2).best_from, e_.rec(j - 2).best_to, tried, kAny);
  return o;
}

Outcome Searcher::run_generator(int j, Gen kind, int target, const Tried& tried, bool skip_recaptures,
                                int filter) {
  const int prev_to = e_.rec(j - 1).to;
  gen_start(e_, j, kind, target);
  GenMove m;
  while (gen_next(e_, j, m)) {
    if (tried.has(m.from, m.to)) continue;
    if (skip_recaptures && m.to == prev_to && e_.board[m.to] > 0) continue;
    if (!passes(j, m.from, m.to, filter)) continue;
    const Outcome o = search_move(j, m.from, m.to, m.kind);
    if (o != kGoOn) return o;
  }
  return kGoOn;
}

Score Searcher::node_end(int j, int depth) {
  Ply& r = e_.rec(j);
  if ((r.flags & kMarkImproved) && r.best_to != e_.rec(j - 1).to) {
    r.killer_from = r.best_from;
    r.killer_to = r.best_to;
  }
  store_hash(e_, j, depth);
  return r.best;
}

Score Searcher::full_width(int j) {
  enter(j);
  Ply& r = e_.rec(j);
  const Ply& parent = e_.rec(j - 1);
  const int depth = parent.child_depth;
  const Score stat = static_value(j);
  r.node_value = parent.search_score;
  if (j >= kPlyRecords - 1) return stat;
  if (depth == 1 && stat + kFrontierMargin < r.alpha) return frontier(j, depth);
  r.best = kScoreMin;
  Score value;
  const HashProbe hp = probe_hash(e_, j, depth);
  if (hp.hit && hp.depth >= depth && use_hash_score(e_, j, hp, value)) return value;
  if (e_.eval.null_reduction > 0 && parent.from != parent.to && (parent.material & 0xff) != 0 &&
      stat + s_.null_margin >= -parent.alpha) {
    const Outcome o = null_move(j, stat, depth);
    if (o == kUnwind) return unwind();
    if (o == kCutOff) return node_end(j, depth);
  }
  Tried tried;
  Outcome o = first_stages(j, tried);
  if (o == kGoOn) o = run_generator(j, Gen::Captures, 0, tried, true, kAny);
  if (o == kGoOn) o = run_generator(j, Gen::Quiet, 0, tried, false, kAny);
  if (o == kUnwind) return unwind();
  if (o == kGoOn && --s_.poll < 0) {
    s_.poll = kPollInterval;
    if (time_up(e_, s_.maximum_ms) || stop_requested()) return unwind();
  }
  return node_end(j, depth);
}

// A depth-1 node far below alpha: the hash move, recaptures, killer, the
// best move two plies up, the moves that may give check and en passant.
Score Searcher::frontier(int j, int depth) {
  Ply& r = e_.rec(j);
  const Ply& parent = e_.rec(j - 1);
  r.best = static_value(j);
  Score value;
  const HashProbe hp = probe_hash(e_, j, depth);
  if (hp.hit && hp.depth >= depth && use_hash_score(e_, j, hp, value)) return value;
  Tried tried;
  Outcome o = first_stages(j, tried);
  if (o == kGoOn) o = run_generator(j, Gen::Checks, 0, tried, true, kAny);
  if (o == kGoOn && (parent.flags & kKindMask) == kKindDouble)
    o = run_generator(j, Gen::EnPassant, 0, tried, false, kAny);
  if (o == kUnwind) return unwind();
  if (stop_requested()) return unwind();
  return node_end(j, depth);
}

// The side to move is in check: captures of the checker, blocks, king steps.
Score Searcher::evasion(int j) {
  enter(j);
  Ply& r = e_.rec(j);
  const Ply& parent = e_.rec(j - 1);
  const int depth = parent.child_depth;
  if (j >= kPlyRecords - 1) return static_value(j);
  if constexpr (kVersion.perpetual_check_draw) {
    if (j >= 5 && reverses(e_.rec(j - 1), e_.rec(j - 3)) && reverses(e_.rec(j - 2), e_.rec(j - 4)) &&
        !e_.rec(j - 3).captured && !e_.rec(j - 4).captured)
      return 0;
  }
  r.best = mated_score(j);
  Score value;
  const HashProbe hp = probe_hash(e_, j, depth);
  if (hp.hit && (hp.depth >= depth || depth < 0) && use_hash_score(e_, j, hp, value)) return value;
  const std::uint8_t check = parent.check;
  const int checker = parent.checker;
  const int king = e_.rec(j - 2).king;
  const bool double_check = check == 0xff;
  const bool blockable = !double_check && !(check & kAttContact);
  const int step = diff_step(checker - king);
  auto between = [&](int cell) {
    if (!blockable || !step) return false;
    for (int c = king + step; c != checker; c += step)
      if (c == cell) return true;
    return false;
  };
  Tried tried;
  Outcome o = kGoOn;
  // In a double check only the king may move.
  if (!no_move(r.hash_from, r.hash_to) &&
      (r.hash_from == king || (!double_check && r.hash_to == checker) ||
       (between(r.hash_to) && e_.board[r.hash_to] == 0)))
    o = try_stored(j, r.hash_from, r.hash_to, tried, kAny);
  // Then the evasions in the order perft walks them: captures of the
  // checker, blocks from the king outwards, king steps, en passant.
  NodeWalk walk;
  int from, to;
  std::uint8_t kind;
  while (o == kGoOn && next_node_move(e_, j, walk, from, to, kind))
    if (!tried.has(from, to)) o = search_move(j, from, to, kind);
  if (o == kUnwind) return unwind();
  return node_end(j, depth);
}

// Depth 0 (with the hash table) and below (without): the static value
// stands unless a capture, a promotion or (at depth 0) a check does better,
// each passing the exchange filter.
Score Searcher::quiescence(int j, bool with_hash) {
  enter(j);
  Ply& r = e_.rec(j);
  const Ply& parent = e_.rec(j - 1);
  const int depth = parent.child_depth;
  const Score stat = static_value(j);
  if (j >= kPlyRecords - 1) return stat;
  if (stat > r.alpha) r.alpha = stat;
  r.best = stat;
  Tried tried;
  Outcome o = kGoOn;
  if (with_hash) {
    Score value;
    const HashProbe hp = probe_hash(e_, j, depth);
    if (hp.hit && hp.depth >= depth && use_hash_score(e_, j, hp, value)) return value;
    o = try_stored(j, r.hash_from, r.hash_to, tried, kTacticalOrCheck);
  }
  if (o == kGoOn) o = run_generator(j, Gen::Capturers, parent.to, tried, false, kTacticalOrCheck);
  const int stored_filter = with_hash ? kTacticalOrCheck : kTacticalOnly;
  if (o == kGoOn && r.killer_to != parent.to) o = try_stored(j, r.killer_from, r.killer_to, tried, stored_filter);
  if (o == kGoOn && with_hash && e_.rec(j - 2).best_to != parent.to)
    o = try_stored(j, e_.rec(j - 2).best_from, e_.rec(j - 2).best_to, tried, stored_filter);
  if (o == kGoOn) o = run_generator(j, with_hash ? Gen::Checks : Gen::Captures, 0, tried, true, kTacticalOrCheck);
  if (o == kGoOn && with_hash && (parent.flags & kKindMask) == kKindDouble)
    o = run_generator(j, Gen::EnPassant, 0, tried, false, kAny);
  if (o == kUnwind) return unwind();
  if (!with_hash && stop_requested()) return unwind();
  return node_end(j, depth);
}

// The null move: the same position with the other side to move, the static
// value raised by the margin, searched with a window just below beta.
Outcome Searcher::null_move(int j, Score stat, int depth) {
  Ply& r = e_.rec(j);
  Ply& parent = e_.rec(j - 1);
  r.from = r.to = e_.rec(j - 2).king;
  r.captured = 0;
  r.flags &= kSearchMarks;
  r.check = 0;
  r.checker = 0;
  r.key = parent.key;
  r.material = parent.material;
  std::memcpy(r.pawn_files, parent.pawn_files, sizeof r.pawn_files);
  r.king = e_.rec(j - 2).king;
  r.castling = parent.castling;
  r.score = r.search_score = stat + s_.null_margin;
  s_.null_margin += e_.eval.null_step;
  const Score saved = r.alpha;
  const Score beta = -parent.alpha;
  r.alpha = beta - 8;
  const int child = depth - e_.eval.null_reduction;
  r.child_depth = static_cast<std::int8_t>(child > 0 ? child : 0);
  Score value = child > 0 ? full_width(j + 1) : quiescence(j + 1, true);
  if (value == kScoreMin) value = 0;
  value = -value;
  s_.null_margin -= e_.eval.null_step;
  if (s_.unwinding) return kUnwind;
  if constexpr (kVersion.null_threat_mark) {
    if (value <= kMateThreat && !(e_.rec(j - 2).flags & kMarkThreat)) parent.flags |= kMarkThreat;
  }
  if (value >= beta) {
    // Passing proves a bound, never a mate: the side may be in zugzwang.
    r.best = value >= kMateBand ? beta : value;
    r.flags |= kMarkCutoff;
    return kCutOff;
  }
  r.alpha = saved;
  return kGoOn;
}

Score Searcher::root_move(int i) {
  const BelvaneMove m = s_.root_moves[i];
  const int from = cell_of_square(m.from), to = cell_of_square(m.to);
  Ply& p = e_.rec(1);
  const Ply& parent = e_.rec(0);
  s_.pv_length[2] = 0;
  const Score v = do_move(e_, 1, from, to, static_cast<std::uint8_t>(m.flags & kKindMask));
  p.castling = rights_after(parent.castling, from, to);
  int child = parent.child_depth - 1;
  const bool check = p.check != 0;
  if (check) p.flags |= kMarkThreat;
  Score value;
  if (check || child > 0) {
    p.child_depth = static_cast<std::int8_t>(child);
    value = check ? evasion(2) : full_width(2);
  } else if (v <= p.alpha) {
    undo_move(e_, 1);
    return v;
  } else {
    p.child_depth = static_cast<std::int8_t>(child);
    value = quiescence(2, child == 0);
  }
  if (value == kScoreMin) value = 0;
  undo_move(e_, 1);
  return -value;
}

void report_line(Engine& e) {
  e.search.line_held = false;
  if (e.search.listener.best_line) e.search.listener.best_line(e.search.listener.ctx);
}

// The root's new best line: its move, score, and the line below it.
void store_root_line(Engine& e, int i, Score v) {
  SearchState& s = e.search;
  const BelvaneMove m = s.root_moves[i];
  Ply& r1 = e.rec(1);
  r1.best_from = cell_of_square(m.from);
  r1.best_to = cell_of_square(m.to);
  r1.best_packed = m;
  // Record 2's move two plies up is its own side's refutation found so far.
  e.rec(0).best_from = e.rec(2).killer_from;
  e.rec(0).best_to = e.rec(2).killer_to;
  s.root_score = v;
  r1.alpha = v;
  s.best_root = i;
  s.line[0] = m;
  const int n = s.pv_length[2] < kPvPlies - 1 ? s.pv_length[2] : kPvPlies - 1;
  for (int t = 0; t < n; ++t) s.line[t + 1] = s.pv[2][t];
  s.line_length = n + 1;
  // A line that is mated says the root is lost only once every root move
  // has been searched: until then it is held back (one line).
  s.line_held = s.lines_wanted <= 1 && v < -kMateBand;
  if (!s.line_held) report_line(e);
}

// An iteration's start: the depth below the root and the first window
// (beta lives negated in record 0's alpha).
void open_root(Engine& e, int depth, Score alpha, Score beta) {
  e.rec(0).child_depth = static_cast<std::int8_t>(depth);
  e.rec(1).alpha = alpha;
  e.rec(0).alpha = -beta;
  e.search.unwinding = false;
  e.search.line_held = false;
}

void announce_move(Engine& e, int i) {
  e.search.root_index = i;
  if (e.search.listener.current_move) e.search.listener.current_move(e.search.listener.ctx);
}

}  // namespace

bool time_up(Engine& e, std::uint32_t limit) {
  SearchState& s = e.search;
  if (s.limit & kLimitNoTime) return false;
  const std::uint32_t elapsed = GetTickCount() - s.start_ms;
  if ((limit >> s.time_shift) < elapsed && !(s.control.load(std::memory_order_relaxed) & kControlPondering)) {
    s.limit |= kLimitTimeUp;
    return true;
  }
  return false;
}

void search_root(Engine& e, int depth) {
  SearchState& s = e.search;
  Searcher searcher(e);
  Ply& r0 = e.rec(0);
  Ply& r1 = e.rec(1);
  open_root(e, depth, s.root_score - kAspiration, s.root_score + kAspiration);
  bool research = false;
  int i = 0;
  while (i < s.root_count) {
    announce_move(e, i);
    const Score v = searcher.root_move(i);
    if (s.unwinding) break;
    if (v > s.root_scores[i]) s.root_scores[i] = v;
    const Score alpha = r1.alpha;
    const bool beta_open = r0.alpha == kScoreMin;
    if (v > alpha) {
      store_root_line(e, i, v);
      if (v >= -r0.alpha && !beta_open) {
        // Searched again with beta open and alpha just below the bound, so
        // that the exact value, if it is the bound, comes with its line.
        r0.alpha = kScoreMin;
        r1.alpha = v - 8;
        research = true;
        continue;
      }
    } else if (i == 0 && !beta_open) {
      if ((v ^ -8) == r0.alpha) {
        store_root_line(e, i, v);
      } else {
        r0.alpha = v ^ -8;
        r1.alpha = kScoreMin;
        s.root_scores[0] = kScoreMin;
        continue;
      }
    } else if (i > 0 && r1.child_depth != 1 && alpha != kScoreMin && !research) {
      s.root_scores[i] = v - 8 * i;
    }
    if (research && r1.alpha < s.root_score) r1.alpha = s.root_score;  // the re-search failed low
    r0.alpha = r1.alpha ^ -8;
    research = false;
    ++i;
    if (time_up(e, 2 * s.target_ms)) break;
  }
  if (s.line_held && i >= s.root_count && !s.unwinding) report_line(e);
}

void search_root_lines(Engine& e, int depth) {
  SearchState& s = e.search;
  Searcher searcher(e);
  Ply& r0 = e.rec(0);
  Ply& r1 = e.rec(1);
  open_root(e, depth, s.lowest_shown - kAspiration, s.highest_shown + kAspiration);
  for (int i = 0; i < s.root_count;) {
    announce_move(e, i);
    const Score v = searcher.root_move(i);
    if (s.unwinding) break;
    s.root_scores[i] = v;
    const bool beta_open = r0.alpha == kScoreMin;
    if (v > r1.alpha) {
      store_root_line(e, i, v);
      if (v >= -r0.alpha && !beta_open) {
        r0.alpha = kScoreMin;
        r1.alpha = v - 8;
        continue;
      }
    } else if (beta_open) {
      store_root_line(e, i, v);
    } else if (i < s.lines_wanted) {
      if ((v ^ -8) == r0.alpha) {
        store_root_line(e, i, v);
      } else {
        store_root_line(e, i, v);
        r1.alpha = kScoreMin;
        r0.alpha = -(s.highest_shown + kAspiration);
        continue;
      }
    }
    if (i < s.lines_wanted - 1) {
      r1.alpha = s.lowest_shown - kAspiration;
      r0.alpha = -(s.highest_shown + kAspiration);
    } else {
      r1.alpha = s.lowest_shown;
      r0.alpha = s.lowest_shown ^ -8;
    }
    if (time_up(e, 2 * s.target_ms)) break;
    ++i;
  }
}

void build_root_moves(Engine& e) {
  SearchState& s = e.search;
  build_board(e);
  prepare_root_eval(e);
  e.rec(0).search_score = e.rec(0).score;
  s.root_count = 0;
  const bool in_check = e.rec(0).check != 0;
  for (Gen kind : {Gen::Captures, Gen::Quiet}) {
    gen_start(e, 1, kind);
    GenMove m;
    while (gen_next(e, 1, m)) {
      if (m.kind == kKindCastle && in_check) continue;
      for (std::uint8_t flags = m.kind;;) {
        const int piece = e.slot_piece[e.board[m.from]];
        const Score v = do_move(e, 1, m.from, m.to, flags);
        const std::uint8_t played = e.rec(1).flags & kKindMask;
        const bool capture = e.rec(1).captured != 0;
        const bool legal = !is_attacked(e, 1, e.rec(1).king);
        undo_move(e, 1);
        if (!legal) break;
        if (s.root_count < kMaxRootMoves) {
          s.root_moves[s.root_count] = BelvaneMove{static_cast<std::uint8_t>(cell_square(m.from)),
                                                   static_cast<std::uint8_t>(cell_square(m.to)),
                                                   static_cast<std::uint8_t>(piece | (capture ? 0x80 : 0)), played};
          s.root_scores[s.root_count] = v;
          ++s.root_count;
        }
        if (!is_promotion(played) || played == kPromoteKnight) break;
        flags = static_cast<std::uint8_t>(played + 0x20);
      }
    }
  }
  e.rec(1).flags = 0;
}

void init_search_pass(Engine& e) {
  SearchState& s = e.search;
  e.nodes = 0;
  for (int k = -1; k < kPlyRecords; ++k) {
    Ply& r = e.rec(k);
    r.best_from = r.best_to = r.hash_from = r.hash_to = r.killer_from = r.killer_to = kCellA1;
  }
  s.root_score = s.start_score = -e.rec(0).score;
  e.rec(1).best = kNoBest;
  s.poll = kPollInterval;
  s.null_margin = e.eval.null_margin;
  s.unwinding = false;
}

void clear_pv(Engine& e) {
  for (int& n : e.search.pv_length) n = 0;
  e.search.line_length = 0;
}

void mark_game_positions(Engine& e) {
  // Replaying rewrites the history behind each move: work from a copy.
  BelvaneMove moves[kMaxGameMoves + 2];
  const int plies = e.game_ply < kMaxGameMoves ? e.game_ply : kMaxGameMoves;
  for (int i = 1; i <= plies; ++i) moves[i] = e.history[i];
  const BelvanePosition current = e.current;
  e.current = e.game_start;
  build_board(e);
  e.rec(0).child_depth = static_cast<std::int8_t>(kVersion.game_probe_depth);
  probe_hash(e, 1, kVersion.game_probe_depth);
  e.game_ply = 0;
  for (int i = 1; i <= plies; ++i) {
    if (!play_game_move(e, moves[i])) break;
    build_board(e);
    probe_hash(e, 1, kVersion.game_probe_depth);
  }
  e.rec(1).hash_entry = nullptr;
  e.game_ply = plies;
  e.current = current;
}

BELVANE_NAMESPACE_END
