// The node search, quiescence, recapture search, threat probe, one-ply
// probe and the single-pawn ending rule.
#include "corvan/engine/search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "corvan/engine/evaluate.h"
#include "corvan/engine/hash.h"
#include "corvan/engine/makemove.h"
#include "corvan/engine/movegen.h"
#include "platform/win32.h"

// Runs the alpha-beta node search and the cheaper searches it falls back on near the leaves.
// search_node picks a depth and window for each child and hands it to itself, search_shallow or
// search_captures, while search_recaptures settles a single square. Scores are negated at each
// step down, and all of them share the one position in Engine, so a move played is taken back
// before the next is tried. Threats travel through the node records: the parent writes threat,
// class and flags into the child, which reads them to order, skip or shorten its moves.
CORVAN_NAMESPACE_BEGIN

namespace {

// Once this is set the searches unwind by returning alpha, so a value that comes back after it is
// not a score to store or report.
bool stopped(const Engine& e) { return e.stop.load(std::memory_order_relaxed) != 0; }

int cls_of(const Position& p, int man) { return kTypes[p.men[man].type].cls; }

int man_value(const Engine& e, int man) { return current_type_value(e, e.pos.men[man].type); }

// Queues a move on the candidate stack (last queued tried first).
void queue(Node& n, Move m) {
  // A duplicate is dropped and keeps its earlier place, so queueing a move again does not bring it
  // forward. A full stack drops the move silently, and the generator still yields it later.
  if (m == NoMove || n.candidate_count >= CandidateMax) return;
  for (int i = 0; i < n.candidate_count; ++i)
    if (n.candidates[i] == m) return;
  n.candidates[n.candidate_count++] = m;
}

// A killer, queued when the man can make it and it gains more than the margin.
void queue_killer(const Engine& e, Node& n, Move m) {
  // Reads n.futility, so the node's margin must be set before any killer is queued. A gain equal
  // to the margin is refused too.
  if (m == NoMove || !can_make(e, n, m)) return;
  if (move_gain(e, n, m) <= n.futility) return;
  queue(n, m);
}

bool was_tried(const Node& n, Move m) {
  for (int i = 0; i < n.tried_count; ++i)
    if (n.tried[i] == m) return true;
  return false;
}

// The next move of the node: candidates first, then the generator's; a
// generated move that was tried as a candidate is skipped.
bool next_move(const Engine& e, Node& n, Move& m) {
  // Candidates may come from other positions, such as a sibling's killer, so each is checked with
  // can_make when popped. Only candidates are recorded as tried, as the generator's own moves need
  // no record here.
  while (n.candidate_count > 0) {
    m = n.candidates[--n.candidate_count];
    if (was_tried(n, m) || !can_make(e, n, m)) continue;
    if (n.tried_count < TriedMax) n.tried[n.tried_count++] = m;
    return true;
  }
  while (generator_next(e, n, m))
    if (!was_tried(n, m)) return true;
  return false;
}

// True when t lies on the line from a to b, strictly between them.
bool between(int a, int t, int b) {
  // The step from a to t and from t to b must both equal the step from a to b. A square beyond b
  // fails because its second step points back.
  const int step = line_step(a, b);
  if (step == 0 || t == a || t == b) return false;
  return line_step(a, t) == step && line_step(t, b) == step;
}

// The threat (A, T) of a node is answered by m.
bool answers_threat(const Engine& e, const Node& n, Move m) {
  const int A = move_from(n.threat), T = move_to(n.threat);
  const int f = move_from(m), t = move_to(m);
  // The first two ways are taking the attacker on A and moving the threatened man off T. The last
  // one, below, is stepping between them.
  if (t == A || f == T) return true;
  // En passant removes a man that does not stand on the target square: a White capture landing on
  // 0x55 takes the pawn on 0x45, which is t - 16.
  if (is_en_passant(e.pos, n, m) && t - (n.side > 0 ? 16 : -16) == A) return true;
  return between(A, t, T);
}

bool has_threat(const Node& n) { return (n.sflags & SfThreat) != 0 && n.threat != NoMove; }

// Takes at most PvMax - 1 moves from the child, so with m in front the terminator lands at index
// PvMax at the latest; the target array needs that extra entry.
void copy_line(Move* to, Move m, const Move* child_line) {
  to[0] = m;
  int i = 0;
  while (i < PvMax - 1 && child_line[i] != NoMove) {
    to[i + 1] = child_line[i];
    ++i;
  }
  to[i + 1] = NoMove;
}

// Mate scores in the table count from the node, not from the root.
int score_to_hash(int s, int ply) {
  // Inside the mate band the distance from the root is taken out on the way in and the reader's
  // own is put back on the way out. A mate score s found at ply 4 is stored as s + 4 and read at
  // ply 6 as s - 2, two points less for two plies more. Other scores pass unchanged.
  if (s > MateBand) return s + ply;
  if (s < -MateBand) return s - ply;
  return s;
}
int score_from_hash(int s, int ply) {
  if (s > MateBand) return s - ply;
  if (s < -MateBand) return s + ply;
  return s;
}

// Killers after a new best move.
void update_killers(Engine& e, Node& n, Move m, bool capture) {
  // Expects the position before m, since the mover is looked up on its starting square; the
  // callers unmake first. One of three stores is chosen: recaptures by square, answers to a
  // threat, or the parent's pair shared by sibling nodes.
  const int s = side_index(n.side);
  const int t = move_to(m);
  const int man = e.pos.board[move_from(m)];
  if (capture && t == move_to(n.last_move) && man != EmptyMan && man_kind(e.pos, man) != KindPawn) {
    e.sides[s].killers[t] = m;
    return;
  }
  if (has_threat(n) && !capture && answers_threat(e, n, m) && t != move_from(n.threat)) {
    // Ranks are 16 apart and files use only 0 to 7, so adding 8 lands in a slot no real square
    // has. A threat on 0x34 is kept at 0x3C and does not collide with the recapture killer of
    // 0x34.
    e.sides[s].killers[move_to(n.threat) + 8] = m;
    return;
  }
  if (n.parent == nullptr) return;
  Move* k = n.parent->killers;
  // Leaving early when m is already first keeps the pair distinct; if m was second, the two simply
  // change places. A first-try move is not stored either, as it is queued on its own.
  if (k[0] == m) return;
  if (n.ply > 0 && m == n.first_try) return;
  k[1] = k[0];
  k[0] = m;
}

// The capture of the threatening man (or of the man that moved last) by
// the first man of the side to move found attacking its square.
void queue_capture_of_attacker(const Engine& e, Node& n) {
  // With a known threat the target is the threatening man, otherwise the man that has just moved.
  // The search ends at the first attacker that can make the capture, even if the margin then
  // refuses it.
  const int sq = has_threat(n) ? move_from(n.threat) : move_to(n.last_move);
  if (!on_board(sq)) return;
  const int target = e.pos.board[sq];
  if (target == EmptyMan || e.pos.men[target].side != -n.side) return;
  int attackers[16];
  const int count = attackers_of(e.pos, sq, n.side, attackers);
  for (int i = 0; i < count; ++i) {
    // make_move with two squares only builds a move code; the overload that takes the engine and
    // two nodes plays it on the board.
    const Move m = make_move(e.pos.men[attackers[i]].square, sq);
    if (can_make(e, n, m)) {
      queue_killer(e, n, m);
      return;
    }
  }
}

// The candidates of a node before its hash probe: the parent's killer pair
// (the second only without a first-try move in the one-ply probe), the
// threat-answer killer, the capture of the attacker, the first-try move.
void queue_candidates(const Engine& e, Node& n, bool second_needs_no_first_try) {
  // The stack is last in, first out, so the order here is the reverse of the order of trial:
  // first-try move, capture of the attacker, threat-answer killer, then the parent's first and
  // second killer. A probe node gets only its first-try move.
  if ((n.sflags & SfProbe) == 0) {
    if (const Node* parent = n.parent) {
      if (!second_needs_no_first_try || n.first_try == NoMove) queue_killer(e, n, parent->killers[1]);
      queue_killer(e, n, parent->killers[0]);
    }
    if (has_threat(n)) queue_killer(e, n, e.sides[side_index(n.side)].killers[move_to(n.threat) + 8]);
    queue_capture_of_attacker(e, n);
  }
  // SfFilled means the parent has already put replies on this node's stack; the first-try move is
  // then not laid on top of them.
  if ((n.sflags & SfFilled) == 0 && n.first_try != NoMove) queue(n, n.first_try);
}

// Whether m answers the node's threat; false when it must be skipped: the
// king is in check and m neither answers it nor takes the enemy king.
bool check_threat_answer(const Engine& e, const Node& n, Move m, bool capture, bool& answered) {
  answered = true;
  if (!has_threat(n)) return true;
  // The answered result matters even when the move is let through: standing_threat uses it to
  // decide whether the threat lives on in the child. An unanswered threat against anything but the
  // king never causes a skip here.
  answered = answers_threat(e, n, m);
  const int t = move_to(m);
  const bool king_on_T = n.threatened != EmptyMan && man_kind(e.pos, n.threatened) == KindKing;
  const bool takes_king = capture && e.pos.board[t] != EmptyMan && man_kind(e.pos, e.pos.board[t]) == KindKing;
  return !king_on_T || answered || takes_king;
}

// The probe filter of threat-probe nodes.
bool probe_accepts(const Engine& e, const Node& n, Move m) {
  const int t = move_to(m);
  // A move passes if it lands where the last move landed, unless SfQuietProbe is set, or on the
  // first-try move's target, or if it takes a man of a higher class than the mover. Quiet moves
  // therefore pass only through the first-try square, or by returning to a last-move square.
  if (t == move_to(n.last_move) && (n.sflags & SfQuietProbe) == 0) return true;
  if (n.first_try != NoMove && t == move_to(n.first_try)) return true;
  const int target = e.pos.board[t];
  const int mover = e.pos.board[move_from(m)];
  return target != EmptyMan && mover != EmptyMan && cls_of(e.pos, target) > cls_of(e.pos, mover);
}

// Sets a static threat on the child: `attacker` on `from` against `target`.
void set_static_threat(const Engine& e, Node& c, int from, int target) {
  // Leaves threat_class untouched, so the caller has to set it straight afterwards. The target
  // square may be empty, and threatened is then EmptyMan.
  c.sflags |= SfThreat;
  c.threat = make_move(from, target);
  c.threatened = e.pos.board[target];
}

// Gain of the threat capture of a child (A x T).
int threat_gain(const Engine& e, const Node& c) {
  // Worth of the victim plus what the attacker gains by its change of square. An empty target, as
  // with a threatened promotion square, gives 0.
  const int A = move_from(c.threat), T = move_to(c.threat);
  const int attacker = e.pos.board[A], target = e.pos.board[T];
  if (attacker == EmptyMan || target == EmptyMan) return 0;
  const int type = e.pos.men[attacker].type;
  return man_value(e, target) + square_value(e, type, T) - square_value(e, type, A);
}

bool king_threatened(const Engine& e, const Node& c) {
  return has_threat(c) && c.threatened != EmptyMan && man_kind(e.pos, c.threatened) == KindKing;
}

// The standing threat after m (rule of the node's threat that m left, or a
// new target of its attacker), or NoMove.
Move standing_threat(Engine& e, Node& n, Node& c, Move m, bool answered, int new_target_threshold,
                     bool look_new_target) {
  // Called with m already on the board. If the attacker has gone from A the threat is over;
  // otherwise an unanswered threat stands unless m turns out to defend T.
  if (!has_threat(n)) return NoMove;
  const int A = move_from(n.threat), T = move_to(n.threat);
  const int attacker = e.pos.board[A];
  if (attacker == EmptyMan || e.pos.men[attacker].side != -n.side) return NoMove;
  bool stands = !answered;
  // For classes 1 and 2 a defence of T is tested by playing it out: the threat capture is made
  // into the node below c, which the child's search has not used yet, and the recaptures are
  // searched with a null window. The threat falls only if they leave n's side better off than both
  // before and after the capture.
  if (stands && (n.threat_class == 1 || n.threat_class == 2)) {
    const int t = move_to(m);
    const int mover = e.pos.board[t];
    bool defends = mover != EmptyMan && reaches(e.pos, man_kind(e.pos, mover), n.side, t, T);
    if (!defends && n.undo.captured != EmptyMan && c.captured != EmptyMan)
      defends = reaches(e.pos, man_kind(e.pos, c.captured), n.side, t, T);
    const Move capture = make_move(A, T);
    if (defends && can_make(e, c, capture) && c.ply + 2 < MaxPly) {
      Node& g = e.nodes[c.ply + 1];
      make_move(e, c, capture, g);
      const int x = std::max(g.eval, -c.eval);
      const int r = search_recaptures(e, g, x, x + 1, nullptr);
      unmake_move(e, g);
      if (r > x) stands = false;
    }
  }
  if (stands) return n.threat;
  // Even an answered threat may leave its attacker hitting something else from the same square;
  // that becomes the new threat if it meets the caller's threshold.
  if (look_new_target) {
    const int target = attack_target(e.pos, A, attacker, new_target_threshold);
    if (target != NoSquare && target != T) return make_move(A, target);
  }
  return NoMove;
}

// Marks of the draw bound: the mover cannot win, or m undid its previous move.
bool draw_bound_applies(const Engine& e, const Node& n, const Node& c) {
  // The parameter switches off only the cannot-win marks. A positive shuffle count applies the
  // bound whatever the parameter says.
  const std::uint32_t flag = n.side > 0 ? WhiteCannotWin : BlackCannotWin;
  return ((c.pflags & flag) != 0 && e.params[ParamInsufficient] != 0) || c.shuffle > 0;
}

// Pieces or a single-pawn test for the child.
void maybe_single_pawn(const Engine& e, Node& c) {
  const int M = total_material(e.pos);
  // Goes on only with no pieces at all or with material equal to one bishop.
  if (M != 0 && M != kVersion.bishop_value) return;
  const int wp = e.pos.type_count[type_of(KindPawn, 1)], bp = e.pos.type_count[type_of(KindPawn, -1)];
  // The two variants differ when both sides have pawns: with one White pawn against three Black
  // ones the first goes on, as one side has exactly one, while the second wants a single pawn in
  // total and returns.
  if constexpr (kVersion.single_pawn_rule_any) {
    if (wp != 1 && bp != 1) return;
  } else {
    if (wp + bp != 1) return;
  }
  single_pawn_rule(e, c);
}

// Leaving a node that has claimed an entry must go through here or through store, which overwrites
// the flags; otherwise the on-path mark would outlive the node.
void release(HashEntry* h) {
  if (h) h->flags &= static_cast<std::uint8_t>(~(HashOnPath | HashDraw));
}

// The store at the end of a node.
void store(HashEntry* h, const Node& n, int depth_code, int result, int alpha0, int beta,
           Move best, bool probe) {
  // The slot may have been taken by another position while the children were searched, and then it
  // is left alone.
  if (h == nullptr || h->key != n.key) return;
  // The result is judged against the window the move loop began with. With alpha0 10 and beta 50,
  // a result of 10 is an upper bound, 50 a lower bound and 30 exact.
  const std::uint8_t kind = result <= alpha0 ? HashUpper : result >= beta ? HashLower : HashExact;
  const int stored = score_from_hash(h->score, n.ply);
  const std::uint8_t stored_kind = h->flags & HashBoundMask;
  // An exact score replaces what is there. A mere bound gives way to a deeper entry that has the
  // same score or is of another kind. A probe node looks at only some of its moves, so its failing
  // low proves nothing and is not stored.
  if ((kind != HashExact && (stored == result || stored_kind != kind) && h->depth > depth_code) ||
      (probe && kind == HashUpper)) {
    release(h);
    return;
  }
  h->score = score_to_hash(result, n.ply);
  h->depth = static_cast<std::uint8_t>(std::clamp(depth_code, 0, 126));
  h->flags = kind;
  h->from = best == NoMove ? NoSquare : static_cast<std::uint8_t>(move_from(best));
  h->to = best == NoMove ? NoSquare : static_cast<std::uint8_t>(move_to(best));
}

bool excluded_at_root(const Engine& e, Move m) {
  for (int i = 0; i < e.excluded_count; ++i)
    if (e.excluded[i] == m) return true;
  return false;
}

// What the child rules decide for a move.
struct Plan {
  bool searched;
  int score;  // when not searched
  int depth;
  bool tables_pushed;
  bool counter_first;  // the child got flag 2
};

}  // namespace

