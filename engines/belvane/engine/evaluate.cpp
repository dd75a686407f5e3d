// The remove and put routines of every piece kind and the per-file pawn
// structure.  Terms are written for white; black's are the same with ranks
// counted from black's side, black's tables and white as the enemy.
#include "belvane/engine/evaluate.h"

#include <initializer_list>

#include "belvane/engine/board.h"

// Keeps the score, hash key and occupancy maps current piece by piece instead of evaluating the
// whole board. eval_remove and eval_put take one piece off or onto a cell: they flip its map bit,
// add its positional terms and table value, and XOR its key word. Both add from the owner's view,
// so the sign of a removal rests with the score the caller passes. Terms that need a whole pawn
// file are left to eval_pawn_files: the piece routines mark files in dirty_files, and it rescans
// the files in its mask, which needs the maps already updated.
BELVANE_NAMESPACE_BEGIN
namespace {

// Static tables by rank counted from the owner's side (index 0 = first
// rank), files a to h; raw score units.
constexpr std::int16_t kKnightOutpost[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 8, 8, 8, 8, 0, 0},
    {0, 8, 16, 16, 16, 16, 8, 0}, {0, 8, 24, 24, 24, 24, 8, 0}, {0, 0, 16, 48, 48, 16, 0, 0},
    {0, 0, 8, 8, 8, 8, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};
// Indexed by the right-hand file of the pair, so both pawns of a duo read the same entry: d4 and
// e4 both use row 3, column 4, worth 32. Column 0 is never reached.
constexpr std::int16_t kDuo[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},          {0, 8, 8, 8, 8, 8, 8, 8},
    {0, 8, 8, 8, 16, 8, 8, 8},         {0, 8, 16, 16, 32, 16, 16, 8},
    {0, 16, 24, 32, 40, 32, 24, 16},   {0, 112, 112, 112, 112, 112, 112, 112},
    {0, 144, 144, 144, 144, 144, 144, 144}, {0, 0, 0, 0, 0, 0, 0, 0}};

// Pawn-file tables, units of 8, by relative rank.
using FileTable = std::int8_t[8][8];
#define ALL(n) {n, n, n, n, n, n, n, n}
constexpr FileTable kBackward = {ALL(0), {2, 2, 2, 3, 3, 2, 2, 2}, {2, 2, 2, 3, 3, 2, 2, 2}, ALL(2), ALL(3), ALL(4), ALL(5), ALL(0)};
constexpr FileTable kPressured = {ALL(0), ALL(4), ALL(3), ALL(2), ALL(1), ALL(0), ALL(0), ALL(0)};
constexpr FileTable kAttackedBackward = {ALL(0), {4, 4, 5, 6, 6, 5, 4, 4}, {4, 4, 6, 7, 7, 6, 4, 4},
                                         {3, 3, 4, 5, 5, 4, 3, 3}, {1, 2, 2, 3, 3, 2, 2, 1}, ALL(0), ALL(0), ALL(0)};
// Replaces row 4 of kAttackedBackward for black, so the two sides are not scored alike: on file a
// white loses 1 unit there and black 2.
constexpr std::int8_t kAttackedBackwardBlack4[8] = {2, 2, 3, 3, 3, 3, 2, 2};
// Negative on the lower ranks: a passed pawn still on its second rank costs 1 or 2 units before
// the other passer terms are added.
constexpr FileTable kPassed = {ALL(0),
                               {-1, -1, -2, -2, -2, -2, -1, -1},
                               {0, 0, -1, -1, -1, -1, 0, 0},
                               {2, 2, 1, 1, 1, 1, 2, 2},
                               {5, 5, 4, 3, 3, 4, 5, 5},
                               {8, 8, 7, 6, 6, 7, 8, 8},
                               {12, 11, 10, 9, 9, 10, 11, 12},
                               ALL(0)};
