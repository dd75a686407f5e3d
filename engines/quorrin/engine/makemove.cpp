// Make and unmake: every board, key, counter and the state record updated
// incrementally; unmake restores the keys from the per-ply copies.
#include "quorrin/engine/makemove.h"

#include "quorrin/engine/board.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/tables.h"

// Plays and takes back moves mostly by XOR, so the same toggle on the same squares undoes itself.
// Making a move copies state[ply] to state[ply + 1], edits the copy and saves both keys under the
// ply. Unmaking needs the same ply and move, last made first; it reads the keys back and leaves
// the state records alone, since the earlier ply's record was never changed. No key term stands
// for the side to move, so callers pass and track it themselves. A game move is checked first,
// then played at ply 0, and its new state becomes the root state.
QUORRIN_NAMESPACE_BEGIN

namespace {

// Castling rights are cleared when a rook leaves its corner or is taken there.
void clear_corner_right(Tree& t, PlyState& next, Key& key, int side, int square) {
  // Zero means no rights and a negative value means castled; in both cases no right's key is left
  // to take out.
  if (next.castling[side] <= 0) return;
  const int home = side == kWhite ? E1 : E8;
  // The corners lie 3 files above and 4 below the king's home square. The key is toggled only
  // while the right is held, because a second toggle would put the right back into the key.
  int right = square == home + 3 ? kCastleShort : square == home - 4 ? kCastleLong : 0;
  if (right && (next.castling[side] & right)) {
    next.castling[side] = static_cast<std::int8_t>(next.castling[side] & ~right);
    key ^= tables.castle_key[side][right == kCastleShort ? 0 : 1];
  }
}

// Toggles the occupancy of a square in the three rotated boards.
inline void toggle_rotated(Tree& t, int s) {
  const Tables::RotatedBits& r = tables.rotated_bit[s];
  t.rotated90 ^= r.r90;
  t.rotated45 ^= r.r45;
  t.rotated315 ^= r.r315;
}

// The same for two squares at once.
inline void toggle_rotated(Tree& t, int a, int b) {
  const Tables::RotatedBits& x = tables.rotated_bit[a];
  const Tables::RotatedBits& y = tables.rotated_bit[b];
  t.rotated90 ^= x.r90 ^ y.r90;
  t.rotated45 ^= x.r45 ^ y.r45;
  t.rotated315 ^= x.r315 ^ y.r315;
}

// The two slider boards hold men of both sides, and a queen stands on both.
inline void toggle_sliders(Tree& t, int code, Bitboard b) {
  if (code == kRook || code == kQueen) t.rooks_queens ^= b;
  if (code == kBishop || code == kQueen) t.bishops_queens ^= b;
}

// Adds (sign +1) or removes (-1) a man of the side from the counters.
inline void count_man(Tree& t, int side, int code, int sign) {
  // Material is a single total from white's view, hence the side's sign; the other counters are
  // kept per side.
  t.material += sign * side_sign(side) * kMaterialValue[code];
  t.piece_units[side] = static_cast<std::uint8_t>(t.piece_units[side] + sign * kPieceUnits[code]);
  if constexpr (kVersion.keeps_minor_major) {
    t.minors[side] = static_cast<std::uint8_t>(t.minors[side] + sign * kMinorCount[code]);
    t.majors[side] = static_cast<std::uint8_t>(t.majors[side] + sign * kMajorUnits[code]);
  }
  if (code == kPawn) t.pawns[side] = static_cast<std::uint8_t>(t.pawns[side] + sign);
}

// The fields of a move word and the bits of its squares.
struct MoveParts {
  explicit MoveParts(Move m)
      : from(move_from(m)), to(move_to(m)), piece(move_piece(m)), captured(move_captured(m)),
        promotion(move_promotion(m)), from_bit(tables.set_mask[from]), to_bit(tables.set_mask[to]) {}
  int from, to, piece, captured, promotion;
  Bitboard from_bit, to_bit;
};

// Moves the rook of a castling king move between its corner and the square
// the king crosses, on every board but the 64-byte one (the same toggles
// make and unmake it).  Answers the corner in `corner` and the other square
// in `crossed`.
template <int Side>
void toggle_castling_rook(Tree& t, int king_from, int king_to, int& corner, int& crossed) {
  const Tables& tb = tables;
  corner = king_to > king_from ? king_from + 3 : king_from - 4;
  crossed = king_to > king_from ? king_from + 1 : king_from - 1;
  const Bitboard rook_bits = tb.set_mask[corner] | tb.set_mask[crossed];
  t.men[Side] ^= rook_bits;
  t.pieces[Side][kRook] ^= rook_bits;
  t.rooks_queens ^= rook_bits;
  toggle_rotated(t, corner, crossed);
}

// Nothing is tested here: the move must fit the board, since XOR on a wrong square would set a bit
// instead of clearing it.
template <int Side>
void make(Tree& t, int ply, Move m) {
  constexpr int other = opponent(Side);
  constexpr int sign = side_sign(Side);
  constexpr int up = Side == kWhite ? 8 : -8;
  const Tables& tb = tables;
  const MoveParts mp(m);
  const int from = mp.from, to = mp.to, piece = mp.piece, captured = mp.captured, promotion = mp.promotion;
  const Bitboard from_bit = mp.from_bit, to_bit = mp.to_bit;

  t.key_before[ply] = t.key;
  t.pawn_key_before[ply] = t.pawn_key;
  PlyState& next = t.state[ply + 1];
  next = t.state[ply];
  Key key = t.key;
  PawnKey pawn_key = t.pawn_key;
  // The en-passant chance lasts one move, so its key term goes out whatever is played.
  if (next.ep) {
    key ^= tb.ep_key[next.ep];
    next.ep = 0;
  }
  if (next.reversible < kMaxReversible) ++next.reversible;

  t.men[Side] ^= from_bit | to_bit;
  if (captured) {
    int at = to;
    // In a plain capture the target stays occupied, so only the origin changes in the rotated
    // boards.
    toggle_rotated(t, from);
    if (t.board[to] == 0) {  // en passant: the pawn behind the target goes
      // White's e5xd6 has to = 43, and the pawn taken stands on 43 - 8 = 35, d5. The test above
      // relies on board[to] not yet holding the mover.
      at = to - up;
      toggle_rotated(t, at, to);
      t.board[at] = 0;
    }
    const Bitboard at_bit = tb.set_mask[at];
    t.men[other] ^= at_bit;
    t.pieces[other][captured] ^= at_bit;
    toggle_sliders(t, captured, at_bit);
    key ^= tb.piece_key[other][captured][at];
    if (captured == kPawn) pawn_key ^= tb.pawn_key[other][at];
    count_man(t, other, captured, -1);
    --t.men_total;
    next.reversible = 0;
    // While the right is still held, a capture on that corner takes the rook itself.
    clear_corner_right(t, next, key, other, to);
  } else {
    toggle_rotated(t, from, to);
  }

  t.board[from] = 0;
  switch (piece) {
    case kPawn:
      t.pieces[Side][kPawn] ^= from_bit;
      key ^= tb.piece_key[Side][kPawn][from];
      pawn_key ^= tb.pawn_key[Side][from];
      if (promotion) {
        // The pawn key has lost the origin and gains nothing here, as it covers pawns only.
        t.pieces[Side][promotion] ^= to_bit;
        toggle_sliders(t, promotion, to_bit);
        key ^= tb.piece_key[Side][promotion][to];
        count_man(t, Side, kPawn, -1);
        count_man(t, Side, promotion, 1);
        t.board[to] = static_cast<std::int8_t>(sign * promotion);
      } else {
        t.pieces[Side][kPawn] ^= to_bit;
        key ^= tb.piece_key[Side][kPawn][to];
        pawn_key ^= tb.pawn_key[Side][to];
        t.board[to] = static_cast<std::int8_t>(sign * kPawn);
        if (to - from == 2 * up) {
          // Square numbers run from the highest bit down, so << 1 steps towards the a-file. The
          // masks drop the wrap from the a-file to the h-file and the reverse.
          Bitboard beside = ((to_bit << 1) & ~tb.file_mask[7]) | ((to_bit >> 1) & ~tb.file_mask[0]);
          if (beside & t.pieces[other][kPawn]) {
            // Recorded only when an enemy pawn stands beside the target, so a double step nobody
            // can take leaves the key without an en-passant term. After e2-e4 with a black pawn on
            // d4 the square is 12 + 8 = 20, e3.
            next.ep = static_cast<std::uint8_t>(from + up);
            key ^= tb.ep_key[from + up];
          }
        }
      }
      next.reversible = 0;
      break;
    case kKing: {
      t.pieces[Side][kKing] ^= from_bit | to_bit;
      key ^= tb.piece_key[Side][kKing][from] ^ tb.piece_key[Side][kKing][to];
      t.king_square[Side] = static_cast<std::uint8_t>(to);
      t.board[to] = static_cast<std::int8_t>(sign * kKing);
      const int rights = next.castling[Side];
      if (rights > 0) {
        // Held rights leave the key before the field is overwritten. Later king moves find no
        // positive value and skip this block, so the castled mark survives them.
        if (rights & kCastleShort) key ^= tb.castle_key[Side][0];
        if (rights & kCastleLong) key ^= tb.castle_key[Side][1];
        // A two-square step marks castling. For white, king 4 to 6 brings the rook from 7 to 5,
        // and king 4 to 2 brings it from 0 to 3.
        if (to - from == 2 || from - to == 2) {
          int corner, crossed;
          toggle_castling_rook<Side>(t, from, to, corner, crossed);
          key ^= tb.piece_key[Side][kRook][corner] ^ tb.piece_key[Side][kRook][crossed];
          t.board[corner] = 0;
          t.board[crossed] = static_cast<std::int8_t>(sign * kRook);
          next.castling[Side] = kCastled;
        } else {
          next.castling[Side] = 0;
        }
      }
      break;
    }
    default:
      t.pieces[Side][piece] ^= from_bit | to_bit;
      toggle_sliders(t, piece, from_bit | to_bit);
      key ^= tb.piece_key[Side][piece][from] ^ tb.piece_key[Side][piece][to];
      t.board[to] = static_cast<std::int8_t>(sign * piece);
      if (piece == kRook) clear_corner_right(t, next, key, Side, from);
      break;
  }
  t.key = key;
  t.pawn_key = pawn_key;
}

template <int Side>
void unmake(Tree& t, int ply, Move m) {
  constexpr int other = opponent(Side);
  constexpr int sign = side_sign(Side);
  constexpr int up = Side == kWhite ? 8 : -8;
  const Tables& tb = tables;
  const MoveParts mp(m);
  const int from = mp.from, to = mp.to, piece = mp.piece, captured = mp.captured, promotion = mp.promotion;
  const Bitboard from_bit = mp.from_bit, to_bit = mp.to_bit;

  t.key = t.key_before[ply];
  t.pawn_key = t.pawn_key_before[ply];
  t.men[Side] ^= from_bit | to_bit;
  // For a promotion the word's piece is the pawn, so a pawn comes back here and not the promoted
  // piece.
  t.board[from] = static_cast<std::int8_t>(sign * piece);

  switch (piece) {
    case kPawn:
      t.pieces[Side][kPawn] ^= from_bit;
      if (promotion) {
        t.pieces[Side][promotion] ^= to_bit;
        toggle_sliders(t, promotion, to_bit);
        count_man(t, Side, promotion, -1);
        count_man(t, Side, kPawn, 1);
      } else {
        t.pieces[Side][kPawn] ^= to_bit;
      }
      break;
    case kKing:
      t.pieces[Side][kKing] ^= from_bit | to_bit;
      t.king_square[Side] = static_cast<std::uint8_t>(from);
      // Looks at the rights held before the move; state[ply + 1] already has the castled mark.
      if (t.state[ply].castling[Side] > 0 && (to - from == 2 || from - to == 2)) {
        int corner, crossed;
        toggle_castling_rook<Side>(t, from, to, corner, crossed);
        t.board[crossed] = 0;
        t.board[corner] = static_cast<std::int8_t>(sign * kRook);
      }
      break;
    default:
      t.pieces[Side][piece] ^= from_bit | to_bit;
      toggle_sliders(t, piece, from_bit | to_bit);
      break;
  }

  if (captured) {
    int at = to;
    toggle_rotated(t, from);
    // The board can no longer show that the target was empty, so en passant is recognised by the
    // square recorded at the ply before the move.
    if (piece == kPawn && captured == kPawn && t.state[ply].ep == to && to != 0) {
      at = to - up;
      toggle_rotated(t, at, to);
      t.board[to] = 0;
    }
    const Bitboard at_bit = tb.set_mask[at];
    t.men[other] ^= at_bit;
    t.pieces[other][captured] ^= at_bit;
    toggle_sliders(t, captured, at_bit);
    count_man(t, other, captured, 1);
    ++t.men_total;
    // In a plain capture this overwrites the mover, which still stands on the target; for en
    // passant the target was cleared above.
    t.board[at] = static_cast<std::int8_t>(-sign * captured);
  } else {
    toggle_rotated(t, from, to);
    t.board[to] = 0;
  }
}

}  // namespace

