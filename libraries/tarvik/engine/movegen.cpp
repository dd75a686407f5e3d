// Move generation: one template per generator, instantiated for White and
// Black.  The Black member walks the board with ranks reversed.
#include "tarvik/engine/movegen.h"

namespace tarvik {
namespace {

// Directions in generation order; Black's are White's with ranks reversed.
template <int S>
constexpr int BishopDirs[4] = {S == White ? 15 : -17, S == White ? 17 : -15, S == White ? -15 : 17,
                               S == White ? -17 : 15};
template <int S>
constexpr int RookDirs[4] = {S == White ? 16 : -16, 1, -1, S == White ? -16 : 16};
// Pawn capture steps of the full and quiescence generation, of the
// tactical generation, and the evasion capture origins (relative to t).
template <int S>
constexpr int PawnCaptures[2] = {S == White ? 15 : -17, S == White ? 17 : -15};
// For Black the right-hand capture (-15) comes before the left-hand one, the reverse of
// PawnCaptures<Black>, so the tactical generator lists Black's pawn captures in a different order
// from the other generators.
template <int S>
constexpr int TacticalPawnCaptures[2] = {S == White ? 15 : -15, S == White ? 17 : -17};
// Added to the target square, so each is a capture step negated: for White and target 0x34 the
// origins are 0x25 and 0x23.
template <int S>
constexpr int EvasionPawnOrigins[2] = {S == White ? -15 : 15, S == White ? -17 : 17};
// The squares from which a pawn of side S takes en passant on e.
template <int S>
constexpr int EnPassantOrigins[2] = {S == White ? -15 : 15, S == White ? -17 : 17};

constexpr int PromotionOrder[4] = {Queen, Knight, Rook, Bishop};
constexpr int promotion_base(int type) {
  return type == Queen ? PromotionQueenBase : type == Knight ? PromotionKnightBase : PromotionOtherBase;
}

// A backward diagonal for side S: towards its own side of the board.
template <int S>
constexpr bool backward(int dir) {
  // The sign alone decides, so -1 along a rank also counts as backward for White. slider_walk uses
  // the resulting count for bishops alone, whose steps are all diagonal.
  return S == White ? dir < 0 : dir > 0;
}

// Writes pseudo-legal moves into the current ply's part of pos.moves from both ends: bottom()
// fills upward from list_end, top() downward from top_next. The ply is bound at construction, so
// pos.cur must not move while a generator is in use. The constructor resets neither end; the
// tarvik_generate functions below do that where needed.
template <int S>
class Generator {
 public:
  Generator(Position& pos) : pos_(pos), ply_(*pos.cur), o_(pos.order) {}

  // ---- adders ----
  int history(int f, int t) const { return pos_.history_table[f * 128 + t + (S == Black ? 8 : 0)]; }

  int bonus(Move m) const {
    if (m == o_.hash_move) return BonusHashMove;
    return bonus_without_hash(m);
  }
  // The order of the tests settles a move held in several places: one that is both mate killer and
  // killer[0] gets BonusMateKiller. Moves are compared whole, flags included.
  int bonus_without_hash(Move m) const {
    if (m == o_.mate_killer) return BonusMateKiller;
    if (m == o_.killer[0]) return BonusKiller1;
    if (m == o_.refutation || m == o_.killer[1]) return BonusKiller2;
    if (m == o_.killer[2]) return BonusKiller3;
    if (m == o_.inherited_mate_killer) return BonusInheritedMateKiller;
    return 0;
  }

  // Stops while one entry is still free between the two ends, which leaves a place for the
  // sentinels. With list_end 10 and top_next 11 one more move fits; after it both ends meet on the
  // same entry, and further moves are dropped silently.
  bool room() const { return ply_.list_end < ply_.top_next; }
  void top(Move m, int score) {
    if (!room()) return;
    pos_.moves[ply_.top_next--] = {m, score};
  }
  void bottom(Move m, int score) {
    if (!room()) return;
    pos_.moves[ply_.list_end++] = {m, score};
  }

