// Pseudo-legal move generation and ordering scores.
#include "ostrel/engine/movegen.h"

#include "ostrel/engine/makemove.h"
#include "ostrel/engine/ordering.h"

// Walks the men of the side to move and hands each from, to and flags to a sink, which builds the
// move word, scores it and appends it to the list. Walker holds the movement rules, while the
// sinks hold the policy: OrderingSink expands promotions and ranks moves for the main search,
// CaptureSink keeps queen promotions only and scores expected gain. Legality is left to the make,
// except that OrderingSink, under check_filter, tries moves on a copy while in check. The list is
// left unsorted; MoveList::select picks the best later.
OSTREL_NAMESPACE_BEGIN

namespace {

// Direction numbers into kGeometry.ray; rooks use these four, bishops the next four, queens both
// sets.
constexpr int kStraight[4] = {0, 1, 2, 3};
constexpr int kDiagonal[4] = {4, 5, 6, 7};

// Walks the pieces of the side to move and hands every move to `Sink::add`.
// The sink decides what to keep and how to score it.
template <class Sink>
class Walker {
 public:
  Walker(const OstrelPosition& p, Sink& sink) : p_(p), sink_(sink), side_(p.side), opponent_(p.side ^ 1) {}

  // Pawn steps, double steps, captures and en passant; nothing for a pawn on
  // its last rank, so no step ever leaves the board.
  void pawn(int sq, bool captures_only) {
    const int forward = side_ == White ? 8 : -8;
    const int last = side_ == White ? 7 : 0;
    const int start = side_ == White ? 1 : 6;
    const int r = rank_of(sq), f = file_of(sq);
    if (r == last) return;
    const int one = sq + forward;
    const bool promotes = rank_of(one) == last;
    if (p_.board[one].piece == NoPiece) {
      // A promoting step counts as a capture for the quiescence search, so it passes even with
      // captures_only.
      if (!captures_only || promotes) sink_.add(sq, one, FlagPawnMove);
      // Nested under the empty first square, so a double step cannot jump over a man; the start
      // rank keeps the second square on the board.
      if (!captures_only && r == start && p_.board[one + forward].piece == NoPiece)
        sink_.add(sq, one + forward, FlagPawnMove | FlagDoubleStep);
    }
    for (int df = -1; df <= 1; df += 2) {
      // Without this a capture would wrap round the edge: from 8 on the a-file, one is 16 and df
      // -1 gives 15, on the h-file.
      if (f + df < 0 || f + df > 7) continue;
      const int to = one + df;
      // The en-passant branch needs its test for 0, which means none: a black pawn on 9 also
      // reaches square 0 and would otherwise match it.
      if (p_.board[to].side == opponent_)
        sink_.add(sq, to, FlagCapture | FlagPawnMove);
      else if (p_.ep != 0 && to == p_.ep)
        sink_.add(sq, to, FlagEnPassant | FlagPawnMove);
    }
  }

  void jumps(int sq, const std::uint8_t* targets, int count, bool captures_only) {
    for (int i = 0; i < count; ++i) target(sq, targets[i], captures_only);
  }

  void slides(int sq, const int* directions, bool captures_only) {
    for (int k = 0; k < 4; ++k) {
      const int d = directions[k];
      const int n = kGeometry.ray_length[sq][d];
      for (int i = 0; i < n; ++i) {
        const int to = kGeometry.ray[sq][d][i];
        // The first man met, of either side, ends the ray.
        if (!target(sq, to, captures_only)) break;
      }
    }
  }

  // Castling candidates from the king's home square, one per right.
  void castling(int sq) {
    const int home = side_ == White ? SqE1 : SqE8;
    if (sq != home) return;
    const int short_right = side_ == White ? WhiteShort : BlackShort;
    const int long_right = side_ == White ? WhiteLong : BlackLong;
    if (p_.castling & short_right) sink_.add(sq, home + 2, FlagCastling);
    if (p_.castling & long_right) sink_.add(sq, home - 2, FlagCastling);
  }