std::uint32_t search_elapsed(const Engine& e) {
  return static_cast<std::uint32_t>(platform::wall_clock_ms() - e.search_start);
}

void report_root_line(Engine& e, int line, int depth, int score, const Move* pv) {
  if (!e.report_lines) return;
  // Only the legal prefix of the line goes out.
  Move checked[PvMax + 1];
  // The replay has its own nodes, so the search's stack below the root is not overwritten. The
  // board must stand at the root position, as play starts from the first engine node.
  Node stack[PvMax];
  const std::uint32_t nodes = e.node_count;
  const Node* at = &e.nodes[0];
  int n = 0;
  while (n < PvMax && pv[n] != NoMove) {
    const Move m = pv[n];
    if (!can_make(e, *at, m)) break;
    make_move(e, *at, m, stack[n]);
    if (left_in_check(e, stack[n])) {
      unmake_move(e, stack[n]);
      break;
    }
    checked[n] = m;
    at = &stack[n++];
  }
  // Moves come off in reverse order, which brings the shared position back to the root before the
  // callbacks run.
  for (int i = n - 1; i >= 0; --i) unmake_move(e, stack[i]);
  checked[n] = NoMove;
  e.node_count = nodes;  // the replay counts no search nodes
  if (e.reports.nodes) e.reports.nodes(e.reports.ctx, e.node_count);
  if (e.reports.mainline) e.reports.mainline(e.reports.ctx, line, depth, score, search_elapsed(e), checked);
}

