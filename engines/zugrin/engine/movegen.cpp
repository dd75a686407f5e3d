// Per-piece move generators and the placement of their moves in the list.
#include "zugrin/engine/movegen.h"

#include "zugrin/engine/makemove.h"

namespace zugrin {

namespace {

constexpr int kPromotionOrder[4] = {kQueen, kRook, kBishop, kKnight};

// Appends one move to the segment being generated; a checking move (and, at
// odd plies, a move with a flag of the checks-first mask) goes to the end of
// the front block instead, exchanged with the first move behind it.  A move
// that does not fit into the list is dropped and noted.
void place(ZugrinSolver& s, int from, int to, int flags, int promotion) {
  if (s.gen_end >= kMoveListSize) {
    s.gen_overflow = true;
    return;
  }
  int kind = promotion ? promotion : kind_of(s.cells[from]);
  int their_king = s.king[(s.side ^ kBlack) >> 3];
  bool front = (their_king != kNoSquare && zugrin_checks_by_geometry(kind, s.side, to, their_king)) ||
               ((s.ply & 1) && (flags & s.checks_first_mask));
  ZugrinMove m{from, to, flags, promotion};
  if (front) {
    s.moves[s.gen_end] = s.moves[s.gen_front];
    s.moves[s.gen_front++] = m;
  } else {
    s.moves[s.gen_end] = m;
  }
  ++s.gen_end;
}

// A move to `to`: a capture when an opposing piece stands there, nothing when
// an own piece does.  Answers whether the square was empty (a ray goes on).
bool place_step(ZugrinSolver& s, int from, int to) {
  int code = s.cells[to];
  if (code == kEmpty) {
    place(s, from, to, 0, 0);
    return true;
  }
  if (colour_of(code) != s.side) place(s, from, to, kFlagCapture, 0);
  return false;
}

void gen_none(ZugrinSolver&, int) {}

void gen_slider(ZugrinSolver& s, int from, int first_dir, int last_dir) {
  const ZugrinTables& t = zugrin_tables();
  for (int dir = first_dir; dir <= last_dir; ++dir)
    for (int i = 0; i < t.ray_length[from][dir]; ++i)
      if (!place_step(s, from, t.ray[from][dir][i])) break;
}

void gen_queen(ZugrinSolver& s, int from) { gen_slider(s, from, 0, 7); }
void gen_rook(ZugrinSolver& s, int from) { gen_slider(s, from, 0, 3); }
void gen_bishop(ZugrinSolver& s, int from) { gen_slider(s, from, 4, 7); }

void gen_knight(ZugrinSolver& s, int from) {
  const ZugrinTables& t = zugrin_tables();
  for (int i = 0; i < t.knight_count[from]; ++i) place_step(s, from, t.knight[from][i]);
}

// Castling of one kind: the king and rook at home, the squares between them
// empty and the king's path (its square, the one it crosses, its target) not
// attacked.
void gen_castling(ZugrinSolver& s, int bit, int king_sq, int rook_sq, int step) {
  if (!(s.castling & bit)) return;
  int colour = s.side;
  if (s.cells[king_sq] != (kKing | colour) || s.cells[rook_sq] != (kRook | colour)) return;
  for (int sq = king_sq + step; sq != rook_sq; sq += step)
    if (s.cells[sq] != kEmpty) return;
  int them = colour ^ kBlack;
  for (int i = 0; i <= 2; ++i)
    if (zugrin_attacked(s, king_sq + i * step, them)) return;
  place(s, king_sq, king_sq + 2 * step, bit, 0);
}

void gen_king(ZugrinSolver& s, int from) {
  const ZugrinTables& t = zugrin_tables();
  for (int i = 0; i < t.king_count[from]; ++i) place_step(s, from, t.king[from][i]);
  if (s.side == kWhite && from == 32) {
    gen_castling(s, kWhiteShort, 32, 56, 8);
    gen_castling(s, kWhiteLong, 32, 0, -8);
  } else if (s.side == kBlack && from == 39) {
    gen_castling(s, kBlackShort, 39, 63, 8);
    gen_castling(s, kBlackLong, 39, 7, -8);
  }
}

// One pawn move, as four promotions when it reaches the last rank.
void place_pawn(ZugrinSolver& s, int from, int to, int flags, bool promotes) {
  if (!promotes) {
    place(s, from, to, flags, 0);
    return;
  }
  for (int piece : kPromotionOrder) place(s, from, to, flags | kFlagPromotion, piece);
}

void gen_pawn(ZugrinSolver& s, int from) {
  int f = square_file(from), r = square_rank(from);
  int dir = s.side == kWhite ? 1 : -1;
  int fwd = r + dir;
  if (fwd < 0 || fwd > 7) return;  // a pawn on its last rank has no moves
  bool promotes = fwd == (s.side == kWhite ? 7 : 0);
  int start_rank = s.side == kWhite ? 1 : 6;
  int ep_rank = s.side == kWhite ? 4 : 3;
  int ahead = make_square(f, fwd);
  if (s.cells[ahead] == kEmpty) {
    place_pawn(s, from, ahead, 0, promotes);
    if (r == start_rank && s.cells[make_square(f, fwd + dir)] == kEmpty)
      place(s, from, make_square(f, fwd + dir), kFlagDoubleStep, 0);
  }
  for (int df = -1; df <= 1; df += 2) {
    if (f + df < 0 || f + df > 7) continue;
    int to = make_square(f + df, fwd);
    int code = s.cells[to];
    if (code != kEmpty && colour_of(code) != s.side)
      place_pawn(s, from, to, kFlagCapture, promotes);
    else if (code == kEmpty && s.ep_file == f + df && r == ep_rank)
      place(s, from, to, kFlagEnPassant | kFlagCapture, 0);
  }
}

// The moves of the side's piece on `square`, if one of its pieces stands there.
void gen_square(ZugrinSolver& s, int square) {
  int code = s.cells[square];
  if (code != kEmpty && colour_of(code) == s.side) s.generators[code](s, square);
}

}  // namespace

void zugrin_install_generators(ZugrinSolver& s) {
  for (int code = 0; code < kPieceCodes; ++code) s.generators[code] = gen_none;
  for (int colour : {kWhite, kBlack}) {
    s.generators[kKing | colour] = gen_king;
    s.generators[kQueen | colour] = gen_queen;
    s.generators[kKnight | colour] = gen_knight;
    s.generators[kBishop | colour] = gen_bishop;
    s.generators[kRook | colour] = gen_rook;
    s.generators[kPawn | colour] = gen_pawn;
  }
}

bool zugrin_checks_by_geometry(int kind, int colour, int to, int king_square) {
  int df = square_file(king_square) - square_file(to);
  int dr = square_rank(king_square) - square_rank(to);
  int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
  bool straight = (df == 0) != (dr == 0);
  bool diagonal = adf == adr && adf != 0;
  switch (kind) {
    case kQueen: return straight || diagonal;
    case kRook: return straight;
    case kBishop: return diagonal;
    case kKnight: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case kPawn: return adf == 1 && dr == (colour == kWhite ? 1 : -1);
    default: return false;
  }
}

int zugrin_generate_first(ZugrinSolver& s, int x, int y, int start) {
  s.gen_overflow = false;
  if (start + 2 > kMoveListSize) {
    s.gen_overflow = true;
    return start;
  }
  s.moves[start] = kBlankMove;
  s.moves[start + 1] = kBlankMove;
  s.gen_front = s.gen_end = start + 2;
  if (x >= 0) gen_square(s, x);
  if (y >= 0 && y != x) gen_square(s, y);
  const ZugrinMove* killers = s.killers[s.ply];
  for (int i = start + 2; i < s.gen_end; ++i) {
    ZugrinMove& m = s.moves[i];
    for (int k = 0; k < 2; ++k) {
      if (is_blank(killers[k]) || !same_move(m, killers[k]) || !is_blank(s.moves[start + k])) continue;
      s.moves[start + k] = m;
      m.to = m.from;  // blank where it was generated
      break;
    }
  }
  return s.gen_end;
}

int zugrin_generate_rest(ZugrinSolver& s, int x, int y, int start) {
  s.gen_overflow = false;
  s.gen_front = s.gen_end = start;
  for (int sq = 0; sq < kSquares; ++sq)
    if (sq != x && sq != y) gen_square(s, sq);
  return s.gen_end;
}

void zugrin_build_root_list(ZugrinSolver& s) {
  int end = zugrin_generate_rest(s, -1, -1, 0);
  int kept = 0;
  s.top = end;
  for (int i = 0; i < end; ++i) {
    zugrin_make(s, i);
    bool legal = !zugrin_can_take_king(s);
    zugrin_unmake(s, i);
    if (legal) s.moves[kept++] = s.moves[i];
  }
  s.root_count = kept;
  s.top = kept;
}

}  // namespace zugrin
