// The node search below the root.  Every node kind is one template for the
// side to move; scores are from White's view, so White's member maximises
// and Black's minimises, each comparison of Black's being the mirror of
// White's.  Windows are (alpha, beta) in White's view; a null-window node
// has beta = alpha + 1, and the principal-variation forms of the
// quiescence and evasion nodes are the same code with a wider window.
#include "tarvik/engine/search.h"

#include <algorithm>

#include "tarvik/engine/engine.h"
#include "tarvik/engine/evaluate.h"
#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"

namespace tarvik {
namespace {

constexpr int FutilityMargin = 275;
constexpr int FutilityMargin2 = 700;
constexpr int RecaptureAllowance = 110;
constexpr int FutileCaptureCode = 24;
constexpr int CheckUnits = 6;
constexpr int ExtensionUnits = 3;
// The threat codes that extend a node: 2, 20, 34 and 40 share a bit with this mask, while 16 and
// 32, returned when a bit of the enemy map is set, do not.
constexpr int ThreatBits = 0x02 | 0x04 | 0x08;
// Marker bits that forbid the null move. Queen threats (34 and 40) and a pawn push (64) fall under
// them, a threat to a rook with code 20 does not.
constexpr int NoNullMarker = 0xe0;
// The ply records the stack holds: a node this deep answers its static
// value, so no make ever writes past the last record.
constexpr int LastSearchPly = MaxPly - 6;
constexpr std::uint32_t BlackCheckSalt = 0x9e3779b9u;

// Mate scores are held in the tables as distances from the node that
// stored them, so a transposition at another ply reads its own distance.
int to_table(int score, int ply) {
  // A mate score s above the band, found at ply 5, is stored as s + 5 and read at ply 3 as s + 2;
  // scores below the negative band mirror the sign.
  if (score > MateBand) return score + ply;
  if (score < -MateBand) return score - ply;
  return score;
}
int from_table(int score, int ply) {
  if (score > MateBand) return score - ply;
  if (score < -MateBand) return score + ply;
  return score;
}

// Keeps the from and to squares and masks off the rest, so a table move serves here to order the
// generated moves and is not itself passed to make.
constexpr std::uint16_t table_move(Move m) { return static_cast<std::uint16_t>(m & 0x7777); }
constexpr bool real_move(Move m) { return move_from(m) != move_to(m); }

int history_index(int side, Move m) { return move_from(m) * 128 + move_to(m) + (side == Black ? 8 : 0); }

// The comparisons of one side. For Black, score <= alpha is the same as score < beta in a null
// window, since beta is alpha + 1.
template <int S>
struct Side {
  static constexpr int O = S ^ 1;
  // A score good enough to end a null-window node of bound alpha.
  static bool cuts(int score, int alpha) { return S == White ? score > alpha : score <= alpha; }
  static bool better(int a, int b) { return S == White ? a > b : a < b; }
};

// The node searches of side S.
template <int S>
struct Search {
  // Holds references only, so building a Search<O> for a child copies no state; what belongs to a
  // node sits in the ply record that pos.cur points to.
  static constexpr int O = S ^ 1;
  using Me = Side<S>;

  Engine& e;
  Position& pos;
  SearchState& st;
  explicit Search(Engine& engine) : e(engine), pos(engine.pos), st(engine.search) {}

  bool stopped() const { return e.stop.load(std::memory_order_relaxed) != 0; }
  int ply() const { return pos.cur->ply; }

  int evaluate(int bound, bool& final) { return tarvik_evaluate(e, bound, final); }

  // ---- Pickers ----

  // The highest-scored entry of [begin, end) swapped to begin.
  static void select_up(ListEntry* moves, int begin, int end) {
    int best = begin;
    for (int i = begin + 1; i < end; ++i)
      if (moves[i].score > moves[best].score) best = i;
    if (best != begin) std::swap(moves[best], moves[begin]);
  }
  static void select_down(ListEntry* moves, int begin, int end) {  // begin down to end (exclusive)
    int best = begin;
    for (int i = begin - 1; i > end; --i)
      if (moves[i].score > moves[best].score) best = i;
    if (best != begin) std::swap(moves[best], moves[begin]);
  }

  // Two ranges of the shared move list: the top one runs down from top_start to just above
  // top_next, the bottom one up from list_start to just below list_end. pick_move empties the top
  // range first; pick_capture looks at the bottom range alone.
  struct Picker {
    int top;     // next top entry, scanning down to top_next
    int bottom;  // next bottom entry, scanning up to list_end
  };
  Picker picker() const { return {pos.cur->top_start, pos.cur->list_start}; }

