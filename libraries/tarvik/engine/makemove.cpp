// Make, unmake, null move, attack tests and check records.  The White
// member of each routine is written once; Black's is the same template with
// ranks reversed and colours swapped.
#include "tarvik/engine/makemove.h"

namespace tarvik {
namespace {

// Turns a colourless piece kind into the type number of side S, the index used for pst, last and
// zobrist.
template <int S>
constexpr int own_type(int kind) {
  return type_of_colour(kind, S);
}

// The rook squares of castling: a capture there ends the right for good,
// so a rook that later stands there does not castle.
constexpr bool corner(int s) { return s == 0x00 || s == 0x07 || s == 0x70 || s == 0x77; }

// Slot 0 marks an empty square and belongs to neither side, so it is ruled out before the side is
// asked.
template <int S>
bool is_own(int slot) {
  return slot != 0 && slot_side(slot) == S;
}

// The unit step that leads from a towards b along a line of the given kinds
// with every square between empty; 0 when there is none.
int clear_line_step(const Position& pos, int from, int to, int kinds) {
  // Once the kinds match, the step is sure to lead to the target, so the walk needs no board-edge
  // test. From 0x00 to 0x33 the step is 17 and the squares 0x11 and 0x22 must be empty;
  // neighbouring squares pass at once.
  if ((line_kind(from, to) & kinds) == 0) return 0;
  const int step = line_step(from, to);
  int s = from + step;
  while (s != to && pos.board[s] == 0) s += step;
  return s == to ? step : 0;
}

// The line kinds (straight, diagonal) a slot moves along.
int slot_line_kinds(int slot) {
  int kinds = 0;
  if (slot & StraightBit) kinds |= KindStraight;
  if (slot & DiagonalBit) kinds |= KindDiagonal;
  return kinds;
}

// A slider of side S (by its slot bits) that checks along `kinds` from the
// first occupied square met walking from k in `dir`.
template <int S>
bool slider_behind(const Position& pos, int k, int dir, int kinds) {
  // This walk has no target square, so the edge has to stop it. The first piece met decides: an
  // enemy piece, or an own one that does not move along this kind of line, blocks whatever stands
  // behind it.
  int s = k + dir;
  while (!off_board(s) && pos.board[s] == 0) s += dir;
  if (off_board(s)) return false;
  const int slot = pos.board[s];
  if (!is_own<S>(slot)) return false;
  return (kinds & KindStraight) ? (slot & StraightBit) != 0 : (slot & DiagonalBit) != 0;
}

// With the piece lifted from f (and standing on its destination): true
// when that opens a line from the own king to an enemy slider of the line's
// kind.  Walks from the king through f over empty squares.
template <int S>
bool uncovers_own_king(const Position& pos, int own_king, int f) {
  // The caller has already emptied f and filled t. A pinned piece that stays on its line is
  // therefore met first and counts as own: with the king on 0x04, a rook going from 0x14 to 0x44
  // still shields against a rook on 0x74, while going to 0x13 exposes the king.
  const int kind = line_kind(own_king, f) & (KindStraight | KindDiagonal);
  if (kind == 0) return false;
  const int dir = line_step(own_king, f);
  int s = own_king + dir;
  while (!off_board(s) && pos.board[s] == 0) s += dir;
  if (off_board(s)) return false;
  const int other = pos.board[s];
  return slot_side(other) != S && ((kind & KindStraight) ? (other & StraightBit) : (other & DiagonalBit)) != 0;
}

// The check that the piece of slot `slot` (side S) standing on t gives the
// king on k, by its own kind of move: kind and step, or kind 0.
template <int S>
void direct_check(const Position& pos, int slot, int t, int k, CheckRecord& c) {
  // The remainder by 6 strips the colour from the type. Pawn and knight checks record the whole
  // offset from checker to king, such as 15 for a White pawn on 0x34 and a king on 0x43; line
  // checks record the unit step. A king gives no check itself.
  const int type = slot_type(slot) % 6;
  if (type == Pawn) {
    const int pawn_kind = S == White ? KindWhitePawn : KindBlackPawn;
    if (line_kind(t, k) & pawn_kind) tarvik_record_check(c, S == White ? CheckWhitePawn : CheckBlackPawn, k - t);
  } else if (type == Knight) {
    if (line_kind(t, k) & KindKnightStep) tarvik_record_check(c, CheckKnight, k - t);
  } else if (type != King) {
    const int step = clear_line_step(pos, t, k, slot_line_kinds(slot));
    if (step != 0) tarvik_record_check(c, CheckLine, step);
  }
}

// Undoes just the lift at the start of tarvik_make. It suffices because each refusal comes before
// pos.cur, the piece lists, the king square and the history are changed; a path that touched more
// must restore that first.
template <int S>
void common_refusal(Position& pos, int f, int t, int slot, int captured) {
  pos.board[f] = static_cast<std::uint8_t>(slot);
  pos.board[t] = static_cast<std::uint8_t>(captured);
  pos.value[f] = slot_value(slot);
  pos.value[t] = slot_value(captured);
}

// Opens the child record behind the current one.
void open_child(const PlyRecord& p, PlyRecord& c, Move m, int captured) {
  // The child's move range opens behind the parent's and its top range below the parent's, so the
  // parent's entries survive the search of the child.
  c.list_start = c.list_end = p.list_end + 1;
  c.top_start = c.top_next = p.top_next - 1;
  c.move = m;
  // The running sums are copied and then adjusted in the child, which is why unmake restores them
  // by stepping back one record. The keys are not copied here; each path has to set them before
  // push_history.
  c.positional = p.positional;
  c.mobility[0] = p.mobility[0];
  c.mobility[1] = p.mobility[1];
  c.mobility_count[0] = p.mobility_count[0];
  c.mobility_count[1] = p.mobility_count[1];
  c.pawns[0] = p.pawns[0];
  c.pawns[1] = p.pawns[1];
  c.material[0] = p.material[0];
  c.material[1] = p.material[1];
  // An en passant square lasts for one reply, so each child starts without one.
  c.ep = NoSquare;
  c.check = CheckRecord{};
  c.captured = static_cast<std::uint8_t>(captured);
  c.passing_side = 0;
}

// Expects c.key to be final. The irreversible index is the entry of the position after the move: a
// capture made with pos.n at 12 sets 12, and the quiet moves that follow inherit it, so the search
// for repetitions need not look further back.
void push_history(Position& pos, PlyRecord& c, bool irreversible, const PlyRecord& p) {
  pos.history[pos.n] = key_high(c.key);
  c.irreversible = irreversible ? pos.n : p.irreversible;
  ++pos.n;
}

void count_node(Position& pos) {
  // A relaxed load and store, not an atomic increment: the count is exact as long as one thread
  // makes moves on this position, while other threads may read it meanwhile.
  pos.nodes.store(pos.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Positional sum change for side S: White's entries count up, Black's down.
template <int S>
constexpr int pst_sign() {
  return S == White ? 1 : -1;
}

// Entered with the king already lifted to t on the board, but with pos.king and the lists still at
// f. Tests the king's destination and then the square it crosses, which is where the rook lands:
// on White's long side the king goes 0x04 to 0x02 and the rook 0x00 to 0x03.
template <int S>
int castle_path(Position& pos, PlyRecord& p, PlyRecord& c, int f, int t, int king_slot) {
  constexpr int O = S ^ 1;
  const int back = S == White ? 0 : 0x70;
  const bool short_side = t > f;
  const int rook_from = back + (short_side ? 7 : 0);
  const int rook_to = back + (short_side ? 5 : 3);
  if (tarvik_attacked_by<O>(pos, t)) {
    common_refusal<S>(pos, f, t, king_slot, 0);
    return 0;
  }
  const int rook = pos.board[rook_from];
  pos.value[rook_from] = 0;
  pos.board[rook_to] = static_cast<std::uint8_t>(rook);
  pos.value[rook_to] = RookValue;
  if (tarvik_attacked_by<O>(pos, rook_to)) {
    // The rook still stands on its corner in board and list, since both are changed after the last
    // test; just the landing square and the two values need restoring.
    pos.board[rook_to] = 0;
    pos.value[rook_to] = 0;
    pos.value[rook_from] = RookValue;
    common_refusal<S>(pos, f, t, king_slot, 0);
    return 0;
  }
  pos.cur = &c;
  pos.castled[S] = 1;
  ++pos.moved[f];
  pos.side = O;
  pos.list[king_slot] = static_cast<std::uint8_t>(t);
  pos.king[S] = static_cast<std::uint8_t>(t);
  pos.board[rook_from] = 0;
  pos.list[rook] = static_cast<std::uint8_t>(rook_to);
  c.moved_slot = static_cast<std::uint8_t>(king_slot);
  const int k = pos.king[O];
  // The rook is the piece looked at for a check, along a rank or file from its new square. The
  // corner and the king's old square are empty by now, so neither blocks the line.
  const int step = clear_line_step(pos, rook_to, k, KindStraight);
  if (step != 0) tarvik_record_check(c.check, CheckLine, step);
  const int kt = own_type<S>(King), rt = own_type<S>(Rook);
  c.positional += pst_sign<S>() *
                  (pos.pst[kt][t] - pos.pst[kt][f] + pos.pst[rt][rook_to] - pos.pst[rt][rook_from]);
  const std::uint64_t king_keys = zobrist(kt, f) ^ zobrist(kt, t);
  c.key = p.key ^ king_keys ^ zobrist(rt, rook_from) ^ zobrist(rt, rook_to);
  // The pawn key covers pawns and kings, so the king's move enters it and the rook's does not.
  c.pawn_key = p.pawn_key ^ king_keys;
  push_history(pos, c, true, p);
  count_node(pos);
  return 1;
}

template <int S>
int en_passant_path(Position& pos, PlyRecord& p, PlyRecord& c, int f, int t, int pawn_slot) {
  constexpr int O = S ^ 1;
  // The captured pawn stands one step behind the destination: a White capture landing on 0x53
  // takes the pawn on 0x43.
  const int q = t - Up<S>;
  c.captured = pos.board[q];
  pos.board[q] = 0;
  // Two pawns leave their squares at once, so a line may open through q as well as through f. The
  // walk through f alone would miss the former, hence the full attack test.
  if (tarvik_attacked_by<O>(pos, pos.king[S])) {
    pos.board[q] = c.captured;
    c.captured = 0;
    common_refusal<S>(pos, f, t, pawn_slot, 0);
    return 0;
  }
  pos.list[pawn_slot] = static_cast<std::uint8_t>(t);
  pos.cur = &c;
  pos.side = O;
  c.moved_slot = static_cast<std::uint8_t>(pawn_slot);
  const int own_pawn = own_type<S>(Pawn), their_pawn = own_type<O>(Pawn);
  // Removal may give another pawn this slot number, but board[q] stays empty: it was cleared
  // above, and the renumbering writes to the square of the other pawn.
  tarvik_remove_slot(pos, c.captured);
  pos.value[q] = 0;
  tarvik_pawn_control<O>(pos, q, -1);
  tarvik_file_pawn<O>(pos, file_of(t), -1);
  tarvik_file_pawn<S>(pos, file_of(t), +1);
  --c.pawns[O];
  c.positional += pst_sign<S>() * pos.pst[their_pawn][q];
  // Zero tells unmake that nothing stood on t. It brings the pawn back on q by the en passant flag
  // instead; a slot left here would put a second pawn on t.
  c.captured = 0;
  const std::uint64_t change = zobrist(their_pawn, q) ^ zobrist(own_pawn, f) ^ zobrist(own_pawn, t);
  c.key = p.key ^ change;
  c.pawn_key = p.pawn_key ^ change;
  c.positional += pst_sign<S>() * (pos.pst[own_pawn][t] - pos.pst[own_pawn][f]);
  tarvik_pawn_control<S>(pos, f, -1);
  tarvik_pawn_control<S>(pos, t, +1);
  tarvik_file_pawn<S>(pos, file_of(f), -1);
  ++pos.moved[f];
  // Checks may come from the pawn or through either emptied square, so they are collected afresh
  // from the lists. That needs the lists up to date and pos.cur on the child, where the result is
  // stored.
  tarvik_find_checks_on<O>(pos, pos.king[O]);
  push_history(pos, c, true, p);
  return 1;
}

// Entered from tarvik_make after any capture on t has been booked, with keys and pos.cur on the
// child. The pawn is taken out of its list and the new piece added on t, overwriting the pawn's
// slot there.
template <int S>
int promotion_path(Position& pos, PlyRecord& p, PlyRecord& c, int f, int t, int pawn_slot, int flags) {
  constexpr int O = S ^ 1;
  const int own_pawn = own_type<S>(Pawn);
  tarvik_remove_slot(pos, pawn_slot);
  // The pawn's control and file count were never entered for t, so just those of f are taken back.
  tarvik_pawn_control<S>(pos, f, -1);
  tarvik_file_pawn<S>(pos, file_of(f), -1);
  --c.pawns[S];
  c.positional -= pst_sign<S>() * pos.pst[own_pawn][f];
  const int y = own_type<S>(flags & 7);
  const int s = tarvik_add_slot(pos, y, t);
  c.moved_slot = static_cast<std::uint8_t>(s);
  // Any line the pawn uncovered is already recorded; the new piece can add its own check to it,
  // giving a double check.
  direct_check<S>(pos, s, t, pos.king[O], c.check);
  c.material[S] = static_cast<std::uint8_t>(c.material[S] + material_increment(y));
  c.positional += pst_sign<S>() * pos.pst[y][t];
  c.key ^= zobrist(own_pawn, f) ^ zobrist(y, t);
  c.pawn_key ^= zobrist(own_pawn, f);
  push_history(pos, c, true, p);
  count_node(pos);
  return 1;
}

}  // namespace

// Keeps the slots of a type contiguous by giving the last piece the freed number: of slots 17, 18
// and 19, removing 17 renames 19 to 17. Slot numbers thus do not survive captures and must be read
// from the board again. The removed piece's own square is left to the caller.
void tarvik_remove_slot(Position& pos, int x) {
  const int type = slot_type(x);
  const int last = pos.last[type];
  // When x is itself the last slot there is nothing to rename, and writing would put the vanished
  // piece back on a square that may hold its captor.
  if (x != last) {
    const int square = pos.list[last];
    pos.list[x] = static_cast<std::uint8_t>(square);
    pos.board[square] = static_cast<std::uint8_t>(x);
  }
  pos.list[last] = NoSquare;
  pos.last[type] = static_cast<std::uint8_t>(last - 1);
}

// The slot after the last one is taken, so a type's list must have room for another piece. List,
// board and value are set together here, unlike in the removal.
int tarvik_add_slot(Position& pos, int type, int square) {
  const int s = pos.last[type] + 1;
  pos.last[type] = static_cast<std::uint8_t>(s);
  pos.list[s] = static_cast<std::uint8_t>(square);
  pos.board[square] = static_cast<std::uint8_t>(s);
  pos.value[square] = slot_value(s);
  return s;
}

// Answers 1 with pos.cur on the child, or 0 with the position as before; after a 0 there is
// nothing to unmake. The record behind pos.cur must exist, as it is filled even for a move that is
// then refused.
template <int S>
int tarvik_make(Position& pos, Move m) {
  constexpr int O = S ^ 1;
  PlyRecord& p = *pos.cur;
  PlyRecord& c = *(pos.cur + 1);
  const int f = move_from(m), t = move_to(m), flags = move_flags(m);
  // Has to run before the lift, which overwrites the captured slot on t.
  open_child(p, c, m, pos.board[t]);

  // Lift the piece onto its destination.
  const int slot = pos.board[f];
  pos.value[f] = 0;
  pos.board[f] = 0;
  pos.board[t] = static_cast<std::uint8_t>(slot);
  pos.value[t] = slot_value(slot);
  c.moved_slot = static_cast<std::uint8_t>(slot);

  // These two change more than two squares, so they do their own legality tests, lists and keys
  // and leave before the common part.
  if (flags & FlagCastling) return castle_path<S>(pos, p, c, f, t, slot);
  if (flags & FlagEnPassant) return en_passant_path<S>(pos, p, c, f, t, slot);

  // Legality: the king must not stand attacked; any other piece must not
  // uncover a line to its own king.
  const int own_king = pos.king[S];
  if (slot_type(slot) % 6 == King) {
    // The king's old square is already empty, so a slider's line through it is seen: a king
    // stepping from 0x14 to 0x04 away from a rook on 0x74 is still attacked.
    if (tarvik_attacked_by<O>(pos, t)) {
      common_refusal<S>(pos, f, t, slot, c.captured);
      return 0;
    }
    pos.king[S] = static_cast<std::uint8_t>(t);
  } else if (uncovers_own_king<S>(pos, own_king, f)) {
    common_refusal<S>(pos, f, t, slot, c.captured);
    return 0;
  }

  // Checks on the opponent: by the moving piece, then uncovered by it (a
  // queen never uncovers one: standing on such a line she would have given
  // the check herself).
  const int k = pos.king[O];
  direct_check<S>(pos, slot, t, k, c.check);
  const int line = line_kind(f, k) & (KindStraight | KindDiagonal);
  if (line != 0 && slot_type(slot) % 6 != Queen) {
    const int step = line_step(f, k);
    // Walks from the enemy king back towards f. The step comparison avoids recording one line
    // twice: a rook going from 0x00 to 0x20 against a king on 0x70 checks with step 16 itself, and
    // the walk would find that same rook.
    if (step != c.check.step1 && slider_behind<S>(pos, k, -step, line))
      tarvik_record_check(c.check, CheckLine, step);
  }

  c.key = p.key;
  c.pawn_key = p.pawn_key;
  pos.side = O;
  if (c.ply > pos.deepest) pos.deepest = c.ply;
  ++pos.moved[f];
  pos.list[slot] = static_cast<std::uint8_t>(t);
  pos.cur = &c;

  const int x = c.captured;
  if (x != 0) {
    const int y = slot_type(x);
    // The board on t already shows the captor, so nothing is cleared there; the lists are what
    // still know the captured piece.
    tarvik_remove_slot(pos, x);
    if (y % 6 == Pawn) {
      tarvik_pawn_control<O>(pos, t, -1);
      --c.pawns[O];
      tarvik_file_pawn<O>(pos, file_of(t), -1);
      c.pawn_key ^= zobrist(y, t);
    }
    c.material[O] = static_cast<std::uint8_t>(c.material[O] - material_increment(y));
    // The captured piece had counted for the other side, so taking its entry out shifts the sum
    // towards S.
    c.positional += pst_sign<S>() * pos.pst[y][t];
    c.key ^= zobrist(y, t);
    // Counting a move on the corner ends the right tied to it. Unmake tests the same condition, so
    // the two stay balanced.
    if (corner(t)) ++pos.moved[t];
  }

  // Placed after the capture so that a capturing promotion shares its bookkeeping.
  if (flags & FlagPromotion) return promotion_path<S>(pos, p, c, f, t, slot, flags);

  const int z = slot_type(slot);
  c.positional += pst_sign<S>() * (pos.pst[z][t] - pos.pst[z][f]);
  const std::uint64_t change = zobrist(z, f) ^ zobrist(z, t);
  c.key ^= change;
  const bool pawn = z % 6 == Pawn;
  if (pawn || z % 6 == King) c.pawn_key ^= change;
  if (pawn) {
    // Set on each double step, whether or not an enemy pawn could capture: a pawn going from 0x14
    // to 0x34 leaves 0x24.
    if (relative_rank<S>(f) == 1 && relative_rank<S>(t) == 3) c.ep = static_cast<std::uint8_t>(f + Up<S>);
    tarvik_pawn_control<S>(pos, f, -1);
    tarvik_pawn_control<S>(pos, t, +1);
    // A pawn changes its file by capturing, so a plain push leaves the file counts alone.
    if (x != 0) {
      tarvik_file_pawn<S>(pos, file_of(f), -1);
      tarvik_file_pawn<S>(pos, file_of(t), +1);
    }
  }
  push_history(pos, c, pawn || x != 0, p);
  count_node(pos);
  return 1;
}

// S is the side that made the move, not the side to move now. Board, lists, values and pawn tables
// are reversed by hand; keys, sums, pawn counts, material and checks return by stepping back one
// record. Calls must mirror the makes in reverse order.
template <int S>
void tarvik_unmake(Position& pos) {
  constexpr int O = S ^ 1;
  PlyRecord& c = *pos.cur;
  const int f = move_from(c.move), t = move_to(c.move), flags = move_flags(c.move);
  --pos.n;
  pos.side = S;
  // Read from the board rather than from the record, because captures deeper in the tree may have
  // renumbered the slot.
  const int m = pos.board[t];
  const int own_pawn = own_type<S>(Pawn);

  if (flags & FlagPromotion) {
    tarvik_remove_slot(pos, m);
    pos.board[t] = 0;
    tarvik_add_slot(pos, own_pawn, f);
    tarvik_pawn_control<S>(pos, f, +1);
    tarvik_file_pawn<S>(pos, file_of(f), +1);
    // The old value of t is restored here for both branches, 0 slots included, so the capture
    // block below need not set it.
    pos.value[t] = slot_value(c.captured);
  } else {
    pos.board[f] = static_cast<std::uint8_t>(m);
    pos.value[f] = pos.value[t];
    pos.value[t] = slot_value(c.captured);
    pos.board[t] = 0;
    pos.list[m] = static_cast<std::uint8_t>(f);
    const int type = slot_type(m) % 6;
    if (type == King) pos.king[S] = static_cast<std::uint8_t>(f);
    if (type == Pawn) {
      tarvik_pawn_control<S>(pos, t, -1);
      tarvik_pawn_control<S>(pos, f, +1);
      if (c.captured != 0) {
        tarvik_file_pawn<S>(pos, file_of(t), -1);
        tarvik_file_pawn<S>(pos, file_of(f), +1);
      }
    }
  }
  --pos.moved[f];

  // The piece comes back under the first free number, which may differ from the one it had. Moves
  // name squares and not slots, so those already generated stay usable.
  if (c.captured != 0) {
    const int y = slot_type(c.captured);
    const int s = pos.last[y] + 1;
    pos.last[y] = static_cast<std::uint8_t>(s);
    pos.list[s] = static_cast<std::uint8_t>(t);
    pos.board[t] = static_cast<std::uint8_t>(s);
    if (y % 6 == Pawn) {
      tarvik_pawn_control<O>(pos, t, +1);
      tarvik_file_pawn<O>(pos, file_of(t), +1);
    }
    if (corner(t)) --pos.moved[t];
  }

  // The common part has already taken the king home; this brings the rook back.
  if (flags & FlagCastling) {
    pos.castled[S] = 0;
    const int back = S == White ? 0 : 0x70;
    const bool short_side = t > f;
    const int rook_from = back + (short_side ? 7 : 0);
    const int rook_to = back + (short_side ? 5 : 3);
    const int rook = pos.board[rook_to];
    pos.board[rook_to] = 0;
    pos.board[rook_from] = static_cast<std::uint8_t>(rook);
    pos.list[rook] = static_cast<std::uint8_t>(rook_from);
    pos.value[rook_to] = 0;
    pos.value[rook_from] = RookValue;
  }

  if (flags & FlagEnPassant) {
    const int q = t - Up<S>;
    // The common part saw no capture and left the file counts alone, so the captured pawn and both
    // pawns' files are settled here.
    tarvik_add_slot(pos, own_type<O>(Pawn), q);
    tarvik_file_pawn<O>(pos, file_of(t), +1);
    tarvik_pawn_control<O>(pos, q, +1);
    tarvik_file_pawn<S>(pos, file_of(t), -1);
    tarvik_file_pawn<S>(pos, file_of(f), +1);
  }
  pos.cur = &c - 1;
}

// Passes the move for side s: the board stays as it is and the child takes over the parent's keys.
// It makes no legality test.
void tarvik_make_null(Position& pos, int s) {
  PlyRecord& p = *pos.cur;
  PlyRecord& c = *(pos.cur + 1);
  pos.side = s ^ 1;
  open_child(p, c, make_move(0, 0, FlagNull), 0);
  c.passing_side = static_cast<std::uint8_t>(s);
  c.moved_slot = 0;
  c.key = p.key;
  c.pawn_key = p.pawn_key;
  pos.cur = &c;
  // The history is cut at the pass, so a repetition is not counted across it.
  c.irreversible = pos.n;
  pos.history[pos.n] = key_high(c.key);
  ++pos.n;
  count_node(pos);
}

// A null move carries squares 0 and 0, so undoing it with tarvik_unmake would disturb the piece on
// 0x00; it needs this counterpart.
void tarvik_unmake_null(Position& pos, int s) {
  pos.cur = pos.cur - 1;
  pos.side = s;
  --pos.n;
}

// Pawns are found through the board, the other pieces through their lists, with the board
// consulted for blockers. That lets callers shift pieces on the board for a trial before the lists
// are updated.
template <int A>
int tarvik_attacked_by(const Position& pos, int q) {
  constexpr int D = A ^ 1;
  (void)D;
  // Pawns of side A attack q from q - 15 / q - 17 (White) or q + 15 / q + 17 (Black).
  if constexpr (A == Black) {
    // The rank limit keeps both reads within the ranks where such pawns can stand. On an edge file
    // one read hits an off-board cell (0x30 + 15 = 0x3F), so those cells must exist and hold 0.
    if (rank_of(q) < 6) {
      const int a = pos.board[q + 15], b = pos.board[q + 17];
      if ((a && slot_type(a) == type_of_colour(Pawn, Black)) || (b && slot_type(b) == type_of_colour(Pawn, Black)))
        return 1;
    }
  } else {
    if (rank_of(q) > 1) {
      const int a = pos.board[q - 15], b = pos.board[q - 17];
      if ((a && slot_type(a) == Pawn) || (b && slot_type(b) == Pawn)) return 1;
    }
  }
  if (king_distance(pos.king[A], q) == 1) return 1;

  // Called after line_attacker has confirmed the line, so the walk is sure to arrive at q and
  // needs no edge test.
  auto slider_reaches = [&](int from) {
    const int step = line_step(from, q);
    int s = from + step;
    while (s != q && pos.board[s] == 0) s += step;
    return s == q;
  };
  const int queens = type_of_colour(Queen, A), knights = type_of_colour(Knight, A);
  const int bishops = type_of_colour(Bishop, A), rooks = type_of_colour(Rook, A);
  for (int slot = type_base(queens) + 1; slot <= pos.last[queens]; ++slot) {
    const int sq = pos.list[slot];
    if ((line_attacker(sq, q) & (AttackerRook | AttackerBishop)) && slider_reaches(sq)) return 1;
  }
  for (int slot = type_base(knights) + 1; slot <= pos.last[knights]; ++slot)
    if (line_attacker(pos.list[slot], q) & AttackerKnight) return 1;
  for (int slot = type_base(bishops) + 1; slot <= pos.last[bishops]; ++slot) {
    const int sq = pos.list[slot];
    if ((line_attacker(sq, q) & AttackerBishop) && slider_reaches(sq)) return 1;
  }
  for (int slot = type_base(rooks) + 1; slot <= pos.last[rooks]; ++slot) {
    const int sq = pos.list[slot];
    if ((line_attacker(sq, q) & AttackerRook) && slider_reaches(sq)) return 1;
  }
  return 0;
}

// Tries the move on the board alone and puts it back, so no record, list or count changes. The
// king square still names the old place, hence the test on t for king moves. Nothing else may read
// the board meanwhile.
template <int S>
int tarvik_is_legal(Position& pos, Move m) {
  constexpr int O = S ^ 1;
  const int f = move_from(m), t = move_to(m), flags = move_flags(m);
  const int saved = pos.board[t];
  const int slot = pos.board[f];
  pos.board[f] = 0;
  pos.board[t] = static_cast<std::uint8_t>(slot);
  int legal = 1;
  if (flags & FlagEnPassant) {
    const int q = t - Up<S>;
    const int pawn = pos.board[q];
    pos.board[q] = 0;
    legal = !tarvik_attacked_by<O>(pos, pos.king[S]);
    pos.board[q] = static_cast<std::uint8_t>(pawn);
  } else if (slot_type(slot) % 6 == King) {
    legal = !tarvik_attacked_by<O>(pos, t);
  } else {
    legal = !uncovers_own_king<S>(pos, pos.king[S], f);
  }
  pos.board[f] = static_cast<std::uint8_t>(slot);
  pos.board[t] = static_cast<std::uint8_t>(saved);
  return legal;
}

// K is the side whose king stands on k. Finds each check from scratch, where tarvik_make works out
// just those its move can cause. Steps run from checker to king: a White pawn on k - 15 records
// 15, a Black one on k + 15 records -15.
template <int K>
CheckRecord tarvik_checks_on(const Position& pos, int k) {
  constexpr int A = K ^ 1;  // the checking side
  CheckRecord c{};
  const int pawn = type_of_colour(Pawn, A);
  if constexpr (A == White) {
    if (rank_of(k) > 1) {
      // An empty cell is slot 0, which has to be excluded as well as compared by type, because it
      // is no piece.
      if (slot_type(pos.board[k - 15]) == pawn && pos.board[k - 15]) tarvik_record_check(c, CheckWhitePawn, 15);
      if (slot_type(pos.board[k - 17]) == pawn && pos.board[k - 17]) tarvik_record_check(c, CheckWhitePawn, 17);
    }
  } else {
    if (rank_of(k) < 6) {
      if (slot_type(pos.board[k + 15]) == pawn && pos.board[k + 15]) tarvik_record_check(c, CheckBlackPawn, -15);
      if (slot_type(pos.board[k + 17]) == pawn && pos.board[k + 17]) tarvik_record_check(c, CheckBlackPawn, -17);
    }
  }
  const int knights = type_of_colour(Knight, A);
  for (int slot = type_base(knights) + 1; slot <= pos.last[knights]; ++slot) {
    const int sq = pos.list[slot];
    if (line_kind(sq, k) & KindKnightStep) tarvik_record_check(c, CheckKnight, k - sq);
  }
  const int sliders[3][2] = {{type_of_colour(Bishop, A), KindDiagonal},
                             {type_of_colour(Rook, A), KindStraight},
                             {type_of_colour(Queen, A), KindStraight | KindDiagonal}};
  for (const auto& [type, kinds] : sliders) {
    for (int slot = type_base(type) + 1; slot <= pos.last[type]; ++slot) {
      const int step = clear_line_step(pos, pos.list[slot], k, kinds);
      if (step != 0) tarvik_record_check(c, CheckLine, step);
    }
  }
  return c;
}

// Overwrites the current record's checks, so the caller must have moved pos.cur to the ply
// concerned.
template <int K>
CheckRecord tarvik_find_checks_on(Position& pos, int k) {
  pos.cur->check = tarvik_checks_on<K>(pos, k);
  return pos.cur->check;
}

// The template bodies live in this source file, so other sources link against these instances;
// dropping one breaks the link wherever it is called.
template int tarvik_make<White>(Position&, Move);
template int tarvik_make<Black>(Position&, Move);
template void tarvik_unmake<White>(Position&);
template void tarvik_unmake<Black>(Position&);
template int tarvik_attacked_by<White>(const Position&, int);
template int tarvik_attacked_by<Black>(const Position&, int);
template int tarvik_is_legal<White>(Position&, Move);
template int tarvik_is_legal<Black>(Position&, Move);
template CheckRecord tarvik_checks_on<White>(const Position&, int);
template CheckRecord tarvik_checks_on<Black>(const Position&, int);
template CheckRecord tarvik_find_checks_on<White>(Position&, int);
template CheckRecord tarvik_find_checks_on<Black>(Position&, int);

}  // namespace tarvik
