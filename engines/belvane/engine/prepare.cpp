// Root preparation of the evaluation tables.  The white tables are built for
// a board by one routine; black's come from the same routine run on the
// colour-mirrored board.
#include "belvane/engine/prepare.h"

#include <cstdlib>
#include <cstring>

#include "belvane/engine/evaluate.h"

// Builds the evaluation tables for the root position and the root score that goes with them.
// prepare_root_eval reads the board into 64 piece codes, picks the game phase from the material,
// then fills the tables through build_white, once on the mirrored board for black and once on the
// real one, or through build_mating for two special material codes. root_value then scores the
// position while the piece tables hold square terms alone, and the material values are added last.
// The steps share e.eval and record 0, and their order matters, since later ones add to or read
// what earlier ones left.
BELVANE_NAMESPACE_BEGIN
namespace {

using Grid = std::int8_t[8][8];  // rank 8 first, files a to h

// Grid values are in units of 8, because Writer multiplies them on the way into a table. The 8 for
// a pawn on e7 becomes 64, a quarter of the 256 that root_value takes as the pawn's base.
constexpr Grid kPawnMiddle = {{0, 0, 0, 0, 0, 0, 0, 0},     {7, 7, 8, 8, 8, 8, 7, 7},
                              {4, 4, 6, 7, 7, 6, 4, 4},     {1, 1, 2, 5, 5, 2, 1, 1},
                              {-2, 0, 2, 5, 5, 2, 0, -2},   {0, -1, 1, 1, 1, 0, -1, 1},
                              {-2, -2, -1, -1, -1, 0, -1, -2}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kPawnEnd = {{0, 0, 0, 0, 0, 0, 0, 0},         {7, 6, 5, 4, 4, 5, 6, 7},
                           {4, 3, 2, 2, 2, 2, 3, 4},         {2, 1, 1, 1, 1, 1, 1, 2},
                           {0, 0, 0, 0, 0, 0, 0, 0},         {-1, -1, -1, -1, -1, -1, -1, -1},
                           {-2, -2, -2, -2, -2, -2, -2, -2}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kKnightGrid = {{-2, 2, 4, 4, 4, 4, 2, -2}, {0, 4, 6, 6, 6, 6, 4, 0},   {0, 4, 8, 12, 12, 8, 4, 0},
                          {0, 4, 10, 10, 10, 10, 4, 0}, {-1, 4, 6, 8, 8, 6, 4, -1}, {1, 4, 5, 6, 6, 6, 4, 1},
                          {-1, 3, 4, 4, 4, 4, 3, -1},   {0, 0, 1, 1, 1, 1, -1, -2}};
constexpr Grid kBishopGrid = {{2, 0, 1, 2, 2, 1, 0, 2}, {0, 3, 4, 4, 4, 4, 3, 0}, {2, 4, 5, 6, 6, 5, 4, 2},
                          {1, 3, 6, 6, 6, 6, 4, 1}, {3, 4, 4, 5, 5, 5, 4, 3}, {5, 4, 6, 5, 5, 6, 5, 4},
                          {3, 7, 6, 2, 3, 4, 8, 3}, {4, 0, 2, 0, 0, 0, 0, 6}};
constexpr Grid kRookGrid = {{3, 3, 3, 4, 4, 3, 3, 3}, {2, 2, 2, 3, 3, 2, 2, 2}, {1, 1, 1, 2, 2, 1, 1, 1},
                        {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0},
                        {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}};
constexpr Grid kQueenGrid = {{0, 0, 2, 2, 2, 2, 0, 0}, {0, 2, 2, 3, 3, 2, 2, 0}, {0, 2, 4, 5, 5, 4, 2, 0},
                         {2, 2, 3, 3, 3, 3, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 3, 4, 4, 4, 4, 4, 0},
                         {0, 2, 4, 4, 4, 4, 2, 0}, {0, 0, 0, 2, 2, 0, 0, 0}};
constexpr Grid kKingMiddle = {{6, 6, 4, 2, 0, 1, 6, 7},          {4, 4, 0, -4, -4, -2, 6, 6},
                              {-2, -2, -4, -8, -8, -4, -2, -2},  {-4, -6, -8, -12, -12, -8, -6, -4},
                              {-4, -6, -8, -12, -12, -8, -6, -4}, {-2, -2, -4, -8, -8, -4, -2, -2},
                              {4, 4, 0, -4, -4, -2, 6, 6},        {6, 7, 4, 2, 0, 1, 6, 7}};
constexpr Grid kKingEnd = {{2, 4, 6, 8, 8, 6, 4, 2},      {4, 6, 8, 10, 10, 8, 6, 4},   {6, 8, 10, 12, 12, 10, 8, 6},
                           {8, 10, 12, 14, 14, 12, 10, 8}, {8, 10, 12, 14, 14, 12, 10, 8}, {6, 8, 10, 12, 12, 10, 8, 6},
                           {4, 6, 8, 10, 10, 8, 6, 4},     {2, 4, 6, 8, 8, 6, 4, 2}};
// Antisymmetric about rank 4: d6 holds 4 and d2 holds -4, d5 holds 2 and d3 holds -2, and rank 4
// is zero. A change to one row needs the opposite change in its partner to keep this.
constexpr Grid kRammed = {{0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0, 0},       {-2, 0, 2, 4, 4, 2, 0, -2},
                          {-1, 1, 1, 2, 2, 1, 1, -1},      {0, 0, 0, 0, 0, 0, 0, 0},       {1, -1, -1, -2, -2, -1, -1, 1},
                          {2, 0, -2, -4, -4, -2, 0, 2},    {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kLeftDiagonal = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 1, 3, 0}, {0, 0, 1, 1, 1, 1, 3, 0},
                                {0, 0, 1, 1, 1, 1, 3, 0}, {0, 0, 0, -1, 1, 1, 3, 0}, {0, 0, 1, 2, 2, 2, 3, 0},
                                {0, 1, 2, 2, 2, 3, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kRightDiagonal = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 3, 1, 1, 1, 1, 0, 0}, {0, 3, 1, 1, 1, 1, 0, 0},
                                 {0, 3, 1, 1, 1, 1, 0, 0}, {0, 3, 1, 1, -1, 0, 0, 0}, {0, 3, 2, 2, 2, 1, 0, 0},
                                 {0, 3, 3, 2, 2, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kQueenKingSide = {{-1, 2, 3, 4, 5, 6, 6, 6},     {-1, -1, 1, 2, 3, 6, 6, 6}, {-1, -1, -1, 0, 2, 4, 6, 4},
                                 {-2, -2, -1, 1, 2, 3, 3, 4},   {-2, -2, -1, 1, 2, 2, 3, 3}, {-2, -2, -1, 1, 1, 2, 3, 2},
                                 {-2, -1, 0, 1, 0, 0, 0, 0},    {-1, -1, -1, -1, -1, 0, 0, 0}};
constexpr Grid kKnightKingSide = {{0, 0, 0, 0, 0, 2, 2, 0}, {0, 0, 0, 0, 1, 2, 2, 0}, {0, 0, 0, 0, 3, 4, 3, 1},
                                  {0, 0, 0, 0, 2, 3, 1, 1}, {-1, 0, 0, 0, 1, 2, 1, 0}, {0, 0, 0, 0, 0, -1, 1, 0},
                                  {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kBishopKingSide = {{0, 0, 0, 0, 0, 0, 3, 3}, {0, 0, 0, 0, 0, 2, 3, 0}, {0, 0, 0, 0, 2, 3, 1, 0},
                                  {0, 0, 0, 2, 3, 2, 1, 0}, {0, 0, 1, 2, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 0, 0, 0},
                                  {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0}};
constexpr Grid kQueenQueenSide = {{6, 6, 6, 5, 4, 3, 2, 1},     {6, 6, 6, 3, 2, 1, -1, -1},  {4, 6, 4, 2, 1, -1, -1, -2},
                                  {4, 4, 3, 2, 1, -1, -2, -2},  {3, 3, 2, 2, 1, -1, -2, -2}, {2, 3, 2, 1, 2, -1, -2, -2},
                                  {0, 0, 0, 0, 1, 1, -1, -1},   {0, 0, 0, 0, 0, -1, -1, -1}};
constexpr Grid kKnightQueenSide = {{0, 2, 2, 0, 0, 0, 0, 0}, {0, 2, 2, 1, 0, 0, 0, 0}, {1, 3, 4, 3, 0, 0, 0, 0},
                                   {2, 2, 4, 2, 1, 0, 0, 0}, {0, 1, 2, 1, 0, 0, 0, 0}, {0, 1, -1, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Grid kBishopQueenSide = {{3, 3, 0, 0, 0, 0, 0, 0}, {0, 3, 2, 0, 0, 0, 0, 0}, {0, 1, 3, 2, 1, 0, 0, 0},
                                   {0, 1, 2, 3, 2, 1, 0, 0}, {0, 0, 1, 1, 2, 1, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 0},
                                   {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 1, 1}};
// Around a king: rank offset +3 .. -3 (rows), file offset -3 .. +3.
constexpr std::int8_t kProximity[7][7] = {{1, 2, 3, 4, 3, 2, 1}, {2, 4, 5, 6, 5, 4, 2}, {3, 5, 7, 8, 7, 5, 3},
                                          {4, 6, 8, 10, 8, 6, 4}, {3, 5, 7, 8, 7, 5, 3}, {2, 4, 5, 6, 5, 4, 2},
                                          {1, 2, 3, 4, 3, 2, 1}};

// Squares rank * 8 + file.
constexpr int sq(int f, int r) { return r * 8 + f; }
constexpr int A1 = 0, B1 = 1, C1 = 2, F1 = 5, G1 = 6, H1 = 7, A2 = 8, B2 = 9, C2 = 10, D2 = 11, E2 = 12,
              F2 = 13, G2 = 14, H2 = 15, A3 = 16, B3 = 17, C3 = 18, D3 = 19, E3 = 20, F3 = 21, G3 = 22, H3 = 23,
              A4 = 24, B4 = 25, D4 = 27, E4 = 28, H4 = 31, B5 = 33, G5 = 38, A6 = 40, B6 = 41, C6 = 42, F6 = 45,
              G6 = 46, H6 = 47, A7 = 48, B7 = 49, G7 = 54, H7 = 55;

// A board as the preparation sees it: piece codes by square with its maps.
struct PrepBoard {
  // Inside the struct this name hides the function sq, so the members index the array while the
  // free functions below call sq(file, rank).
  std::uint8_t sq[64];
  std::uint8_t flags;  // king wings
  // One byte per file, with bit r standing for rank index r. A lone white pawn on d4 rammed by an
  // unflanked pawn on d5 sets bit 3 of entry 3, the bit build_white tests.
  std::uint8_t blocked_white[8];
  int white_king, black_king;
  bool has(int s, int piece) const { return sq[s] == piece; }
  bool white_pawn(int s) const { return sq[s] == kPawn; }
  bool black_pawn(int s) const { return sq[s] == (kPawn | kBlackPiece); }
};

PrepBoard make_board(const std::uint8_t* squares, bool endgame) {
  PrepBoard b{};
  std::memcpy(b.sq, squares, 64);
  for (int s = 0; s < 64; ++s) {
    if (b.sq[s] == kKing) b.white_king = s;
    if (b.sq[s] == (kKing | kBlackPiece)) b.black_king = s;
  }
  // Wing flags exist outside the endgame alone. Files a to c count as queen side, g and h as king
  // side; a king on d, e or f sets neither flag, so the two flags of a colour exclude each other.
  if (!endgame) {
    const int wf = b.white_king & 7, bf = b.black_king & 7;
    if (wf >= 6) b.flags |= kPrepWhiteKingSide;
    if (wf <= 2) b.flags |= kPrepWhiteQueenSide;
    if (bf >= 6) b.flags |= kPrepBlackKingSide;
    if (bf <= 2) b.flags |= kPrepBlackQueenSide;
  }
  // White pawns alone on their file group, rammed by a black pawn that no
  // other black pawn flanks.
  for (int f = 0; f < 8; ++f)
    for (int r = 1; r < 7; ++r) {
      // The rank loop stops at index 6, so r + 1 stays on the board.
      if (!b.white_pawn(sq(f, r)) || !b.black_pawn(sq(f, r + 1))) continue;
      bool alone = true;
      for (int rr = 0; rr < 8; ++rr)
        if ((f > 0 && b.white_pawn(sq(f - 1, rr))) || (f < 7 && b.white_pawn(sq(f + 1, rr)))) alone = false;
      // A black flanker matters just on the rammer's own rank, whereas a white pawn on a
      // neighbouring file spoils the case from whatever rank it stands on.
      if ((f > 0 && b.black_pawn(sq(f - 1, r + 1))) || (f < 7 && b.black_pawn(sq(f + 1, r + 1)))) alone = false;
      if (alone) b.blocked_white[f] |= static_cast<std::uint8_t>(1 << r);
    }
  return b;
}

// Table language: every value added is multiplied by 8 unless said.
struct Writer {
  std::int32_t* t;  // a board-shaped table, the half of one colour
  // A table row is 16 entries wide: 8 files for white, then 8 for black. The pointer already
  // includes the colour's offset, so e4 (square 28) lands at 3 * 16 + 4 = 52 within the half.
  // Values accumulate, which lets grids and single-square corrections be stacked in whatever
  // order.
  void at(int s, int v) const { t[(s >> 3) * 16 + (s & 7)] += v * 8; }
  void grid(const Grid& g) const {
    for (int r = 0; r < 8; ++r)
      for (int f = 0; f < 8; ++f) at(sq(f, r), g[7 - r][f]);
  }
  void everywhere(int v) const {
    for (int s = 0; s < 64; ++s) at(s, v);
  }
  // Runs from s to rank 8 on the same file, including s itself.
  void ray_up(int s, int v) const {
    for (; s < 64; s += 8) at(s, v);
  }
  void proximity(int king) const {
    for (int dr = 3; dr >= -3; --dr)
      for (int df = -3; df <= 3; ++df) {
        // The king's own square gets 10, its neighbours 8 or 7. Squares beyond the edge are
        // dropped, as a wrapped file would land on another rank.
        const int f = (king & 7) + df, r = (king >> 3) + dr;
        if (f >= 0 && f < 8 && r >= 0 && r < 8) at(sq(f, r), kProximity[3 - dr][df + 3]);
      }
  }
  // The queen's pattern around the enemy king.
  void queen_pattern(int king) const {
    static constexpr std::int8_t kRows[6][6] = {{6, 6, 4, 3, 2, 1}, {6, 5, 4, 2, 1, 0}, {4, 4, 3, 2, 1, 0},
                                                {3, 2, 2, 2, 1, 0}, {2, 1, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 0}};
    // The distances index kRows, so both loops must keep them within 0 to 5. The pattern is
    // symmetric in files but reaches one rank further up than down: five ranks above the king the
    // single nonzero entry is the one on his own file.
    for (int dr = -4; dr <= 5; ++dr)
      for (int df = -5; df <= 5; ++df) {
        const int adr = dr < 0 ? -dr : dr, adf = df < 0 ? -df : df;
        const int v = kRows[adr][adf];
        const int f = (king & 7) + df, r = (king >> 3) + dr;
        if (v && f >= 0 && f < 8 && r >= 0 && r < 8) at(sq(f, r), v);
      }
  }
};

Writer half(std::int32_t* table, int colour) { return Writer{table + 8 * colour}; }

// The white tables (and the few black terms they carry) for board b.
void build_white(EvalTables& t, const PrepBoard& b, bool endgame) {
  // Expects the white halves to be zero on entry, since the grids add to them, while the file
  // tables at index 0 are simply assigned. Called for the mirrored board, the same code yields
  // black's values, so nothing here may depend on which real colour is being built.
  const Writer pawn = half(t.piece[0], 0), knight = half(t.piece[1], 0), bishop = half(t.piece[2], 0),
               rook = half(t.piece[3], 0), queen = half(t.piece[4], 0), king = half(t.piece[5], 0);
  const bool wks = b.flags & kPrepWhiteKingSide, wqs = b.flags & kPrepWhiteQueenSide;
  const bool bks = b.flags & kPrepBlackKingSide, bqs = b.flags & kPrepBlackQueenSide;
  pawn.grid(endgame ? kPawnEnd : kPawnMiddle);
  // With the shelter intact the step h2-h3 is made more attractive: the grid difference of 3 grows
  // to 5, or from 24 to 40 once scaled.
  if (!endgame && wks && b.white_pawn(F2) && b.white_pawn(G2) && b.white_pawn(H2)) {
    pawn.at(H2, -1);
    pawn.at(H3, 1);
  }
  knight.grid(kKnightGrid);
  bishop.grid(kBishopGrid);
  // Takes back part of what kBishopGrid gives on the long diagonals: g2 falls from 8 to 5 and b2
  // from 7 to 4.
  if (endgame) {
    bishop.at(G2, -3);
    bishop.at(F3, -1);
    bishop.at(H1, -1);
    bishop.at(B2, -3);
    bishop.at(A1, -1);
  }
  half(t.left_diag, 0).grid(kLeftDiagonal);
  half(t.right_diag, 0).grid(kRightDiagonal);
  // A fixed pawn on d4 lowers these light squares on the queen side for the bishop.
  if (b.blocked_white[3] & (1 << 3)) {
    bishop.at(B5, -2);
    bishop.at(A4, -3);
    bishop.at(B3, -3);
    bishop.at(A2, -3);
  }
  // The rammed pair on d3 and d4 closes the diagonal from a1, so the dark squares behind d4 lose
  // value, unless the white king stands on the queen side.
  if (b.white_pawn(D3) && b.black_pawn(D4) && !wqs) {
    bishop.at(B2, -3);
    bishop.at(A1, -3);
    bishop.at(C3, -3);
  }
  // The mirror case of the d4 pawn: a fixed pawn on e4 lowers dark squares on the king side. The
  // light squares behind e4 on the diagonal to h1 follow, except when the white king is on the
  // queen side.
  if (b.blocked_white[4] & (1 << 3)) {
    bishop.at(G5, -2);
    bishop.at(H4, -3);
    bishop.at(G3, -3);
    bishop.at(H2, -3);
    if (!wqs) {
      bishop.at(G2, -2);
      bishop.at(H1, -2);
      bishop.at(F3, -2);
    }
  }
  rook.grid(kRookGrid);
  // Squares 0 to 7 are the first rank, so here f alone serves as the square.
  if (!endgame)
    for (int f = 0; f < 8; ++f) rook.at(f, 1);
  queen.grid(kQueenGrid);
  queen.queen_pattern(b.black_king);
  if (endgame) {
    king.grid(kKingEnd);
    king.proximity(b.black_king);
  } else {
    king.grid(kKingMiddle);
    if (bks) {
      queen.grid(kQueenKingSide);
      const bool closed = (b.white_pawn(E2) || b.white_pawn(E3) || b.white_pawn(E4)) &&
                          (b.black_pawn(G6) || b.black_pawn(G7)) && (b.black_pawn(H6) || b.black_pawn(H7));
      // A flat bonus does not steer the queen to a square; it raises her worth by 5 * 8 = 40 on
      // the whole board when the listed pawns do not make the position closed.
      if (!closed) queen.everywhere(5);
      knight.grid(kKnightKingSide);
      bishop.grid(kBishopKingSide);
    }
    if (bqs) {
      queen.grid(kQueenQueenSide);
      const bool closed = (b.black_pawn(A6) || b.black_pawn(A7)) && (b.black_pawn(B6) || b.black_pawn(B7));
      if (!closed) queen.everywhere(4);
      knight.grid(kKnightQueenSide);
      bishop.grid(kBishopQueenSide);
    }
  }
  if (b.has(H1, kRook) && (b.white_pawn(H2) || b.white_pawn(H3) || b.white_pawn(H4)) &&
      (b.white_king == F1 || b.white_king == G1 || b.white_king == F2 || b.white_king == G2)) {
    // The rook shut in on h1 is charged to white by making the black queen worth 32 more
    // everywhere. The king squares then reward leaving g1: g1 loses 16 while f2, g2 and h2 gain
    // 64.
    half(t.piece[4], 1).everywhere(4);
    king.at(F2, 8);
    king.at(G2, 8);
    king.at(H2, 8);
    king.at(G1, -2);
  }
  // Per-file tables by the kings' wings.
  static constexpr std::int8_t kPawnFile[4][8] = {{-16, -16, 0, 8, 8, -16, -16, -16},
                                                  {0, 8, 0, 8, 8, -32, -32, -32},
                                                  {-40, -40, -40, 8, 8, 8, 8, 16},
                                                  {8, 0, 0, -8, -8, 0, 0, 8}};
  static constexpr std::int8_t kNoPawn[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, -4, -4},
                                                {-5, -4, -3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
  static constexpr std::int8_t kRookFile[4][8] = {{5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 6, 7, 8, 9},
                                                  {11, 11, 11, 7, 5, 5, 5, 5}, {8, 8, 8, 8, 8, 8, 8, 8}};
  static constexpr std::int8_t kNoPawnExtra[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 3, 4, 5},
                                                     {6, 5, 4, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
  // Row index for the four tables above: 0 for a king on neither wing, 1 king side, 2 queen side,
  // 3 endgame. No wing flag is set in the endgame, but that case is tested first all the same.
  const int white_wing = endgame ? 3 : wks ? 1 : wqs ? 2 : 0;
  const int black_wing = endgame ? 3 : bks ? 1 : bqs ? 2 : 0;
  bool white_rook_f = false;
  for (int r = 0; r < 8; ++r) white_rook_f |= b.has(sq(5, r), kRook);
  for (int f = 0; f < 8; ++f) {
    int pf = kPawnFile[white_wing][f];
    // With the king on the king side, the f-file entry of -32 becomes 8 when a white rook stands
    // on that file, on whatever rank.
    if (f == 5 && wks && white_rook_f) pf += 40;
    t.pawn_file[0][f] = static_cast<std::int8_t>(pf);
    int np = kNoPawn[white_wing][f];
    // The extra counts when the kings are on different wings. White on the king side against black
    // on the queen side gives the a-file 0 + 6 = 6 and leaves the h-file at -4.
    if (white_wing != black_wing) np += kNoPawnExtra[black_wing][f];
    t.no_pawn_file[0][f] = static_cast<std::int8_t>(np);
    // Rook files are chosen by the enemy king's wing: against a king side king the h-file gives 9
    // and the a-file 5.
    t.rook_file[0][f] = kRookFile[black_wing][f];
  }
}

// The mirrored build moves into the other colour's halves, ranks reversed.
void swap_into(EvalTables& out, const EvalTables& in) {
  auto board_swap = [](std::int32_t* dst, const std::int32_t* src) {
    for (int r = 0; r < 8; ++r)
      for (int f = 0; f < 8; ++f) {
        // Both the half and the rank change, so the mirrored build's white entry for e4 becomes
        // the black entry for e5. These are assignments and wipe what out held in both halves.
        dst[r * 16 + f] = src[(7 - r) * 16 + f + 8];
        dst[r * 16 + f + 8] = src[(7 - r) * 16 + f];
      }
  };
  for (int i = 0; i < 6; ++i) board_swap(out.piece[i], in.piece[i]);
  board_swap(out.left_diag, in.left_diag);
  board_swap(out.right_diag, in.right_diag);
  for (int f = 0; f < 8; ++f) {
    out.pawn_file[0][f] = in.pawn_file[1][f];
    out.pawn_file[1][f] = in.pawn_file[0][f];
    out.no_pawn_file[0][f] = in.no_pawn_file[1][f];
    out.no_pawn_file[1][f] = in.no_pawn_file[0][f];
    out.rook_file[0][f] = in.rook_file[1][f];
    out.rook_file[1][f] = in.rook_file[0][f];
  }
}

void build_rammed(EvalTables& t, std::uint8_t flags) {
  // Built in a scratch board of 32-bit values because Writer scales by 8; the final shift takes
  // the factor out again, so the stored bytes are in grid units.
  std::int32_t rammed[128] = {};
  Writer w{rammed};
  w.grid(kRammed);
  if (flags & kPrepBlackKingSide) {
    w.ray_up(G1, -5);
    w.ray_up(H1, -5);
    w.at(F6, 3);
  }
  if (flags & kPrepBlackQueenSide) {
    w.ray_up(A1, -5);
    w.ray_up(B1, -5);
    w.ray_up(C1, -5);
    w.at(C6, 5);
  }
  // White's wing rays have the opposite sign to black's, so with both kings on the same wing the
  // rays cancel and just the single-square terms remain.
  if (flags & kPrepWhiteKingSide) {
    w.ray_up(G1, 5);
    w.ray_up(H1, 5);
    w.at(F2, -5);
  }
  if (flags & kPrepWhiteQueenSide) {
    w.ray_up(A1, 5);
    w.ray_up(B1, 5);
    w.ray_up(C1, 5);
    w.at(C2, -5);
  }
  for (int r = 0; r < 8; ++r)
    for (int f = 0; f < 8; ++f) t.rammed[r][f] = static_cast<std::int8_t>(rammed[r * 16 + f] >> 3);
}

// King, bishop and knight against the bare king: drive the king to a
// corner of the bishop's colour.
void build_mating(EvalTables& t, const std::uint8_t* squares, int attacker) {
  // Fills king, knight and bishop tables alone; the pawn, rook, queen, diagonal and file terms
  // stay at the zero set by the caller.
  const int defender = attacker ^ 1;
  int ak = 0, dk = 0, bishop = 0;
  for (int s = 0; s < 64; ++s) {
    const int code = squares[s];
    if (code == (kKing | (attacker ? kBlackPiece : 0))) ak = s;
    if (code == (kKing | (defender ? kBlackPiece : 0))) dk = s;
    if (code == (kBishop | (attacker ? kBlackPiece : 0))) bishop = s;
  }
  // On a1 file and rank sum to 0, so an even sum marks the colour of a1.
  const bool dark = (((bishop & 7) + (bishop >> 3)) & 1) == 0;
  const Writer dking = half(t.piece[5], defender), aking = half(t.piece[5], attacker);
  for (int s = 0; s < 64; ++s) {
    const int f = s & 7, r = s >> 3;
    // For a bishop of a1's colour, a1 gives |0 + 0 - 7| = 7 and 56 - 56 = 0, while the diagonal
    // from a8 to h1 gives 56. The defending king is thus worth least in the two corners the bishop
    // can cover. The other colour uses f - r, which puts the zeros on a8 and h1.
    dking.at(s, 56 - 8 * std::abs(dark ? f + r - 7 : f - r));
  }
  aking.grid(kKingEnd);
  for (int c = 0; c < 2; ++c) {
    half(t.piece[1], c).grid(kKingEnd);
    half(t.piece[2], c).grid(kKingEnd);
  }
  aking.proximity(dk);
  dking.proximity(ak);
}

}  // namespace

// Returns the score from the side to move's view and fills the pawn file values of record 0 on the
// way. It needs the endgame mark in record 0 to be settled first.
Score root_value(Engine& e) {
  static constexpr Score kBase[7] = {0, 256, 752, 808, 1168, 2304, 4096};
  Score sum[2] = {0, 0};
  std::uint32_t key = 0;
  // Saved so that changes the loop makes to dirty_files do not outlast it.
  const std::uint8_t dirty = e.dirty_files;
  for (int s = kWhiteBit; s < kSlotCount; ++s) {
    const int cell = e.slot_cell[s];
    if (!cell) continue;
    const int piece = e.slot_piece[s];
    const Score v = eval_remove(e, 1, s, cell, 0, key, false);
    // A piece is valued before its own toggle, and the next slot is valued on the changed maps, so
    // the result depends on slot order. The toggles are not taken back here, which a caller has to
    // allow for.
    map_toggle(e, piece, cell);
    sum[(piece & kBlackPiece) ? 1 : 0] += kBase[piece & 7] + (v >> 1);
  }
  e.dirty_files = dirty;
  const int stm = e.rec(1).side == kWhiteBit ? 0 : 1;
  // Clearing the low three bits rounds down to a multiple of 8, also below zero: 13 becomes 8 and
  // -13 becomes -16.
  Score v = (sum[stm] - sum[stm ^ 1]) & ~7;
  const bool endgame = (e.rec(0).castling & kEndgameMark) != 0;
  int files = 0;
  for (int f = 0; f < 8; ++f) {
    const int fv = pawn_file_value(e, f, endgame);
    e.rec(0).pawn_files[f] = static_cast<std::int8_t>(fv);
    files += fv;
  }
  // The file values are summed from white's view, hence the sign change for black; the factor 8
  // keeps the total a multiple of 8.
  return stm == 0 ? v + files * 8 : v - files * 8;
}

void prepare_root_eval(Engine& e) {
  Ply& r0 = e.rec(0);
  // The mark may be left from an earlier root; it is cleared here and set again just in the
  // endgame branch.
  r0.castling &= static_cast<std::uint8_t>(~kEndgameMark);
  EvalTables& t = e.eval;
  std::memset(&t, 0, sizeof t);
  std::uint8_t squares[64];
  std::int32_t code = 0;
  int material[2] = {0, 0}, phase = 0, presence = 0;
  static constexpr int kPawns[7] = {0, 1, 3, 3, 5, 9, 0};
  static constexpr int kPhase[7] = {0, 0, 3, 3, 8, 20, 0};
  for (int s = 0; s < 64; ++s) {
    const int v = e.board[cell_of_square(s)];
    // Cells without a positive slot number count as empty.
    const int piece = v > 0 ? e.slot_piece[v] : 0;
    squares[s] = static_cast<std::uint8_t>(piece);
    if (!piece) continue;
    const int c = (piece & kBlackPiece) ? 1 : 0, kind = piece & 7;
    code += kMaterialCode[piece];
    material[c] += kPawns[kind];
    phase += kPhase[kind];
    if (kind == kPawn) presence |= c ? 0x04 : 0x01;
    else if (kind != kKing) presence |= c ? 0x08 : 0x02;
  }
  r0.material = code;
  t.white_material = static_cast<std::uint8_t>(material[0]);
  t.black_material = static_cast<std::uint8_t>(material[1]);
  t.queen_file_term = -16;
  // A full set of men gives 96, and 56 remain once both queens are gone, which still falls in this
  // first band. Taking one minor piece more gives 53, the second band; losing a pair of rooks
  // instead gives 40, the endgame.
  if (phase >= 56) {
    t.null_margin = 0, t.null_step = 96, t.null_reduction = 3, t.king_move_term = -24;
  } else if (phase >= 48) {
    t.null_margin = 0, t.null_step = 48, t.null_reduction = 3, t.king_move_term = -8;
  } else {
    t.king_move_term = 0;
    t.flags = kPrepEndgame;
    // All four bits mean that both sides have a pawn and a piece besides the king. If one is
    // lacking, null_reduction becomes 0 and kPrepBare is set.
    if (presence == 0x0f) {
      t.null_margin = phase < 16 ? -64 : -32;
      t.null_step = phase < 16 ? 0 : 10;
      t.null_reduction = 2;
    } else {
      t.null_margin = -32, t.null_step = 10, t.null_reduction = 0;
      t.flags |= kPrepBare;
    }
    t.queen_file_term = 16;
    r0.castling |= kEndgameMark;
  }
  const bool endgame = t.flags & kPrepEndgame;
  std::uint8_t wings = 0;
  // The low 16 bits of the material code select the mating tables: 0x10 makes white the attacker,
  // 0x14 black. wings stays 0 on this path.
  if ((code & 0xffff) == 0x10 || (code & 0xffff) == 0x14) {
    build_mating(t, squares, (code & 0xffff) == 0x10 ? 0 : 1);
  } else {
    std::uint8_t mirrored[64];
    for (int s = 0; s < 64; ++s) {
      const int piece = squares[s ^ 56];
      // Flipping the rank bits and the colour bit makes black's position look like white's. Empty
      // squares are kept at 0, since toggling the bit would turn them into a nonzero code.
      mirrored[s] = static_cast<std::uint8_t>(piece ? piece ^ kBlackPiece : 0);
    }
    EvalTables black{};
    build_white(black, make_board(mirrored, endgame), endgame);
    // Has to come before the real build: swap_into overwrites both halves, while build_white adds
    // its white terms, and its black queen term, on top.
    swap_into(t, black);
    const PrepBoard real = make_board(squares, endgame);
    wings = real.flags;
    build_white(t, real, endgame);
  }
  t.flags |= wings;
  build_rammed(t, wings);
  // Record 0 holds the score from the opponent's view, hence the minus. root_value brings in
  // material through its own kBase, so it runs before the loop below puts material into the piece
  // tables.
  r0.score = -root_value(e);
  // Material values by who is ahead.
  static constexpr Score kEqual[6] = {240, 760, 792, 1184, 2304, 4096};
  static constexpr Score kAhead[6] = {248, 752, 784, 1176, 2288, 4096};
  static constexpr Score kBehind[6] = {232, 768, 800, 1192, 2320, 4096};
  for (int c = 0; c < 2; ++c) {
    const int own = material[c], other = material[c ^ 1];
    // The side ahead values its pieces lower and its pawns higher than the side behind. A queen
    // trade then costs it 2288 and the other side 2320, a gain of 32, while a pawn trade costs it
    // 248 against 232, a loss of 16.
    const Score* values = own == other ? kEqual : own > other ? kAhead : kBehind;
    for (int i = 0; i < 6; ++i)
      for (int s = 0; s < 64; ++s) t.piece[i][(s >> 3) * 16 + (s & 7) + 8 * c] += values[i];
  }
}

BELVANE_NAMESPACE_END