// Estimates the change for the mover without making the move: its own square values, the victim
// with its square value, and a promotion counted as a queen. An en passant victim is not on the
// target square and adds nothing, so the move loops let such captures past their margin tests
// separately.
int move_gain(const Engine& e, const Node& n, Move m) {
  const Position& p = e.pos;
  const int from = move_from(m), to = move_to(m);
  const int man = p.board[from];
  if (man == EmptyMan) return 0;
  const int type = p.men[man].type;
  int gain = square_value(e, type, to) - square_value(e, type, from);
  const int target = p.board[to];
  if (target != EmptyMan) gain += man_value(e, target) + square_value(e, p.men[target].type, to);
  if (is_promotion(p, m)) {
    const int queen = type_of(KindQueen, n.side);
    gain += current_type_value(e, queen) + square_value(e, queen, to) - current_type_value(e, type) -
            square_value(e, type, to);
  }
  return gain;
}

// Marks a side as unable to win when the enemy king holds its single pawn, either directly in
// front of it or, for a pawn on an edge file, near its corner. Marks are only added to the child's
// pflags; draw_bound_applies reads them later.
void single_pawn_rule(const Engine& e, Node& c) {
  const Position& p = e.pos;
  const int wp = p.type_count[type_of(KindPawn, 1)], bp = p.type_count[type_of(KindPawn, -1)];
  const int KW = king_square(p, 1), KB = king_square(p, -1);
  const bool no_piece = total_material(p) == 0;
  int bishop_sq = NoSquare, bishop_side = 0;
  for (int man = 0; man < 32; ++man) {
    const Man& m = p.men[man];
    if (on_board(m.square) && kind_of_type(m.type) == KindBishop) {
      bishop_sq = m.square;
      bishop_side = m.side;
    }
  }
  auto pawn_square = [&](int side) {
    const int first = side > 0 ? 8 : MenPerSide + 8;
    for (int man = 0; man < 32; ++man) {
      const Man& m = p.men[man];
      if (on_board(m.square) && m.side == side && kind_of_type(m.type) == KindPawn) return m.square;
    }
    (void)first;
    return static_cast<int>(NoSquare);
  };
  // Squares share a colour when file plus rank has the same parity: (0,0) and (7,7) both give 0,
  // while (0,7) gives 1.
  auto square_colour = [](int sq) { return (file_of(sq) + rank_of(sq)) & 1; };
  if (wp == 1) {
    const int pw = pawn_square(1);
    if (bishop_sq != NoSquare) {
      const int promo = square_at(file_of(pw), 7);
      // With a bishop on the board the rule goes on only if it belongs to the pawn's side and
      // cannot cover the promotion square. It also stops when the defending king is short of the
      // last rank and the attacking king is level with it or ahead.
      if (bishop_side != 1 || square_colour(bishop_sq) == square_colour(promo) ||
          (rank_of(KB) < 7 && rank_of(KW) >= rank_of(KB)))
        return;
    }
    bool cannot = false;
    // A king straight in front of the pawn blocks it, but not from the last rank. Two squares in
    // front counts as well, provided Black has no pawn of its own.
    if (no_piece && rank_of(KB) != 7 && (KB == pw + 16 || (KB == pw + 32 && bp == 0))) cannot = true;
    // A difference of 14 is one rank up and two files to the left: pawn 0x37 and king 0x45.
    // Squares on one rank differ by at most 7, so this puts the king ahead of the pawn.
    if (KB - pw >= 14) {
      if (file_of(pw) == 0) {
        if (file_of(KB) <= 1) cannot = true;
        else if (no_piece && file_of(KB) == 2 && file_of(KW) == 0 && KW > pw && pw >= 0x20) cannot = true;
      } else if (file_of(pw) == 7 && pw >= 0x20) {
        if (file_of(KB) >= 6) cannot = true;
        else if (no_piece && file_of(KB) == 5 && file_of(KW) == 7 && KW > pw) cannot = true;
      }
    }
    if (cannot) c.pflags |= WhiteCannotWin;
  }
  if (bp == 1) {
    const int q = pawn_square(-1);
    if (bishop_sq != NoSquare) {
      const int promo = square_at(file_of(q), 0);
      if (bishop_side != -1 || square_colour(bishop_sq) == square_colour(promo) ||
          (rank_of(KW) > 0 && rank_of(KW) >= rank_of(KB)))
        return;
    }
    bool cannot = false;
    // The same tests with the ranks turned round: the White king stands below the pawn, so the
    // subtraction is reversed and the limit 0x20 becomes 0x60. For a pawn on 0x40 a king on 0x32
    // gives exactly 14.
    if (no_piece && rank_of(KW) != 0 && (KW == q - 16 || (KW == q - 32 && wp == 0))) cannot = true;
    if (q - KW >= 14) {
      if (file_of(q) == 0) {
        if (file_of(KW) <= 1) cannot = true;
        else if (no_piece && file_of(KW) == 2 && file_of(KB) == 0 && KB < q && q < 0x60) cannot = true;
      } else if (file_of(q) == 7 && q < 0x60) {
        if (file_of(KW) >= 6) cannot = true;
        else if (no_piece && file_of(KW) == 5 && file_of(KB) == 7 && KB < q) cannot = true;
      }
    }
    if (cannot) c.pflags |= BlackCannotWin;
  }
}

