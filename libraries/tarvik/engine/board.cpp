// Set-up, keys, game moves, boundary conversions and the recomputation
// check of the Tarvik position.
#include "tarvik/engine/board.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "tarvik/engine/makemove.h"
#include "tarvik/engine/movegen.h"

namespace tarvik {
namespace {

// Host piece code to slot base (king: its fixed slot); 0 for an empty square.
int host_code_to_base(int code) {
  // Black codes are the White codes plus 8. The result keeps BlackBit for Black, so code 14 gives
  // 0x87, the Black pawn base. Unlisted codes count as empty squares, not as errors.
  switch (code) {
    case 1: return KingSlot;
    case 2: return QueenBase;
    case 3: return KnightBase;
    case 4: return BishopBase;
    case 5: return RookBase;
    case 6: return PawnBase;
    case 9: return BlackBit | KingSlot;
    case 10: return BlackBit | QueenBase;
    case 11: return BlackBit | KnightBase;
    case 12: return BlackBit | BishopBase;
    case 13: return BlackBit | RookBase;
    case 14: return BlackBit | PawnBase;
    default: return 0;
  }
}

// The type a slot base stands for.
int base_type(int base) {
  // The base must be a nonzero result of host_code_to_base, because the default branch takes
  // whatever is left as a queen.
  const int side = (base & BlackBit) ? Black : White;
  switch (base & 0x7f) {
    case KingSlot: return type_of_colour(King, side);
    case PawnBase: return type_of_colour(Pawn, side);
    case KnightBase: return type_of_colour(Knight, side);
    case BishopBase: return type_of_colour(Bishop, side);
    case RookBase: return type_of_colour(Rook, side);
    default: return type_of_colour(Queen, side);
  }
}

struct Placement {
  int type;
  int square;  // 0x88
};

// The pieces of a host board in host-square order; false for more than 32.
bool read_placements(const std::uint8_t host_board[64], Placement (&out)[32], int& count) {
  count = 0;
  for (int h = 0; h < 64; ++h) {
    const int base = host_code_to_base(host_board[h]);
    if (base == 0) continue;
    // The test comes before the write, so a 33rd piece ends the scan instead of running past
    // out[31].
    if (count == 32) return false;
    out[count++] = {base_type(base), tarvik_host_to_square(h)};
  }
  return true;
}

// Empties the board and the lists, then puts each piece in its slot.
void place_pieces(Position& pos, const Placement* pieces, int count) {
  // Only the board, lists, values, move counts and king squares are set here. Keys, pawn maps and
  // the ply stack still describe the old position until finish_position has run.
  std::memset(pos.board, 0, sizeof pos.board);
  // NoSquare is 255, so a bytewise fill gives every list entry the value that marks an unused
  // slot.
  std::memset(pos.list, NoSquare, sizeof pos.list);
  std::memset(pos.value, 0, sizeof pos.value);
  std::memset(pos.moved, 0, sizeof pos.moved);
  pos.castled[0] = pos.castled[1] = 0;
  for (int type = 0; type < TypeCount; ++type)
    pos.last[type] = static_cast<std::uint8_t>(type % 6 == King ? type_base(type) : type_base(type));
  pos.king[0] = pos.king[1] = NoSquare;
  for (int i = 0; i < count; ++i) {
    const int type = pieces[i].type, square = pieces[i].square;
    // A king has one fixed slot and no fixed value, so it is written directly and pos.value stays
    // 0 under it. Other pieces take their slots in the order of the placements.
    if (type % 6 == King) {
      const int slot = type_base(type) + KingSlot;
      pos.board[square] = static_cast<std::uint8_t>(slot);
      pos.list[slot] = static_cast<std::uint8_t>(square);
      pos.last[type] = static_cast<std::uint8_t>(slot);
      pos.king[type >= BlackTypes ? Black : White] = static_cast<std::uint8_t>(square);
    } else {
      tarvik_add_slot(pos, type, square);
    }
  }
}

// Marks king and rook squares as moved where a castling right is missing.
void mark_castling(Position& pos, int castling) {
  // Castling rights are kept as move counts: a nonzero count on a home square means the right is
  // gone. place_pieces clears the counts, so this has to run after it. With castling = 2 White
  // keeps the short side only: a1 is marked, e1 and h1 stay 0, and Black's three squares are all
  // marked.
  const bool white_long = castling & 1, white_short = castling & 2;
  const bool black_long = castling & 4, black_short = castling & 8;
  if (!white_long && !white_short) pos.moved[0x04] = 1;
  if (!white_long) pos.moved[0x00] = 1;
  if (!white_short) pos.moved[0x07] = 1;
  if (!black_long && !black_short) pos.moved[0x74] = 1;
  if (!black_long) pos.moved[0x70] = 1;
  if (!black_short) pos.moved[0x77] = 1;
}

// Side-free attack test for the set-up checks.
bool attacked(const Position& pos, int square, int by) {
  return by == White ? tarvik_attacked_by<White>(pos, square) != 0 : tarvik_attacked_by<Black>(pos, square) != 0;
}

// How many pieces of side `by` attack the square: a set-up with more than
// two checkers cannot arise in a game, and the check record holds two.
int attackers(const Position& pos, int square, int by) {
  int n = 0;
  for (int s = 0; s < BoardSize; ++s) {
    const int slot = pos.board[s];
    // The target square itself is skipped, as are empty squares and the other side's men.
    if (off_board(s) || slot == 0 || slot_side(slot) != by || s == square) continue;
    const int kind = slot_type(slot) % 6;
    const int line = line_kind(s, square);
    bool hits = false;
    if (kind == Pawn)
      hits = line & (by == White ? KindWhitePawn : KindBlackPawn);
    else if (kind == Knight)
      hits = line & KindKnightStep;
    else if (kind == King)
      hits = line & KindKingStep;
    else if (line & ((kind == Bishop ? 0 : KindStraight) | (kind == Rook ? 0 : KindDiagonal))) {
      // The line test has already shown that the target lies on a ray this piece moves along, so
      // the walk must end: either at a piece in between, or at the target, which counts as a hit.
      const int step = line_step(s, square);
      int q = s + step;
      while (q != square && pos.board[q] == 0) q += step;
      hits = q == square;
    }
    n += hits;
  }
  return n;
}

// The game record, keys, check record and key history of a fresh position.
void finish_position(Position& pos, int side) {
  // The side is set first because tarvik_scan_checks picks the king to examine from pos.side.
  pos.side = side;
  pos.game_index = 0;
  GameRecord& g = pos.game[0];
  g = GameRecord{};
  g.ep = NoSquare;
  // Keys go into the game record before tarvik_reset_plies copies that record into the root ply.
  tarvik_position_key(pos, g.key, g.pawn_key);
  tarvik_pawn_maps(pos);
  std::memset(pos.history, 0, sizeof pos.history);
  pos.history[0] = key_high(g.key);
  // The current position always owns the entry history[n - 1], so a fresh set-up starts with one
  // entry, not none.
  pos.n = 1;
  g.irreversible = 0;
  // With Black to move the count starts at 1, as if White's half of the move had been played.
  // tarvik_play_move adds 1 after White's moves only, so Black's reply leaves it at 1 and White's
  // next move makes it 2.
  pos.moves_since_setup = side;
  tarvik_reset_plies(pos);
  g.check = tarvik_scan_checks(pos);
  // The reset above copied the check record while it was still empty, so the root needs the
  // scanned one as well.
  pos.cur->check = g.check;
}

}  // namespace

// The piece-square table is zeroed too, so positional sums are 0 until it is filled. Root sums are
// taken in tarvik_reset_plies, so a table filled later only shows there after another reset.
void tarvik_clear_position(Position& pos) {
  std::memset(pos.board, 0, sizeof pos.board);
  std::memset(pos.list, NoSquare, sizeof pos.list);
  for (int type = 0; type < TypeCount; ++type) pos.last[type] = static_cast<std::uint8_t>(type_base(type));
  std::memset(pos.value, 0, sizeof pos.value);
  pos.king[0] = pos.king[1] = NoSquare;
  pos.side = White;
  pos.castled[0] = pos.castled[1] = 0;
  std::memset(pos.moved, 0, sizeof pos.moved);
  std::memset(pos.pawn_control, 0, sizeof pos.pawn_control);
  std::memset(pos.file_code, 0, sizeof pos.file_code);
  std::memset(pos.history, 0, sizeof pos.history);
  pos.n = 0;
  for (GameRecord& g : pos.game) g = GameRecord{};
  pos.game_index = 0;
  pos.moves_since_setup = 0;
  pos.refused = true;  // nothing set up yet
  for (PlyRecord& r : pos.stack) r = PlyRecord{};
  // The root is stack[1]; stack[0] stands for the position before it, so code at the root can look
  // one record back.
  pos.cur = &pos.stack[1];
  std::memset(pos.moves, 0, sizeof pos.moves);
  pos.deepest = 0;
  pos.nodes.store(0, std::memory_order_relaxed);
  std::memset(pos.pst, 0, sizeof pos.pst);
  std::memset(pos.mobility_table, 0, sizeof pos.mobility_table);
  std::memset(pos.attack, 0, sizeof pos.attack);
  std::memset(pos.history_table, 0, sizeof pos.history_table);
  pos.order = OrderingMoves{};
}

// The tests run from cheap to costly, and the later ones rely on the earlier ones: the king
// squares used for the attack tests are real only because exactly one king a side has been
// established. The caller's position is never touched.
std::string tarvik_board_fault(const std::uint8_t host_board[64], int side, int ep_file) {
  if (side != White && side != Black) return "side to move is neither 0 nor 1";
  if (ep_file < 0 || ep_file > 8) return "en-passant file outside 0..8";
  Placement pieces[32];
  int count = 0;
  if (!read_placements(host_board, pieces, count)) return "more than 32 men";
  int per_type[TypeCount] = {};
  int per_side[2] = {};
  for (int i = 0; i < count; ++i) {
    ++per_type[pieces[i].type];
    ++per_side[pieces[i].type >= BlackTypes ? Black : White];
    const int r = rank_of(pieces[i].square);
    if (pieces[i].type % 6 == Pawn && (r == 0 || r == 7)) return "a pawn on the first or last rank";
  }
  for (int s = White; s <= Black; ++s) {
    const int off = s == Black ? BlackTypes : 0;
    if (per_type[King + off] != 1) return "not one king a side";
    if (per_side[s] > 16) return "more than 16 men a side";
    if (per_type[Pawn + off] > 8) return "more than 8 pawns a side";
    // Each pawn is counted as a possible promotion to the kind being tested, so that a slot is
    // free for it later. Eight pawns and seven knights need 15 slots, exactly the capacity.
    for (int t = Knight; t <= Queen; ++t)
      if (per_type[t + off] + per_type[Pawn + off] > type_capacity(t)) return "more pieces of a kind than it has slots";
  }
  // The attack tests need a placed board.
  auto placed = std::make_unique<Position>();
  // A Position holds the whole move stack, 126 * 260 entries, besides the game records, which is
  // too much to put on the thread's stack; hence the heap.
  Position& scratch = *placed;
  place_pieces(scratch, pieces, count);
  const int other = side ^ 1;
  // If the side to move could already take the enemy king, the previous move would have been
  // illegal.
  if (attacked(scratch, scratch.king[other], side)) return "the side not to move is in check";
  if (attackers(scratch, scratch.king[side], other) > 2) return "the side to move is checked by more than two pieces";
  if (ep_file != 0) {
    // The pawn that just made its double step stands beside an empty
    // square behind it and its empty square of origin.
    const int file = ep_file - 1;
    // The pawn belongs to the side that has just moved, and dir points back to where it came from.
    // With White to move and ep_file 5, a Black pawn must stand on e5 (0x44), with e6 (0x54) and
    // e7 (0x64) empty.
    const int pawn_rank = side == White ? 4 : 3;
    const int dir = side == White ? 16 : -16;
    const int pawn_square = make_square(file, pawn_rank);
    const int slot = scratch.board[pawn_square];
    if (slot == 0 || slot_type(slot) != type_of_colour(Pawn, other))
      return "an en-passant file without the pawn that made the double step";
    if (scratch.board[pawn_square + dir] != 0 || scratch.board[pawn_square + 2 * dir] != 0)
      return "an en-passant file whose double step cannot have been made";
  }
  return {};
}

int tarvik_set_board(Position& pos, const std::uint8_t host_board[64], int side, int ep_file,
                     int castling) {
  // The fault test comes before any write, so a refused board leaves the old pieces and keys in
  // place. Only the refused flag changes, and it makes tarvik_play_move turn down every move.
  if (!tarvik_board_fault(host_board, side, ep_file).empty()) {
    pos.refused = true;
    return 0;
  }
  Placement pieces[32];
  int count = 0;
  // The result can be ignored, since tarvik_board_fault has already rejected boards with more than
  // 32 men.
  read_placements(host_board, pieces, count);
  place_pieces(pos, pieces, count);
  mark_castling(pos, castling);
  finish_position(pos, side);
  // This must follow finish_position, which resets the en-passant square. The stored square is the
  // one the pawn passed over: ep_file 5 with White to move gives 4 + 0x50 = 0x54, e6. The game
  // record needs it as well as the root ply, because tarvik_reset_plies reloads the root from that
  // record.
  if (ep_file >= 1 && ep_file <= 8) {
    const int ep = (ep_file - 1) + (side == White ? 0x50 : 0x20);
    pos.game[0].ep = static_cast<std::uint8_t>(ep);
    pos.cur->ep = static_cast<std::uint8_t>(ep);
  }
  pos.refused = false;
  return 0;
}

int tarvik_set_start(Position& pos) {
  std::uint8_t b[64] = {};
  const std::uint8_t back[8] = {5, 3, 4, 2, 1, 4, 3, 5};  // rook knight bishop queen king ...
  for (int file = 0; file < 8; ++file) {
    // Host squares run up each file, so file * 8 is the first rank and file * 8 + 7 the last. For
    // file 3, b[24] = 2 is White's queen on d1 and b[31] = 10 Black's on d8.
    b[file * 8 + 0] = back[file];
    b[file * 8 + 1] = 6;
    b[file * 8 + 6] = 6 + 8;
    b[file * 8 + 7] = static_cast<std::uint8_t>(back[file] + 8);
  }
  // The value 15 sets all four castling bits, so mark_castling marks nothing.
  return tarvik_set_board(pos, b, White, 0, 15);
}

// Only piece types and squares enter the keys. Side to move, castling rights and the en-passant
// square do not, and tarvik_verify expects the incremental keys to follow the same rule.
void tarvik_position_key(const Position& pos, std::uint64_t& key, std::uint64_t& pawn_key) {
  key = 0;
  pawn_key = 0;
  for (int s = 0; s < 120; ++s) {
    const int slot = pos.board[s];
    if (slot == 0 || off_board(s)) continue;
    const int type = slot_type(slot);
    key ^= zobrist(type, s);
    if (type % 6 == King || type % 6 == Pawn) pawn_key ^= zobrist(type, s);
  }
}

void tarvik_count_material(const Position& pos, int side, std::uint8_t& material, std::uint8_t& pawns) {
  int code = 0, count = 0;
  for (int t = Pawn; t <= Queen; ++t) {
    const int type = type_of_colour(t, side);
    // The slots of a type are filled without gaps from base + 1, so the distance from the base to
    // the last slot is the count. Two knights, two bishops, two rooks and a queen give 2 + 8 + 32
    // + 64 = 106.
    const int n = pos.last[type] - type_base(type);
    if (t == Pawn)
      count = n;
    else
      code += n * material_increment(t);
  }
  material = static_cast<std::uint8_t>(code);
  pawns = static_cast<std::uint8_t>(count);
}

std::int32_t tarvik_positional_sum(const Position& pos) {
  std::int32_t sum = 0;
  for (int s = 0; s < 120; ++s) {
    const int slot = pos.board[s];
    if (slot == 0 || off_board(s)) continue;
    const int type = slot_type(slot);
    // Each table is written from its own side's view, so Black's entries are subtracted to give a
    // sum in White's view.
    sum += type >= BlackTypes ? -pos.pst[type][s] : pos.pst[type][s];
  }
  return sum;
}

// The helpers add to what is there, so both maps must be cleared first. The pawns are found
// through the slot lists, which therefore have to be complete before this is called.
void tarvik_pawn_maps(Position& pos) {
  std::memset(pos.pawn_control, 0, sizeof pos.pawn_control);
  std::memset(pos.file_code, 0, sizeof pos.file_code);
  for (int slot = PawnBase + 1; slot <= pos.last[Pawn]; ++slot) {
    tarvik_pawn_control<White>(pos, pos.list[slot], +1);
    tarvik_file_pawn<White>(pos, file_of(pos.list[slot]), +1);
  }
  const int bp = type_of_colour(Pawn, Black);
  for (int slot = type_base(bp) + 1; slot <= pos.last[bp]; ++slot) {
    tarvik_pawn_control<Black>(pos, pos.list[slot], +1);
    tarvik_file_pawn<Black>(pos, file_of(pos.list[slot]), +1);
  }
}

namespace {

// The pawn-control map and file codes of the board, into a scratch
// position's arrays (the rest of it is not used).
struct PawnMaps {
  // Both arrays must keep the sizes of pawn_control and file_code in Position, since tarvik_verify
  // compares them with memcmp over the Position sizes.
  std::int8_t control[BoardSize];
  std::uint8_t files[2][10];
};

// This repeats the pawn arithmetic without tarvik_pawn_control and tarvik_file_pawn, so that the
// check in tarvik_verify does not rest on the helpers it is checking.
void pawn_maps_of(const Position& pos, PawnMaps& out) {
  std::memset(&out, 0, sizeof out);
  auto add = [&](int side, int sq) {
    if (side == White) {
      // Edge pawns also count on squares off the board, and the whole array is compared, so the
      // incremental map has to do the same. A White pawn on a2 (0x10) adds to 0x1f as well as to
      // b3 (0x21).
      ++out.control[sq + 15];
      ++out.control[sq + 17];
    } else {
      if (sq - 15 >= 0) --out.control[sq - 15];
      // A Black pawn on a2 (16) would give index -1 here, which the test keeps out of the array.
      if (sq - 17 >= 0) --out.control[sq - 17];
    }
    // Files are shifted by one so that both neighbours have an index. A White pawn on the e-file
    // (i = 5) adds 16 to White's entry 5, 1 to entry 4 and 4 to entry 6, and 64 to Black's entry
    // 5.
    const int i = file_of(sq) + 1;
    std::uint8_t* own = out.files[side];
    if (i - 1 >= 1) own[i - 1] = static_cast<std::uint8_t>(own[i - 1] + 1);
    own[i] = static_cast<std::uint8_t>(own[i] + 16);
    if (i + 1 <= 8) own[i + 1] = static_cast<std::uint8_t>(own[i + 1] + 4);
    out.files[side ^ 1][i] = static_cast<std::uint8_t>(out.files[side ^ 1][i] + 64);
  };
  for (int side = White; side <= Black; ++side) {
    const int type = type_of_colour(Pawn, side);
    for (int slot = type_base(type) + 1; slot <= pos.last[type]; ++slot) add(side, pos.list[slot]);
  }
}

}  // namespace

CheckRecord tarvik_scan_checks(const Position& pos) {
  return pos.side == White ? tarvik_checks_on<White>(pos, pos.king[White])
                           : tarvik_checks_on<Black>(pos, pos.king[Black]);
}

// The history, its length and the node counter are left alone. Everything the search stored in the
// ply records is lost, so whatever is still needed from them must be copied out first.
void tarvik_reset_plies(Position& pos) {
  for (int i = 0; i <= MaxPly; ++i) {
    pos.stack[i] = PlyRecord{};
    // The first two records both carry ply 0; from there ply p is stack[p + 1].
    pos.stack[i].ply = static_cast<std::uint8_t>(i == 0 ? 0 : i - 1);
  }
  PlyRecord& before = pos.stack[0];
  PlyRecord& root = pos.stack[1];
  const GameRecord& g = pos.game[pos.game_index];
  // After a set-up there is no earlier game position, so stack[0] keeps its default values.
  if (pos.game_index > 0) {
    before.key = pos.game[pos.game_index - 1].key;
    before.pawn_key = pos.game[pos.game_index - 1].pawn_key;
    before.move = pos.game[pos.game_index - 1].move;
    before.captured = pos.game[pos.game_index - 1].captured;
  }
  root.key = g.key;
  root.pawn_key = g.pawn_key;
  root.irreversible = g.irreversible;
  root.move = g.move;
  root.moved_slot = g.moved_slot;
  root.captured = g.captured;
  root.check = g.check;
  root.ep = g.ep;
  root.list_start = root.list_end = 0;
  // The top list grows down from the last entry of the shared stack; it is empty while top_next
  // equals top_start.
  root.top_start = root.top_next = MoveStackSize - 1;
  tarvik_count_material(pos, White, root.material[White], root.pawns[White]);
  tarvik_count_material(pos, Black, root.material[Black], root.pawns[Black]);
  root.positional = tarvik_positional_sum(pos);
  pos.cur = &root;
  pos.deepest = 0;
}

// Every refusal returns 0. The move is looked up among the generated ones and then played through
// the same make as in the search, so the host's squares are never trusted as a move by themselves.
int tarvik_play_move(Position& pos, const TarvikMove& move) {
  if (pos.refused) return 0;
  if (move.from < 0 || move.from > 63 || move.to < 0 || move.to > 63) return 0;
  if (move.promotion != 0 && (move.promotion < 2 || move.promotion > 5)) return 0;
  // Playing stops at 646 - 126 - 1 = 519 history entries, so a search from the last accepted
  // position still has an entry for each of its plies.
  if (pos.n >= MaxGameHistory || pos.game_index + 1 >= KeyHistorySize) return 0;
  const int f = tarvik_host_to_square(move.from), t = tarvik_host_to_square(move.to);
  const int wanted = tarvik_host_to_promotion(move.promotion);
  // The generator works on the current ply, so the stack goes back to the root before it is
  // called.
  tarvik_reset_plies(pos);
  const int side = pos.side;
  if (side == White)
    tarvik_generate<White>(pos);
  else
    tarvik_generate<Black>(pos);
  const PlyRecord& root = *pos.cur;
  Move chosen = 0;
  bool found = false;
  for (int i = root.list_start; i < root.list_end; ++i) {
    const Move m = pos.moves[i].move;
    if (move_from(m) != f || move_to(m) != t) continue;
    // The promotion piece matters only where the generated move promotes. A pawn reaching the last
    // rank with promotion 0 therefore matches nothing and is refused, while a piece named for an
    // ordinary move is ignored.
    if ((move_flags(m) & FlagPromotion) && promoted_type(m) != wanted) continue;
    chosen = m;
    found = true;
    break;
  }
  // Being generated is not enough: the make can still turn the move down, and no game record is
  // added then.
  if (!found || !tarvik_make_side(pos, side, chosen)) return 0;

  // A game record for the new position.
  const PlyRecord& c = *pos.cur;
  GameRecord& g = pos.game[++pos.game_index];
  g = GameRecord{};
  g.key = c.key;
  g.pawn_key = c.pawn_key;
  g.move = c.move;
  g.check = c.check;
  g.ep = c.ep;
  g.side_moved = static_cast<std::uint8_t>(side);
  g.moved_slot = c.moved_slot;
  g.captured = c.captured;
  // The make has set the index to the new position's own history entry
  // after an irreversible move, else kept the previous one.
  g.irreversible = c.irreversible;
  if (side == White) ++pos.moves_since_setup;
  // This must stay after the copying above, because c refers to a record in the stack that the
  // reset clears. The new root is then loaded from the game record just written.
  tarvik_reset_plies(pos);
  return 1;
}

bool tarvik_export_move(Move m, TarvikMove& out) {
  const int f = move_from(m), t = move_to(m);
  // NoMove has both squares 0, so the test for equal squares rejects it too. On false, out is left
  // unchanged.
  if (off_board(f) || off_board(t) || f == t) return false;
  out.from = tarvik_square_to_host(f);
  out.to = tarvik_square_to_host(t);
  out.promotion = (move_flags(m) & FlagPromotion) ? tarvik_promotion_to_host(promoted_type(m)) : 0;
  return true;
}

namespace {

// A check record in one order: the checks sorted, the empty pair last.
std::uint32_t normalised(const CheckRecord& c) {
  // The step is cast to an unsigned byte so that a negative one cannot spill into the kind. A line
  // check with step -16 becomes 0x0ff0 and a knight check with step 33 becomes 0x2021; in either
  // order they give 0x20210ff0.
  std::uint16_t a = static_cast<std::uint16_t>(c.kind1 << 8 | static_cast<std::uint8_t>(c.step1));
  std::uint16_t b = static_cast<std::uint16_t>(c.kind2 << 8 | static_cast<std::uint8_t>(c.step2));
  // Without a kind the step means nothing, so it must not make two records differ.
  if (c.kind1 == 0) a = 0;
  if (c.kind2 == 0) b = 0;
  if (a < b) std::swap(a, b);
  return static_cast<std::uint32_t>(a) << 16 | b;
}

}  // namespace

// State that cannot be rebuilt from the board, such as the castling move counts and the en-passant
// square, is not compared. The list tests come first because the later recounts walk the lists up
// to pos.last.
std::string tarvik_verify(const Position& pos) {
  // Squares per type from the lists, checked against the board.
  for (int type = 0; type < TypeCount; ++type) {
    const int base = type_base(type);
    const int first = type % 6 == King ? base + KingSlot : base + 1;
    const int last = pos.last[type];
    // For pawns the range is 7 (none) to 15 (all eight). It is tested before last is used as an
    // index.
    if (last < first - 1 || last > first - 1 + type_capacity(type)) return "last slot out of range for type " + std::to_string(type);
    for (int slot = first; slot <= last; ++slot) {
      const int sq = pos.list[slot];
      if (sq == NoSquare || off_board(sq)) return "slot " + std::to_string(slot) + " has no square";
      if (pos.board[sq] != slot) return "board and list disagree at slot " + std::to_string(slot);
    }
    if (pos.list[last + 1] != NoSquare && (type % 6 != King)) return "list entry after the last slot is set, type " + std::to_string(type);
  }
  for (int s = 0; s < BoardSize; ++s) {
    const int slot = pos.board[s];
    if (off_board(s)) {
      if (slot != 0) return "piece off the board";
      continue;
    }
    if (slot == 0) {
      if (pos.value[s] != 0) return "value on an empty square";
      continue;
    }
    const int type = slot_type(slot);
    // The loop above goes from list to board; this one goes from board to list and so finds a
    // piece that no list knows. NoType has to be tested first, as it is no valid index into
    // pos.last.
    if (type == NoType || slot > pos.last[type]) return "board holds an unused slot";
    if (pos.value[s] != slot_value(slot)) return "square value differs at " + std::to_string(s);
  }
  for (int side = White; side <= Black; ++side) {
    const int slot = type_base(type_of_colour(King, side)) + KingSlot;
    if (pos.king[side] != pos.list[slot]) return "king square differs";
  }

  const PlyRecord& c = *pos.cur;
  std::uint64_t key, pawn_key;
  tarvik_position_key(pos, key, pawn_key);
  if (key != c.key) return "position key differs";
  if (pawn_key != c.pawn_key) return "pawn-and-king key differs";
  if (pos.n <= 0 || pos.history[pos.n - 1] != key_high(key)) return "key history does not end with the position";

  PawnMaps maps;
  pawn_maps_of(pos, maps);
  if (std::memcmp(maps.control, pos.pawn_control, sizeof pos.pawn_control) != 0) return "pawn-control map differs";
  if (std::memcmp(maps.files, pos.file_code, sizeof pos.file_code) != 0) return "file codes differ";

  for (int side = White; side <= Black; ++side) {
    std::uint8_t material, pawns;
    tarvik_count_material(pos, side, material, pawns);
    if (material != c.material[side]) return "material code differs";
    if (pawns != c.pawns[side]) return "pawn count differs";
  }
  if (tarvik_positional_sum(pos) != c.positional) return "positional sum differs";
  // Two checkers may be recorded in either order, so both records are put into one order before
  // they are compared.
  if (normalised(tarvik_scan_checks(pos)) != normalised(c.check)) return "check record differs";
  return {};
}

}  // namespace tarvik
