// Make keeps every incremental part of the position up to date; take-back
// restores the keys, the en-passant square and the marks from the record.
#include "lumbra/engine/makemove.h"

namespace lumbra {
namespace {

// XOR undoes itself, so the same call puts a man into the keys or takes him out.
void toggle_key(Position& p, const PositionKeys& keys, int colour, int kind, int sq) {
  p.key_a ^= keys.a[colour][kind][sq];
  p.key_b ^= keys.b[colour][kind][sq];
}

// Moves a man from one square to an empty one, keys and list included.
void shift(Position& p, const PositionKeys& keys, int from, int to) {
  // The man keeps his entry in the piece list and only the square stored there changes, so the
  // index and list tables go on pointing at each other. Both values are read before the squares
  // are overwritten.
  const int colour = p.colour[from];
  const int kind = p.kind[from];
  toggle_key(p, keys, colour, kind, from);
  toggle_key(p, keys, colour, kind, to);
  p.kind[to] = static_cast<std::int16_t>(kind);
  p.colour[to] = static_cast<std::uint8_t>(colour);
  p.kind[from] = Empty;
  p.colour[from] = NoColour;
  const int entry = p.index[from];
  p.index[to] = static_cast<std::int8_t>(entry);
  p.index[from] = -1;
  p.list[colour][entry] = static_cast<std::int8_t>(to);
}

// The same move back, without keys (take-back restores them whole).
void shift_back(Position& p, int from, int to) {
  // The arguments keep the order of the original move: the man stands on `to` and returns to
  // `from`.
  const int colour = p.colour[to];
  p.kind[from] = p.kind[to];
  p.colour[from] = static_cast<std::uint8_t>(colour);
  p.kind[to] = Empty;
  p.colour[to] = NoColour;
  const int entry = p.index[to];
  p.index[from] = static_cast<std::int8_t>(entry);
  p.index[to] = -1;
  p.list[colour][entry] = static_cast<std::int8_t>(from);
}

void update_nonpawn(Position& p) {
  // Derived afresh from the two material sums, so it must run after both are final; the king's
  // value is part of material and is taken out here.
  for (int c = 0; c < 2; ++c) p.nonpawn[c] = p.material[c] - p.pawn_material[c] - KingValue;
}

void clear_ep(Position& p, const PositionKeys& keys) {
  // Square 0 can stand for "none" because no pawn passes over a corner. Both sides use the White,
  // kind 0 row for the en-passant keys, and lumbra_make_move must use the same row for them to
  // cancel.
  if (p.ep == 0) return;
  p.key_a ^= keys.a[White][0][p.ep];
  p.key_b ^= keys.b[White][0][p.ep];
  p.ep = 0;
}

// The rook's squares of a castling move to `to`.
void castling_rook(int to, int& rook_from, int& rook_to) {
  // Castling to square 6 takes the rook from 7 to 5; castling to square 2 takes it from 0 to 3.
  const bool short_side = file_of(to) == 6;
  rook_from = short_side ? to + 1 : to - 2;
  rook_to = short_side ? to - 1 : to + 1;
}

RecordEntry& open_entry(Position& p, std::uint32_t move) {
  // Must run before any field it saves is changed. The length goes up first, so
  // record[game_length] is the latest move and the first move goes into entry 1.
  RecordEntry& e = p.record[++p.game_length];
  e.move = move;
  e.captured_kind = Empty;
  e.captured_colour = NoColour;
  e.captured_index = -1;
  e.irreversible_before = static_cast<std::int16_t>(p.irreversible);
  e.ep_before = static_cast<std::uint8_t>(p.ep);
  e.key_a = p.key_a;
  e.key_b = p.key_b;
  e.castled_before = p.castled[p.side];
  return e;
}

}  // namespace

// True means only that the move was made. It may leave the mover's king attacked, which the caller
// tests afterwards before taking the move back. On false nothing has changed, and there must be no
// take-back.
bool lumbra_make_move(Position& p, const PositionKeys& keys, std::uint32_t move) {
  if (p.game_length >= GameRecordCapacity) return false;
  const int from = move_from(move);
  const int to = move_to(move);
  const std::uint32_t flags = move_flags(move);
  const int side = p.side;
  const int opp = opponent(side);
  const int kind = p.kind[from];
  RecordEntry& e = open_entry(p, move);
  clear_ep(p, keys);

  bool irreversible = kind == Pawn || (flags & FlagCastling);
  // In an en-passant capture the pawn taken stands one step behind the target: with a forward step
  // of 8 and `to` 43, it is on 35.
  const int victim = (flags & FlagEnPassant) ? to - forward(side) : to;
  if (p.colour[victim] == opp) {
    const int taken = p.kind[victim];
    e.captured_kind = static_cast<std::int16_t>(taken);
    e.captured_colour = static_cast<std::uint8_t>(opp);
    const int entry = p.index[victim];
    e.captured_index = static_cast<std::int8_t>(entry);
    // The list stays free of gaps by moving its last man into the freed entry: taking 20 from 10,
    // 20, 30, 40 leaves 10, 40, 30. The victim's index is cleared last, because the victim may
    // itself be the last man.
    const int last = p.list[opp][--p.count[opp]];
    p.list[opp][entry] = static_cast<std::int8_t>(last);
    p.index[last] = static_cast<std::int8_t>(entry);
    p.index[victim] = -1;
    p.material[opp] -= Values[taken];
    if (taken == Pawn) {
      p.pawn_material[opp] -= Values[Pawn];
      --p.pawns_on_file[opp][file_of(victim)];
    }
    toggle_key(p, keys, opp, taken, victim);
    // A normal capture has this square filled again by the shift below, but after en passant it
    // must stay empty.
    p.kind[victim] = Empty;
    p.colour[victim] = NoColour;
    irreversible = true;
  }

  shift(p, keys, from, to);
  // These are counters, not flags, so that take-back can step them down to exactly their earlier
  // values.
  ++p.moved[from];
  ++p.moved[to];
  if (kind == Pawn && file_of(from) != file_of(to)) {
    --p.pawns_on_file[side][file_of(from)];
    ++p.pawns_on_file[side][file_of(to)];
  }
  if (flags & FlagPromotion) {
    const int promoted = static_cast<int>(flags & FlagPromotionKind);
    // The shift has already moved the pawn in the keys, so the pawn on `to` is exchanged for the
    // new piece. The file count drops on the target file, since a capturing pawn was moved there
    // just above.
    toggle_key(p, keys, side, Pawn, to);
    toggle_key(p, keys, side, promoted, to);
    p.kind[to] = static_cast<std::int16_t>(promoted);
    p.material[side] += Values[promoted] - Values[Pawn];
    p.pawn_material[side] -= Values[Pawn];
    --p.pawns_on_file[side][file_of(to)];
    irreversible = true;
  }
  if (flags & FlagCastling) {
    int rook_from = 0;
    int rook_to = 0;
    castling_rook(to, rook_from, rook_to);
    shift(p, keys, rook_from, rook_to);
    ++p.moved[rook_from];
    ++p.moved[rook_to];
    p.castled[side] = true;
  }
  // A double step leaves an en-passant square only when a pawn can take.
  if (kind == Pawn && (to - from == 16 || from - to == 16)) {
    for (int dx : {-1, 1}) {
      // Without the file test, a pawn on an edge file would find a neighbour on the next rank.
      const int f = file_of(to) + dx;
      if (f < 0 || f > 7) continue;
      if (p.kind[to + dx] == Pawn && p.colour[to + dx] == opp) {
        p.ep = from + forward(side);
        p.key_a ^= keys.a[White][0][p.ep];
        p.key_b ^= keys.b[White][0][p.ep];
        // One pawn able to take is enough; a second pass would XOR the same key again and cancel
        // it.
        break;
      }
    }
  }
  update_nonpawn(p);
  // The distance from game_length to this mark is the number of reversible plies, which the root
  // loop compares with FiftyMovePlies.
  if (irreversible) p.irreversible = p.game_length;
  p.side = opp;
  return true;
}

void lumbra_unmake_move(Position& p, const PositionKeys&) {
  // Undoes only the latest move. The keys come back whole from the record, so the key tables are
  // not needed.
  const RecordEntry& e = p.record[p.game_length];
  const std::uint32_t move = e.move;
  const int from = move_from(move);
  const int to = move_to(move);
  const std::uint32_t flags = move_flags(move);
  const int side = opponent(p.side);
  p.side = side;

  if (flags & FlagCastling) {
    int rook_from = 0;
    int rook_to = 0;
    castling_rook(to, rook_from, rook_to);
    shift_back(p, rook_from, rook_to);
    --p.moved[rook_from];
    --p.moved[rook_to];
  }
  if (flags & FlagPromotion) {
    // The piece turns back into a pawn before it is moved, because the file-count test below looks
    // for a pawn on `from`.
    const int promoted = p.kind[to];
    p.kind[to] = Pawn;
    p.material[side] -= Values[promoted] - Values[Pawn];
    p.pawn_material[side] += Values[Pawn];
    ++p.pawns_on_file[side][file_of(to)];
  }
  shift_back(p, from, to);
  --p.moved[from];
  --p.moved[to];
  if (p.kind[from] == Pawn && file_of(from) != file_of(to)) {
    ++p.pawns_on_file[side][file_of(from)];
    --p.pawns_on_file[side][file_of(to)];
  }
  if (e.captured_colour != NoColour) {
    const int opp = e.captured_colour;
    const int victim = (flags & FlagEnPassant) ? to - forward(side) : to;
    const int taken = e.captured_kind;
    // Comes after shift_back, which empties `to`; in a normal capture that is the victim's square.
    p.kind[victim] = static_cast<std::int16_t>(taken);
    p.colour[victim] = static_cast<std::uint8_t>(opp);
    const int entry = e.captured_index;
    // Reverses the exchange in make: with 10, 40, 30 and entry 1, the 40 returns to the end and 20
    // goes back into entry 1, so the list regains its exact order. If the victim was last, both
    // writes meet in one entry.
    const int moved_back = p.list[opp][entry];
    p.list[opp][p.count[opp]] = static_cast<std::int8_t>(moved_back);
    p.index[moved_back] = static_cast<std::int8_t>(p.count[opp]);
    ++p.count[opp];
    p.list[opp][entry] = static_cast<std::int8_t>(victim);
    p.index[victim] = static_cast<std::int8_t>(entry);
    p.material[opp] += Values[taken];
    if (taken == Pawn) {
      p.pawn_material[opp] += Values[Pawn];
      ++p.pawns_on_file[opp][file_of(victim)];
    }
  }
  p.castled[side] = e.castled_before;
  p.ep = e.ep_before;
  p.irreversible = e.irreversible_before;
  p.key_a = e.key_a;
  p.key_b = e.key_b;
  update_nonpawn(p);
  --p.game_length;
}

bool lumbra_make_null(Position& p, const PositionKeys& keys) {
  if (p.game_length >= GameRecordCapacity) return false;
  // Move 0 marks the null move in the record. No man moves, so the keys change only by the
  // en-passant square; the side to move is not in them, and the hash calls receive it separately.
  open_entry(p, 0);
  clear_ep(p, keys);
  p.irreversible = p.game_length;
  p.side = opponent(p.side);
  return true;
}

void lumbra_unmake_null(Position& p, const PositionKeys&) {
  // Must be paired with lumbra_make_null: it restores no men, material or castling mark, since a
  // null move alters none of them.
  const RecordEntry& e = p.record[p.game_length];
  p.side = opponent(p.side);
  p.ep = e.ep_before;
  p.irreversible = e.irreversible_before;
  p.key_a = e.key_a;
  p.key_b = e.key_b;
  --p.game_length;
}

}  // namespace lumbra