void make_move(Tree& t, int ply, Move m, int side) {
  if (side == kWhite) make<kWhite>(t, ply, m);
  else make<kBlack>(t, ply, m);
}

void unmake_move(Tree& t, int ply, Move m, int side) {
  if (side == kWhite) unmake<kWhite>(t, ply, m);
  else unmake<kBlack>(t, ply, m);
}

// The boards stay as they are, so the key changes only by the en-passant term. Passing the turn is
// up to the caller.
void make_null_move(Tree& t, int ply) {
  t.key_before[ply] = t.key;
  t.pawn_key_before[ply] = t.pawn_key;
  PlyState& next = t.state[ply + 1];
  next = t.state[ply];
  if (next.reversible < kMaxReversible) ++next.reversible;
  if (next.ep) {
    t.key ^= tables.ep_key[next.ep];
    next.ep = 0;
  }
}

void unmake_null_move(Tree& t, int ply) {
  t.key = t.key_before[ply];
  t.pawn_key = t.pawn_key_before[ply];
}

bool make_game_move(Tree& t, Move m, int side) {
  // A king capture would leave a board without a king: never made.
  if (!move_is_valid(t, 0, side, m) || move_captured(m) == kKing) return false;
  make_move(t, 0, m, side);
  // The move wrote its result to state[1]; copying it down makes it the root for the next move or
  // search.
  t.state[0] = t.state[1];
  for (int s = 0; s < 2; ++s)
    if (t.state[0].castling[s] < 0) t.state[0].castling[s] = 0;
  // Clearing has to come before the push, or the new position would be wiped from the list. It is
  // entered under the side now to move.
  if (t.state[0].reversible == 0) repetition_clear(t);
  repetition_push_game(t, opponent(side), t.key);
  return true;
}

QUORRIN_NAMESPACE_END
