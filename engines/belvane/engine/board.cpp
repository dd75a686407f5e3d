// Set-up, export, game moves and the full recomputation check.
#include "belvane/engine/board.h"

#include <cstring>
#include <memory>

#include "belvane/engine/attacks.h"
#include "belvane/engine/makemove.h"

// Turns position records into the engine's board, slots, maps and ply records, and back again. A
// record is checked, normalised into e.current and expanded by build_board, which arranges record
// 0 as the move that led to the root and record 1 as the root itself. play_game_move rebuilds from
// e.current, makes the move at record 1, then derives a new e.current from the resulting board.
// Because e.current is the source for each rebuild, a change made only to the board or records is
// lost at the next one. position_is_ok uses the same rebuild on a second engine to verify
// incrementally kept state.
BELVANE_NAMESPACE_BEGIN

const SlotAttr kPieceAttr[16] = {
    {0, 0, 0, 0},
    {kMoveWhitePush | kMoveWhiteDouble, kAttWhitePawn, kAttWhitePawn, 1},
    {0, kAttKnight, kAttKnight, 3},
    {0, kAttDiagonal, kAttDiagonal, 3},
    {0, kAttStraight, kAttStraight, 5},
    {0, kAttLines, kAttLines, 9},
    {kMoveCastle, kAttAdjacent, 0, 20},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {kMoveBlackPush | kMoveBlackDouble, kAttBlackPawn, kAttBlackPawn, 1},
    {0, kAttKnight, kAttKnight, 3},
    {0, kAttDiagonal, kAttDiagonal, 3},
    {0, kAttStraight, kAttStraight, 5},
    {0, kAttLines, kAttLines, 9},
    {kMoveCastle, kAttAdjacent, 0, 20},
    {0, 0, 0, 0},
};

namespace {

// Accepts 0, the white codes 1 to 6 and the black codes 9 to 14; 7, 8 and 15 name no piece.
bool valid_code(int code) { return code == 0 || ((code & 7) >= 1 && (code & 7) <= 6 && code < 16); }

// Is square s attacked by a piece of colour `black` (0 white) on a plain board?
bool square_attacked(const std::uint8_t* sq, int s, int black) {
  const int f = s & 7, r = s >> 3;
  // Off the board this answers 0xff, which is neither empty nor a piece, so it ends a ray and
  // fails each piece test.
  auto at = [&](int ff, int rr) { return ff >= 0 && ff < 8 && rr >= 0 && rr < 8 ? sq[rr * 8 + ff] : 0xff; };
  auto is = [&](int code, int kind) { return code != 0xff && code != 0 && (code & 7) == kind && ((code & 8) != 0) == (black != 0); };
  // The rank an attacking pawn stands on: black pawns capture downwards, so they attack from one
  // rank above the square, white ones from one below.
  const int pawn_rank = black ? r + 1 : r - 1;
  if (is(at(f - 1, pawn_rank), kPawn) || is(at(f + 1, pawn_rank), kPawn)) return true;
  static constexpr int kKnight8[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& d : kKnight8)
    if (is(at(f + d[0], r + d[1]), kKnight)) return true;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (!df && !dr) continue;
      if (is(at(f + df, r + dr), kKing)) return true;
      const bool diagonal = df && dr;
      // Empty squares continue the ray. The first other value either is a slider of the right
      // colour and direction, or ends this ray at the break.
      for (int ff = f + df, rr = r + dr;; ff += df, rr += dr) {
        const int code = at(ff, rr);
        if (code == 0) continue;
        if (code != 0xff && ((code & 8) != 0) == (black != 0) &&
            ((code & 7) == kQueen || (code & 7) == (diagonal ? kBishop : kRook)))
          return true;
        break;
      }
    }
  return false;
}

