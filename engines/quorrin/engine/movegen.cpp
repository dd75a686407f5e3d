// Move generation and the validity tests for moves that come from elsewhere.
#include "quorrin/engine/movegen.h"

#include <cstdlib>

#include "quorrin/engine/board.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/tables.h"

// Builds move lists from whole target sets, writing one word per move from `out` on and returning
// the new end. Captures with queen promotions form one list, quiet moves and under-promotions
// another; the two do not overlap. Apart from castling, their moves may leave the own king
// attacked, which king_attacked_after_move can test once the move is made. Evasions settle
// legality while generating, through pins and attack tests. For words from elsewhere,
// move_is_valid checks the fields against the board, while pv_move_is_legal searches freshly
// generated lists and then tries the move.
QUORRIN_NAMESPACE_BEGIN

namespace {

// Moves every square of the set by `step` squares (positive: towards h8).
constexpr Bitboard shift_squares(Bitboard b, int step) { return step > 0 ? b >> step : b << -step; }

template <int Side>
struct Geometry {
  // The other steps follow from this one: captures go +7 and +9 for white, -9 and -7 for black.
  static constexpr int up = Side == kWhite ? 8 : -8;
  static constexpr int left = up - 1;   // capture towards the a-file
  static constexpr int right = up + 1;  // capture towards the h-file
  static constexpr int last_rank = Side == kWhite ? 7 : 0;
  static constexpr int start_rank = Side == kWhite ? 1 : 6;
  static constexpr int home = Side == kWhite ? E1 : E8;
};

// Pawn moves, all targets of one step from the opponent's side first.
template <int Side>
Move* add_pawn_moves(const Tree& t, Bitboard targets, int step, Move* out, const int* promotions,
                     int promotion_count) {
  const Bitboard last = tables.rank_mask[Geometry<Side>::last_rank];
  while (targets) {
    int to = pop_square<Side>(targets);
    // One call handles one step, so the origin follows from the target: a double step to e4 (28)
    // came from 28 - 16 = 12, e2.
    int from = to - step;
    int captured = std::abs(t.board[to]);
    if (captured == 0 && file_of(from) != file_of(to)) captured = kPawn;  // en passant
    // A count of 0 would write nothing here. The double-step calls pass 0 and a null list, which
    // works because such steps do not reach the last rank.
    if (tables.set_mask[to] & last) {
      for (int i = 0; i < promotion_count; ++i) *out++ = encode_move(from, to, kPawn, captured, promotions[i]);
    } else {
      *out++ = encode_move(from, to, kPawn, captured);
    }
  }
  return out;
}

// Pawn captures onto `victims`, towards the a-file first, then the h-file.
template <int Side>
Move* add_pawn_captures(const Tree& t, Bitboard pawns, Bitboard victims, Move* out, const int* promotions,
                        int promotion_count) {
  using G = Geometry<Side>;
  const Tables& tb = tables;
  // Edge pawns are masked out before the shift, or they would wrap round the board: a4 (24) + 7 is
  // h4 (31), and h4 (31) + 9 is a6 (40).
  out = add_pawn_moves<Side>(t, shift_squares(pawns & ~tb.file_mask[0], G::left) & victims, G::left, out,
                             promotions, promotion_count);
  return add_pawn_moves<Side>(t, shift_squares(pawns & ~tb.file_mask[7], G::right) & victims, G::right, out,
                              promotions, promotion_count);
}

// Castling on one wing: the right is held, the squares between king and
// rook are empty, and the king's square, the one it crosses and its target
// are not attacked.
bool castling_allowed(const Tree& t, int ply, int side, int right) {
  const int rights = t.state[ply].castling[side];
  // The rook itself is not looked at: making a move clears the right once the rook leaves its
  // corner or is taken there.
  if (rights <= 0 || !(rights & right)) return false;
  const int home = side == kWhite ? E1 : E8;
  const int step = right == kCastleShort ? 1 : -1;
  // Short castling needs the f and g squares empty, long castling d, c and b. The b square may be
  // attacked, since the king does not cross it.
  const int empty_to = right == kCastleShort ? home + 2 : home - 3;
  for (int s = home + step; s != empty_to + step; s += step)
    if (t.board[s] != 0) return false;
  const int other = opponent(side);
  return !square_attacked_by(t, home, other) && !square_attacked_by(t, home + step, other) &&
         !square_attacked_by(t, home + 2 * step, other);
}

// Promotions are split so that the capture list holds the queen and the other list the remaining
// three; evasions come as one list and use all four.
constexpr int kQueenPromotion[1] = {kQueen};
constexpr int kUnderPromotions[3] = {kRook, kBishop, kKnight};
constexpr int kAllPromotions[4] = {kQueen, kRook, kBishop, kKnight};
constexpr int kPieceOrder[5] = {kKnight, kBishop, kRook, kQueen, kKing};

// Moves of one kind of piece onto the squares of `mask`.
template <int Side>
Move* add_piece_moves(const Tree& t, int code, Bitboard pieces, Bitboard mask, Move* out) {
  // The mask decides the kind of move: enemy men give captures, empty squares quiet moves, and the
  // evasion mask both blocks and the capture of the checker.
  while (pieces) {
    int from = pop_square<Side>(pieces);
    Bitboard targets = piece_attacks(t, code, from, Side) & mask;
    while (targets) {
      int to = pop_square<Side>(targets);
      *out++ = encode_move(from, to, code, std::abs(t.board[to]));
    }
  }
  return out;
}

template <int Side>
Move* captures(const Tree& t, int ply, Move* out) {
  using G = Geometry<Side>;
  const Tables& tb = tables;
  const Bitboard enemy = t.men[opponent(Side)];
  const Bitboard empty = ~t.occupied();
  for (int code : kPieceOrder) out = add_piece_moves<Side>(t, code, t.pieces[Side][code], enemy, out);
  const Bitboard pawns = t.pieces[Side][kPawn];
  const Bitboard last = tb.rank_mask[G::last_rank];
  // A plain push to the last rank counts as a capture here when it makes a queen.
  out = add_pawn_moves<Side>(t, shift_squares(pawns, G::up) & empty & last, G::up, out, kQueenPromotion, 1);
  int ep = t.state[ply].ep;
  // The en-passant square is empty, so it has to be added to the victims; add_pawn_moves then
  // fills in the captured pawn because the files differ.
  Bitboard victims = enemy | (ep ? tb.set_mask[ep] : 0);
  return add_pawn_captures<Side>(t, pawns, victims, out, kQueenPromotion, 1);
}

template <int Side>
Move* noncaptures(const Tree& t, int ply, Move* out) {
  using G = Geometry<Side>;
  const Tables& tb = tables;
  constexpr int other = opponent(Side);
  const Bitboard empty = ~t.occupied();
  if (t.state[ply].castling[Side] > 0) {
    if (castling_allowed(t, ply, Side, kCastleShort)) *out++ = encode_move(G::home, G::home + 2, kKing);
    if (castling_allowed(t, ply, Side, kCastleLong)) *out++ = encode_move(G::home, G::home - 2, kKing);
  }
  for (int code : kPieceOrder) out = add_piece_moves<Side>(t, code, t.pieces[Side][code], empty, out);
  const Bitboard pawns = t.pieces[Side][kPawn];
  const Bitboard single = shift_squares(pawns, G::up) & empty;
  // A pawn that reaches this rank by a single step came from its start rank and may go on. The
  // index is 1 + 1 = 2 for white and 6 - 1 = 5 for black.
  const Bitboard third = tb.rank_mask[G::start_rank + G::up / 8];
  out = add_pawn_moves<Side>(t, shift_squares(single & third, G::up) & empty, 2 * G::up, out, nullptr, 0);
  // Single steps onto the last rank give only the three under-promotions here, and so do the
  // captures below.
  out = add_pawn_moves<Side>(t, single, G::up, out, kUnderPromotions, 3);
  return add_pawn_captures<Side>(t, pawns, t.men[other] & tb.rank_mask[G::last_rank], out, kUnderPromotions, 3);
}

// Men of the side that stand alone between their king and an enemy slider.
Bitboard pinned_men(const Tree& t, int side) {
  const Tables& tb = tables;
  const int king = t.king_square[side];
  const Bitboard enemy = t.men[opponent(side)];
  // The lines are taken with occupancy index 0, so men standing in between do not hide a slider.
  Bitboard snipers = ((tb.rank_attacks[king][0] | tb.file_attacks[king][0]) & t.rooks_queens & enemy) |
                     ((tb.diag45_attacks[king][0] | tb.diag315_attacks[king][0]) & t.bishops_queens & enemy);
  Bitboard pinned = 0;
  const Bitboard occupied = t.occupied();
  while (snipers) {
    int s = first_one(snipers);
    snipers ^= tb.set_mask[s];
    Bitboard between = tb.between[king][s] & occupied;
    // Removing the lowest bit must leave nothing, which means exactly one man in between. With
    // none the slider already gives check, and with two neither is pinned alone.
    if (between && !(between & (between - 1)) && (between & t.men[side])) pinned |= between;
  }
  return pinned;
}

// Whether an enemy slider reaches the square once the occupancy is
// `occupied` (a ray walk: used only for the rare en-passant evasion).
bool slider_reaches(const Tree& t, int square, int side_attacking, Bitboard occupied, Bitboard removed) {
  const Tables& tb = tables;
  for (int k = 0; k < 8; ++k) {
    Bitboard hits = tb.ray[k][square] & occupied;
    if (!hits) continue;
    // Square numbers grow from the first bit on, so the nearest man is the first hit on a rising
    // ray and the last on a falling one.
    int s = kDirections[k] > 0 ? first_one(hits) : last_one(hits);
    if (removed & tb.set_mask[s]) continue;
    Bitboard kind = is_straight(kDirections[k]) ? t.rooks_queens : t.bishops_queens;
    if (kind & t.men[side_attacking] & tb.set_mask[s]) return true;
  }
  return false;
}

// Meant for a king in check: without a checker only the king's own steps would come out.
template <int Side>
Move* evasions(const Tree& t, int ply, Move* out) {
  using G = Geometry<Side>;
  const Tables& tb = tables;
  constexpr int other = opponent(Side);
  const int king = t.king_square[Side];
  const Bitboard checkers = attackers_of(t, king) & t.men[other];
  const int count = population_count(checkers);

  // King moves to unattacked squares, not along the line of a checking slider.
  Bitboard forbidden = 0;
  for (Bitboard c = checkers; c;) {
    int s = first_one(c);
    c ^= tb.set_mask[s];
    // Codes above 4 are the sliders. With the king still on its square, an attack test is blocked
    // by the king itself, so the step straight away from the slider is removed here. King e4 and
    // rook e8 give direction -8, and e3 is forbidden.
    if (std::abs(t.board[s]) > 4) {
      int k = direction_index(tb.direction[s][king]);
      if (k >= 0) forbidden |= tb.ray[k][king] & tb.king_attacks[king];
    }
  }
  Bitboard targets = tb.king_attacks[king] & ~t.men[Side] & ~forbidden;
  while (targets) {
    int to = pop_square<Side>(targets);
    if (!square_attacked_by(t, to, other)) *out++ = encode_move(king, to, kKing, std::abs(t.board[to]));
  }
  // Against two checkers no single capture or block helps, so the king has to move.
  if (count != 1) return out;

  // One checker: capture it or step between, with men that are not pinned.
  const int checker = first_one(checkers);
  const Bitboard blocks = tb.between[king][checker];
  // When the checker stands next to the king, `blocks` is empty and only its capture remains.
  const Bitboard mask = blocks | tb.set_mask[checker];
  // A pinned man cannot reach the checker or its line without leaving its own pin line, so such
  // men are dropped at once.
  const Bitboard free_men = ~pinned_men(t, Side);
  // Stops before the king, last in kPieceOrder, whose moves are already written.
  for (int i = 0; i < 4; ++i) {
    int code = kPieceOrder[i];
    out = add_piece_moves<Side>(t, code, t.pieces[Side][code] & free_men, mask, out);
  }
  const Bitboard pawns = t.pieces[Side][kPawn] & free_men;
  const Bitboard checker_bit = tb.set_mask[checker];
  out = add_pawn_captures<Side>(t, pawns, checker_bit, out, kAllPromotions, 4);
  const int ep = t.state[ply].ep;
  // En passant helps here when the pawn that just made the double step is itself the checker.
  if (ep && ep - G::up == checker) {
    // The side's pawns that can take on ep stand where an enemy pawn on ep would attack.
    Bitboard takers = tb.pawn_attacks[other][ep] & pawns;
    while (takers) {
      int from = pop_square<Side>(takers);
      // The occupancy as it will be after the capture. The checker's removal may open a line to
      // the king, which pinned_men does not report because it looks only for the side's own men.
      Bitboard occupied = (t.occupied() ^ tb.set_mask[from] ^ checker_bit) | tb.set_mask[ep];
      if (!slider_reaches(t, king, other, occupied, checker_bit)) *out++ = encode_move(from, ep, kPawn, kPawn);
    }
  }
  const Bitboard empty = ~t.occupied();
  const Bitboard single = shift_squares(pawns, G::up) & empty;
  out = add_pawn_moves<Side>(t, single & blocks, G::up, out, kAllPromotions, 4);
  const Bitboard third = tb.rank_mask[G::start_rank + G::up / 8];
  // Starts from all single steps, not just those in `blocks`: e2-e4 can block on e4 while e3 only
  // has to be empty.
  out = add_pawn_moves<Side>(t, shift_squares(single & third, G::up) & empty & blocks, 2 * G::up, out, nullptr, 0);
  return out;
}

}  // namespace