constexpr FileTable kBlockedPasser = {ALL(0), {4, 4, 5, 6, 6, 5, 4, 4}, {5, 5, 6, 6, 6, 6, 5, 5}, ALL(6), ALL(7), ALL(6), ALL(5), ALL(0)};
// Added for an own rook anywhere on the file, in front of the pawn as well as behind it. The 19 on
// file d is white's alone, since black reads kRookBehindBlack4 for that rank.
constexpr FileTable kRookBehind = {ALL(0), ALL(3), ALL(6), ALL(9), {12, 12, 12, 19, 12, 12, 12, 12}, ALL(15), ALL(18), ALL(0)};
constexpr std::int8_t kRookBehindBlack4[8] = ALL(12);
constexpr FileTable kDuoPasser = {ALL(0), ALL(0), ALL(1), ALL(3), ALL(6), ALL(9), ALL(15), ALL(0)};
constexpr FileTable kProtectedPasser = {ALL(0), ALL(0), ALL(0), ALL(2), ALL(4), ALL(7), ALL(10), ALL(0)};
constexpr FileTable kChainPasser = {ALL(0), ALL(0), ALL(2), ALL(4), ALL(7), ALL(10), ALL(0), ALL(0)};
// Read only when the enemy pawn stands on the file to the right, so the rows are not symmetric.
// File h has no right neighbour, and its column stays 0.
constexpr FileTable kAttackedCandidate = {ALL(0),
                                          {-1, -1, -1, -1, -2, -2, -2, 0},
                                          {-1, -1, 0, 0, -1, 0, 0, 0},
                                          {1, 0, 2, 0, -1, 1, 0, 0},
                                          {3, 2, 1, 1, 0, 1, 1, 0},
                                          {4, 3, 2, 1, 1, 2, 2, 0},
                                          ALL(0),
                                          ALL(0)};
constexpr FileTable kHalfOpenRook = {ALL(0), ALL(0), {1, 1, 2, 2, 2, 2, 1, 1}, {2, 2, 3, 4, 4, 3, 2, 2},
                                     {3, 3, 4, 5, 5, 4, 3, 3}, {4, 4, 5, 6, 6, 5, 4, 4}, {5, 5, 6, 7, 7, 6, 5, 5}, ALL(0)};
constexpr FileTable kBlocked = {ALL(0), {2, 3, 4, 6, 6, 4, 3, 2}, {1, 2, 3, 5, 5, 3, 2, 1}, {1, 2, 3, 4, 4, 3, 2, 1},
                                {1, 2, 3, 4, 4, 3, 2, 1}, {2, 2, 2, 3, 3, 2, 2, 2}, ALL(3), ALL(0)};
#undef ALL

// Bit f with its neighbours, cut off at the board edge: file d (3) gives 28, bits 2 to 4, and file
// a gives 3.
constexpr std::uint8_t kFileAndNeighbours[8] = {3, 7, 14, 28, 56, 112, 224, 192};

struct ByteTables {
  std::uint8_t reverse[256];
  std::uint8_t count[256];
};
// Evaluated at compile time. Reversing a rank byte turns black's ranks into relative ones, so 0x02
// (second rank) becomes 0x40.
constexpr ByteTables make_byte_tables() {
  ByteTables t{};
  for (int b = 0; b < 256; ++b) {
    for (int r = 0; r < 8; ++r)
      if (b & (1 << r)) {
        t.reverse[b] = static_cast<std::uint8_t>(t.reverse[b] | (1 << (7 - r)));
        ++t.count[b];
      }
  }
  return t;
}
constexpr ByteTables kBytes = make_byte_tables();

// Its own inverse, so the same call turns a relative rank back into a board rank.
inline int rel_rank(int colour, int r) { return colour ? 7 - r : r; }
inline int piece_index(int piece) { return (piece & 7) - 1; }
inline int colour_of_piece(int piece) { return (piece & kBlackPiece) ? 1 : 0; }
inline Score table_value(const Engine& e, int piece, int cell) {
  return e.eval.piece[piece_index(piece)][cell_index88(cell) + 8 * colour_of_piece(piece)];
}
// Bounds are tested before the board is read, so a square past the edge counts as empty rather
// than as off-board content.
inline bool occupied(const Engine& e, int f, int r) {
  return f >= 0 && f < 8 && r >= 0 && r < 8 && e.board[cell_of(f, r)] != 0;
}
inline std::uint8_t rank_mask(int r) { return r >= 0 && r < 8 ? static_cast<std::uint8_t>(1 << r) : 0; }
// Bits of the ranks strictly beyond `r` in the direction of colour's play.
inline std::uint8_t ranks_ahead(int colour, int r) {
  // For r = 3 white gets 0xf0 and black 0x07. On the last rank the result is 0, because the cast
  // drops the shifted-out bits.
  return colour ? static_cast<std::uint8_t>((1 << r) - 1) : static_cast<std::uint8_t>(0xff << (r + 1));
}
inline std::uint8_t ranks_behind(int colour, int r) { return ranks_ahead(colour ^ 1, r); }
inline bool any_on_rank(const Engine& e, int kind, int colour, int r) {
  const std::uint8_t bit = rank_mask(r);
  for (int f = 0; f < 8; ++f)
    if (map_file(e, kind, colour, f) & bit) return true;
  return false;
}
inline std::uint8_t dark_ranks(int f) { return (f & 1) ? 0xaa : 0x55; }
inline bool is_dark(int cell) { return kTables.cell_colour[cell] == 0; }