  bool pick_move(Picker& k, Move& m) {
    // False means stopped as well as exhausted, so node_moves tests stopped() before it reads a
    // missing move as mate or stalemate.
    if (stopped()) return false;
    const PlyRecord& p = *pos.cur;
    if (k.top > p.top_next) {
      select_down(pos.moves, k.top, p.top_next);
      m = pos.moves[k.top--].move;
      return true;
    }
    return pick_capture(k, m);
  }
  bool pick_capture(Picker& k, Move& m) {
    const PlyRecord& p = *pos.cur;
    if (k.bottom >= p.list_end) return false;
    select_up(pos.moves, k.bottom, p.list_end);
    m = pos.moves[k.bottom++].move;
    return true;
  }

  // ---- Bookkeeping ----

  void set_order(Move hash_move) {
    const PlyRecord& p = *pos.cur;
    OrderingMoves& o = pos.order;
    o.hash_move = hash_move;
    o.mate_killer = p.mate_killer;
    o.killer[0] = p.killer[0];
    o.killer[1] = p.killer[1];
    o.killer[2] = p.killer[2];
    o.inherited_mate_killer = p.inherited_mate_killer;
  }

  PlyRecord* two_above() { return pos.cur - 2 >= &pos.stack[1] ? pos.cur - 2 : nullptr; }

  // The old mate killer moves into killer 1 and killer 1 into killer 2, while killer 0 keeps its
  // place. The record two plies up, where the same side was to move, inherits the move unless it
  // would lie below stack[1].
  void set_mate_killer(Move m) {
    PlyRecord& p = *pos.cur;
    if (PlyRecord* up = two_above()) up->inherited_mate_killer = m;
    const Move former_mate = p.mate_killer;
    p.mate_killer = m;
    p.killer[2] = p.killer[1];
    p.killer[1] = former_mate;
  }

  // History, countermove and killers after a best move found at depth d.
  void reward(Move m, int d, int best) {
    PlyRecord& p = *pos.cur;
    std::uint8_t& h = pos.history_table[history_index(S, m)];
    h = static_cast<std::uint8_t>(std::min(255, h + 4 * d));
    const Move last = p.move;
    // The word keeps its depth in the top 8 bits and the move in the low 24. An entry from depth 5
    // survives a find at depth 4 and yields to one at 5 or more.
    std::uint32_t& cm = st.countermove[move_from(last) * 128 + move_to(last)];
    if (static_cast<int>(cm >> 24) <= d) cm = (m & 0xffffff) | (static_cast<std::uint32_t>(std::min(d, 255)) << 24);
    if (!real_move(m)) return;
    if (S == White ? best >= MateKillerScore : best <= -MateKillerScore) {
      set_mate_killer(m);
    } else if (m != p.killer[0]) {
      // Shifts only for a move that is not already first, so repeated cuts by one move do not push
      // the other killers out.
      p.killer[2] = p.killer[1];
      p.killer[1] = p.killer[0];
      p.killer[0] = m;
    }
  }

  // ---- Main table ----

  // The check word of a table entry: the position key's high half, for
  // Black to move changed by a constant.  The keys carry no side to move,
  // so without it a position read its own entries for the other side to
  // move (a null move's child reads its parent's at once) and took their
  // bounds and mate distances for its own.  White's check words stay the
  // key's, as the learn file's entries hold them.
  static std::uint32_t table_check(std::uint64_t key) { return key_high(key) ^ (S == Black ? BlackCheckSalt : 0u); }

  // The bucket may start at the last index below main_entries and runs BucketSize entries on, so
  // the array needs BucketSize - 1 entries beyond that count.
  MainEntry* bucket() {
    const std::uint32_t n = e.hash.sizes.main_entries;
    return e.hash.main + (key_low(pos.cur->key) % n);
  }

  // The matching entry with a move, or null.
  MainEntry* probe_main() {
    MainEntry* b = bucket();
    const std::uint32_t check = table_check(pos.cur->key);
    for (int i = 0; i < BucketSize; ++i)
      if (b[i].check == check) return (b[i].flags & HashHasMove) ? &b[i] : nullptr;
    return nullptr;
  }