// Settles the captures on the square of the last move and nothing else. The side to move may
// decline and keep its static evaluation, so a losing recapture never lowers the result. reply is
// written only when a capture raises alpha, so the caller has to initialise it.
int search_recaptures(Engine& e, Node& n, int alpha, int beta, Move* reply) {
  if (n.eval > alpha) {
    alpha = n.eval;
    if (alpha >= beta) return alpha;
  }
  const int sq = move_to(n.last_move);
  if (!on_board(sq) || n.ply + 1 >= MaxPly) return alpha;
  const int target = e.pos.board[sq];
  if (target == EmptyMan || e.pos.men[target].side != -n.side) return alpha;
  // Leaves without playing anything when even winning the man for nothing would not close the gap.
  // With alpha 500 above the evaluation, no bonus and a victim worth 300, it leaves if the margin
  // is 200 or less.
  if (alpha + e.root_bonus - n.eval >= man_value(e, target) + RecaptureLazyMargin) return alpha;
  int attackers[16];
  const int count = attackers_of(e.pos, sq, n.side, attackers);
  Node& c = e.nodes[n.ply + 1];
  for (int i = 0; i < count; ++i) {
    const Move m = make_move(e.pos.men[attackers[i]].square, sq);
    make_move(e, n, m, c);
    // A terminal score belongs to the side to move in the child, so it is negated like any
    // searched score.
    const int r = (c.pflags & Terminal) ? -c.terminal_score : -search_recaptures(e, c, -beta, -alpha, nullptr);
    unmake_move(e, c);
    if (r > alpha) {
      alpha = r;
      if (reply) *reply = m;
      if (r >= beta) return r;
    }
  }
  return alpha;
}

int search_captures(Engine& e, Node& n, int alpha, int beta) {
  if (n.ply >= MaxPly - 1) return static_score(e, n);
  // The parent may have set a floor under this node's score, for instance 0 when its own side can
  // get no more than a draw.
  if (n.lower_bound > alpha) alpha = n.lower_bound;
  n.line[0] = NoMove;
  const int stand = static_score(e, n);
  if (stand > alpha) {
    alpha = stand;
    if (alpha >= beta) return alpha;
  }
  if (alpha >= beta) return alpha;
  // The margin is what a move has to gain to reach alpha. With alpha 100, evaluation 40 and no
  // bonus, moves gaining 60 or less are passed over. It grows as alpha rises, so it is recomputed
  // after each improvement.
  n.futility = alpha + e.root_bonus - n.eval;

  // Candidates.
  const Node* parent = n.parent;
  if (parent != nullptr) {
    const Move k1 = parent->killers[1], k0 = parent->killers[0];
    // The parent's killers may be quiet moves, so they are taken only when their target square is
    // occupied. The second is left out when there is a first-try move.
    if (n.first_try == NoMove && k1 != NoMove && on_board(move_to(k1)) && e.pos.board[move_to(k1)] != EmptyMan)
      queue_killer(e, n, k1);
    if (k0 != NoMove && on_board(move_to(k0)) && e.pos.board[move_to(k0)] != EmptyMan) queue_killer(e, n, k0);
  }
  // Looks first for a pawn that can take on sq, one rank back and one file to either side: for
  // White and 0x44 these are 0x33 and 0x35. Only without such a pawn does the stored recapture
  // killer of that square get its turn.
  auto queue_recapture = [&](int sq) {
    if (!on_board(sq) || e.pos.board[sq] == EmptyMan || e.pos.men[e.pos.board[sq]].side != -n.side) return;
    const int back = sq - (n.side > 0 ? 16 : -16);
    for (int delta : {-1, 1}) {
      const int from = back + delta;
      if (!on_board(from)) continue;
      const int man = e.pos.board[from];
      if (man != EmptyMan && e.pos.men[man].side == n.side && man_kind(e.pos, man) == KindPawn) {
        queue(n, make_move(from, sq));
        return;
      }
    }
    queue_killer(e, n, e.sides[side_index(n.side)].killers[sq]);
  };
  queue_recapture(move_to(n.last_move));
  // Queued after the recapture and therefore tried before it. Skipped when the threatening man is
  // the one that just moved, as the call above has covered it.
  if (has_threat(n) && move_from(n.threat) != move_to(n.last_move)) queue_recapture(move_from(n.threat));
  if (n.first_try != NoMove) queue(n, n.first_try);

  generator_start(n, true);
  Node& c = e.nodes[n.ply + 1];
  const std::uint32_t own_mark = n.side > 0 ? ProbeBlack : ProbeWhite;
  const std::uint32_t their_mark = n.side > 0 ? ProbeWhite : ProbeBlack;
  Move m;
  while (next_move(e, n, m)) {
    // Candidates such as a standing threat can be quiet in this position, so the filter is needed
    // on top of the generator's mode.
    if (!is_capture(e, n, m) && !is_promotion(e.pos, m)) continue;
    const bool ep = is_en_passant(e.pos, n, m);
    if (!ep && move_gain(e, n, m) <= n.futility) continue;
    const int f = move_from(m), t = move_to(m);
    const int mover = e.pos.board[f];
    make_move(e, n, m, c);
    int r;
    if (c.pflags & Terminal) {
      r = -c.terminal_score;
    } else {
      // The marks decide which side's captures are followed deeper. With both set and White to
      // move, the test below finds ProbeBlack, while ProbeWhite, which Black's captures would need
      // in turn, is removed from the child.
      c.pflags &= ~their_mark;
      bool deeper = false;
      bool lost = false;
      if ((c.pflags & own_mark) && (m != n.first_try || (n.pflags & ProbeMarkB))) {
        // The capture neither takes the threatening man nor moves the threatened one, so the
        // threat is handed on as the child's first try. If it was aimed at the king, the move
        // loses outright.
        if (has_threat(n) && t != move_from(n.threat) && f != move_to(n.threat)) {
          c.first_try = n.threat;
          if (n.threatened != EmptyMan && man_kind(e.pos, n.threatened) == KindKing) lost = true;
        }
        if (!lost) {
          const int target = attack_target(e.pos, t, mover, c.first_try != NoMove ? 11 : 6);
          const bool king_target = target != NoSquare && e.pos.board[target] != EmptyMan &&
                                   man_kind(e.pos, e.pos.board[target]) == KindKing;
          const bool threatened_king = n.threatened != EmptyMan && man_kind(e.pos, n.threatened) == KindKing;
          // The child gets a full capture search if the capturing man attacks nothing of note from
          // its new square, or if a threat is still standing and the new target is not the king.
          // Otherwise only the recaptures on this square are played out.
          deeper = target == NoSquare || (c.first_try != NoMove && (!king_target || threatened_king));
        }
      }
      if (lost) r = -ScoreInfinite;
      else if (deeper) r = -search_captures(e, c, -beta, -alpha);
      else r = -search_recaptures(e, c, -beta, -alpha, nullptr);
    }
    unmake_move(e, c);
    // Tested after the unmake, so the shared position is whole again before the function leaves.
    if (stopped(e)) return alpha;
    if (r > alpha) {
      update_killers(e, n, m, true);
      n.line[0] = m;
      n.line[1] = NoMove;
      if (r >= beta) return r;
      alpha = r;
      n.futility = alpha + e.root_bonus - n.eval;
    }
  }
  return alpha;
}

// Finds what the opponent would do if the side to move at n passed. The reply must beat both floor
// and the evaluation after the pass plus a margin; if it does and is a capture, it becomes n's
// threat. Floor is seen from the threatening side, which is why callers pass their own alpha or B
// for a child. The old threat fields are cleared first, so they are always rewritten.
void threat_probe(Engine& e, Node& n, int floor, int depth) {
  n.sflags &= ~(SfThreat | SfMateThreat | SfNoThreat);
  n.threat = NoMove;
  n.threatened = EmptyMan;
  if (n.ply + 2 >= MaxPly) {
    n.sflags |= SfNoThreat;
    return;
  }
  Node& y = e.nodes[n.ply + 1];
  make_null_move(e, n, y);
  const int margin = e.tables.endgame ? ThreatProbeMarginEndgame : ThreatProbeMargin;
  const int lower = std::max(floor, y.eval + margin);
  int s = lower;
  // At the top of the score range nothing could beat the bound, so no search is run and s stays
  // equal to lower, which reads as no threat.
  if (lower < ScoreInfinite) {
    if (depth <= 0) s = search_captures(e, y, lower, ScoreInfinite);
    else if (depth == 1) s = search_shallow(e, y, 1, lower, ScoreInfinite);
    else s = search_node(e, y, depth, lower, ScoreInfinite);
  }
  const Move reply = y.line[0];
  // Castling, quiet replies and captures onto an empty square are refused, because the users of a
  // threat expect an attacker on its from square and a victim on its to square.
  if (s > lower && reply != NoMove && on_board(move_to(reply)) && !is_castling(e.pos, reply) &&
      e.pos.board[move_to(reply)] != EmptyMan && e.pos.board[move_from(reply)] != EmptyMan) {
    n.sflags |= SfThreat;
    n.threat = reply;
    n.threatened = e.pos.board[move_to(reply)];
    const int attacker = e.pos.board[move_from(reply)];
    // Class 0 is a lesser man attacking a greater one. The others depend on size: 1 in the endgame
    // tables or for a big gain over the evaluation, 2 for the rest. Lower numbers are treated as
    // more serious further on.
    if (cls_of(e.pos, attacker) < cls_of(e.pos, n.threatened)) n.threat_class = 0;
    else if (e.tables.endgame || s >= y.eval + ThreatBigGain) n.threat_class = 1;
    else n.threat_class = 2;
    if (s >= MateBand) n.sflags |= SfMateThreat;
  } else {
    n.sflags |= SfNoThreat;
  }
}