// Slot bound of a colour's side, read from the records of the move at k.
inline int slot_end_of(const Engine& e, int k, int colour_bit) {
  // Relies on records k and k - 1 belonging to opposite sides: if the colour does not move at k,
  // its bound is taken from k - 1.
  return e.rec(k).side == colour_bit ? e.rec(k).slot_end : e.rec(k - 1).slot_end;
}

Score knight_terms(Engine& e, int piece, int cell) {
  const int c = colour_of_piece(piece), en = c ^ 1, up = c ? -1 : 1;
  const int f = cell_file(cell), r = cell_rank(cell), rr = rel_rank(c, r);
  Score v = 0;
  // For white: knight on c3 in front of its own pawn on c2, with a black pawn on d5.
  if (f == 2 && rr == 2 && map_has(e, kPawn, c, 2, rel_rank(c, 1)) && map_has(e, kPawn, en, 3, rel_rank(c, 4))) v -= 40;
  // A knight guarded by a pawn earns 8, 8 more if no enemy pawn is on its file, and the outpost
  // value if no enemy pawn on a neighbouring file can still advance to attack it. A white knight
  // on d5 meeting all three gets 8 + 8 + 24 = 40.
  if (map_has(e, kPawn, c, f - 1, r - up) || map_has(e, kPawn, c, f + 1, r - up)) {
    v += 8;
    if (map_file(e, kPawn, en, f) == 0) v += 8;
    const std::uint8_t ahead = ranks_ahead(c, r);
    if (((map_file(e, kPawn, en, f - 1) | map_file(e, kPawn, en, f + 1)) & ahead) == 0) v += kKnightOutpost[rr][f];
  }
  // The knight blocks this enemy pawn, and side_file_terms charges for a blocked pawn, so the file
  // has to be rescored when the knight arrives or leaves.
  if (map_has(e, kPawn, en, f, r + up)) e.dirty_files |= static_cast<std::uint8_t>(1 << f);
  // The counterpart of the +16 in bishop_terms: the knight-bishop relation is scored whichever of
  // the two pieces is placed or removed. The square between them is not checked at distance two.
  for (int df : {-1, 1}) {
    if (map_has(e, kBishop, en, f + df, r + up)) v -= 16;
    if (map_has(e, kBishop, en, f + 2 * df, r + 2 * up)) v -= 16;
  }
  return v;
}

// Scores own pawns that obstruct the bishop's forward diagonals and enemy knights ahead of it. The
// same-colour bishop and pawn-pattern terms are added only when the bishop is captured, not when
// it moves.
Score bishop_terms(Engine& e, int k, int piece, int cell, bool captured) {
  const int c = colour_of_piece(piece), en = c ^ 1, up = c ? -1 : 1;
  const int f = cell_file(cell), r = cell_rank(cell), rr = rel_rank(c, r);
  const int own_bit = c ? kBlackBit : kWhiteBit;
  Score v = 0;
  if ((f == 3 || f == 4) && rr == 2 && map_has(e, kPawn, c, f, r - up)) v -= 48;
  const std::int32_t* left = e.eval.left_diag + 8 * c;
  const std::int32_t* right = e.eval.right_diag + 8 * c;
  struct Near {
    int df, dr;
    bool left;
    bool near;
  };
  for (const Near n : {Near{-1, 1, true, true}, Near{1, 1, false, true}, Near{-2, 2, true, false}, Near{2, 2, false, false}}) {
    const int pf = f + n.df, pr = r + n.dr * up;
    if (!map_has(e, kPawn, c, pf, pr)) continue;
    const int idx = cell_index88(cell_of(pf, pr));
    // An adjacent pawn costs 8 more than one two squares away, on top of the diagonal table read
    // at the pawn's cell. A pawn whose next square is occupied costs a further 16.
    v -= (n.near ? 8 : 0) + (n.left ? left[idx] : right[idx]);
    if (occupied(e, pf, pr + up)) v -= 16;
  }
  for (int df : {-1, 1}) {
    if (map_has(e, kKnight, en, f + df, r + up)) v += 16;
    if (map_has(e, kKnight, en, f + 2 * df, r + 2 * up)) v += 16;
  }
  if (captured) {
    const bool dark = is_dark(cell);
    for (int bf = 0; bf < 8; ++bf) {
      std::uint8_t same = map_file(e, kBishop, c, bf) & (dark ? dark_ranks(bf) : static_cast<std::uint8_t>(~dark_ranks(bf)));
      // Masks out the bishop itself, so the result does not depend on whether its map bit has been
      // flipped yet.
      if (bf == f) same &= static_cast<std::uint8_t>(~rank_mask(r));
      if (same) {
        v += 48;
        break;
      }
    }
    Score pattern = 0;
    // Stops before the first slot, which holds the king. Empty slots have cell 0, and the piece
    // kind is checked because a promoted pawn keeps its slot.
    for (int s = slot_end_of(e, k, own_bit) - 1; s > first_slot(own_bit); --s)
      if (e.slot_cell[s] && (e.slot_piece[s] & 7) == kPawn) pattern += kTables.cell_pattern[e.slot_cell[s]];
    // Same sign rule as in pawn_common_terms, here summed over all the owner's pawns at once
    // because the bishop they were scored against is gone.
    v += dark ? -pattern : pattern;
  }
  return v;
}