// Returns one past the last move written, so lists can be chained; the array must have enough
// room.
Move* generate_captures(const Tree& t, int ply, int side, Move* out) {
  return side == kWhite ? captures<kWhite>(t, ply, out) : captures<kBlack>(t, ply, out);
}

Move* generate_noncaptures(const Tree& t, int ply, int side, Move* out) {
  return side == kWhite ? noncaptures<kWhite>(t, ply, out) : noncaptures<kBlack>(t, ply, out);
}

Move* generate_evasions(const Tree& t, int ply, int side, Move* out) {
  return side == kWhite ? evasions<kWhite>(t, ply, out) : evasions<kBlack>(t, ply, out);
}

// A move word is valid when the generators could have produced it here.
bool move_is_valid(const Tree& t, int ply, int side, Move m) {
  // 0 stands for no move, and bits above the mask belong to no field of a move word.
  if (m == 0 || (m & ~kMoveMask)) return false;
  const int from = move_from(m), to = move_to(m), piece = move_piece(m);
  const int captured = move_captured(m), promotion = move_promotion(m);
  const int sign = side_sign(side);
  // The signed board value checks the kind of man and its owner in one comparison.
  if (from == to || !is_piece_code(piece) || t.board[from] != sign * piece) return false;
  if (captured != 0 && (!is_piece_code(captured))) return false;
  const int target = t.board[to];
  const Tables& tb = tables;

  if (piece == kPawn) {
    const int up = side == kWhite ? 8 : -8;
    const int last = side == kWhite ? 7 : 0;
    if (rank_of(to) == last) {
      if (promotion != kQueen && promotion != kRook && promotion != kBishop && promotion != kKnight) return false;
    } else if (promotion != 0) {
      return false;
    }
    if (file_of(from) == file_of(to)) {
      if (captured != 0 || target != 0) return false;
      if (to == from + up) return true;
      // The target was found empty above, but a double step also needs the square it passes over.
      return to == from + 2 * up && rank_of(from) == (side == kWhite ? 1 : 6) && t.board[from + up] == 0;
    }
    if (!(tb.pawn_attacks[side][from] & tb.set_mask[to]) || captured == 0) return false;
    if (target != 0) return target == -sign * captured;
    const int ep = t.state[ply].ep;
    // With an empty target only en passant is left, and the pawn to be taken must really stand
    // behind the square.
    return captured == kPawn && ep != 0 && to == ep && t.board[to - up] == -sign * kPawn;
  }

  if (promotion != 0) return false;
  // The word must name exactly what stands on the target: nothing, or an enemy man of that kind.
  if (captured == 0 ? target != 0 : target != -sign * captured) return false;
  if (piece == kKing && !(tb.king_attacks[from] & tb.set_mask[to])) {
    // Castling, as the generator allows it.
    const int home = side == kWhite ? E1 : E8;
    if (from != home || captured != 0) return false;
    if (to == home + 2) return castling_allowed(t, ply, side, kCastleShort);
    if (to == home - 2) return castling_allowed(t, ply, side, kCastleLong);
    return false;
  }
  // Whether the move leaves the own king in check is not tested here; only castling looks at
  // attacks.
  return (piece_attacks(t, piece, from, side) & tb.set_mask[to]) != 0;
}