// Looks at one ply of moves, quiet ones included, and passes most children to the capture search.
// Depth a is 0 or more: at 0 the margin always applies and no new threats are looked for, while
// from 1 upward the child's threats are set and checks can be extended.
int search_shallow(Engine& e, Node& n, int a, int alpha, int beta) {
  if (n.ply >= MaxPly - 1) return static_score(e, n);
  if (n.lower_bound > alpha) alpha = n.lower_bound;
  n.line[0] = NoMove;
  if (alpha >= beta) return alpha;
  const bool probe = (n.sflags & SfProbe) != 0;
  const bool counter = (n.sflags & SfCounter) != 0;
  // A counter node at depth 1 or more has no margin, so quiet answers to the counter-threat are
  // not cut for gaining too little.
  n.futility = (a >= 1 && counter && !probe) ? -ScoreInfinite : alpha + e.root_bonus - n.eval;
  const Node* parent = n.parent;
  queue_candidates(e, n, true);

  const bool checked = in_check(e.pos, n.side);
  bool playable = false;  // a move that did not score -9999
  const int alpha0 = alpha;
  (void)alpha0;
  generator_start(n, false);
  Node& c = e.nodes[n.ply + 1];
  Move m;
  while (next_move(e, n, m)) {
    const int f = move_from(m), t = move_to(m);
    if (probe && !probe_accepts(e, n, m)) continue;
    const bool capture = is_capture(e, n, m);
    const bool ep = is_en_passant(e.pos, n, m);
    const int mover = e.pos.board[f];
    // At depth 1 or more, a move below the margin is still kept if its man attacks a target of
    // threshold 11 from the new square. A margin under -9 switches the test off there, but not at
    // depth 0.
    if ((a <= 0 || n.futility >= -9) && !ep && move_gain(e, n, m) <= n.futility) {
      if (!(a >= 1 && attack_target(e.pos, t, mover, 11) != NoSquare)) continue;
    }
    bool answered = true;
    if (!check_threat_answer(e, n, m, capture, answered)) continue;
    const int victim = e.pos.board[t];
    // True if m takes a man that was attacking the king. It is worked out before the move is made,
    // while the victim is still on the board.
    const bool captures_checker = checked && victim != EmptyMan && e.pos.men[victim].side == -n.side &&
                                  reaches(e.pos, man_kind(e.pos, victim), -n.side, t, king_square(e.pos, n.side));
    // F marks the second pass over the same move. The first may run reduced with a null window; if
    // that beats alpha the move is unmade and made afresh, so the child's record starts again
    // without the first pass's flags.
    bool F = false;
    int r = 0;
    for (;;) {
      make_move(e, n, m, c);
      if (c.pflags & Terminal) {
        r = -c.terminal_score;
        unmake_move(e, c);
        break;
      }
      const Move standing = standing_threat(e, n, c, m, answered, 6, a >= 1);
      c.first_try = standing;
      int depth = 0;
      bool scored = false;
      if (a >= 1) {
        const bool parent_class = parent != nullptr && (parent->threat_class == 1 || parent->threat_class == 2);
        const bool touches = n.first_try != NoMove &&
                             (f == move_from(n.first_try) || f == move_to(n.first_try) ||
                              t == move_from(n.first_try) || t == move_to(n.first_try));
        if (counter && parent_class && !touches && !probe) {
          threat_probe(e, c, alpha, 0);
        } else {
          // The threshold is higher when the opponent's threat still stands, so a lesser attack
          // does not count as a reply to it.
          const int target = attack_target(e.pos, t, e.pos.board[t], standing != NoMove ? 11 : 6);
          if (target != NoSquare) {
            set_static_threat(e, c, t, target);
            const bool king_target = man_kind(e.pos, e.pos.board[target]) == KindKing;
            const int ahead = target;  // the promotion square a pawn threatens
            const bool promotion_square = e.pos.board[target] == EmptyMan;
            (void)ahead;
            if (!counter && !king_target && !promotion_square) c.threat_class = 4;
            else if (!F && alpha + c.eval >= threat_gain(e, c)) {
              c.threat_class = 4;
              c.sflags |= SfReduced;
            } else {
              c.threat_class = 0;
            }
          }
        }
      }
      // The opponent's threat is still on and m replies with a capture or a threat of its own.
      // When that is aimed at the king, the first pass only probes it with a null window, and the
      // second extends it, unless this node or its parent was already extended.
      if (standing != NoMove && m != n.first_try &&
          (capture || (has_threat(c) && c.threatened != EmptyMan && e.pos.board[move_from(c.threat)] != n.threatened))) {
        if (king_threatened(e, c)) {
          c.sflags |= SfCounter;
          const bool extended = (n.sflags & SfExtended) || (parent != nullptr && (parent->sflags & SfExtended));
          if (!extended && n.threat_class != 4) {
            if (F) {
              c.sflags |= SfExtended;
              depth = a;
            } else {
              c.sflags |= SfReduced | SfProbe;
            }
          }
        } else {
          c.pflags |= n.side > 0 ? ProbeBlack : ProbeWhite;
        }
      }
      // The mover can get no more than a draw. If alpha is already 0 or more the move is scored 0
      // without a search; otherwise the child gets 0 as its floor, so its negated score cannot
      // exceed 0. With beta at 0 or below the limit is of no use.
      if (beta > 0 && draw_bound_applies(e, n, c)) {
        if (alpha >= 0) {
          r = 0;
          scored = true;
        } else {
          c.lower_bound = 0;
          if (c.shuffle > 0 && !F) c.sflags |= SfReduced;
        }
      }
      // Evasions that do not take the checking man are tried reduced first, and searched one ply
      // deeper only if they beat alpha. SfExtended and, at depth 0, ProbeMarkA keep this from
      // repeating down the line.
      if (!scored && checked && !counter && (n.sflags & SfExtended) == 0 &&
          ((e.tables.endgame && a == 1) || (!e.tables.endgame && (n.pflags & ProbeMarkA) == 0)) &&
          !captures_checker) {
        if (F) {
          c.sflags |= SfExtended;
          if (a <= 0) c.pflags |= ProbeMarkA;
          c.lower_bound = std::max(c.lower_bound, c.eval);
          depth = 1;
        } else {
          c.sflags |= SfReduced;
        }
      }
      if (!scored) {
        const bool reduced = (c.sflags & SfReduced) != 0;
        // A reduced move is only asked whether it beats alpha. With alpha 30 the child's window is
        // -31 to -30, which is cheap but yields no more than a bound.
        const int ca = reduced ? -alpha - 1 : -beta;
        const int cb = -alpha;
        if (depth <= 0) {
          // A child facing a threat of class 2 or less must be able to answer with quiet moves, so
          // it gets the one-ply search; the capture search would not offer them.
          if (has_threat(c) && c.threat_class <= 2) {
            c.pflags |= ProbeMarkB;
            r = -search_shallow(e, c, 0, ca, cb);
          } else {
            r = -search_captures(e, c, ca, cb);
          }
        } else {
          r = -search_shallow(e, c, depth, ca, cb);
        }
        if (r > alpha && reduced && !F && !stopped(e)) {
          unmake_move(e, c);
          F = true;
          continue;
        }
      }
      unmake_move(e, c);
      break;
    }
    if (stopped(e)) return alpha;
    ++n.legal;
    // Illegal moves come back as -ScoreInfinite. Only a move with a better score shows that the
    // node is neither mated nor stalemated.
    if (r > -ScoreInfinite) playable = true;
    if (r > alpha) {
      update_killers(e, n, m, capture);
      copy_line(n.line, m, c.line);
      if (r >= beta) return r;
      alpha = r;
      n.futility = alpha + e.root_bonus - n.eval;
    }
  }
  // A node without a playable move is mated or stalemated, whatever alpha
  // it was given: its alpha would be a bound the position cannot have.
  if (probe || playable) return alpha;
  return checked ? n.mated : 0;
}