Score rook_terms(Engine& e, int piece, int cell) {
  const int c = colour_of_piece(piece);
  const int f = cell_file(cell);
  e.dirty_files |= static_cast<std::uint8_t>(1 << f);
  // Rook on its seventh rank with the enemy king on the eighth. king_terms holds the opposite
  // view, where the king loses 80 once even if several rooks stand there.
  if (rel_rank(c, cell_rank(cell)) == 6 && any_on_rank(e, kKing, c ^ 1, rel_rank(c, 7))) return 80;
  return 0;
}

Score queen_terms(Engine& e, int piece, int cell) {
  const int c = colour_of_piece(piece), en = c ^ 1, up = c ? -1 : 1;
  const int f = cell_file(cell), r = cell_rank(cell);
  Score v = 0;
  if (map_file(e, kPawn, en, f) == 0) v += e.eval.queen_file_term;
  if (map_has(e, kPawn, en, f, r + up)) e.dirty_files |= static_cast<std::uint8_t>(1 << f);
  // An own pawn behind the queen does not cost her this bonus; only the ranks ahead are tested.
  if ((map_file(e, kPawn, c, f) & ranks_ahead(c, r)) == 0) v += 16;
  return v;
}

// The king's terms that both its routines share (the put routine runs them
// after its own).
Score king_terms(Engine& e, int k, int piece, int cell) {
  const int c = colour_of_piece(piece);
  Score v = 0;
  // In the endgame, passed-pawn scores depend on king distances, so a king step can change any
  // file.
  if (e.rec(k - 1).castling & kEndgameMark) e.dirty_files = 0xff;
  if (rel_rank(c, cell_rank(cell)) == 0 && any_on_rank(e, kRook, c ^ 1, rel_rank(c, 1))) v -= 80;
  return v;
}

// Shelter of a king that has just castled onto `cell`.
Score castling_shelter(const Engine& e, int c, int cell) {
  // Own pawns count only on their second or third rank, and "open" means free of enemy pawns,
  // whatever own pawns are there. With pawns on g2 and h4 and enemy pawns on both files, white
  // loses just the 48 for file h. A king on any file but g gets the queen-side terms.
  const int en = c ^ 1;
  const int r1 = rel_rank(c, 1), r2 = rel_rank(c, 2);
  auto own_pawn = [&](int f) { return map_has(e, kPawn, c, f, r1) || map_has(e, kPawn, c, f, r2); };
  auto open_file = [&](int f) {
    Score v = 0;
    if (map_file(e, kPawn, en, f) == 0) {
      v -= 64;
      if (map_file(e, kRook, en, f)) v -= 64;
    }
    return v;
  };
  Score v = 0;
  if (cell_file(cell) == 6) {
    if (!own_pawn(7)) v -= 48;
    if (!own_pawn(6)) v -= 64;
    v += open_file(7) + open_file(6);
  } else {
    if (!own_pawn(0)) v -= 64;
    if (!own_pawn(1)) v -= 96;
    if (!own_pawn(2)) v -= 64;
    v += open_file(0) + open_file(1) + open_file(2);
  }
  return v;
}

