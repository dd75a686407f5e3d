// Full and reduced make on a position copy.
#include "ostrel/engine/makemove.h"

// Applies moves to a position the caller has already copied. The full make changes the board
// through put, so the key follows by XOR, and it runs its legality test on the changed board,
// before the turn passes. The reduced make writes squares directly and leaves key and castling
// rights as they were; the null move touches no square at all. In all three, balance is the
// material seen by the side to move, so gains are added for the mover and the sum is negated when
// the turn passes.
OSTREL_NAMESPACE_BEGIN

namespace {

// Castling rights that survive a move from or to each square.
struct RightsMask {
  std::uint8_t keep[64];
};

constexpr RightsMask build_rights_mask() {
  RightsMask m{};
  for (auto& k : m.keep) k = 15;
  m.keep[SqA1] = 15 & ~WhiteLong;
  m.keep[SqE1] = 15 & ~(WhiteShort | WhiteLong);
  m.keep[SqH1] = 15 & ~WhiteShort;
  m.keep[SqA8] = 15 & ~BlackLong;
  m.keep[SqE8] = 15 & ~(BlackShort | BlackLong);
  m.keep[SqH8] = 15 & ~BlackShort;
  return m;
}

constexpr RightsMask kRights = build_rights_mask();

// Puts `s` on `sq`, keeping the key.
inline void put(OstrelPosition& p, int sq, OstrelSquare s) {
  // Must run before the write below: it removes the key of whatever stood here, a captured man or
  // the empty square, so captures need no key step of their own.
  p.key ^= square_key(p.board[sq], sq) ^ square_key(s, sq);
  p.board[sq] = s;
}

// Checks a castling move and moves its rook; the king follows as a normal
// king move.  Refused in check, without the right, with the rook missing, a
// square between king and rook occupied, or the square the king passes attacked.
bool castle_rook(OstrelPosition& p, int from, int to) {
  const int side = p.side;
  const int home = side == White ? SqE1 : SqE8;
  if (p.in_check || from != home) return false;
  int rook_from, rook_to, right;
  if (to == home + 2) {
    rook_from = home + 3;
    rook_to = home + 1;
    right = side == White ? WhiteShort : BlackShort;
    if (p.board[home + 1].piece != NoPiece || p.board[home + 2].piece != NoPiece) return false;
  } else if (to == home - 2) {
    rook_from = home - 4;
    rook_to = home - 1;
    right = side == White ? WhiteLong : BlackLong;
    // The third square from the king must be empty for the rook to pass, but it may be attacked.
    if (p.board[home - 1].piece != NoPiece || p.board[home - 2].piece != NoPiece ||
        p.board[home - 3].piece != NoPiece)
      return false;
  } else {
    return false;
  }
  if (!(p.castling & right)) return false;
  if (p.board[rook_from].piece != Rook || p.board[rook_from].side != side) return false;
  // Tests only the square the king crosses; its destination is tested by the caller's king-move
  // legality check.
  if (ostrel_attacked(p, rook_to, side ^ 1)) return false;
  put(p, rook_to, p.board[rook_from]);
  put(p, rook_from, kEmpty);
  p.castled[side] = 1;
  return true;
}

}  // namespace