// Rights whose king and rook are not at home are dropped; an en-passant
// target without the pawn that passed over it is dropped.
void normalise(BelvanePosition& p) {
  auto at = [&](int s) { return p.squares[s]; };
  // The endgame mark passes this mask but is removed when the rights are stored below.
  std::uint8_t c = p.castling & (kCastleAll | kEndgameMark);
  if (at(4) != kKing) c &= static_cast<std::uint8_t>(~(kCastleWL | kCastleWS));
  if (at(0) != kRook) c &= static_cast<std::uint8_t>(~kCastleWL);
  if (at(7) != kRook) c &= static_cast<std::uint8_t>(~kCastleWS);
  if (at(60) != (kKing | kBlackPiece)) c &= static_cast<std::uint8_t>(~(kCastleBL | kCastleBS));
  if (at(56) != (kRook | kBlackPiece)) c &= static_cast<std::uint8_t>(~kCastleBL);
  if (at(63) != (kRook | kBlackPiece)) c &= static_cast<std::uint8_t>(~kCastleBS);
  p.castling = c & kCastleAll;
  const int t = p.ep_target;
  bool ep = false;
  // For e2e4 the target is 20: black is to move, the pawn stands on 28, and 20 and 12 are empty.
  // Whether an enemy pawn could actually capture is not asked.
  if (t >= 16 && t <= 23) ep = p.side == 1 && at(t + 8) == kPawn && at(t) == 0 && at(t - 8) == 0;
  if (t >= 40 && t <= 47) ep = p.side == 0 && at(t - 8) == (kPawn | kBlackPiece) && at(t) == 0 && at(t + 8) == 0;
  // 0 can stand for no target, because square 0 is a corner that no double step passes over.
  if (!ep) p.ep_target = 0;
  p.zero = 0;
}

// Empty and guard cells both give 0, so slot_piece is never indexed with a negative value.
int piece_on_cell(const Engine& e, int cell) {
  const int v = e.board[cell];
  return v > 0 ? e.slot_piece[v] : 0;
}

}  // namespace

const char* setup_error_text(SetupError e) {
  switch (e) {
    case SetupError::None: return "no error";
    case SetupError::BadCode: return "a square holds no piece code";
    case SetupError::KingCount: return "not exactly one king of each colour";
    case SetupError::TooManyMen: return "more than 16 men of one colour";
    case SetupError::PawnOnBackRank: return "a pawn on the first or last rank";
    case SetupError::BadSide: return "side to move is neither white nor black";
    case SetupError::OpponentInCheck: return "the side not to move is in check";
  }
  return "unknown error";
}

// Works on the raw record and answers the first error it meets; codes and pawn ranks are tested
// square by square, before the totals.
SetupError check_position(const BelvanePosition& p) {
  int kings[2] = {0, 0}, men[2] = {0, 0}, king_square[2] = {0, 0};
  for (int s = 0; s < 64; ++s) {
    const int code = p.squares[s];
    if (!valid_code(code)) return SetupError::BadCode;
    if (!code) continue;
    const int c = (code & kBlackPiece) ? 1 : 0;
    ++men[c];
    if ((code & 7) == kKing) {
      ++kings[c];
      king_square[c] = s;
    }
    if ((code & 7) == kPawn && (s < 8 || s >= 56)) return SetupError::PawnOnBackRank;
  }
  // The side must be known to be 0 or 1 before it is used below to pick a king square.
  if (p.side > 1) return SetupError::BadSide;
  // Exactly one king each is needed before the attack test, since king_square would otherwise be 0
  // or just the last king found.
  if (kings[0] != 1 || kings[1] != 1) return SetupError::KingCount;
  // build_board hands out slots without a limit of its own, so this bound must hold before it
  // runs.
  if (men[0] > 16 || men[1] > 16) return SetupError::TooManyMen;
  const int waiting = p.side ^ 1;
  if (square_attacked(p.squares, king_square[waiting], p.side)) return SetupError::OpponentInCheck;
  return SetupError::None;
}

// Piece code and attributes have to change together; position_is_ok compares the slot's attributes
// with the table entry for its code. The code indexes the table unchecked and must be 0 to 15.
void specialise_slot(Engine& e, int slot, int piece) {
  e.slot_piece[slot] = static_cast<std::uint8_t>(piece);
  e.slot_attr[slot] = kPieceAttr[piece];
}

// The zeroed record already means white to move and no en-passant target, so only men and rights
// are filled in.
BelvanePosition initial_position() {
  BelvanePosition p{};
  static constexpr std::uint8_t kBack[8] = {kRook, kKnight, kBishop, kQueen, kKing, kBishop, kKnight, kRook};
  for (int f = 0; f < 8; ++f) {
    p.squares[f] = kBack[f];
    p.squares[8 + f] = kPawn;
    p.squares[48 + f] = kPawn | kBlackPiece;
    p.squares[56 + f] = static_cast<std::uint8_t>(kBack[f] | kBlackPiece);
  }
  p.castling = kCastleAll;
  return p;
}

void set_initial_position(Engine& e) { setup_position(e, initial_position()); }