  // The position's own entry is reused; without one the shallowest of the bucket gives way, the
  // later of equals. The depth test follows the choice and covers both cases, so a shallower
  // result is not stored.
  void store_main(Move m, int d, int best, int flags) {
    MainEntry* b = bucket();
    const std::uint32_t check = table_check(pos.cur->key);
    MainEntry* slot = nullptr;
    for (int i = 0; i < BucketSize; ++i)
      if (b[i].check == check) {
        slot = &b[i];
        break;
      }
    if (!slot) {
      slot = &b[0];
      for (int i = 1; i < BucketSize; ++i)
        if (b[i].depth <= slot->depth) slot = &b[i];
    }
    if (d < slot->depth) return;
    slot->check = check;
    slot->move = table_move(m);
    slot->depth = static_cast<std::uint8_t>(std::min(d, 255));
    slot->score = static_cast<std::int16_t>(to_table(best, ply()));
    slot->flags = static_cast<std::uint8_t>(HashHasMove | flags);
  }

  // ---- Repetition ----

  bool repeated() { return tarvik_repeated(pos) != 0; }

  // ---- Tests of the last move ----

  // What the piece the opponent's last move brought to t threatens.
  int threat() {
    // Looks at one piece, the one that just moved, and returns a code for node_start: 40 or 34 for
    // a queen, 20 or 2 for lesser pieces, 32 or 16 where a bit of the enemy map lowers the code,
    // and 0 for no threat.
    const PlyRecord& p = *pos.cur;
    const int t = move_to(p.move);
    const int slot = pos.board[t];
    if (slot == 0 || slot_side(slot) != O) return 0;
    const int kind = slot_type(slot) % 6;
    auto first_of = [&](int type) -> int {
      const int s = type_base(type_of_colour(type, S)) + 1;
      return pos.list[s];
    };
    auto second_of = [&](int type) -> int {
      const int s = type_base(type_of_colour(type, S)) + 2;
      return pos.last[type_of_colour(type, S)] >= s ? static_cast<int>(pos.list[s]) : static_cast<int>(NoSquare);
    };
    auto enemy_map = [&](int s) { return pos.attack[s + (O == Black ? 8 : 0)]; };
    auto open_line = [&](int from, int to, int kinds) {
      if (from == to || !(line_kind(from, to) & kinds)) return false;
      const int step = line_step(from, to);
      for (int s = from + step; s != to; s += step)
        if (pos.board[s] != 0) return false;
      return true;
    };
    const int queen = first_of(Queen);
    switch (kind) {
      case Pawn: {
        // The squares that a pawn of O on t attacks. The first of them with a knight, bishop, rook
        // or queen of S decides the code.
        const int steps[2] = {S == White ? -17 : 17, S == White ? -15 : 15};
        for (int i = 0; i < 2; ++i) {
          const int s = t + steps[i];
          if (s < 0 || off_board(s)) continue;
          const int x = pos.board[s];
          if (x == 0 || slot_side(x) != S) continue;
          const int k = slot_type(x) % 6;
          if (k == Knight || k == Bishop || k == Rook || k == Queen) return k == Queen ? 34 : 2;
        }
        return 0;
      }
      case Knight: {
        if (queen != NoSquare && (line_kind(t, queen) & KindKnightStep)) return 40;
        const int r1 = first_of(Rook);
        if (r1 == NoSquare) return 0;
        if (line_kind(t, r1) & KindKnightStep) return 20;
        const int r2 = second_of(Rook);
        if (r2 != NoSquare && (line_kind(t, r2) & KindKnightStep)) return 20;
        return 0;
      }
      case Bishop: {
        if (queen != NoSquare && open_line(t, queen, KindDiagonal))
          return ply() > 2 && (enemy_map(queen) & 0x10) ? 32 : 40;
        for (int r : {first_of(Rook), second_of(Rook)}) {
          if (r == NoSquare) break;
          if (open_line(t, r, KindDiagonal)) return ply() > 2 && (enemy_map(r) & 0x10) ? 16 : 20;
        }
        return 0;
      }
      case Rook:
        if (queen != NoSquare && open_line(t, queen, KindStraight))
          return ply() > 2 && (enemy_map(queen) & 0x04) ? 32 : 40;
        return 0;
      default:
        return 0;
    }
  }

  // An enemy pawn that the last move pushed towards promotion.
  int pawn_push() {
    // Relative rank 6 counts at once, rank 3 or less does not count. In between, S's pawns may not
    // hold the pawn's square or the next, and no pawn of either colour may stand on the two
    // squares ahead.
    const int t = move_to(pos.cur->move);
    const int slot = pos.board[t];
    if (slot == 0 || slot_type(slot) != type_of_colour(Pawn, O)) return 0;
    const int r = relative_rank<O>(t);  // ranks from the pusher's side
    if (r >= 6) return 64;
    if (r <= 3) return 0;
    const int control = O == Black ? 1 : -1;     // the pusher's opponent's control sign
    auto pawn_at = [&](int s) { return s >= 0 && !off_board(s) && pos.board[s] != 0 && slot_type(pos.board[s]) % 6 == Pawn; };
    const int ahead = O == Black ? t - 16 : t + 16;
    const int ahead2 = O == Black ? t - 32 : t + 32;
    if (control * pos.pawn_control[t] > 0 || control * pos.pawn_control[ahead] > 0) return 0;
    if (pawn_at(ahead) || pawn_at(ahead2)) return 0;
    return 64;
  }

