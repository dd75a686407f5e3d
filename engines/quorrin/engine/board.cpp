// Attack queries, rebuilding the position from the board, the consistency
// check, the board check and the repetition lists.
#include "quorrin/engine/board.h"

#include <cstdlib>
#include <cstring>

// Derives every attack answer, hash key and counter from the signed 64-byte board, where positive
// codes are white and negative ones black. compute_position is the one full rebuild:
// board_to_bitboards uses it to set up a ply, position_is_ok compares the tree's running values
// with it, and check_board runs it on a scratch position to test for check. Each side's repetition
// list holds game keys first and search keys directly after them, so game_count decides where the
// search slots begin. Setting up ply 0 empties both lists, so game keys have to be pushed after
// it.
QUORRIN_NAMESPACE_BEGIN

// What the man on the square attacks with the current occupancy.
Bitboard attacks_from(const Position& p, int square, int side) {
  return piece_attacks(p, std::abs(p.board[square]), square, side);
}

// Every man of either colour that attacks the square.
Bitboard attackers_of(const Position& p, int square) {
  const Tables& tb = tables;
  // Pawn lookups run backwards: a white pawn attacks the square exactly when a black pawn on that
  // square would attack the white pawn. For e4 the black table gives d3 and f3, the squares white
  // pawns attack it from.
  return (rook_attacks(p, square) & p.rooks_queens) | (bishop_attacks(p, square) & p.bishops_queens) |
         (tb.knight_attacks[square] & (p.pieces[kWhite][kKnight] | p.pieces[kBlack][kKnight])) |
         (tb.king_attacks[square] & (p.pieces[kWhite][kKing] | p.pieces[kBlack][kKing])) |
         (tb.pawn_attacks[kBlack][square] & p.pieces[kWhite][kPawn]) |
         (tb.pawn_attacks[kWhite][square] & p.pieces[kBlack][kPawn]);
}

// Pawns and knights first, then diagonal and straight sliders, then the king.
bool square_attacked_by(const Position& p, int square, int side) {
  const Tables& tb = tables;
  if (tb.pawn_attacks[opponent(side)][square] & p.pieces[side][kPawn]) return true;
  if (tb.knight_attacks[square] & p.pieces[side][kKnight]) return true;
  // Sliders only when one stands on a line through the square at all.
  Bitboard own = p.men[side];
  Bitboard diagonal = p.bishops_queens & own;
  // Entry 0 serves as the unblocked line, so a miss here skips the occupancy lookup without
  // changing the answer.
  if ((diagonal & (tb.diag45_attacks[square][0] | tb.diag315_attacks[square][0])) &&
      (bishop_attacks(p, square) & diagonal))
    return true;
  Bitboard straight = p.rooks_queens & own;
  if ((straight & (tb.rank_attacks[square][0] | tb.file_attacks[square][0])) && (rook_attacks(p, square) & straight))
    return true;
  return (tb.king_attacks[square] & p.pieces[side][kKing]) != 0;
}

void compute_position(Position& p, const PlyState& state) {
  const Tables& tb = tables;
  // The board is a member of p, so it is saved before the reset below wipes it. When p is a Tree,
  // the reset assigns only its Position part, so the state record being read survives.
  std::int8_t board[64];
  std::memcpy(board, p.board, sizeof board);
  p = Position{};
  std::memcpy(p.board, board, sizeof board);
  for (int s = 0; s < 64; ++s) {
    int c = board[s];
    int code = std::abs(c);
    // Empty squares and unknown codes are skipped silently, so callers that must reject a bad code
    // test for it themselves.
    if (!is_piece_code(code)) continue;
    int side = c > 0 ? kWhite : kBlack;
    Bitboard b = tb.set_mask[s];
    p.men[side] |= b;
    p.pieces[side][code] |= b;
    p.rotated90 |= tb.rotated_bit[s].r90;
    p.rotated45 |= tb.rotated_bit[s].r45;
    p.rotated315 |= tb.rotated_bit[s].r315;
    if (code == kRook || code == kQueen) p.rooks_queens |= b;
    if (code == kBishop || code == kQueen) p.bishops_queens |= b;
    p.key ^= tb.piece_key[side][code][s];
    // Material is a single balance, white minus black, while the unit and pawn counters are kept
    // per side.
    p.material += side_sign(side) * kMaterialValue[code];
    p.piece_units[side] += kPieceUnits[code];
    if constexpr (kVersion.keeps_minor_major) {
      p.minors[side] += kMinorCount[code];
      p.majors[side] += kMajorUnits[code];
    }
    if (code == kPawn) {
      p.pawn_key ^= tb.pawn_key[side][s];
      ++p.pawns[side];
    }
    if (code == kKing) p.king_square[side] = static_cast<std::uint8_t>(s);
    ++p.men_total;
  }
  // An ep of 0 means no en-passant square, yet its table entry is XORed in like the others.
  p.key ^= tb.ep_key[state.ep & 63];
  for (int side = 0; side < 2; ++side) {
    // A negative state means no rights; used directly as a bit mask, -1 would read as both rights.
    int rights = state.castling[side] > 0 ? state.castling[side] : 0;
    // Keys go in for missing rights: a side with both adds nothing, and one with only the short
    // right adds castle_key[side][1].
    if (!(rights & kCastleShort)) p.key ^= tb.castle_key[side][0];
    if (!(rights & kCastleLong)) p.key ^= tb.castle_key[side][1];
  }
}