  void piece(int sq, bool captures_only) {
    const Geometry& g = kGeometry;
    switch (p_.board[sq].piece) {
      case Pawn: pawn(sq, captures_only); break;
      case Knight: jumps(sq, g.knight[sq], g.knight_count[sq], captures_only); break;
      case Bishop: slides(sq, kDiagonal, captures_only); break;
      case Rook: slides(sq, kStraight, captures_only); break;
      case Queen:
        slides(sq, kDiagonal, captures_only);
        slides(sq, kStraight, captures_only);
        break;
      case King:
        jumps(sq, g.king[sq], g.king_count[sq], captures_only);
        if (!captures_only) castling(sq);
        break;
      default: break;
    }
  }

 private:
  // One target square of a non-pawn; answers whether a slider may go on.
  bool target(int from, int to, bool captures_only) {
    const OstrelSquare s = p_.board[to];
    if (s.piece == NoPiece) {
      if (!captures_only) sink_.add(from, to, 0);
      // True even when captures_only drops the move, so that a slider can still reach a man
      // further on.
      return true;
    }
    if (s.side == opponent_) sink_.add(from, to, FlagCapture);
    return false;
  }

  // Both are references, so position and sink must outlive the walker.
  const OstrelPosition& p_;
  Sink& sink_;
  int side_, opponent_;
};

// Scores the moves of the full generator and expands promotions.
class OrderingSink {
 public:
  OrderingSink(const OstrelPosition& p, MoveList& list, const Ordering& order)
      : p_(p), list_(list), order_(order) {}

  void add(int from, int to, int flags) {
    // MoveList::add would drop the move anyway; leaving here saves the scoring and the trial make.
    if (list_.full()) return;
    // Testing both end ranks is enough for either colour, since a pawn only moves forward.
    const bool promotes = p_.board[from].piece == Pawn && (rank_of(to) == 0 || rank_of(to) == 7);
    if (promotes) flags |= FlagPromotion;
    if constexpr (kVersion.check_filter) {
      if (p_.in_check && !evades(from, to, flags, promotes)) return;
    }
    if (promotes) {
      // One entry for each piece from queen down to knight, so a hash move that underpromotes
      // gives its bonus to that entry alone.
      for (int piece = Queen; piece >= Knight; --piece) {
        const OstrelMove m = make_move_word(from, to, flags, piece);
        list_.add(m, kPromotionScore[piece] + bonus(m));
      }
      return;
    }
    const OstrelMove m = make_move_word(from, to, flags);
    list_.add(m, score(m) + bonus(m));
  }

 private:
  // While in check: only moves that may block, capture the checker, capture
  // en passant or move the king survive the cheap test, and then only legal ones.
  bool evades(int from, int to, int flags, bool promotes) const {
    const int king = p_.king[p_.side];
    // Sharing any line with the king covers blocks and captures of line checkers and pawns. A
    // checking knight shares none, and an en-passant victim is not on the target square, so both
    // have their own terms.
    const bool candidate = kGeometry.direction[king][to] >= 0 ||
                           (kGeometry.knight_jump[king][to] && p_.board[to].piece == Knight) ||
                           (flags & FlagEnPassant) || from == king;
    if (!candidate) return false;
    OstrelPosition copy = p_;
    // One trial with a queen decides for all four promotions, as the make tests legality before it
    // places the new piece.
    return ostrel_make_move(copy, make_move_word(from, to, flags, promotes ? Queen : 0)) != 0;
  }

  std::int32_t history(OstrelMove m) const {
    return order_.history ? (*order_.history)[move_from(m)][move_to(m)] : 0;
  }

  // Compares the whole move word, flags and promotion piece included.
  std::int32_t bonus(OstrelMove m) const { return m == order_.hash_move ? kHashMoveBonus : 0; }