void build_board(Engine& e) {
  const BelvanePosition& p = e.current;
  // Every cell becomes a guard first, then the 64 squares are opened; line walks rely on this
  // border to stop.
  for (int c = 0; c < kBoardCells; ++c) e.board[c] = kOffBoard;
  for (int s = 0; s < 64; ++s) e.board[cell_of_square(s)] = 0;
  std::memset(e.slot_cell, 0, sizeof e.slot_cell);
  std::memset(e.slot_piece, 0, sizeof e.slot_piece);
  std::memset(e.slot_attr, 0, sizeof e.slot_attr);
  std::memset(e.slot_history, 0, sizeof e.slot_history);
  std::memset(e.maps, 0, sizeof e.maps);
  static constexpr int kOrder[6] = {kKing, kQueen, kRook, kBishop, kKnight, kPawn};
  int bound[2];
  for (int c = 0; c < 2; ++c) {
    // Each colour fills its slots without gaps from its first slot, so the final value of next is
    // the exclusive bound kept as slot_end.
    int next = first_slot(c ? kBlackBit : kWhiteBit);
    // The king must come first: its cell is read below from the first slot of each side. Cheap
    // pieces end up last, where the downward attack scans begin.
    for (int kind : kOrder)
      for (int s = 63; s >= 0; --s) {
        const int piece = kind | (c ? kBlackPiece : 0);
        if (p.squares[s] != piece) continue;
        const int cell = cell_of_square(s);
        e.slot_cell[next] = cell;
        e.board[cell] = next;
        specialise_slot(e, next, piece);
        e.maps[kind][c][cell_file(cell) + 2] |= kTables.cell_rank_bit[cell];
        ++next;
      }
    bound[c] = next;
    e.piece_count[c] = next - first_slot(c ? kBlackBit : kWhiteBit);
  }
  for (int pos = 0; pos < kSlotCount; ++pos) e.slot_order[pos] = static_cast<std::uint8_t>(pos);
  const int root = p.side ? kBlackBit : kWhiteBit;
  e.root_side = root;
  const int king_cell[2] = {e.slot_cell[first_slot(kWhiteBit)], e.slot_cell[first_slot(kBlackBit)]};
  // Odd records belong to the side to move at the root and even ones to the other. The loop starts
  // at -1 because a node at k = 1 reads its own king from record k - 2.
  for (int k = -1; k < kPlyRecords; ++k) {
    Ply& r = e.rec(k);
    r = Ply{};
    r.side = static_cast<std::uint8_t>((k & 1) ? root : other_colour(root));
    r.slot_end = bound[colour_index(r.side)];
    r.king = king_cell[colour_index(r.side)];
    r.best_from = r.best_to = r.hash_from = r.hash_to = r.killer_from = r.killer_to = kCellA1;
  }
  Ply& r0 = e.rec(0);
  r0.castling = p.castling;
  // A target is turned back into the double step that made it: 20 (e3) gives from e2 and to e4,
  // whose midpoint is e3 again when en passant is validated.
  if (p.ep_target >= 16 && p.ep_target <= 23) {
    r0.from = cell_of_square(p.ep_target - 8);
    r0.to = cell_of_square(p.ep_target + 8);
    r0.flags = kKindDouble;
  } else if (p.ep_target >= 40 && p.ep_target <= 47) {
    r0.from = cell_of_square(p.ep_target + 8);
    r0.to = cell_of_square(p.ep_target - 8);
    r0.flags = kKindDouble;
  } else {
    // Equal from and to cells mean that no previous move is known.
    r0.from = r0.to = kCellA1;
  }
  r0.key = board_key(e);
  r0.material = board_material(e);
  e.rec(1).castling = p.castling;
  // Needs the slots, bounds and king cells set above. It stores just 1 or 0, not the attack bits
  // that detect_check records, so comparisons should only ask whether it is zero.
  r0.check = is_attacked(e, 1, e.rec(1).king) ? 1 : 0;
}

SetupError setup_position(Engine& e, const BelvanePosition& p) {
  // The check comes before any write, which is what leaves the engine untouched on a refusal.
  const SetupError err = check_position(p);
  if (err != SetupError::None) return err;
  e.current = p;
  normalise(e.current);
  build_board(e);
  e.game_ply = 0;
  // An empty entry after the last move ends the history; play_game_move keeps this up as the game
  // grows.
  e.history[1] = BelvaneMove{};
  return SetupError::None;
}