// The full node search with a plies left. It narrows the window from the hash table, finds a move
// to try first, and then searches each move in one or more passes. A pass sets up the child's
// threat, depth and reductions; a reduced move that beats alpha is searched again with more depth
// or a wider window before it counts.
int search_node(Engine& e, Node& n, int a, int alpha, int beta) {
  if (n.ply >= MaxPly - 2) return static_score(e, n);
  const bool root = n.ply == 0;
  const bool probe = (n.sflags & SfProbe) != 0;
  const bool counter = (n.sflags & SfCounter) != 0;
  n.line[0] = NoMove;
  if (n.lower_bound > alpha) alpha = n.lower_bound;
  if (alpha >= beta) return alpha;
  n.futility = (a > 2 || (counter && !probe)) ? -ScoreInfinite : alpha + e.root_bonus - n.eval;
  // Being mated here is the lowest score the node can have. If even that reaches beta, the node is
  // cut without looking at a move.
  if (n.mated >= beta) return beta;

  const Node* parent = n.parent;
  queue_candidates(e, n, false);

  // Hash probe.
  Move guess = NoMove;
  int g = ScoreInfinite;
  HashEntry* claimed = nullptr;
  // Depth is doubled to leave the low bit for a standing threat: a = 4 gives 8, or 9 with a
  // threat. An entry stored without the threat is thus just short of the depth needed when there
  // is one.
  const int depth_code = 2 * a + (has_threat(n) ? 1 : 0);
  if (!root) {
    HashEntry* h = hash_find(e, n.key, n.check, depth_code);
    if (h != nullptr && h->key == n.key) {
      const Move hm = h->from == NoSquare ? NoMove : make_move(h->from, h->to);
      const int hs = score_from_hash(h->score, n.ply);
      const std::uint8_t kind = h->flags & HashBoundMask;
      const bool undoes = hm != NoMove && move_from(hm) == move_to(n.last_move) &&
                          move_to(hm) == move_from(n.last_move);
      const bool skip = undoes && n.halfmove >= 2 && hs > 0 && (h->flags & HashDraw) == 0;
      if (!skip) {
        // A shallower entry can still supply the first move. Eight codes are four plies, so at
        // code 12 an entry of depth 4 is enough. Cutoffs by score further down need the full
        // depth.
        if (h->depth + 8 >= depth_code || (kind == HashLower && hs > beta + 50)) {
          // In a reduced node the only question is whether it fails low, so an upper bound under
          // beta settles it even from an entry up to four plies short.
          if ((n.sflags & SfReduced) && kind == HashUpper && hs < beta) return alpha;
          if (hm != NoMove && can_make(e, n, hm)) guess = hm;
          g = (kind == HashUpper || kind == HashExact) ? hs : ScoreInfinite;
        }
        if (h->depth >= depth_code || (h->flags & HashDraw)) {
          if (h->flags & HashDraw) return 0;
          if (kind == HashExact) return hs;
          if (kind == HashUpper && hs < beta) beta = hs;
          // A probe node accepts a lower bound only if the stored move would pass its own filter,
          // as the bound might rest on a move it would not try.
          if (kind == HashLower && hs > alpha && (!probe || (hm != NoMove && probe_accepts(e, n, hm)))) alpha = hs;
          if (alpha >= beta) return alpha;
        }
      }
      claimed = h;
    } else if (h != nullptr) {
      claimed = h;
      // Writing the key now claims the slot, and store later checks it. Clearing the other fields
      // keeps the former position's score and move from being read as this one's.
      h->key = n.key;
      h->depth = 0;
      h->score = 0;
      h->flags = 0;
      h->from = h->to = NoSquare;
    }
    // Set for as long as this node is being searched, so a return to the same position further
    // down can be recognised.
    if (claimed) claimed->flags |= HashOnPath;
  }

  if (a >= 5 && kVersion.poll_hook && e.reports.poll) {
    // A count below the mark means the node counter was restarted, and the unsigned difference
    // alone would be misleading. The stop test follows directly, so a stop raised inside the hook
    // takes effect at once.
    if (e.node_count < e.poll_nodes || e.node_count - e.poll_nodes > 2000) {
      e.poll_nodes = e.node_count;
      e.reports.poll(e.reports.ctx);
    }
  }
  if (stopped(e)) {
    release(claimed);
    return alpha;
  }

  // Internal deepening.
  if (guess == NoMove) {
    if (root) {
      if (e.root_best != NoMove && can_make(e, n, e.root_best)) {
        guess = e.root_best;
        g = e.root_best_score;
      }
    } else if (a >= 5) {
      // Works on a copy with empty move lists, so that n's candidates, margin and generator stay
      // as they are. With a = 5 this is the one-ply search; with a = 7 it is a node search of
      // depth 3. Only its best move is used, not its score.
      Node copy = n;
      copy.candidate_count = 0;
      copy.tried_count = 0;
      if (a == 5) search_shallow(e, copy, 1, alpha, beta);
      else search_node(e, copy, a - 4, alpha, beta);
      if (copy.line[0] != NoMove && can_make(e, n, copy.line[0])) guess = copy.line[0];
      if (stopped(e)) {
        release(claimed);
        return alpha;
      }
    }
  }

  // Node window.
  int bound = beta;
  int research = ScoreInfinite + RootWindowResearch;
  // At the root and one ply below, the first bound sits just above the expected score g, which
  // makes the search cheaper; a score at or above it is searched again with beta. Without a guess
  // g is ScoreInfinite and the clamp leaves beta itself.
  if (n.ply <= 1 && alpha < MateBand) {
    bound = std::clamp(g + RootWindowInner, alpha + 1, beta);
    research = g + RootWindowResearch;
  }

  // Capture probe.
  int B = alpha;
  if (!probe) {
    // Runs the captures alone on a copy whose raised evaluation lowers the gain they must show. A
    // capture that beats alpha is queued, and B keeps the best score known so far as the floor for
    // the children's threat probes.
    Node copy = n;
    copy.candidate_count = 0;
    copy.tried_count = 0;
    copy.eval += CaptureProbeRaise;
    copy.pflags |= ProbeMarkA | ProbeMarkB | ProbeWhite | ProbeBlack;
    const int s = a < 6 ? search_captures(e, copy, alpha, ScoreInfinite)
                        : search_shallow(e, copy, 1, alpha, ScoreInfinite);
    if (copy.line[0] != NoMove && s > alpha) {
      queue(n, copy.line[0]);
      // A mating capture takes precedence: without the guess, which would be queued on top, it is
      // tried first.
      if (s > MateBand) guess = NoMove;
    }
    B = std::max(alpha, s);
    if (stopped(e)) {
      release(claimed);
      return alpha;
    }
  }
  if (guess != NoMove) queue(n, guess);

  const int alpha0 = alpha;
  const bool checked = in_check(e.pos, n.side);
  Move best = NoMove;
  generator_start(n, false);
  Node& c = e.nodes[n.ply + 1];
  Move m;
  while (next_move(e, n, m)) {
    const int f = move_from(m), t = move_to(m);
    if (probe && !probe_accepts(e, n, m)) continue;
    const bool capture = is_capture(e, n, m);
    const bool ep = is_en_passant(e.pos, n, m);
    const int mover = e.pos.board[f];
    const int mover_kind = man_kind(e.pos, mover);
    if (n.futility >= -9 && !ep && move_gain(e, n, m) <= n.futility &&
        attack_target(e.pos, t, mover, 6) == NoSquare) {
      // The skipped move counts as legal, so that a node whose moves were all cut by the margin is
      // not taken for mate or stalemate.
      ++n.legal;
      continue;
    }
    bool answered = true;
    if (!check_threat_answer(e, n, m, capture, answered)) continue;
    // Set from the start while alpha is still at its minimum and the depth is large, so the first
    // moves are searched without the first-pass reductions.
    bool F = a - 1 >= FullWidthDepth && alpha == -ScoreInfinite;
    bool counter_first = false;
    bool fail_low_checked = false;
    int r = -ScoreInfinite;
    bool searched_once = false;
    // Set when a reduced search failed high although F was already set:
    // the move is then searched once more as an unreduced one, with the
    // full window, as a null-window result is only a bound.
    bool widened = false;
    for (;;) {
      make_move(e, n, m, c);
      if (root) {
        // An illegal or excluded root move keeps -ScoreInfinite, which leaves it out of the legal
        // count below.
        if (excluded_at_root(e, m) || left_in_check(e, c)) {
          unmake_move(e, c);
          r = -ScoreInfinite;
          break;
        }
        if (e.iteration_depth >= CurrentMoveDepth && e.report_lines && e.reports.current_move && !searched_once)
          e.reports.current_move(e.reports.ctx, e.iteration_depth, m);
      }
      searched_once = true;
      if (c.pflags & Terminal) {
        r = -c.terminal_score;
        unmake_move(e, c);
        break;
      }
      int i = a - 1;
      bool scored = false;
      bool pushed = false;
      const int M = total_material(e.pos);
      // Table refresh.
      if (i >= FullWidthDepth) {
        const bool special = mover_kind == KindPawn || capture || c.undo.rook != EmptyMan || ep ||
                             c.undo.old_type != e.pos.men[mover].type;
        const bool recapture = n.captured != EmptyMan && t == move_to(n.last_move);
        // The evaluation tables are rebuilt for the child when the move changes the character of
        // the position, such as a pawn move, capture, castling or promotion, and enough depth
        // remains, or for a recapture on the last square. The old tables go onto a stack, and if
        // that is full the refresh is left out.
        if (((i >= 6 && special && (M > 0 || i >= 8)) || recapture) && e.snapshot_count < TableSnapshots) {
          e.snapshots[e.snapshot_count++] = e.tables;
          pushed = true;
          prepare_tables(e, c);
          // The child's file terms and evaluation were computed with the previous tables, so they
          // have to be rebuilt before anything compares them.
          c.file_terms[0] = file_terms(e, 1);
          c.file_terms[1] = file_terms(e, -1);
          c.eval = full_eval(e, c);
          c.sflags |= SfTables;
        }
      }
      // Standing threat.
      const Move standing = standing_threat(e, n, c, m, answered, i > 1 ? 7 : 6, true);
      c.first_try = standing;
      // Exchange test.
      bool exchange_probe = false;
      if (i >= 2 && !F) {
        // Asks whether the opponent, by recapturing, leaves the mover more than 50 below its
        // present evaluation. With n.eval 20 the limit is 30 for the child; a result of 31 means
        // -31 for the mover, a drop of 51.
        int x = std::max(50 - n.eval, c.eval);
        if constexpr (kVersion.exchange_x_uses_alpha) x = std::max(x, -alpha);
        Move reply = NoMove;
        const int res = search_recaptures(e, c, x, x + 1, &reply);
        if (res > x && reply != NoMove && move_to(reply) == t) {
          // A king that can be taken on its new square has moved into attack, so the move is
          // illegal and gets the score that is not counted as legal.
          if (mover_kind == KindKing) {
            r = -ScoreInfinite;
            scored = true;
          } else if ((n.sflags & SfReduced) && m != n.first_try && m != guess && alpha > -MateBand) {
            // Rejected unsearched: a fail low against an alpha outside the
            // mate band.  With alpha at -9999 or among the mated scores the
            // move is searched, so that the rejection never stands for a
            // score or a bound that only a mate could give.
            r = kVersion.reduced_reject_score;
            scored = true;
          } else {
            if (e.params[ParamSacrifices] == 0) {
              c.sflags |= SfReduced | SfProbe;
              exchange_probe = true;
            }
            if (mover == n.threatened) {
              c.first_try = reply;
            } else {
              if (standing != NoMove && (n.sflags & SfMateThreat) == 0 && n.threatened != EmptyMan &&
                  man_value(e, n.threatened) < man_value(e, mover)) {
                queue(c, standing);
                c.sflags |= SfFilled;
              }
              // Queued after the standing threat, so the refuting recapture is tried first.
              // SfFilled, set above, keeps the child from laying its first-try move over both.
              queue(c, reply);
            }
          }
        }
      }
      if (!scored) {
        // Threat of the child.
        const bool parent_class = parent != nullptr && (parent->threat_class == 1 || parent->threat_class == 2);
        const bool touches = n.first_try != NoMove &&
                             (f == move_from(n.first_try) || f == move_to(n.first_try) ||
                              t == move_from(n.first_try) || t == move_to(n.first_try));
        // The probe with a passed move is the dear way to find the child's threat and needs some
        // depth. It is also left out for a quiet move that ignores a standing threat at low depth
        // on the first pass; the static look at attacked squares then takes its place.
        const bool run_probe = !probe && (i >= 2 || (counter && parent_class && !touches)) &&
                               !(standing != NoMove && !capture && i <= 4 && !F);
        if (run_probe) {
          const int k = (i >= 5 || (counter && parent != nullptr && (parent->sflags & SfMateThreat))) ? 1 : 0;
          threat_probe(e, c, B, k);
        } else {
          int src = t;
          int target = attack_target(e.pos, t, e.pos.board[t], i > 2 ? 7 : 6);
          // In a counter node the mover may threaten nothing itself while the man of the first-try
          // move still does, so that man is looked at next.
          if (target == NoSquare && counter && !touches && n.first_try != NoMove) {
            const int fm = e.pos.board[move_from(n.first_try)];
            if (fm != EmptyMan && e.pos.men[fm].side == n.side) {
              src = move_from(n.first_try);
              target = attack_target(e.pos, src, fm, 6);
            }
          }
          if (target != NoSquare) {
            set_static_threat(e, c, src, target);
            const int occupant = e.pos.board[target];
            if (!F && B + c.eval >= threat_gain(e, c)) {
              c.threat_class = kVersion.weak_static_threat_class;
              c.sflags |= SfReduced;
            } else if (occupant != EmptyMan && man_kind(e.pos, occupant) == KindPawn && !e.tables.endgame) {
              c.threat_class = 2;
            } else {
              c.threat_class = 0;
            }
          } else if (i >= 3 && !probe) {
            // With depth to spare and no threat found, the move has to prove itself in a null
            // window first.
            c.sflags |= SfReduced;
          }
        }
        // Extension.
        const bool gives_check = in_check(e.pos, c.side);
        // A check or mate threat gives the child the node's own depth. A child of an extended node
        // is not extended here, so this does not happen at two successive plies.
        if ((n.sflags & SfExtended) == 0 && ((c.sflags & SfMateThreat) || gives_check)) {
          i = a;
          c.sflags |= SfExtended;
        }
        // The move appeared to lose material, so it costs a ply and any extension just given is
        // taken back.
        if (exchange_probe) {
          --i;
          c.sflags &= ~SfExtended;
        }
        // Counter-threat.
        if (standing != NoMove && m != n.first_try &&
            (capture || (has_threat(c) && e.pos.board[move_from(c.threat)] != n.threatened))) {
          c.sflags |= SfCounter;
          // Declared outside the pass loop, so it survives into the second pass and tells that the
          // first one took this branch. Where the version asks for it, a move that began with F
          // set is therefore not extended.
          if (!F) counter_first = true;
          if (n.threat_class != kVersion.weak_static_threat_class && i != a) {
            const bool first_flag = kVersion.counter_extension_needs_flag ? counter_first : true;
            if (F && first_flag) {
              if ((n.sflags & SfExtended) == 0) {
                i = a;
                c.sflags |= SfExtended;
              }
            } else {
              c.sflags |= SfReduced | SfProbe;
            }
          }
        }
        // Root recapture.
        if (root && t == move_to(n.last_move) && (c.sflags & SfProbe) == 0) i = a;
        // Quiet-move rule.
        const bool child_threat = has_threat(c) && c.threat_class <= 2;
        const bool passer = M < MiddlegameMaterial && mover_kind == KindPawn &&
                            (e.tables.flags[side_index(n.side)][t] & 8) != 0;
        const bool node_serious = has_threat(n) && n.threat_class <= 1;
        // Captures, new threats, the marked pawn advances and answers to a serious threat keep
        // their depth. Anything else is quiet and loses a ply below.
        const bool exempt = capture || child_threat || passer || (node_serious && (answered || F));
        const int L = standing != NoMove ? 50 : kVersion.quiet_rule_l_no_threat;
        if (!exempt) {
          --i;
          bool stop_here = false;
          if (standing != NoMove && n.threat_class <= 1) {
            if (F) {
              stop_here = true;
            } else {
              const bool was_probe = (c.sflags & SfProbe) != 0;
              c.sflags |= SfReduced | SfProbe;
              // Set only if this rule made the child a probe. It closes the last-move square in
              // probe_accepts, so the child must go for a better target.
              if (!was_probe) c.sflags |= SfQuietProbe;
            }
          }
          // The condition lets a second ply go only while i is at least a - 2, so the child keeps
          // a - 3 or more here. From a = 5, i goes 4, 3, 2.
          if (!stop_here && !F && i + 3 > a) {
            const bool no_threat = (c.sflags & SfNoThreat) != 0;
            // The evaluation is the opponent's. The move has not improved the mover's standing by
            // more than the tempo allows, and leaves it no higher than alpha plus the slack.
            const bool first = (i >= 2 || (i >= 1 && no_threat)) && c.eval >= e.tempo - n.eval &&
                               c.eval >= -alpha - kVersion.quiet_rule_eval_slack;
            const bool second = i >= 2 && no_threat && c.eval > L - alpha;
            if (first || second) {
              --i;
              c.sflags |= SfReduced;
            }
          }
        } else if (!F && (M > 0 || !kVersion.exempt_rule_needs_pieces) && i >= 2 && !has_threat(c) &&
                   c.eval > L - alpha) {
          --i;
          c.sflags |= SfReduced;
          c.sflags &= ~SfExtended;
        }
        // Has to run before the draw bound is tested, as it sets the cannot-win marks read there.
        maybe_single_pawn(e, c);
        // Draw bound.
        if (bound > 0 && draw_bound_applies(e, n, c)) {
          if (alpha >= 0) {
            r = 0;
            scored = true;
          } else {
            c.lower_bound = 0;
            if (c.shuffle > 0 && i + 1 < a) {
              if (F) ++i;
              else c.sflags |= SfReduced;
            }
          }
        }
      }
      if (!scored) {
        // The pass above may have marked the child reduced again, so the flag is removed here,
        // just before the window is derived from it.
        if (widened) c.sflags &= ~SfReduced;
        const bool reduced = (c.sflags & SfReduced) != 0;
        const int ca = reduced ? -alpha - 1 : -bound;
        const int cb = -alpha;
        // Out of depth the child goes to the capture search, except when it faces a threat of
        // class 2 or less; then the one-ply search lets it defend.
        if (i <= 0 && !(has_threat(c) && c.threat_class <= 2)) {
          r = -search_captures(e, c, ca, cb);
        } else {
          // A pawn ending reached with no piece left is searched three plies deeper, as counting
          // replaces evaluation there; otherwise four plies are taken off. From i = 3 this gives 6
          // or -1, and the latter is raised to 0 for the one-ply search.
          if (c.sflags & SfPawnEnding) i += total_material(e.pos) == 0 ? 3 : -4;
          if (i >= 2) r = -search_node(e, c, i, ca, cb);
          else r = -search_shallow(e, c, std::max(i, 0), ca, cb);
        }
      }
      // Each pass that pushed the tables gets here, since nothing leaves the loop between the push
      // and this line. That keeps the snapshot stack level with the moves on the board.
      if (pushed) e.tables = e.snapshots[--e.snapshot_count];
      unmake_move(e, c);
      if (stopped(e)) break;
      if (r <= alpha) break;
      if ((c.sflags & SfReduced) && !scored) {
        // The first failure of this kind only sets F. If F was already set, the next pass also
        // drops the null window, so the move cannot go round for ever on the same reduced search.
        if (F) widened = true;
        F = true;
        continue;
      }
      if (r < bound) {
        // The best move of the last iteration failing low at the root.
        if (root && e.excluded_count == 0 && m == e.root_best && !fail_low_checked &&
            r <= e.previous_score - FailLowDrop) {
          fail_low_checked = true;
          e.stable.store(0, std::memory_order_relaxed);
          // The probe is run on the root itself: it fills in the threat behind the drop in score,
          // and the moves still to come are tested against it. The flag limits this to once per
          // move.
          threat_probe(e, n, -ScoreInfinite, a - 2);
          if (kVersion.deeper_fail_low_recheck && a >= 6 && !F) {
            F = true;
            continue;
          }
        }
        break;
      }
      // At or above the node bound.
      if (a <= 2 || bound >= beta || r >= beta) break;
      // Take it as the best so far, widen and search it again.
      best = m;
      copy_line(n.line, m, c.line);
      if (root && e.excluded_count == 0) {
        // The best line is saved before the repeat, so a stop during it still leaves a usable
        // move. Searches with excluded moves do not touch it.
        e.best_score = r;
        std::memcpy(e.best_line, n.line, sizeof e.best_line);
      }
      alpha = r;
      bound = beta;
      F = true;
    }
    if (stopped(e)) {
      release(claimed);
      return alpha;
    }
    if (r != -ScoreInfinite) ++n.legal;
    if (r <= alpha) {
      // After a move has been searched the later ones face a lower bound: research, or a null
      // window above alpha once alpha has reached it. Near the top of the range this is left off.
      if (alpha < 9000 && bound > research) bound = alpha >= research ? alpha + 1 : research;
      continue;
    }
    if (r >= bound && (a <= 2 || bound >= beta || r >= beta)) {
      best = m;
      copy_line(n.line, m, c.line);
      update_killers(e, n, m, capture);
      store(claimed, n, depth_code, r, alpha0, beta, best, probe);
      return r;
    }
    // A new best move.
    best = m;
    copy_line(n.line, m, c.line);
    update_killers(e, n, m, capture);
    // The iteration now prefers another move with a lower score than the last iteration's, so the
    // result is no longer marked stable.
    if (root && e.excluded_count == 0 && m != e.root_best && r < e.previous_score)
      e.stable.store(0, std::memory_order_relaxed);
    alpha = r;
    n.futility = (a > 2 || (counter && !probe)) ? -ScoreInfinite : alpha + e.root_bonus - n.eval;
    if (root && e.excluded_count == 0) {
      e.best_score = r;
      std::memcpy(e.best_line, n.line, sizeof e.best_line);
      if (e.iteration_depth >= ReportDepth) report_root_line(e, 0, e.iteration_depth, r, n.line);
    }
    if (alpha < 9000 && bound > research) bound = alpha >= research ? alpha + 1 : research;
  }

  int result = alpha;
  // Legal moves cut by the margin were counted, so zero means that no move could be played: mated
  // if in check, a draw if not. A probe node draws no such conclusion.
  if (n.legal == 0 && best == NoMove) {
    if (probe) result = alpha;
    else result = checked ? n.mated : 0;
  }
  if (result == alpha && best == NoMove && n.legal == 0 && !probe) {
    // No legal move: the score is exact.
    store(claimed, n, depth_code, result, result - 1, result + 1, NoMove, false);
    return result;
  }
  store(claimed, n, depth_code, result, alpha0, beta, best, probe);
  return result;
}

CORVAN_NAMESPACE_END