// Runs with the move already on the board, but takes the ply it was made from, whose state still
// holds the en-passant square. King moves and en passant get the full check test. For the others a
// single line is examined, so the answer holds only if the king was not in check before the move.
bool king_attacked_after_move(const Tree& t, int ply, int side, Move m) {
  const Tables& tb = tables;
  const int from = move_from(m);
  const bool en_passant = move_piece(m) == kPawn && move_captured(m) && t.state[ply].ep == move_to(m) &&
                          t.state[ply].ep != 0;
  if (move_piece(m) == kKing || en_passant) return in_check(t, side);
  // Only a line from the king through the vacated square can have opened.
  const int king = t.king_square[side];
  const int step = tb.direction[king][from];
  if (step == 0) return false;
  // With the king on e1, a knight leaving e4 and a black rook on e8, the first man met upwards is
  // the rook and the answer is true. A pawn going from e4 to e5 would still be met first, and the
  // answer is false.
  const Bitboard hits = tb.ray[direction_index(step)][king] & t.occupied();
  if (!hits) return false;
  const int s = step > 0 ? first_one(hits) : last_one(hits);
  const Bitboard sliders = (is_straight(step) ? t.rooks_queens : t.bishops_queens) & t.men[opponent(side)];
  return (sliders & tb.set_mask[s]) != 0;
}

bool pv_move_is_legal(Tree& t, int ply, int side, Move m) {
  // Overwrites t.scratch, so no list still in use may lie there.
  Move* end = generate_captures(t, ply, side, t.scratch);
  // Both lists are needed, as the word may be a capture, a quiet move or any promotion.
  end = generate_noncaptures(t, ply, side, end);
  bool found = false;
  for (Move* p = t.scratch; p != end; ++p)
    if (*p == m) found = true;
  if (!found) return false;
  // The lists do not test king safety, so the move is tried on the board and taken back.
  make_move(t, ply, m, side);
  bool legal = !in_check(t, side);
  unmake_move(t, ply, m, side);
  return legal;
}

// The set is also empty when the two squares are not joined by exactly this direction, so a caller
// can ask about one line only.
Bitboard ray_between(int direction, int from, int to) {
  return tables.direction[from][to] == direction ? tables.between[from][to] : 0;
}

QUORRIN_NAMESPACE_END
