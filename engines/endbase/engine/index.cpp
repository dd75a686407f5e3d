// The symmetry tables and the index formulas.
#include "endbase/engine/index.h"

// Turns the men of a board into the position number by which a database file is read. The men are
// collected as seen by the side to move, fitted to a file's slots, then packed into an index, six
// bits a man. Without pawns all eight symmetries of the board are folded away through tables built
// at compile time; with a pawn only the left-right mirror is.
ENDBASE_NAMESPACE_BEGIN

namespace {

constexpr int transformed(int square, int transform) {
  int row = row_of(square), column = column_of(square);
  if (transform & 1) column = 7 - column;
  if (transform & 2) row = 7 - row;
  return square_at(row, column);
}
constexpr int reflected(int square) { return square_at(column_of(square), row_of(square)); }
constexpr bool on_diagonal(int square) { return row_of(square) == column_of(square); }
constexpr bool below_diagonal(int square) { return row_of(square) > column_of(square); }
constexpr bool next_to(int a, int b) {
  int dr = row_of(a) - row_of(b), dc = column_of(a) - column_of(b);
  return dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

// The king of the side not to move in the a8-d5 quarter on or above the
// a8-h1 diagonal: a8, b8, c8, d8, b7, c7, d7, c6, d6, d5.
constexpr int kClassSquares[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};

// Where a man lands, and the state under which the next man must be looked up.
struct SquareStep {
  std::uint8_t square;
  std::uint8_t state;
};

struct Tables {
  KingSymmetry king[kSquares];
  SquareStep step[3][4][kSquares];  // by state, transform, square
  std::int16_t pair[10][kSquares];  // by class and transformed square of k; 462: no pair
};

constexpr Tables build_tables() {
  Tables t{};
  for (int sq = 0; sq < kSquares; ++sq) {
    // Example: square 48 (a2) has row 6, so transform 2 gives 8; that lies below the diagonal and
    // is reflected to 1, class 1 with state 2.
    int transform = (column_of(sq) >= 4 ? 1 : 0) | (row_of(sq) >= 4 ? 2 : 0);
    int k = transformed(sq, transform);
    int state = on_diagonal(k) ? 1 : below_diagonal(k) ? 2 : 0;
    if (state == 2) k = reflected(k);
    int king_class = 0;
    while (kClassSquares[king_class] != k) ++king_class;
    t.king[sq] = {transform, state, king_class};
  }
  for (int state = 0; state < 3; ++state)
    for (int transform = 0; transform < 4; ++transform)
      for (int sq = 0; sq < kSquares; ++sq) {
        int x = transformed(sq, transform), next = state;
        // State 2 reflects every man and state 0 none. State 1 means all men so far stand on the
        // diagonal, so the first one off it decides for the rest.
        if (state == 2) {
          x = reflected(x);
        } else if (state == 1 && !on_diagonal(x)) {
          if (below_diagonal(x)) {
            x = reflected(x);
            next = 2;
          } else {
            next = 0;
          }
        }
        t.step[state][transform][sq] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(next)};
      }
  int number = 0;
  for (int king_class = 0; king_class < 10; ++king_class) {
    int k = kClassSquares[king_class];
    for (int other = 0; other < kSquares; ++other) {
      // With the first king on the diagonal, the step table has already reflected the other above
      // it. Class 0 thus keeps 33 pairs, 0 to 32, and class 1 starts at 33.
      bool counted = !next_to(k, other) && !(on_diagonal(k) && below_diagonal(other));
      t.pair[king_class][other] = static_cast<std::int16_t>(counted ? number++ : kKingPairs);
    }
  }
  // Reached during constant evaluation, this throw stops the build.
  if (number != kKingPairs) throw "the king pairs are 462";
  return t;
}

constexpr Tables kTables = build_tables();

}  // namespace

KingSymmetry endbase_king_symmetry(int king_square) { return kTables.king[king_square & 63]; }

// With White to move the board is turned half round and the colours swapped, so the side to move
// has the codes plus 8 either way. The count runs on past kMaxMen, though no more men are stored,
// so that matching can refuse the position.
int endbase_collect_men(const Board& b, Man men[kMaxMen]) {
  const bool turn = b.side == kWhite;
  int count = 0;
  for (int sq = 0; sq < kSquares; ++sq) {
    int code = b.squares[turn ? 63 - sq : sq] & 15;
    if (!code) continue;
    if (turn) code ^= kBlackPiece;
    if (count < kMaxMen) men[count] = {sq, code};
    ++count;
  }
  return count;
}

bool endbase_match_material(const int slot_codes[kSlots], const Man* men, int count, int squares[kSlots]) {
  for (int s = 0; s < kSlots; ++s) squares[s] = kNoSquare;
  if (count > kMaxMen) return false;
  for (int m = 0; m < count; ++m) {
    int s = 0;
    while (s < kSlots && (slot_codes[s] != men[m].code || squares[s] != kNoSquare)) ++s;
    if (s == kSlots) return false;
    squares[s] = men[m].square;
  }
  if (squares[kSlotK] == kNoSquare || squares[kSlotk] == kNoSquare) return false;
  // A pawn cannot be left out, as the index is built on its square.
  if (squares[kSlotP1] == kNoSquare && (slot_codes[kSlotP1] & 7) == kPawn) return false;
  // A missing man is put on this king's square, which no real man can share.
  for (int s = kSlotP1; s < kSlots; ++s)
    if (squares[s] == kNoSquare) squares[s] = squares[kSlotK];
  return true;
}

std::int32_t endbase_index_pawnless(const int squares[kSlots]) {
  const KingSymmetry& king = kTables.king[squares[kSlotK] & 63];
  int state = king.state;
  int after[kSlots];
  // The order matters: each man's state passes to the next, and the king must come first to suit
  // the pair table.
  for (int s = kSlotk; s < kSlots; ++s) {
    const SquareStep& step = kTables.step[state][king.transform][squares[s] & 63];
    after[s] = step.square;
    state = step.state;
  }
  std::int32_t pair = kTables.pair[king.king_class][after[kSlotk]];
  if (pair == kKingPairs) return kNoIndex;
  return (pair << 18) | (after[kSlotP1] << 12) | (after[kSlotP2] << 6) | after[kSlotP3];
}

std::int32_t endbase_index_pawn(const int squares[kSlots]) {
  int sq[kSlots];
  // XOR with 7 flips the column only. A pawn on g5 (30) becomes b5 (25), giving file_row 6 + 3 - 1
  // = 8 of 0 to 23.
  const int mirror = column_of(squares[kSlotP1]) >= 4 ? 7 : 0;
  for (int s = 0; s < kSlots; ++s) sq[s] = (squares[s] & 63) ^ mirror;
  const int pawn_row = row_of(sq[kSlotP1]);
  if (pawn_row < 1 || pawn_row > 6) return kNoIndex;
  std::int32_t file_row = 6 * column_of(sq[kSlotP1]) + pawn_row - 1;
  return (file_row << 24) | (sq[kSlotK] << 18) | (sq[kSlotk] << 12) | (sq[kSlotP2] << 6) | sq[kSlotP3];
}

ENDBASE_NAMESPACE_END