  // A nonzero bonus sends the move to the top however low its total; without one the score must
  // reach QuietToTopScore. Captures pass the same test, so a capture with poor history can land in
  // the bottom list.
  void add_move(int f, int t) {
    const Move m = make_move(f, t);
    const int b = bonus(m);
    const int score = pos_.value[t] + history(f, t) + b;
    if (b != 0 || score >= QuietToTopScore)
      top(m, score);
    else
      bottom(m, score);
  }
  // As add_move but without the target's value, for callers that have already found the target
  // empty.
  void add_quiet(int f, int t) {
    const Move m = make_move(f, t);
    const int b = bonus(m);
    const int score = history(f, t) + b;
    if (b != 0 || score >= QuietToTopScore)
      top(m, score);
    else
      bottom(m, score);
  }
  // The hash move is matched on its low 16 bits, the killers on the whole move. The test against 0
  // keeps an unset hash move from matching.
  int special_score(Move m, int base) const {
    const int f = move_from(m), t = move_to(m);
    const int b = (m & 0xffff) == (o_.hash_move & 0xffff) && o_.hash_move != 0 ? BonusHashMove : bonus_without_hash(m);
    return base + pos_.value[t] + history(f, t) + b;
  }
  void add_special(int f, int t, int flags, int base) {
    const Move m = make_move(f, t, flags);
    top(m, special_score(m, base));
  }
  // Evasions must use this form: generate_evasions puts its moves in the bottom list alone, and
  // tarvik_generate_evasions closes no other list.
  void add_special_low(int f, int t, int flags, int base) {
    const Move m = make_move(f, t, flags);
    bottom(m, special_score(m, base));
  }
  void add_promotions(int f, int t, bool low) {
    for (int type : PromotionOrder) {
      if (low)
        add_special_low(f, t, FlagPromotion | type, promotion_base(type));
      else
        add_special(f, t, FlagPromotion | type, promotion_base(type));
    }
  }
  // An inherited mate killer earns nothing here, unless the same move also matched one of the
  // earlier tests in bonus(). The occupancy test keeps the capture bonus off blocking moves and
  // king steps to empty squares.
  void add_evasion(int f, int t) {
    const Move m = make_move(f, t);
    int b = bonus(m);
    if (b == BonusInheritedMateKiller) b = 0;
    const int capture = pos_.board[t] ? pos_.value[t] + EvasionCaptureBonus : 0;
    bottom(m, history(f, t) + capture + b);
  }
  // The mate killer is tested first, so it keeps the higher-ranked case even when it is also the
  // hash move. History plays no part in these scores.
  void add_tactical(Move m, int value) {
    int b = 0;
    if (m == o_.mate_killer)
      b = BonusMateKiller;
    else if (m == o_.hash_move || m == o_.inherited_mate_killer)
      b = BonusInheritedMateKiller;
    bottom(m, value + b);
  }

  // ---- helpers ----
  bool enemy(int slot) const { return slot != 0 && slot_side(slot) != S; }
  bool own(int slot) const { return slot != 0 && slot_side(slot) == S; }
  bool own_type(int slot, int kind) const { return own(slot) && slot_type(slot) == type_of_colour(kind, S); }
  // Types of the two colours lie 6 apart, so the remainder matches a pawn of either side.
  bool is_pawn(int slot) const { return slot != 0 && slot_type(slot) % 6 == Pawn; }
  // The loops from first() to last() depend on the slots of a type being consecutive, which
  // tarvik_remove_slot preserves.
  int first(int kind) const { return type_base(type_of_colour(kind, S)) + 1; }
  int last(int kind) const { return pos_.last[type_of_colour(kind, S)]; }
  // Squares with bit 8 set are off the board, so Black's counters use that half of the same array:
  // square 0x34 is counted at 0x34 for White and at 0x3c for Black. history() applies the same
  // offset to its target.
  std::uint8_t& attack(int s) { return pos_.attack[s + (S == Black ? 8 : 0)]; }
  const std::int32_t* table(int which) const { return pos_.mobility_table[S][which]; }