// Full make: castling, capture, legality, promotion, side, en passant,
// counters, rights and the in-check flag of the new side to move.
int ostrel_make_move(OstrelPosition& p, OstrelMove m) {
  const int from = move_from(m), to = move_to(m), flags = move_flags(m);
  if (from > 63 || to > 63 || from == to) return 0;
  const int side = p.side, opponent = side ^ 1;
  const bool was_in_check = p.in_check != 0;
  bool full_test = false;

  if (flags & FlagCastling) {
    if (!castle_rook(p, from, to)) return 0;
    full_test = true;
  }
  const OstrelSquare mover = p.board[from];
  const OstrelSquare target = p.board[to];
  // An empty from square fails too, since its side is neither player's.
  if (mover.side != side || target.side == side) return 0;
  const int last_rank = side == White ? 7 : 0;
  const bool promotes = mover.piece == Pawn && rank_of(to) == last_rank;
  if (promotes != ((flags & FlagPromotion) != 0)) return 0;
  if ((flags & FlagDoubleStep) && (mover.piece != Pawn || (to - from != 16 && from - to != 16))) return 0;

  const bool capture = target.piece != NoPiece;
  if (capture) {
    // Balance is still the mover's view here. The piece count leaves pawns out, so only other men
    // lower it, and a promotion raises it.
    p.balance += kValue[target.piece];
    if (target.piece != Pawn) --p.pieces[opponent];
  }
  put(p, to, mover);
  put(p, from, kEmpty);
  // Has to precede the legality test, which looks up the king's square.
  if (mover.piece == King) p.king[side] = static_cast<std::uint8_t>(to);

  bool en_passant = false;
  if (flags & FlagEnPassant) {
    // The captured pawn stands behind the target: White from 36 to 43 removes the man on 35.
    const int victim = side == White ? to - 8 : to + 8;
    if (mover.piece != Pawn || p.ep == 0 || to != p.ep || capture) return 0;
    if (p.board[victim].piece != Pawn || p.board[victim].side != opponent) return 0;
    put(p, victim, kEmpty);
    p.balance += kValue[Pawn];
    en_passant = true;
    full_test = true;
  }

  // A king move, an evasion or an en-passant capture, which empties two squares at once, needs the
  // full attack test. After other moves only a line opened by leaving the from square can expose
  // the king.
  if (was_in_check || en_passant || mover.piece == King) {
    if (ostrel_attacked(p, p.king[side], opponent)) return 0;
  } else if (ostrel_discovered(p, p.king[side], from, opponent)) {
    return 0;
  }

  if (promotes) {
    const int piece = move_promotion(m);
    if (piece < Knight || piece > Queen) return 0;
    put(p, to, {static_cast<std::uint8_t>(piece), static_cast<std::uint8_t>(side)});
    p.balance += kValue[piece] - kValue[Pawn];
    ++p.pieces[side];
  }

  p.side = static_cast<std::uint8_t>(opponent);
  p.balance = -p.balance;
  p.key ^= kKeys.side[side] ^ kKeys.side[opponent];
  // The square jumped over: 12 to 28 gives 20. It is set after each double step, whether or not a
  // pawn can capture there.
  const int ep = (flags & FlagDoubleStep) ? (from + to) / 2 : 0;
  // Square 0 stands for no en passant and has a key of its own, so it is swapped like the others.
  p.key ^= kKeys.en_passant[p.ep] ^ kKeys.en_passant[ep];
  p.ep = static_cast<std::uint8_t>(ep);
  if (capture || en_passant || mover.piece == Pawn)
    p.fifty = 0;
  else if (p.fifty < 0xffff)
    ++p.fifty;
  // Masking by both squares also drops the right of a rook captured at home: a rook going from h1
  // to h8 clears WhiteShort and BlackShort together.
  const std::uint8_t rights = p.castling & kRights.keep[from] & kRights.keep[to];
  p.key ^= kKeys.castling[p.castling] ^ kKeys.castling[rights];
  p.castling = rights;
  p.last_move = m;

  const int king = p.king[opponent];
  // After castling the rook may give check, and after en passant the removed pawn may open a line;
  // the cheaper test below sees neither.
  if (full_test)
    p.in_check = ostrel_attacked(p, king, side) ? 1 : 0;
  else
    p.in_check = (ostrel_piece_attacks(p, to, king) || ostrel_discovered(p, king, from, side)) ? 1 : 0;
  return 1;
}

// Reduced make for captures in the quiescence search.
int ostrel_make_capture(OstrelPosition& p, OstrelMove m) {
  const int from = move_from(m), to = move_to(m), flags = move_flags(m);
  const int side = p.side, opponent = side ^ 1;
  const OstrelSquare mover = p.board[from];
  const OstrelSquare target = p.board[to];
  if (target.piece != NoPiece) {
    p.balance += kValue[target.piece];
    if (target.piece != Pawn) --p.pieces[opponent];
  }
  p.board[to] = mover;
  p.board[from] = kEmpty;
  if (mover.piece == King) p.king[side] = static_cast<std::uint8_t>(to);
  if (flags & FlagEnPassant) {
    p.board[side == White ? to - 8 : to + 8] = kEmpty;
    p.balance += kValue[Pawn];
  }
  if (flags & FlagPromotion) {
    int piece = move_promotion(m);
    // The full make refuses such a piece; here it becomes a queen.
    if (piece < Knight || piece > Queen) piece = Queen;
    p.board[to].piece = static_cast<std::uint8_t>(piece);
    p.balance += kValue[piece] - kValue[Pawn];
    ++p.pieces[side];
  }
  p.side = static_cast<std::uint8_t>(opponent);
  p.balance = -p.balance;
  p.ep = 0;
  p.in_check = 0;
  p.fifty = 0;
  p.last_move = m;
  return 1;
}

// Null move.
void ostrel_make_null(OstrelPosition& p) {
  p.key ^= kKeys.side[p.side] ^ kKeys.side[p.side ^ 1];
  p.key ^= kKeys.en_passant[p.ep] ^ kKeys.en_passant[0];
  p.ep = 0;
  p.side ^= 1;
  p.balance = -p.balance;
  p.in_check = 0;
  // Zero carries no capture flag, so the search finds no recapture right after a null move.
  p.last_move = 0;
}

OSTREL_NAMESPACE_END