void export_node(const Engine& e, int k, BelvanePosition& out) {
  out = BelvanePosition{};
  for (int s = 0; s < 64; ++s) out.squares[s] = static_cast<std::uint8_t>(piece_on_cell(e, cell_of_square(s)));
  out.side = e.rec(k).side == kWhiteBit ? 0 : 1;
  const Ply& parent = e.rec(k - 1);
  // The target is not stored as such but derived from the parent's double step; rights too come
  // from the parent record.
  if ((parent.flags & kKindMask) == kKindDouble && parent.from != parent.to)
    out.ep_target = static_cast<std::uint8_t>(cell_square((parent.from + parent.to) / 2));
  out.castling = parent.castling & kCastleAll;
}

void export_position(const Engine& e, BelvanePosition& out) { out = e.current; }

void save_game_start(Engine& e) {
  e.game_start = e.current;
  // Record 0 holds the key of the current position after a set-up or a played move, so this
  // belongs after one of those and not in the middle of a search.
  e.game_start_key = e.rec(0).key;
}

int play_game_move(Engine& e, const BelvaneMove& m) {
  if (m.from >= 64 || m.to >= 64 || e.game_ply >= kMaxGameMoves) return 0;
  // The rebuild is required: the previous game move was left made on the board, and validation
  // reads fresh records 0 and 1.
  build_board(e);
  const int f = cell_of_square(m.from), t = cell_of_square(m.to);
  std::uint8_t flags = m.flags;
  const int mover = e.board[f];
  const int piece = mover > 0 ? e.slot_piece[mover] : 0;
  const bool on_seventh = (piece == kPawn && cell_rank(f) == 6) || (piece == (kPawn | kBlackPiece) && cell_rank(f) == 1);
  // A promotion kind is honoured only for a pawn one step from its last rank; on any other move it
  // is dropped.
  const std::uint8_t promotion = is_promotion(flags) && on_seventh ? (flags & kKindMask) : 0;
  flags &= 0x1f;
  std::uint8_t played = 0;
  if (validate_move(e, 1, f, t, played) == kInvalid) return 0;
  // validate_move sets no promotion kind, so the caller's choice is merged in before do_move sees
  // the flags.
  if (promotion && (cell_rank(t) == 7 || cell_rank(t) == 0)) played = static_cast<std::uint8_t>((played & 0x1f) | promotion);
  do_move(e, 1, f, t, played);
  // validate_move ignores the mover's king, so it is tested on the made move. A refusal here takes
  // the move back and leaves e.current, game_ply and the history as they were.
  if (is_attacked(e, 1, e.rec(1).king)) {
    undo_move(e, 1);
    return 0;
  }
  Ply& r0 = e.rec(0);
  const Ply& r1 = e.rec(1);
  ++e.game_ply;
  // Record 0 takes over the move just played, so it again describes the move leading to the
  // current position, with the matching key and rights.
  r0.from = f;
  r0.to = t;
  r0.captured = r1.captured;
  r0.flags = r1.flags & kKindMask;
  r0.castling = rights_after(r0.castling, f, t) & kCastleAll;
  r0.key = r1.key;
  e.history[e.game_ply] = BelvaneMove{m.from, m.to, static_cast<std::uint8_t>(piece), static_cast<std::uint8_t>(r1.flags & kKindMask)};
  // Moves the end mark along. The last move allowed by kMaxGameMoves writes entry kMaxGameMoves +
  // 1.
  e.history[e.game_ply + 1] = BelvaneMove{};
  BelvanePosition next{};
  for (int s = 0; s < 64; ++s) next.squares[s] = static_cast<std::uint8_t>(piece_on_cell(e, cell_of_square(s)));
  next.side = e.current.side ^ 1;
  if ((r0.flags & kKindMask) == kKindDouble && !is_promotion(r0.flags)) next.ep_target = static_cast<std::uint8_t>(cell_square((f + t) / 2));
  next.castling = r0.castling;
  e.current = next;
  // Drops rights or a target that the new board does not support, so the next rebuild starts from
  // a consistent record.
  normalise(e.current);
  return 1;
}

// XOR makes the result independent of slot numbering, so boards with the same men on the same
// cells agree. Side, castling rights and en passant do not enter the key.
std::uint32_t board_key(const Engine& e) {
  std::uint32_t key = 0;
  for (int s = kWhiteBit; s < kSlotCount; ++s)
    if (e.slot_cell[s]) key ^= key_word(e.slot_piece[s], e.slot_cell[s]);
  return key;
}