Score pawn_common_terms(Engine& e, int k, int piece, int cell) {
  const int c = colour_of_piece(piece), en = c ^ 1, up = c ? -1 : 1;
  const int f = cell_file(cell), r = cell_rank(cell), rr = rel_rank(c, r);
  // side_file_terms reads the neighbouring files too, so a pawn change can alter the value of
  // three files.
  e.dirty_files |= kFileAndNeighbours[f];
  map_toggle(e, piece, cell);
  Score v = 0;
  // Leaves this pawn out, so the terms below come out the same whether its bit has just been set
  // or cleared.
  const std::uint8_t others = map_file(e, kPawn, c, f) & static_cast<std::uint8_t>(~rank_mask(r));
  // While this is the only own pawn on the file, it denies an enemy queen the open-file term she
  // gets in queen_terms.
  if (others == 0 && map_file(e, kQueen, en, f)) v += e.eval.queen_file_term;
  if (map_has(e, kPawn, c, f - 1, r)) v += kDuo[rr][f];
  if (map_has(e, kPawn, c, f + 1, r)) v += kDuo[rr][f + 1];
  // The pawn guards this knight. The 8 is given only if the knight's other possible guard is
  // absent, matching the single 8 in knight_terms.
  if (map_has(e, kKnight, c, f - 1, r + up) && !map_has(e, kPawn, c, f - 2, r)) v += 8;
  if (map_has(e, kKnight, c, f + 1, r + up) && !map_has(e, kPawn, c, f + 2, r)) v += 8;
  for (int df : {-1, 1}) {
    const int g = f + df;
    if (g < 0 || g > 7) continue;
    // For a pawn that can still challenge an enemy outpost knight on a neighbouring file. The
    // knight nearest the pawn's own side is taken, and it must be ahead of the pawn. If another
    // own pawn behind it could also challenge, this one changes nothing. A white pawn on e2 facing
    // a black knight on d4, with no such helper, gets 24.
    const std::uint8_t knights = map_file(e, kKnight, en, g) & 0x7e;
    if (!knights) continue;
    const int kr = c ? kTables.highest_rank[knights] : kTables.lowest_rank[knights];
    if (!(c ? kr < r : kr > r)) continue;
    const std::uint8_t below = ranks_behind(c, kr);
    if ((map_file(e, kPawn, c, g + df) & below) || (others & below)) continue;
    v += kKnightOutpost[rel_rank(en, kr)][f];
  }
  const std::uint8_t* bishops = &e.maps[kBishop][c][2];
  const std::uint8_t even = bishops[0] | bishops[2] | bishops[4] | bishops[6];
  const std::uint8_t odd = bishops[1] | bishops[3] | bishops[5] | bishops[7];
  const bool dark = ((even & 0x55) | (odd & 0xaa)) != 0;
  const bool light = ((even & 0xaa) | (odd & 0x55)) != 0;
  // Applies only when the owner's bishops all stand on one square colour; with both colours or no
  // bishop the pattern is skipped.
  if (dark != light) v += dark ? -kTables.cell_pattern[cell] : kTables.cell_pattern[cell];
  const int idx = cell_index88(cell) + 8 * c;
  bool bishop = true;
  // Mirrors the pawn loop in bishop_terms, seen from the pawn. The first bishop found decides, so
  // at most one is charged, and the occupied-square penalty is added once.
  if (map_has(e, kBishop, c, f + 2, r - 2 * up)) {
    v -= e.eval.left_diag[idx];
  } else if (map_has(e, kBishop, c, f + 1, r - up)) {
    v -= 8 + e.eval.left_diag[idx];
  } else if (map_has(e, kBishop, c, f - 2, r - 2 * up)) {
    v -= e.eval.right_diag[idx];
  } else if (map_has(e, kBishop, c, f - 1, r - up)) {
    v -= 8 + e.eval.right_diag[idx];
  } else {
    bishop = false;
  }
  if (bishop && occupied(e, f, r + up)) v -= 16;
  return v;
}