void board_to_bitboards(Tree& t, int ply) {
  compute_position(t, t.state[ply]);
  if (ply == 0) repetition_clear(t);
}

bool position_is_ok(const Tree& t, int ply, const char** why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // Codes are tested first because the rebuild ignores unknown ones and would not reveal them.
  for (int s = 0; s < 64; ++s)
    if (t.board[s] != 0 && !is_piece_code(std::abs(t.board[s]))) return fail("bad board code");
  const PlyState& st = t.state[ply];
  if (st.ep != 0 && rank_of(st.ep) != 2 && rank_of(st.ep) != 5) return fail("bad en-passant square");
  for (int side = 0; side < 2; ++side) {
    int c = st.castling[side];
    if (c != kCastled && (c < 0 || c > 3)) return fail("bad castling state");
    if (c > 0) {
      int home = side == kWhite ? E1 : E8;
      int king = side_sign(side) * kKing, rook = side_sign(side) * kRook;
      // With a1 = 0, E1 is 4, so home + 3 is h1 (7) and home - 4 is a1 (0); black's squares lie 56
      // higher.
      if (t.board[home] != king) return fail("castling right without the king at home");
      if ((c & kCastleShort) && t.board[home + 3] != rook) return fail("short castling right without the rook");
      if ((c & kCastleLong) && t.board[home - 4] != rook) return fail("long castling right without the rook");
    }
  }
  // Copies just the Position part, so the rebuild leaves the tree untouched.
  Position fresh = t;
  compute_position(fresh, st);
  const Position& cur = t;
  if (std::memcmp(fresh.men, cur.men, sizeof fresh.men) != 0) return fail("men boards differ");
  if (fresh.rotated90 != cur.rotated90 || fresh.rotated45 != cur.rotated45 || fresh.rotated315 != cur.rotated315)
    return fail("rotated boards differ");
  if (fresh.rooks_queens != cur.rooks_queens || fresh.bishops_queens != cur.bishops_queens)
    return fail("slider boards differ");
  if (std::memcmp(fresh.pieces, cur.pieces, sizeof fresh.pieces) != 0) return fail("piece boards differ");
  if (fresh.key != cur.key) return fail("hash key differs");
  if (fresh.pawn_key != cur.pawn_key) return fail("pawn key differs");
  if (fresh.material != cur.material) return fail("material differs");
  if (std::memcmp(fresh.king_square, cur.king_square, 2) != 0) return fail("king squares differ");
  // Without keeps_minor_major the rebuild leaves minors and majors cleared, so the tree must leave
  // them cleared too.
  if (std::memcmp(fresh.piece_units, cur.piece_units, 2) != 0 || std::memcmp(fresh.minors, cur.minors, 2) != 0 ||
      std::memcmp(fresh.majors, cur.majors, 2) != 0 || std::memcmp(fresh.pawns, cur.pawns, 2) != 0 ||
      fresh.men_total != cur.men_total)
    return fail("counters differ");
  // Catches whatever the named comparisons above did not cover.
  if (!(fresh == cur)) return fail("position differs");
  return true;
}