  void sentinel_bottom() { pos_.moves[ply_.list_end].score = SentinelScore; }
  void sentinel_top() { pos_.moves[ply_.top_next].score = SentinelScore; }

  // ---- full generation ----
  void generate_moves();
  int slider_walk(int f, int weight, const int (&dirs)[4], bool diagonal, bool count_trap);
  void xray(int s, int dir, int weight, bool diagonal, int& mobility);

  // ---- evasions ----
  void generate_evasions();
  void moves_to(int t);
  void king_evasions(int kind, int step);
  void en_passant(bool low);

  // ---- captures ----
  // The queen promotions of a pawn on the seventh rank: the push and every
  // capture, scored by the captured value and the promotion base.
  void queen_promotions(int sq) {
    // The pawn must stand on relative rank 6, which keeps the push on the board without a test.
    // Captures are added here whatever the threshold of the calling generator.
    const int ahead = sq + Up<S>;
    if (pos_.board[ahead] == 0) bottom(make_move(sq, ahead, FlagPromotion | Queen), QuiescencePromotionBase);
    for (int d : PawnCaptures<S>) {
      const int t = sq + d;
      if (!off_board(t) && enemy(pos_.board[t]))
        bottom(make_move(sq, t, FlagPromotion | Queen), pos_.value[t] + QuiescencePromotionBase);
    }
  }
  void generate_captures(int threshold);
  void generate_tactical(int threshold);