// Terms of a piece (other than a king's put) on a cell, for its owner; the
// occupancy toggle included.
Score piece_terms(Engine& e, int k, int piece, int cell, bool captured) {
  // The map bit is flipped before the terms are computed, and the same call serves removal and
  // placement, so every call must match a real change of the board or the maps drift. eval_put
  // handles queens and kings itself.
  switch (piece & 7) {
    case kPawn:
      return pawn_common_terms(e, k, piece, cell);
    case kKnight:
      map_toggle(e, piece, cell);
      return knight_terms(e, piece, cell);
    case kBishop:
      map_toggle(e, piece, cell);
      return bishop_terms(e, k, piece, cell, captured);
    case kRook:
      map_toggle(e, piece, cell);
      return rook_terms(e, piece, cell);
    case kQueen:
      map_toggle(e, piece, cell);
      return queen_terms(e, piece, cell);
    default:
      map_toggle(e, piece, cell);
      return king_terms(e, k, piece, cell);
  }
}

}  // namespace

// The slot must still carry the piece that stood on the cell, since kind and colour come from
// slot_piece. A pawn also gives up its pawn_file value here; eval_put has no matching term.
Score eval_remove(Engine& e, int k, int slot, int cell, Score s, std::uint32_t& key, bool captured) {
  const int piece = e.slot_piece[slot];
  if ((piece & 7) == kPawn) s -= e.eval.pawn_file[colour_of_piece(piece)][cell_file(cell)];
  s += piece_terms(e, k, piece, cell, captured) + table_value(e, piece, cell);
  key ^= key_word(piece, cell);
  return s;
}

Score eval_put(Engine& e, int k, int slot, int cell, Score s, std::uint32_t& key, std::uint8_t& flags,
               bool castling, int victim) {
  int piece = e.slot_piece[slot];
  const int c = colour_of_piece(piece);
  if ((piece & 7) == kPawn && rel_rank(c, cell_rank(cell)) == 7) {
    // Promotion: the kind bits choose the piece.
    static constexpr int kPromoted[4] = {kQueen, kRook, kBishop, kKnight};
    static constexpr Score kStep[4] = {-8, -112, -80, -128};
    // Bits 5 and 6 select queen, rook, bishop or knight, and 0x80 is then set. Flags 0x40 mean
    // choice 2, a bishop, and become 0xc0. The slot is respecialised before the switch, so maps,
    // table and key all see the new piece.
    const int choice = (flags >> 5) & 3;
    flags = static_cast<std::uint8_t>((flags & 0x1f) | 0x80 | (choice << 5));
    piece = kPromoted[choice] | (piece & kBlackPiece);
    specialise_slot(e, slot, piece);
    s += kStep[choice];
  }
  switch (piece & 7) {
    case kPawn:
      s += pawn_common_terms(e, k, piece, cell);
      break;
    case kQueen:
      map_toggle(e, piece, cell);
      // The extra 8 has no counterpart on removal, so it is not cancelled when the queen leaves; a
      // promotion to queen pays it on top of its own step.
      s += queen_terms(e, piece, cell) - 8;
      break;
    case kKing: {
      const Score m2 = e.eval.king_move_term;
      if (castling) {
        s += castling_shelter(e, c, cell);  // -M2 for the castling, +M2 as a king move without rights
      } else {
        // Rights are read from the previous record, as they stood before this king move.
        const std::uint8_t rights = e.rec(k - 1).castling & (c ? (kCastleBL | kCastleBS) : (kCastleWL | kCastleWS));
        if (!rights) {
          s += m2;
        } else {
          const int queen_slot = first_slot(c ? kWhiteBit : kBlackBit) + 1;
          // The captured slot may still have a cell at this point, so the victim is excluded
          // explicitly; a king taking the queen counts as having none to face.
          const bool queen = e.slot_cell[queen_slot] != 0 && (e.slot_piece[queen_slot] & 7) == kQueen &&
                             queen_slot != victim;
          if (queen) {
            s += 3 * m2;
          } else {
            // The subtraction cancels the table value added at the end, leaving a flat 4096 for
            // the king on any square. The mark must be set before king_terms runs below, which
            // then dirties all files, and eval_pawn_files reads the same record.
            s += 4096 - table_value(e, piece, cell);
            e.rec(k - 1).castling |= kEndgameMark;
          }
        }
      }
      e.rec(k).king = cell;
      map_toggle(e, piece, cell);
      s += king_terms(e, k, piece, cell);
      break;
    }
    default:
      s += piece_terms(e, k, piece, cell, false);
      break;
  }
  s += table_value(e, piece, cell);
  key ^= key_word(piece, cell);
  return s;
}