std::int32_t board_material(const Engine& e) {
  std::int32_t code = 0;
  for (int s = kWhiteBit; s < kSlotCount; ++s)
    if (e.slot_cell[s]) code += kMaterialCode[e.slot_piece[s]];
  return code;
}

bool position_is_ok(const Engine& e, int k, const char** why) {
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  // One spare engine per thread is created on first use and then reused, as build_board resets the
  // parts compared here.
  static thread_local std::unique_ptr<Engine> fresh_holder;
  if (!fresh_holder) fresh_holder = std::make_unique<Engine>();
  Engine& fresh = *fresh_holder;
  for (int c = 0; c < kBoardCells; ++c) {
    const int v = e.board[c];
    const bool on = c >= kCellBase && c < kCellBase + 128 && (cell_index88(c) & 8) == 0;
    if (!on && v != kOffBoard) return fail("a guard cell was written");
    if (on && v != 0 && (v < kWhiteBit || v >= kSlotCount)) return fail("a cell holds no slot");
    if (on && v > 0 && e.slot_cell[v] != c) return fail("a cell's slot points elsewhere");
  }
  // The bound of the side to move is in record k and the other side's in record k - 1; which of
  // them is white depends on the node.
  const int white_end = e.rec(k).side == kWhiteBit ? e.rec(k).slot_end : e.rec(k - 1).slot_end;
  const int black_end = e.rec(k).side == kBlackBit ? e.rec(k).slot_end : e.rec(k - 1).slot_end;
  for (int s = kWhiteBit; s < kSlotCount; ++s) {
    const int end = s < kBlackBit ? white_end : black_end;
    if (!e.slot_cell[s]) continue;
    if (s >= end) return fail("a piece beyond its side's slot bound");
    if (e.board[e.slot_cell[s]] != s) return fail("a slot's cell holds another slot");
    const int piece = e.slot_piece[s];
    if (((piece & kBlackPiece) != 0) != (s >= kBlackBit)) return fail("a slot holds a piece of the other colour");
    if (std::memcmp(&e.slot_attr[s], &kPieceAttr[piece], sizeof(SlotAttr)) != 0) return fail("slot attributes differ from the piece's");
  }
  BelvanePosition p;
  export_node(e, k, p);
  // A side left in check after a move is tolerated, since the test may run before legality is
  // settled. For the same reason the record goes straight to build_board, as setup_position would
  // refuse it.
  if (check_position(p) != SetupError::None && check_position(p) != SetupError::OpponentInCheck)
    return fail("the position is no longer a valid record");
  fresh.current = p;
  normalise(fresh.current);
  if (fresh.current.castling != p.castling) return fail("castling rights without king or rook at home");
  build_board(fresh);
  // Pieces are compared, not slot numbers: the rebuild numbers the slots afresh, so these may
  // differ in a correct state.
  for (int s = 0; s < 64; ++s)
    if (piece_on_cell(e, cell_of_square(s)) != piece_on_cell(fresh, cell_of_square(s))) return fail("board differs");
  if (std::memcmp(e.maps, fresh.maps, sizeof e.maps) != 0) return fail("occupancy maps differ");
  if (e.rec(k - 1).key != fresh.rec(0).key) return fail("key differs");
  if (e.rec(k - 1).material != fresh.rec(0).material) return fail("material code differs");
  // The rebuilt root is node 1, so its record 0 answers to k - 1 here. The own king is read from k
  // - 2, which requires k to be at least 1.
  if (e.rec(k - 2).king != fresh.rec(1).king) return fail("own king cell differs");
  if (e.rec(k - 1).king != fresh.rec(0).king) return fail("enemy king cell differs");
  if ((e.rec(k - 1).check != 0) != (fresh.rec(0).check != 0)) return fail("check information differs");
  return true;
}

void cells_to_text(int from, int to, std::uint8_t flags, char* out) {
  out[0] = static_cast<char>('a' + cell_file(from));
  out[1] = static_cast<char>('1' + cell_rank(from));
  out[2] = static_cast<char>('a' + cell_file(to));
  out[3] = static_cast<char>('1' + cell_rank(to));
  out[4] = 0;
  if (is_promotion(flags)) {
    static constexpr char kPiece[4] = {'q', 'r', 'b', 'n'};
    // Two bits of the kind pick the letter, 0 for q up to 3 for n, and the terminator moves from
    // out[4] to out[5].
    out[4] = kPiece[(flags >> 5) & 3];
    out[5] = 0;
  }
}

BELVANE_NAMESPACE_END