  Position& pos_;
  PlyRecord& ply_;
  const OrderingMoves& o_;
};

// Works back from the en passant square to the pawns that could take: for White and e = 0x53 it
// looks at 0x44 and 0x42. Whether the capture exposes the king is left to the make.
template <int S>
void Generator<S>::en_passant(bool low) {
  const int e = ply_.ep;
  if (e == NoSquare) return;
  for (int d : EnPassantOrigins<S>) {
    const int from = e + d;
    if (off_board(from) || !own_type(pos_.board[from], Pawn)) continue;
    if (low)
      add_special_low(from, e, FlagEnPassant, EnPassantBase);
    else
      add_special(from, e, FlagEnPassant, EnPassantBase);
  }
}

// Continues a slider's ray behind the piece on s, up to and including the next piece of either
// side. It adds attack weight but no moves, and mobility on diagonals alone.
template <int S>
void Generator<S>::xray(int s, int dir, int weight, bool diagonal, int& mobility) {
  const std::int32_t* xray_table = table(MobDiagonalXray);
  for (s += dir; !off_board(s); s += dir) {
    attack(s) += static_cast<std::uint8_t>(weight);
    if (diagonal) mobility += xray_table[s];
    if (pos_.board[s] != 0) break;
  }
}

// Walks each ray to its first piece, adding moves and attack weights on the way, and returns the
// mobility sum. Weight is added before the square is examined, so own pieces count as defended.
template <int S>
int Generator<S>::slider_walk(int f, int weight, const int (&dirs)[4], bool diagonal, bool count_trap) {
  int mobility = 0;
  int backward_empty = 0;
  for (int dir : dirs) {
    const std::int32_t* tab =
        diagonal ? table(MobDiagonal) : table(dir == 16 || dir == -16 ? MobFile : MobRank);
    int s = f + dir;
    for (; !off_board(s); s += dir) {
      attack(s) += static_cast<std::uint8_t>(weight);
      const int slot = pos_.board[s];
      if (slot == 0) {
        add_quiet(f, s);
        mobility += tab[s];
        if (backward<S>(dir)) ++backward_empty;
        continue;
      }
      if (enemy(slot)) {
        mobility += tab[s];
        add_move(f, s);
        xray(s, dir, weight, diagonal, mobility);
        break;
      }
      // An own piece: walk on through it unless it blocks for good.
      if (!diagonal) {
        // On straight lines an own pawn or king ends the ray, while other own pieces let the x-ray
        // through.
        const int kind = slot_type(slot) % 6;
        if (kind != Pawn && kind != King) xray(s, dir, weight, diagonal, mobility);
      } else {
        // On diagonals the one thing that ends the ray is an own pawn with a pawn of either side
        // directly ahead, as it cannot push out of the way.
        const bool blocked_pawn = is_pawn(slot) && !off_board(s + Up<S>) && is_pawn(pos_.board[s + Up<S>]);
        if (!blocked_pawn) xray(s, dir, weight, diagonal, mobility);
      }
      break;
    }
  }
  // A bishop on relative rank 4 or beyond with few empty squares behind it is adjusted by -5 to -3
  // units. A White bishop on 0x60 with 0x51 empty and a piece on 0x42 counts 1 square, giving -4
  // units.
  if (count_trap && relative_rank<S>(f) >= 4 && backward_empty <= 2)
    mobility += (backward_empty - 5) * TrappedBishopUnit;
  return mobility;
}

template <int S>
void Generator<S>::generate_moves() {
  // Clears this side's half of the attack array and leaves the opponent's counters as they are.
  for (int s = 0; s < BoardSize; ++s)
    if ((s & 8) == (S == Black ? 8 : 0)) pos_.attack[s] = 0;
  int mobility = 0;

  // Pawns.
  for (int slot = first(Pawn); slot <= last(Pawn); ++slot) {
    // Pawns add nothing to the attack array here; their control is kept incrementally in
    // pawn_control.
    const int sq = pos_.list[slot];
    const int ahead = sq + Up<S>;
    if (relative_rank<S>(sq) != 6) {
      if (pos_.board[ahead] == 0) {
        add_quiet(sq, ahead);
        // Nested in the single push, so both squares must be empty. From relative rank 1 the
        // second square is on the board.
        if (relative_rank<S>(sq) == 1 && pos_.board[ahead + Up<S>] == 0) add_quiet(sq, ahead + Up<S>);
      }
      for (int d : PawnCaptures<S>) {
        const int t = sq + d;
        if (!off_board(t) && enemy(pos_.board[t])) add_move(sq, t);
      }
    } else {
      if (pos_.board[ahead] == 0) add_promotions(sq, ahead, false);
      for (int d : PawnCaptures<S>) {
        const int t = sq + d;
        if (!off_board(t) && enemy(pos_.board[t])) add_promotions(sq, t, false);
      }
    }
  }
  en_passant(false);

  // Knights.
  const std::int32_t* knight_table = table(MobKnight);
  for (int slot = first(Knight); slot <= last(Knight); ++slot) {
    const int sq = pos_.list[slot];
    for (const std::uint8_t* t = target_lists.knight[sq].data(); *t != NoSquare; ++t) {
      // Counted before the target is examined, so a knight also defends own pieces, though they
      // yield neither a move nor mobility.
      attack(*t) += AttackKnight;
      const int target = pos_.board[*t];
      if (target == 0 || enemy(target)) {
        add_move(sq, *t);
        mobility += knight_table[*t];
      }
    }
  }

  // Bishops and rooks, then queens at half.
  for (int slot = first(Bishop); slot <= last(Bishop); ++slot)
    mobility += slider_walk(pos_.list[slot], AttackBishop, BishopDirs<S>, true, true);
  for (int slot = first(Rook); slot <= last(Rook); ++slot)
    mobility += slider_walk(pos_.list[slot], AttackRook, RookDirs<S>, false, false);
  int queens = 0;
  for (int slot = first(Queen); slot <= last(Queen); ++slot) {
    queens += slider_walk(pos_.list[slot], AttackQueen, RookDirs<S>, false, false);
    queens += slider_walk(pos_.list[slot], AttackQueen, BishopDirs<S>, true, false);
  }
  // The queens' sum is halved as a whole and the shift rounds down: 37 gives 18, -7 gives -4.
  ply_.mobility[S] = mobility + (queens >> 1);

  // King.
  const int k = pos_.king[S];
  // Steps onto attacked squares are listed too; the make rejects them.
  for (const std::uint8_t* t = target_lists.king[k].data(); *t != NoSquare; ++t) {
    const int target = pos_.board[*t];
    if (target == 0 || enemy(target)) add_move(k, *t);
    attack(*t) += AttackKing;
  }

  // Castling; the make tests the squares the king passes.
  const int back = S == White ? 0 : 0x70;
  const int e1 = back + 4;
  // Nothing here asks whether the king stands in check; tarvik_generate_split takes this path only
  // when it does not.
  if (pos_.castled[S] == 0 && k == e1 && pos_.moved[e1] == 0) {
    if (pos_.board[back + 5] == 0 && pos_.board[back + 6] == 0 && own_type(pos_.board[back + 7], Rook) &&
        pos_.moved[back + 7] == 0)
      add_special(e1, back + 6, FlagCastling, 0);
    // The square next to the rook must be empty for the rook's sake, although the king does not
    // cross it.
    if (pos_.board[back + 1] == 0 && pos_.board[back + 2] == 0 && pos_.board[back + 3] == 0 &&
        own_type(pos_.board[back + 0], Rook) && pos_.moved[back + 0] == 0)
      add_special(e1, back + 2, FlagCastling, 0);
  }
}

// Adds the moves of all pieces but the king to t, as a block when t is empty or a capture when it
// holds the checker. The caller must not pass a square with an own piece, since that is not
// tested. Pins are not examined.
template <int S>
void Generator<S>::moves_to(int t) {
  // Valid only when t and from share a line: the walk has no board-edge test, so callers check
  // line_kind first.
  auto path_free = [&](int from) {
    const int step = line_step(t, from);
    int s = t + step;
    while (s != from && pos_.board[s] == 0) s += step;
    return s == from;
  };
  for (int slot = first(Knight); slot <= last(Knight); ++slot)
    if (line_kind(pos_.list[slot], t) & KindKnightStep) add_evasion(pos_.list[slot], t);
  const int sliders[3][2] = {{Bishop, KindDiagonal}, {Rook, KindStraight}, {Queen, KindStraight | KindDiagonal}};
  for (const auto& [kind, lines] : sliders) {
    for (int slot = first(kind); slot <= last(kind); ++slot) {
      const int sq = pos_.list[slot];
      if ((line_kind(sq, t) & lines) && path_free(sq)) add_evasion(sq, t);
    }
  }
  // No pawn move ends on its side's first two ranks, and returning here also keeps the push origin
  // below from falling off the board.
  if (relative_rank<S>(t) < 2) return;
  const bool last_rank = relative_rank<S>(t) == 7;
  // Pawns capture on an occupied square and push to an empty one, so just one of the two branches
  // can apply. En passant is added separately by generate_evasions.
  if (pos_.board[t] != 0) {
    for (int d : EvasionPawnOrigins<S>) {
      const int from = t + d;
      if (off_board(from) || !own_type(pos_.board[from], Pawn)) continue;
      if (last_rank)
        add_promotions(from, t, true);
      else
        add_evasion(from, t);
    }
  } else {
    const int from = t - Up<S>;
    if (own_type(pos_.board[from], Pawn)) {
      if (last_rank)
        add_promotions(from, t, true);
      else
        add_evasion(from, t);
    } else if (relative_rank<S>(t) == 3 && pos_.board[from] == 0 && own_type(pos_.board[from - Up<S>], Pawn)) {
      // A double push: for White and t = 0x34, 0x24 must be empty and the pawn on 0x14.
      add_evasion(from - Up<S>, t);
    }
  }
}

template <int S>
void Generator<S>::king_evasions(int kind, int step) {
  const int k = pos_.king[S];
  for (const std::uint8_t* t = target_lists.king[k].data(); *t != NoSquare; ++t) {
    const int target = pos_.board[*t];
    if (target != 0) {
      if (enemy(target)) add_evasion(k, *t);
      continue;
    }
    // A line check runs through the king's square, so stepping either way along it stays in check.
    // With the king on 0x34 and a rook on 0x74, step is -16 and 0x44 and 0x24 are skipped. Taking
    // an adjacent checker was already handled above.
    if (kind == CheckLine && (*t == k - step || *t == k + step)) continue;
    add_evasion(k, *t);
  }
}

template <int S>
void Generator<S>::generate_evasions() {
  const CheckRecord& r = ply_.check;
  const int kind = r.kind1 != 0 ? r.kind1 : r.kind2;
  const int step = r.kind1 != 0 ? r.step1 : r.step2;
  // Two checks cannot both be met by one block or capture, so the king must move. Just one check's
  // line is filtered; a step along the other is left to the make.
  if (double_check(r)) {
    king_evasions(kind, step);
    return;
  }
  const int k = pos_.king[S];
  const int checker = tarvik_checker_square(pos_, k, kind, step);
  // En passant may take the checking pawn, or close the checking line.
  en_passant(true);
  if (kind == CheckLine) {
    // Visits the squares between king and checker, nearest the king first. With the king on 0x04
    // and a rook on 0x34 these are 0x14 and 0x24; an adjacent checker leaves none.
    for (int s = k - step; s != checker; s -= step) moves_to(s);
  }
  moves_to(checker);
  king_evasions(kind, step);
}

// Lists captures of pieces worth at least the threshold, plus queen promotions, which ignore it.
// En passant and underpromotions are not generated here.
template <int S>
void Generator<S>::generate_captures(int threshold) {
  // The current ply record holds the move that led to this position, so its target is where a
  // recapture would land.
  const int recapture = move_to(ply_.move);
  auto add = [&](int f, int t) { bottom(make_move(f, t), pos_.value[t] + (t == recapture ? RecaptureBonus : 0)); };
  // The recapture bonus affects the score, not this test: at threshold 200 a piece valued 100 is
  // left out even on the recapture square.
  auto worth = [&](int t) { return enemy(pos_.board[t]) && pos_.value[t] >= threshold; };

  for (int slot = first(Pawn); slot <= last(Pawn); ++slot) {
    const int sq = pos_.list[slot];
    if (relative_rank<S>(sq) != 6) {
      for (int d : PawnCaptures<S>)
        if (!off_board(sq + d) && worth(sq + d)) add(sq, sq + d);
    } else {
      queen_promotions(sq);
    }
  }
  for (int slot = first(Knight); slot <= last(Knight); ++slot) {
    const int sq = pos_.list[slot];
    for (const std::uint8_t* t = target_lists.knight[sq].data(); *t != NoSquare; ++t)
      if (worth(*t)) add(sq, *t);
  }
  auto slide = [&](int sq, const int (&dirs)[4]) {
    for (int dir : dirs) {
      int s = sq + dir;
      while (!off_board(s) && pos_.board[s] == 0) s += dir;
      if (!off_board(s) && worth(s)) add(sq, s);
    }
  };
  for (int slot = first(Bishop); slot <= last(Bishop); ++slot) slide(pos_.list[slot], BishopDirs<S>);
  for (int slot = first(Rook); slot <= last(Rook); ++slot) slide(pos_.list[slot], RookDirs<S>);
  for (int slot = first(Queen); slot <= last(Queen); ++slot) {
    slide(pos_.list[slot], RookDirs<S>);
    slide(pos_.list[slot], BishopDirs<S>);
  }
  const int k = pos_.king[S];
  for (const std::uint8_t* t = target_lists.king[k].data(); *t != NoSquare; ++t)
    if (worth(*t)) add(k, *t);
}

// Lists captures that reach the threshold or bear on the enemy king, quiet checks by pawns and
// sliders, pawn pushes to the seventh rank, queen promotions and en passant. Quiet knight checks
// and discovered checks are not sought.
template <int S>
void Generator<S>::generate_tactical(int threshold) {
  const int k = pos_.king[S ^ 1];
  const int pawn_kind = S == White ? KindWhitePawn : KindBlackPawn;
  auto capture = [&](int f, int t) { add_tactical(make_move(f, t), pos_.value[t]); };

  for (int slot = first(Pawn); slot <= last(Pawn); ++slot) {
    const int sq = pos_.list[slot];
    const int ahead = sq + Up<S>;
    if (relative_rank<S>(sq) != 6) {
      // A push counts when it brings the pawn one step from promotion or attacks the king from its
      // new square. Double pushes are not tried.
      if (pos_.board[ahead] == 0 && (relative_rank<S>(sq) == 5 || (line_kind(ahead, k) & pawn_kind)))
        add_tactical(make_move(sq, ahead), 0);
      for (int d : TacticalPawnCaptures<S>) {
        const int t = sq + d;
        if (off_board(t) || !enemy(pos_.board[t])) continue;
        if ((line_kind(t, k) & pawn_kind) || pos_.value[t] >= threshold) capture(sq, t);
      }
    } else {
      queen_promotions(sq);
    }
  }
  // En passant is added whatever the threshold, and without the move-ordering bonuses that
  // en_passant() applies.
  const int e = ply_.ep;
  if (e != NoSquare) {
    for (int d : EnPassantOrigins<S>) {
      const int from = e + d;
      if (!off_board(from) && own_type(pos_.board[from], Pawn))
        bottom(make_move(from, e, FlagEnPassant), EnPassantBase + pos_.value[e]);
    }
  }
  for (int slot = first(Knight); slot <= last(Knight); ++slot) {
    const int sq = pos_.list[slot];
    for (const std::uint8_t* t = target_lists.knight[sq].data(); *t != NoSquare; ++t) {
      if (!enemy(pos_.board[*t])) continue;
      if ((line_kind(*t, k) & KindKnightStep) || pos_.value[*t] >= threshold) capture(sq, *t);
    }
  }
  auto dir_kind = [](int dir) {
    return dir == 1 || dir == -1 ? KindRank : dir == 16 || dir == -16 ? KindFile
                                              : dir == 15 || dir == -15 ? KindDiag15 : KindDiag17;
  };
  // The caller must first know that s and the king share a line; otherwise this walk has no end
  // test to stop it.
  auto reaches_king = [&](int s) {
    const int step = line_step(s, k);
    int q = s + step;
    while (q != k && pos_.board[q] == 0) q += step;
    return q == k;
  };
  auto slide = [&](int sq, const int (&dirs)[4], int kinds) {
    for (int dir : dirs) {
      // Sliding along a line cannot give a new check on that same line, so the direction of travel
      // is masked out. This also means the slider's old square, still occupied on the board,
      // cannot lie between s and the king.
      const int other_kinds = kinds & ~dir_kind(dir);
      int s = sq + dir;
      for (; !off_board(s) && pos_.board[s] == 0; s += dir)
        if ((line_kind(s, k) & other_kinds) && reaches_king(s)) add_tactical(make_move(sq, s), 0);
      if (off_board(s) || !enemy(pos_.board[s])) continue;
      // Here the direction of travel stays in, because taking a piece can open that very line: a
      // rook from 0x04 capturing on 0x44 checks a king on 0x74. The path to the king is not
      // examined for captures.
      if ((line_kind(s, k) & kinds) || pos_.value[s] >= threshold) capture(sq, s);
    }
  };
  for (int slot = first(Rook); slot <= last(Rook); ++slot) slide(pos_.list[slot], RookDirs<S>, KindStraight);
  for (int slot = first(Bishop); slot <= last(Bishop); ++slot) slide(pos_.list[slot], BishopDirs<S>, KindDiagonal);
  for (int slot = first(Queen); slot <= last(Queen); ++slot) {
    slide(pos_.list[slot], RookDirs<S>, KindStraight | KindDiagonal);
    slide(pos_.list[slot], BishopDirs<S>, KindStraight | KindDiagonal);
  }
  // A king cannot give check itself, so the threshold alone decides its captures.
  const int own_king = pos_.king[S];
  for (const std::uint8_t* t = target_lists.king[own_king].data(); *t != NoSquare; ++t)
    if (enemy(pos_.board[*t]) && pos_.value[*t] >= threshold) capture(own_king, *t);
}

}  // namespace

// step points from the checker to the king, so the search goes backwards from k. For a check that
// is not along a line one step back is the answer; otherwise the first piece met is. With k = 0x74
// and step 16, a rook on 0x14 is found after five empty squares.
int tarvik_checker_square(const Position& pos, int k, int kind, int step) {
  if (kind != CheckLine) return k - step;
  int s = k - step;
  while (!off_board(s) && pos.board[s] == 0) s -= step;
  return s;
}

// Neither resets the list ends nor writes sentinels, so the caller must have set list_end and
// top_next and must close the lists itself.
template <int S>
void tarvik_generate_moves(Position& pos) {
  Generator<S>(pos).generate_moves();
}

// For a side in check; the record is not tested here. top_next is not reset although room() reads
// it, so it must already hold a valid limit for this ply. The capture and tactical forms below
// share that condition.
template <int S>
void tarvik_generate_evasions(Position& pos) {
  Generator<S> g(pos);
  pos.cur->list_end = pos.cur->list_start;
  g.generate_evasions();
  g.sentinel_bottom();
}

// Leaves two separate lists, each closed by a sentinel score. In check, the attack counters and
// the ply's mobility are not refreshed, since generate_evasions writes neither.
template <int S>
void tarvik_generate_split(Position& pos) {
  PlyRecord& p = *pos.cur;
  p.list_end = p.list_start;
  p.top_next = p.top_start;
  Generator<S> g(pos);
  if (in_check(p.check))
    g.generate_evasions();
  else
    g.generate_moves();
  g.sentinel_top();
  g.sentinel_bottom();
}

template <int S>
void tarvik_generate(Position& pos) {
  tarvik_generate_split<S>(pos);
  PlyRecord& p = *pos.cur;
  // Appends the top moves behind the bottom ones, first added first and unsorted. With list_end 13
  // and top moves at 99 and 98, these go to 13 and 14 and the new sentinel to 15.
  for (int i = p.top_start; i > p.top_next; --i) pos.moves[p.list_end++] = pos.moves[i];
  pos.moves[p.list_end].score = SentinelScore;
}

template <int S>
void tarvik_generate_captures(Position& pos, int threshold) {
  Generator<S> g(pos);
  pos.cur->list_end = pos.cur->list_start;
  g.generate_captures(threshold);
  g.sentinel_bottom();
}

template <int S>
void tarvik_generate_tactical(Position& pos, int threshold) {
  Generator<S> g(pos);
  pos.cur->list_end = pos.cur->list_start;
  g.generate_tactical(threshold);
  g.sentinel_bottom();
}

// The template bodies are visible in this source file alone, so callers elsewhere link against
// these instantiations; a new generator needs its own pair.
template void tarvik_generate<White>(Position&);
template void tarvik_generate<Black>(Position&);
template void tarvik_generate_split<White>(Position&);
template void tarvik_generate_split<Black>(Position&);
template void tarvik_generate_evasions<White>(Position&);
template void tarvik_generate_evasions<Black>(Position&);
template void tarvik_generate_moves<White>(Position&);
template void tarvik_generate_moves<Black>(Position&);
template void tarvik_generate_captures<White>(Position&, int);
template void tarvik_generate_captures<Black>(Position&, int);
template void tarvik_generate_tactical<White>(Position&, int);
template void tarvik_generate_tactical<Black>(Position&, int);

}  // namespace tarvik