const char* board_error_text(BoardError e) {
  switch (e) {
    case BoardError::None: return "no error";
    case BoardError::BadCode: return "a square holds an unknown piece code";
    case BoardError::KingCount: return "each side needs exactly one king";
    case BoardError::TooManyMen: return "a side has more than 16 men or more than 8 pawns";
    case BoardError::PawnOnBackRank: return "a pawn stands on the first or eighth rank";
    case BoardError::OpponentInCheck: return "the side not to move is in check";
  }
  return "unknown error";
}

BoardError check_board(const std::int8_t board[64], int side) {
  int kings[2] = {0, 0}, men[2] = {0, 0}, pawns[2] = {0, 0};
  for (int s = 0; s < 64; ++s) {
    int c = board[s];
    if (c == 0) continue;
    if (!is_piece_code(std::abs(c))) return BoardError::BadCode;
    int owner = c > 0 ? kWhite : kBlack;
    ++men[owner];
    if (std::abs(c) == kKing) ++kings[owner];
    if (std::abs(c) == kPawn) {
      ++pawns[owner];
      if (rank_of(s) == 0 || rank_of(s) == 7) return BoardError::PawnOnBackRank;
    }
  }
  // The king count has to be settled before in_check, which relies on one valid king square per
  // side.
  if (kings[0] != 1 || kings[1] != 1) return BoardError::KingCount;
  if (men[0] > 16 || men[1] > 16 || pawns[0] > 8 || pawns[1] > 8) return BoardError::TooManyMen;
  Position p{};
  // The size comes from p.board because the parameter is really a pointer.
  std::memcpy(p.board, board, sizeof p.board);
  // A blank state is enough: it affects only the key, which the check test does not read.
  compute_position(p, PlyState{});
  if (in_check(p, opponent(side))) return BoardError::OpponentInCheck;
  return BoardError::None;
}

void repetition_push_game(Tree& t, int side, Key key) {
  RepetitionList& list = t.repetition[side];
  if (list.game_count >= kRepetitionGameSlots) {
    // Keep the newest entries: the repetition test looks back at most 128.
    std::memmove(list.keys, list.keys + 1, (kRepetitionGameSlots - 1) * sizeof(Key));
    list.game_count = kRepetitionGameSlots - 1;
  }
  list.keys[list.game_count++] = key;
}

void repetition_clear(Tree& t) {
  // Only the counts are reset; old keys stay in the array until overwritten.
  t.repetition[kWhite].game_count = 0;
  t.repetition[kBlack].game_count = 0;
}

namespace {

int search_slot(const Tree& t, int ply, int side) {
  // A side is to move every second ply, so plies 1 and 2 use offset 0 in their own lists, 3 and 4
  // offset 1, 5 and 6 offset 2. Ply 0 shares offset 0, and plies past the last slot share that
  // slot.
  int offset = ply > 0 ? (ply - 1) / 2 : 0;
  if (offset >= kRepetitionSearchSlots) offset = kRepetitionSearchSlots - 1;
  return t.repetition[side].game_count + offset;
}

}  // namespace

void repetition_enter(Tree& t, int ply, int side) {
  // Overwrites the key a sibling line left at this depth, so nothing has to be removed when a move
  // is taken back.
  t.repetition[side].keys[search_slot(t, ply, side)] = t.key;
}

bool is_repetition(Tree& t, int ply, int side) {
  const PlyState& st = t.state[ply];
  if (st.reversible >= 100) return true;
  if constexpr (kVersion.bare_material_draw) {
    if (t.pawns[kWhite] == 0 && t.pawns[kBlack] == 0 && t.piece_units[kWhite] < 5 && t.piece_units[kBlack] < 5)
      return true;
  }
  // Example with G game entries, the root being entry G - 1 and again slot G: at ply 5 the slot is
  // G + 2. With a counter of 6 the oldest candidate lies two plies before the root, at G - 2, and
  // 6 / 2 + 1 = 4 steps back just reach it.
  int slot = search_slot(t, ply, side);
  const Key* keys = t.repetition[side].keys;
  t.repetition[side].keys[slot] = t.key;
  // The key is stored before this exit because deeper plies compare against it. With at most one
  // reversible move, no earlier position with the same side to move can match.
  if (st.reversible <= 1) return false;
  // The list of the side to move at the root holds the root twice (its game
  // entry and its search entry), so one entry more is looked at: positions
  // from before the last irreversible move can never be equal.
  for (int i = slot - 1, n = st.reversible / 2 + 1; n > 0 && i >= 0; --i, --n)
    if (keys[i] == t.key) return true;
  return false;
}

QUORRIN_NAMESPACE_END