namespace {

// One side's pawn-structure terms for file f, in units of 8.
int side_file_terms(const Engine& e, int c, int f, bool endgame) {
  // Works in relative ranks, so one body serves both sides. The file falls into one of four cases:
  // no own pawn, a passed front pawn, a front pawn with no enemy pawn on the file, or one sharing
  // it with an enemy pawn. Each case returns on its own.
  const int en = c ^ 1;
  // Pawn bytes in relative ranks (bit 0 = the side's first rank).
  auto rel_byte = [&](int kind, int colour, int file) -> std::uint8_t {
    const std::uint8_t b = map_file(e, kind, colour, file);
    return c ? kBytes.reverse[b] : b;
  };
  auto has = [&](std::uint8_t b, int rr) { return rr >= 0 && rr < 8 && ((b >> rr) & 1); };
  const std::uint8_t own = rel_byte(kPawn, c, f);
  const std::uint8_t own_l = rel_byte(kPawn, c, f - 1), own_r = rel_byte(kPawn, c, f + 1);
  const std::uint8_t enemy = rel_byte(kPawn, en, f);
  const std::uint8_t en_l = rel_byte(kPawn, en, f - 1), en_r = rel_byte(kPawn, en, f + 1);
  const int own_rooks = kBytes.count[map_file(e, kRook, c, f)];
  const bool enemy_rook = map_file(e, kRook, en, f) != 0;
  int t = 0;
  // Returning here also keeps front and rear from being taken from an empty byte. Two rooks on a
  // fully open file add 14 units, 112 in score, beyond the tables.
  if (!own) {
    t += e.eval.no_pawn_file[c][f];
    if (own_rooks) {
      t += e.eval.rook_file[c][f] * (own_rooks >= 2 ? 2 : 1);
      if (!enemy) {
        t += 4;
        if (own_rooks >= 2) t += 10;
      }
    }
    return t;
  }
  const int front = kTables.highest_rank[own];
  const int rear = kTables.lowest_rank[own];
  const int count = kBytes.count[own];
  const std::uint8_t sides = own_l | own_r;
  const std::uint8_t en_sides = en_l | en_r;
  auto abs_rank = [&](int rr) { return c ? 7 - rr : rr; };
  auto enemy_piece_at = [&](int rr) {
    if (rr < 0 || rr > 7) return 0;
    const int v = e.board[cell_of(f, abs_rank(rr))];
    return holds_enemy(v, c ? kBlackBit : kWhiteBit) ? v : 0;
  };
  auto tbl = [&](const FileTable& table, int rr) { return static_cast<int>(table[rr][f]); };
  if (count > 1) {
    t -= 8;
    if (!has(sides, rear) && !has(sides, rear - 1)) t -= tbl(kBackward, rear);
    if (has(sides, rear + 1)) t += 2;
    if (own_rooks) t -= 1;
  }
  // Enemy pawns on neighbouring files matter from two ranks ahead, where they guard the next
  // square. One rank ahead they can be captured, so a white pawn on e5 passes one on d6 but not on
  // d7.
  const bool passed = (enemy & static_cast<std::uint8_t>(0xff << (front + 1))) == 0 &&
                      (front + 2 > 7 || (en_sides & static_cast<std::uint8_t>(0xff << (front + 2))) == 0);
  if (passed) {
    t += tbl(kPassed, front);
    if (enemy_piece_at(front + 1)) t -= tbl(kBlockedPasser, front);
    if (own_rooks && count == 1) t += (c && front == 4) ? kRookBehindBlack4[f] : tbl(kRookBehind, front);
    if (has(sides, front)) t += tbl(kDuoPasser, front);
    if (has(sides, front - 1)) t += tbl(kProtectedPasser, front);
    if (has(sides, front + 1)) t += tbl(kChainPasser, front);
    if (endgame) {
      const int own_king = e.slot_cell[first_slot(c ? kBlackBit : kWhiteBit)];
      const int enemy_king = e.slot_cell[first_slot(c ? kWhiteBit : kBlackBit)];
      // A race to the square on the seventh rank: steps the pawn needs against the enemy king's
      // distance, where a king on the last two ranks counts files only. White pawn e5, kings e6
      // and a8: d = 2 and dist = 4 give 8, plus 3, then y = 4 - 1 = 3 gives 12, so 23 units.
      const int d = 6 - front;
      const int seventh = cell_of(f, abs_rank(6));
      const int ekr = rel_rank(c, cell_rank(enemy_king));
      const int ef = cell_file(enemy_king) - f;
      const int dist = ekr >= 6 ? (ef < 0 ? -ef : ef) : distance(enemy_king, seventh);
      const int x = d - dist;
      t += x < 0 ? -4 * x : -x;
      t += 3;
      const int y = dist - distance(own_king, cell_of(f, abs_rank(front / 2 + 4)));
      t += y >= 0 ? 4 * y : y;
    }
    if (enemy_rook) t -= 2;
    return t;
  }
  const bool attacked_front = has(en_sides, front + 1);
  const bool enemy_on_file = enemy != 0;
  if (attacked_front) {
    if (has(en_r, front + 1)) t += tbl(kAttackedCandidate, front);
    // The front pawn can be exchanged, so a single pawn is scored as if its file had already lost
    // it, with the rook getting less if an enemy pawn would remain. With doubled pawns, half the
    // penalty is returned.
    if (count == 1) {
      t += e.eval.no_pawn_file[c][f];
      if (own_rooks) t += e.eval.rook_file[c][f] - (enemy_on_file ? 2 : 0);
    } else {
      t += 4;
    }
  }
  const bool pressed_two = has(en_sides, front + 2);
  // Support from one or two ranks behind ends the scoring. Isolated or unsupported pawns pay for a
  // blocker and for a guarded next square. An isolated white d4 facing a knight on d5 and a pawn
  // on e6 gets -3 - 4 - 5 = -12 units.
  if (!enemy_on_file) {
    int step = 3;
    if (!sides) {
      t -= 3;
      step = 4;
    } else {
      if (has(sides, front - 1)) return t;
      t -= 1;
      if (has(sides, front - 2)) return t;
      if (has(sides, front)) step = 5;
      else t -= tbl(kBackward, front);
      if (step == 3) step = 4;
    }
    if (step == 4) {
      if (enemy_piece_at(front + 1)) t -= tbl(kBlocked, front);
      if (pressed_two) {
        t -= (c && front == 4) ? kAttackedBackwardBlack4[f] : tbl(kAttackedBackward, front);
        return t;
      }
    }
    if (own_rooks) t += tbl(kHalfOpenRook, front);
    // Reached with a guarded next square only by a pawn that has a neighbour beside it; the others
    // returned above.
    if (pressed_two) t -= tbl(kBackward, front);
    return t;
  }
  // Not passed, an enemy pawn on the file.
  int step = 4;
  if (!sides) {
    t -= 2;
  } else {
    if (has(sides, front)) return t;
    if (has(sides, front - 1)) {
      step = 5;
    } else {
      t -= 1;
      if (has(sides, front - 2)) step = 5;
    }
  }
  if (step == 4) {
    if (pressed_two) t -= tbl(kPressured, front);
    const int blocker = enemy_piece_at(front + 1);
    if (blocker) {
      if ((e.slot_piece[blocker] & 7) == kPawn) {
        // Step 6 means an enemy pawn is directly ahead. Any other blocker is charged through
        // kBlocked, and the test below then ends the scoring.
        step = 6;
      } else {
        t -= tbl(kBlocked, front);
      }
    }
  }
  if (step != 6) {
    if (!has(enemy, front + 1)) return t;
  }
  // The rammed table already holds white's view of the pair, so it is added in white's pass alone;
  // adding it for black too would cancel or double it.
  if (c == 0 && !has(sides, front)) t += e.eval.rammed[front][f];
  return t;
}

}  // namespace

int pawn_file_value(const Engine& e, int f, bool endgame) {
  int v = side_file_terms(e, 0, f, endgame) - side_file_terms(e, 1, f, endgame);
  // The value is stored in a signed byte, so it is clamped before the difference is taken;
  // otherwise the stored value and the score would part.
  if (v > 127) v = 127;
  if (v < -128) v = -128;
  return v;
}

// The record's pawn_files must hold the values from before the move, because only the change is
// added. A file going from 3 to -2 gives -5 units: -40 when white moves at k, +40 when black does.
Score eval_pawn_files(Engine& e, int k, std::uint8_t mask, Score s) {
  Ply& p = e.rec(k);
  const bool endgame = (e.rec(k - 1).castling & kEndgameMark) != 0;
  int sum = 0;
  for (int f = 0; f < 8; ++f) {
    if (!(mask & (1 << f))) continue;
    const int v = pawn_file_value(e, f, endgame);
    sum += v - p.pawn_files[f];
    p.pawn_files[f] = static_cast<std::int8_t>(v);
  }
  return p.side == kWhiteBit ? s + sum * 8 : s - sum * 8;
}

BELVANE_NAMESPACE_END