  // The score of a child just made by a quiescence loop: evasions when it
  // is in check, else its evaluation, searched on by the opponent's
  // quiescence node when it is good for the mover.  The draw test of the
  // child: never, when it is in check, or always.
  enum class DrawTest { Never, InCheck, Always };
  int quiet_child(int alpha, int beta, DrawTest draw) {
    pos.cur->alpha = alpha;
    pos.cur->beta = beta;
    const bool checked = in_check(pos.cur->check);
    if ((draw == DrawTest::Always || (draw == DrawTest::InCheck && checked)) && tarvik_repeated(pos)) return 0;
    if (checked) return Search<O>(e).evasions(alpha, beta);
    bool child_final = false;
    const int score = evaluate(alpha, child_final);
    // For White, a child score at or below alpha is returned as it is: the opponent can keep at
    // least that much by standing pat, so no reply needs searching. Black's test against beta is
    // the mirror.
    if (!child_final && (S == White ? score > alpha : score < beta)) return Search<O>(e).quiesce(alpha, beta, score);
    return score;
  }
  // A quiescence loop's step: a better score becomes best and narrows the
  // window; true when it cuts.
  static bool improve(int score, int& best, int& alpha, int& beta) {
    // Only the mover's own edge moves: alpha for White, beta for Black. The references are the
    // caller's variables, so the next child is searched with the narrowed window.
    if (!Me::better(score, best)) return false;
    best = score;
    if (S == White ? best >= beta : best <= alpha) return true;
    if (S == White)
      alpha = std::max(alpha, best);
    else
      beta = std::min(beta, best);
    return false;
  }

  // ---- Node kinds ----

  int null_window(int alpha, int d);
  int principal(int alpha, int beta, int d);
  int leaf(int alpha, int beta);
  int quiesce(int alpha, int beta, int eval);
  int evasions(int alpha, int beta);
  int count_legal();