  std::int32_t score(OstrelMove m) const {
    const int from = move_from(m), to = move_to(m), flags = move_flags(m);
    const int mover = kValue[p_.board[from].piece];
    const int victim = kValue[p_.board[to].piece];
    if constexpr (kVersion.exchange_ordering) {
      std::int32_t s = 0;
      if (flags & FlagCapture) {
        // The exchange is played out only when the victim is worth less than the captor; otherwise
        // even a recapture loses nothing. There, mover / 8 puts cheaper captors first.
        if (victim < mover) {
          const int exchange = ostrel_see(to, p_, p_.side, from);
          s = exchange >= 0 ? exchange + kCaptureBonus : exchange;
        } else {
          s = victim - mover / 8 + kCaptureBonus;
        }
      }
      // Quiet moves, en passant and losing captures arrive here below 1 and are ranked by history
      // instead.
      if (s < 1) s = history(m) * kHistoryWeight + kQuietBase;
      return s;
    } else {
      // The dearest victim comes first, then the cheapest captor.
      if (flags & FlagCapture) return victim * 10 - mover + kCaptureBonus;
      if (flags & FlagEnPassant) return kEnPassantScore;
      // Doubling centres the board between squares: file 4, rank 3 gives 1 and -1, so (105 - 1 -
      // 1) / 16 = 6, while a corner gives 7 / 16 = 0.
      const int cf = 2 * file_of(to) - 7, cr = 2 * rank_of(to) - 7;
      return (105 - cf * cf - cr * cr) / 16 + history(m) * kHistoryWeight;
    }
  }

  const OstrelPosition& p_;
  MoveList& list_;
  const Ordering& order_;
};

// Scores quiescence moves by expected gain.
class CaptureSink {
 public:
  CaptureSink(const OstrelPosition& p, MoveList& list, int threshold)
      : p_(p), list_(list), threshold_(threshold) {}

  void add(int from, int to, int flags) {
    if (list_.full()) return;
    const bool promotes = p_.board[from].piece == Pawn && (rank_of(to) == 0 || rank_of(to) == 7);
    if (promotes) flags |= FlagPromotion;
    // The target square of an en-passant capture is empty, so the pawn's value is given directly.
    int gain = (flags & FlagEnPassant) ? kValue[Pawn] : kValue[p_.board[to].piece];
    if (promotes) gain += kPromotionGain;
    // The recapture term can only lower the gain, so failing here already saves the attack test.
    if (kVersion.capture_threshold && gain < threshold_) return;
    // On a defended square the mover is written off whole, with no further exchange counted.
    if (ostrel_attacked(p_, to, p_.side ^ 1)) gain -= kValue[p_.board[from].piece];
    if (kVersion.capture_threshold && gain < threshold_) return;
    list_.add(make_move_word(from, to, flags, promotes ? Queen : 0), gain);
  }

 private:
  const OstrelPosition& p_;
  MoveList& list_;
  int threshold_;
};

}  // namespace

// Full generation in the order pawns, knights, bishops, queens, rooks, king.
void ostrel_generate(const OstrelPosition& p, MoveList& list, const Ordering& order) {
  // The search reuses one list per ply, so old entries must be discarded.
  list.count = 0;
  std::uint8_t squares[7][64];
  int counts[7] = {0, 0, 0, 0, 0, 0, 0};
  for (int sq = 0; sq < 64; ++sq)
    if (p.board[sq].side == p.side) {
      const int piece = p.board[sq].piece;
      squares[piece][counts[piece]++] = static_cast<std::uint8_t>(sq);
    }
  OrderingSink sink(p, list, order);
  Walker<OrderingSink> walker(p, sink);
  constexpr int kOrder[6] = {Pawn, Knight, Bishop, Queen, Rook, King};
  for (int piece : kOrder)
    for (int i = 0; i < counts[piece]; ++i) walker.piece(squares[piece][i], false);
}

// Captures and promotions in square order.
void ostrel_generate_captures(const OstrelPosition& p, MoveList& list, int threshold) {
  list.count = 0;
  CaptureSink sink(p, list, threshold);
  Walker<CaptureSink> walker(p, sink);
  for (int sq = 0; sq < 64; ++sq)
    if (p.board[sq].side == p.side) walker.piece(sq, true);
}

OSTREL_NAMESPACE_END