  // The common start of both full nodes.  Answers true with `result` when
  // the node is decided before its moves.
  template <bool PV>
  bool node_start(int& alpha, int& beta, int& d, int& result, int& eval, bool& have_eval, Move& hash_move);
  template <bool PV>
  int node_moves(int alpha, int beta, int d, Move hash_move);
};

template <int S>
int Search<S>::count_legal() {
  // Stops at two, because the caller only tells none, one and more apart.
  const PlyRecord& p = *pos.cur;
  int n = 0;
  for (int i = p.list_start; i < p.list_end && n < 2; ++i)
    if (tarvik_is_legal<S>(pos, pos.moves[i].move)) ++n;
  for (int i = p.top_start; i > p.top_next && n < 2; --i)
    if (tarvik_is_legal<S>(pos, pos.moves[i].move)) ++n;
  return n;
}

template <int S>
template <bool PV>
bool Search<S>::node_start(int& alpha, int& beta, int& d, int& result, int& eval, bool& have_eval, Move& hash_move) {
  // Works on the caller's alpha, beta and d: it may narrow the window and raise the depth in
  // place. The order matters: the draw test precedes the ply limit, extensions precede the hash
  // probe, which compares depths, and pruning comes last.
  PlyRecord& p = *pos.cur;
  const PlyRecord& prev = *(pos.cur - 1);
  p.alpha = alpha;
  p.beta = beta;
  p.marker = 0;
  p.flags = 0;
  p.hash_move = 0;
  have_eval = false;
  hash_move = 0;
  if (repeated()) {
    if (PV) st.pv_length = std::max(0, ply() - 1);
    result = 0;
    return true;
  }
  if (ply() >= LastSearchPly) {
    bool final = false;
    result = evaluate(PV ? beta : alpha, final);
    return true;
  }
  p.extension = prev.extension;
  const bool after_null = (p.move >> 16 & 0xff) == FlagNull;
  const bool checked = in_check(p.check) && !after_null;
  bool skip_extensions = false;
  if (checked) {
    // In check at d <= 1 beyond the ply limit, the quiescence evasions take over. Otherwise d
    // rises by one: a d of 1 becomes 2, and the replies are searched at 1 instead of 0.
    if (d <= 1 && ply() > st.ply_limit) {
      st.check_limit = ply() + 3;
      result = evasions(alpha, beta);
      return true;
    }
    p.marker = MarkerInCheck;
    d += 1;
    p.extension += CheckUnits;
    skip_extensions = true;
  } else if (d <= 1 || ply() > st.ply_limit) {
    result = leaf(alpha, beta);
    return true;
  }

  if (!skip_extensions) {
    if (PV && stopped()) {
      result = alpha;
      return true;
    }
    // A null-window node at d = 2 is not evaluated here; the futility test further down evaluates
    // it with a shifted bound when its option is on.
    const bool evaluate_here = PV ? !after_null : (d > 2 && !after_null);
    if (evaluate_here) {
      bool final = false;
      eval = evaluate(PV ? beta : alpha, final);
      have_eval = true;
      if (final) {
        result = eval;
        return true;
      }
    }
    if (d > 2 && !after_null) {
      const int old = p.extension;
      bool extend = false;
      if (move_flags(p.move) & 0x40) {
        extend = true;
      } else if (p.captured != 0 && prev.captured != 0 &&
                 slot_value(p.captured) - slot_value(prev.captured) > -RecaptureAllowance) {
        // A capture extends when it wins at least nearly as much as the one before: 500 after 500
        // does, 330 after 500 falls short by 170 and does not.
        extend = true;
      } else {
        int r = 0;
        if ((e.search_flags & OptionThreatBit) && have_eval && Me::cuts(eval, alpha)) r = threat();
        if (r & ThreatBits) {
          p.marker = static_cast<std::uint8_t>(r);
          extend = true;
        } else if ((r = pawn_push()) == 0x40) {
          p.marker = static_cast<std::uint8_t>(r);
          extend = true;
        }
      }
      if (extend) {
        p.extension += ExtensionUnits;
        // Adds the schedule entries of just the units gained: with old at 4 and an extension of 7,
        // entries 5, 6 and 7. Check units raise the count without reading the schedule, so later
        // extensions start further along it. Units from 256 on add nothing.
        for (int u = old + 1; u <= p.extension && u < 256; ++u) d += e.extension_schedule[u];
      }
    }
  }

  // Hash probe.
  if (const MainEntry* h = probe_main()) {
    hash_move = static_cast<Move>(h->move) & 0x7777;
    p.hash_move = hash_move;
    if (h->depth >= d) {
      const int score = from_table(h->score, ply());
      const bool lower = h->flags & HashLower, upper = h->flags & HashUpper;
      bool answer = false;
      // In the principal variation a bound that does not decide the node still narrows the window.
      // A lower bound of 40 in the window (10, 90) gives (39, 90), which keeps 40 itself above
      // alpha.
      if (PV) {
        if (!lower && !upper)
          answer = true;
        else if (lower && score >= beta)
          answer = true;
        else if (upper && score <= alpha)
          answer = true;
        else if (lower && score > alpha)
          alpha = score - 1;
        else if (upper && score < beta)
          beta = score;
      } else {
        answer = (!lower && !upper) || (lower && score > alpha) || (upper && score <= alpha);
      }
      if (answer) {
        if (PV) tarvik_store_hash_pv(e, hash_move);
        if (real_move(hash_move)) reward(hash_move, d, score);
        result = score;
        return true;
      }
    }
  }
  p.alpha = alpha;
  p.beta = beta;

  // Pruning, in the null-window node only.
  if (!PV && !(p.marker & MarkerInCheck) && !after_null) {
    if (d <= 2) {
      if (e.search_flags & OptionFutility1Bit) {
        bool final = false;
        // The bound is shifted by the margin to the point where the test below tips. With White to
        // move, alpha 100 and an evaluation of -180, the sum -180 + 275 = 95 is not above 100, so
        // the node drops to the leaf.
        const int bound = S == White ? alpha - FutilityMargin : alpha + FutilityMargin;
        const int v = evaluate(bound, final);
        if (final) {
          result = v;
          return true;
        }
        if (S == White ? v + FutilityMargin <= alpha : v - FutilityMargin > alpha) {
          result = leaf(alpha, beta);
          return true;
        }
      }
    } else if (have_eval && Me::cuts(eval, alpha)) {
      const PlyRecord& q = *pos.cur;
      // The evaluation already cuts at this point. The null move also needs a marker without the
      // forbidding bits, material on the board and a mobility count above 10, since a pass proves
      // little where having to move is itself the trouble.
      if (!(q.marker & NoNullMarker) && (q.material[White] != 0 || q.material[Black] != 0) && !e.eval.no_null &&
          q.mobility_count[S] > 10) {
        tarvik_make_null(pos, S);
        // Alpha is passed on unchanged, as scores keep White's view for both sides. The result is
        // used only after the unmake and only if no stop came in between.
        const int score = Search<O>(e).null_window(alpha, d - 3);
        tarvik_unmake_null(pos, S);
        if (!stopped() && Me::cuts(score, alpha)) {
          // A pass proves no mate distance: the bound is answered instead.
          const int bound = score > MateBand || score < -MateBand ? (S == White ? alpha + 1 : alpha) : score;
          store_main(NoMove, d, bound, bound > alpha ? HashLower : HashUpper);
          result = bound;
          return true;
        }
      }
    } else if (have_eval && (e.search_flags & OptionFutility2Bit) && d <= 3) {
      if (S == White ? eval + FutilityMargin2 <= alpha : eval - FutilityMargin2 > alpha) {
        result = leaf(alpha, beta);
        return true;
      }
    }
  }
  return false;
}

template <int S>
template <bool PV>
int Search<S>::node_moves(int alpha, int beta, const int d0, Move hash_move) {
  PlyRecord& p = *pos.cur;
  const Move last = p.move;
  pos.order.refutation = st.countermove[move_from(last) * 128 + move_to(last)] & 0xffffff;
  set_order(hash_move);
  tarvik_generate_split<S>(pos);
  int best = mated_score(S, ply());
  if (in_check(p.check)) {
    // A single legal reply earns a marker: its search is repeated one ply deeper when the first
    // result is good for the mover. With no legal reply the node is mate, and best already holds
    // that score.
    if (d0 > 2 && (e.search_flags & OptionSingleReplyBit)) {
      const int n = count_legal();
      if (n == 0) return best;
      if (n == 1) p.marker |= MarkerSingleReply;
    }
    tarvik_mobility<S>(e);
  }
  const int d = d0 - 1;
  Move best_move = NoMove;
  // Narrows with the improvements, while alpha and beta keep the window that the stored bound type
  // is judged against at the end.
  int walpha = alpha, wbeta = beta;  // the working window
  bool first = true;
  Picker k = picker();
  Move m;
  while (pick_move(k, m)) {
    if (!tarvik_make<S>(pos, m)) continue;
    int score;
    if (!PV) {
      score = Search<O>(e).null_window(alpha, d);
      if ((p.marker & MarkerSingleReply) && Me::cuts(score, alpha) && !stopped())
        score = Search<O>(e).null_window(alpha, d + 1);
    } else if (first) {
      score = Search<O>(e).principal(walpha, wbeta, d);
      if ((p.marker & MarkerSingleReply) && !stopped() &&
          (S == White ? score > walpha : score < wbeta))
        score = Search<O>(e).principal(walpha, wbeta, d + 1);
    } else {
      // A null window at the edge the side to move must pass.
      const int edge = S == White ? walpha : wbeta - 1;
      score = Search<O>(e).null_window(edge, d);
      const bool inside = S == White ? score > walpha && score < wbeta : score < wbeta && score > walpha;
      if (inside && !stopped()) {
        st.pv_length = std::max(0, ply() - 1);
        score = S == White ? Search<O>(e).principal(score - 1, wbeta, d)
                           : Search<O>(e).principal(walpha, score + 1, d);
      }
    }
    first = false;
    tarvik_unmake<S>(pos);
    // The unmake comes first, so a stop leaves the position as it was before the move. The
    // interrupted child's score is dropped in favour of the best so far or, without one, the
    // mover's edge of the window.
    if (stopped()) return best_move != NoMove ? best : (S == White ? walpha : wbeta);
    if (Me::better(score, best)) {
      best = score;
      best_move = m;
      if (!PV) {
        if (Me::cuts(best, alpha)) break;
      } else {
        p.flags &= static_cast<std::uint8_t>(~FlagRaisedAlpha);
        if (S == White ? best >= wbeta : best <= walpha) break;
        if (S == White ? best > walpha : best < wbeta) {
          p.flags |= FlagRaisedAlpha;
          if (S == White)
            walpha = best;
          else
            wbeta = best;
        }
      }
    }
  }
  if (stopped()) return best;
  // Without a best move the node is mate when in check and a stalemate draw otherwise.
  if (best_move == NoMove) return in_check(p.check) ? best : 0;

  reward(best_move, d0, best);
  int flags;
  if (PV)
    flags = best >= beta ? HashLower : best <= alpha ? HashUpper : HashLearned;
  else
    flags = best > alpha ? HashLower : HashUpper;
  store_main(best_move, d0, best, flags);
  if (PV) {
    p.pv_move = best_move;
    st.pv_length = (p.flags & FlagRaisedAlpha) ? std::max(st.pv_length, ply()) : std::min(st.pv_length, ply());
  }
  return best;
}

template <int S>
int Search<S>::null_window(int alpha, int d) {
  int beta = alpha + 1, result = 0, eval = 0;
  bool have_eval = false;
  Move hash_move = 0;
  if (node_start<false>(alpha, beta, d, result, eval, have_eval, hash_move)) return result;
  return node_moves<false>(alpha, alpha + 1, d, hash_move);
}

template <int S>
int Search<S>::principal(int alpha, int beta, int d) {
  int result = 0, eval = 0;
  bool have_eval = false;
  Move hash_move = 0;
  const int a0 = alpha, b0 = beta;
  if (node_start<true>(alpha, beta, d, result, eval, have_eval, hash_move)) return result;
  (void)a0;
  (void)b0;
  return node_moves<true>(alpha, beta, d, hash_move);
}

// The leaf: quiescence table, stand pat, one ply of tactical moves.
template <int S>
int Search<S>::leaf(int alpha, int beta) {
  PlyRecord& p = *pos.cur;
  st.check_limit = ply() + 3;
  // The window as given. The table may narrow alpha and beta below, yet the bound type stored at
  // the end is judged against these.
  const int a0 = alpha, b0 = beta;
  // The mask works as a modulo only if quiesce_entries is a power of two. A position has a single
  // slot and no depth is kept, so a new result overwrites whatever was there.
  const std::uint32_t index = key_low(p.key) & (e.hash.sizes.quiesce_entries - 1);
  QuiesceEntry& q = e.hash.quiesce[index];
  const std::uint32_t check = table_check(p.key);
  Move hash_move = 0;
  if (q.check == check && (q.flags & HashHasMove)) {
    const int score = from_table(q.score, ply());
    const bool lower = q.flags & HashLower, upper = q.flags & HashUpper;
    if (!lower && !upper) return score;
    hash_move = q.move & 0x7777;
    if (lower && score >= beta) return score;
    if (upper && score <= alpha) return score;
    if (lower && score > alpha) alpha = score;
    if (upper && score < beta) beta = score;
  }
  p.alpha = alpha;
  p.beta = beta;
  bool final = false;
  const int eval = evaluate(beta - alpha > 1 ? beta : alpha, final);
  if (final) return eval;
  if (S == White ? eval >= beta : eval <= alpha) return eval;
  if (ply() >= LastSearchPly) return eval;

  int best = eval;
  const bool full = p.material[O] >= FutileCaptureCode;
  // For White with alpha 500 and an evaluation of 100 the threshold is 500 - 275 - 100 = 125.
  // Black's form measures from beta - 1, the alpha of a null window. A lower material code of the
  // opponent sets it to 0.
  const int threshold = full ? (S == White ? alpha - FutilityMargin - eval : eval - FutilityMargin - beta + 1) : 0;
  pos.order.hash_move = hash_move;
  pos.order.mate_killer = p.mate_killer;
  pos.order.inherited_mate_killer = p.inherited_mate_killer;
  tarvik_generate_tactical<S>(pos, threshold);
  Move best_move = NoMove;
  Picker k = picker();
  Move m;
  while (pick_capture(k, m)) {
    if (!tarvik_make<S>(pos, m)) continue;
    const int score = quiet_child(alpha, beta, DrawTest::InCheck);
    tarvik_unmake<S>(pos);
    const bool better = Me::better(score, best);
    const bool cut = improve(score, best, alpha, beta);
    if (better) best_move = m;
    if (cut) break;
  }
  // An entry is written only when a move beat the evaluation; plain standing pat leaves the slot
  // alone.
  if (best_move != NoMove) {
    q.check = check;
    q.move = table_move(best_move);
    q.score = static_cast<std::int16_t>(to_table(best, ply()));
    q.flags = static_cast<std::uint8_t>(HashHasMove |
                                        (best >= b0 ? HashLower : best <= a0 ? HashUpper : HashLearned));
    if (S == White ? best >= MateKillerScore : best <= -MateKillerScore) set_mate_killer(best_move);
  }
  return best;
}

// A quiescence node entered with the evaluation of its position.
template <int S>
int Search<S>::quiesce(int alpha, int beta, int eval) {
  PlyRecord& p = *pos.cur;
  // The evaluation comes from quiet_child, which enters here only if it does not already cut for
  // the side to move, so it serves as the first best without a further test.
  int best = eval;
  if (ply() >= LastSearchPly) return best;
  const bool full = p.material[O] >= FutileCaptureCode;
  const int threshold = full ? (S == White ? alpha - FutilityMargin - eval : eval - FutilityMargin - beta + 1) : 0;
  const PlyRecord& prev = *(pos.cur - 1);
  pos.order = OrderingMoves{};
  // The tactical generator needs the previous node in check and a ply below check_limit. A leaf at
  // ply 10 sets the limit to 13, so plies 11 and 12 qualify; beyond that the capture generator
  // takes over.
  if (in_check(prev.check) && ply() < st.check_limit)
    tarvik_generate_tactical<S>(pos, threshold);
  else
    tarvik_generate_captures<S>(pos, threshold);
  Picker k = picker();
  Move m;
  while (pick_capture(k, m)) {
    if (!tarvik_make<S>(pos, m)) continue;
    const int score = quiet_child(alpha, beta, DrawTest::Never);
    tarvik_unmake<S>(pos);
    if (improve(score, best, alpha, beta)) return best;
  }
  return best;
}

// A quiescence node in check: every evasion, no standing pat.
template <int S>
int Search<S>::evasions(int alpha, int beta) {
  // Starts at being mated here, and an evasion has to raise it. Evasions need not capture, so the
  // draw test on the children and the ply limit are what end long runs of checks.
  int best = mated_score(S, ply());
  if (ply() >= LastSearchPly) {
    bool final = false;
    return evaluate(alpha, final);
  }
  pos.order = OrderingMoves{};
  tarvik_generate_evasions<S>(pos);
  Picker k = picker();
  Move m;
  while (pick_capture(k, m)) {
    if (!tarvik_make<S>(pos, m)) continue;
    const int score = quiet_child(alpha, beta, DrawTest::Always);
    tarvik_unmake<S>(pos);
    if (improve(score, best, alpha, beta)) return best;
  }
  return best;
}

// The root move's from-to bonus and both attack maps, at a reply to a
// root move.
template <int S>
void enter(Engine& e, int alpha, int beta) {
  // S is to move, so the root move was the opponent's. For White to move, Black's bonus at offset
  // 8 is subtracted, as the sum is in White's view; for Black to move, White's is added.
  PlyRecord& p = *e.pos.cur;
  p.alpha = alpha;
  p.beta = beta;
  const int f = move_from(p.move), t = move_to(p.move);
  if (S == White)
    p.positional -= e.eval.from_to[f * 128 + t + 8];
  else
    p.positional += e.eval.from_to[f * 128 + t];
  tarvik_attack_maps(e);
}

}  // namespace

int tarvik_repeated(const Position& pos) {
  // Compares from the last irreversible move on, in steps of two so that the same side was to
  // move. With b = 10 and n = 15 only entry 10 is compared, at n = 14 none. From n = 111 on the
  // answer is 1 without a look at the keys.
  const int n = pos.n;
  const int b = pos.cur->irreversible;
  if (n - 5 < b) return 0;
  if (n - 5 >= b + 96) return 1;
  const std::uint32_t check = key_high(pos.cur->key);
  for (int i = n - 5; i >= b && i >= 0; i -= 2)
    if (pos.history[i] == check) return 1;
  return 0;
}

void tarvik_store_hash_pv(Engine& e, Move hash_move) {
  const int ply = e.pos.cur->ply;
  // Without a real move the line ends one ply earlier, or stays as it is if already shorter; with
  // one, the line ends at this ply.
  if (!real_move(hash_move)) {
    if (ply > 0) e.search.pv_length = std::min(e.search.pv_length, ply - 1);
    return;
  }
  e.pos.cur->pv_move = hash_move;
  e.search.pv_length = ply;
}

template <int S>
int tarvik_search_pv_entry(Engine& e, int alpha, int beta, int depth) {
  e.search.pv_length = 0;
  enter<S>(e, alpha, beta);
  return Search<S>(e).principal(alpha, beta, depth);
}

template <int S>
int tarvik_search_entry(Engine& e, int alpha, int depth) {
  enter<S>(e, alpha, alpha + 1);
  return Search<S>(e).null_window(alpha, depth);
}

// The templates are defined in this source file, so the instances that callers elsewhere link to
// are created here, one per entry and side.
template int tarvik_search_pv_entry<White>(Engine&, int, int, int);
template int tarvik_search_pv_entry<Black>(Engine&, int, int, int);
template int tarvik_search_entry<White>(Engine&, int, int);
template int tarvik_search_entry<Black>(Engine&, int, int);

}  // namespace tarvik
