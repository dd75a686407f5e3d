// Position indexing: the worked examples, and as properties over whole
// materials: every legal placement maps into the file's range, placements
// related by a symmetry of the board share an index, and placements that
// are not so related never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "endbase/engine/index.h"
#include "helpers.h"

namespace {

using namespace endbase;
using endbase_test::board_from_fen;
using endbase_test::index_in;

constexpr DiscEntry kQQq = entry("QQq");
constexpr DiscEntry kQRq = entry("QRq");
constexpr DiscEntry kPQq = entry("PQq");

// The eight symmetries of the board on engine squares: bit 0 mirrors the
// files, bit 1 the rows, bit 2 swaps rows and columns.
int symmetric(int sq, int g) {
  int row = row_of(sq), column = column_of(sq);
  if (g & 1) column = 7 - column;
  if (g & 2) row = 7 - row;
  if (g & 4) std::swap(row, column);
  return square_at(row, column);
}

bool kings_apart(int a, int b) {
  return std::max(std::abs(row_of(a) - row_of(b)), std::abs(column_of(a) - column_of(b))) > 1;
}

TEST(Index, WorkedExampleOfThePawnlessFormula) {
  // K a1, k c3, p1 d4, p2 and p3 on K's square: K goes to a8 by the row
  // mirror, class 0 on the diagonal; k to c6 and p1 to d5 stay on it; the
  // pair (a8, c6) is number 12.
  const int squares[kSlots] = {56, 42, 35, 56, 56};
  EXPECT_EQ(endbase_index_pawnless(squares), 12 * (1 << 18) + 27 * (1 << 12));
  KingSymmetry k = endbase_king_symmetry(56);
  EXPECT_EQ(k.transform, 2);
  EXPECT_EQ(k.state, 1);
  EXPECT_EQ(k.king_class, 0);
  // The same men on a board, and with colours and sides exchanged (board
  // turned by 180 degrees): one material, one index.
  EXPECT_EQ(index_in(kQQq, board_from_fen("8/8/8/8/3Q4/2k5/8/K7 b - - 0 1")), 12 * (1 << 18) + 27 * (1 << 12));
  EXPECT_EQ(index_in(kQQq, board_from_fen("7k/8/5K2/4q3/8/8/8/8 w - - 0 1")), 12 * (1 << 18) + 27 * (1 << 12));
}

TEST(Index, KingPairsAreCountedAndNeighboursHaveNone) {
  // Kings side by side or on one square have no place in a file.
  for (int k : {57, 48, 49, 56}) {
    const int squares[kSlots] = {56, k, 35, 56, 56};
    EXPECT_EQ(endbase_index_pawnless(squares), kNoIndex) << k;
  }
  // The last pair: K on d5 (class 9), k on h1 as far as it goes (after the
  // diagonal reflection nothing lies beyond it).
  const int last[kSlots] = {27, 63, 0, 0, 0};
  EXPECT_EQ(endbase_index_pawnless(last) >> 18, kKingPairs - 1);
}

TEST(Index, MenAreMatchedToSlotsInTableOrder) {
  // White king and rook against the black king, Black to move: QRq takes
  // the rook in p2, with p1 and p3 on K's square (a1).
  Board b = board_from_fen("8/8/8/4k3/8/8/8/K6R b - - 0 1");
  Man men[kMaxMen];
  int count = endbase_collect_men(b, men);
  ASSERT_EQ(count, 3);
  int codes[kSlots] = {kKing, kKing + kToMove, kQRq.p1, kQRq.p2, kQRq.p3};
  int squares[kSlots];
  ASSERT_TRUE(endbase_match_material(codes, men, count, squares));
  EXPECT_EQ(squares[kSlotP2], 63);
  EXPECT_EQ(squares[kSlotP1], 56);
  EXPECT_EQ(squares[kSlotP3], 56);
  // A pawn slot must be filled; a man without a slot is no match; six men
  // are never matched.
  EXPECT_EQ(index_in(kPQq, b), -1);
  EXPECT_EQ(index_in(kQQq, board_from_fen("8/8/8/4k3/8/8/8/K6B b - - 0 1")), -1);
  EXPECT_EQ(endbase_collect_men(board_from_fen("8/8/2n5/4k3/1q6/8/Q7/K6R b - - 0 1"), men), 6);
}

TEST(Index, PawnFileMirrorsTheFilesOnly) {
  // A pawn on the e-file mirrors the whole position to the d-file.
  std::int32_t e = index_in(kPQq, board_from_fen("8/8/8/2k5/4P3/8/8/1K3Q2 b - - 0 1"));
  std::int32_t d = index_in(kPQq, board_from_fen("8/8/8/5k2/3P4/8/8/2Q3K1 b - - 0 1"));
  EXPECT_GE(e, 0);
  EXPECT_EQ(e, d);
  // A pawn on its first or last rank has no index (it would meet real
  // positions).
  for (int row : {0, 7}) {
    const int squares[kSlots] = {60, 4, square_at(row, 3), 60, 60};
    EXPECT_EQ(endbase_index_pawn(squares), kNoIndex) << row;
  }
  // The rows 1..6 of the pawn give 0..5 within its column.
  const int squares[kSlots] = {60, 4, square_at(1, 2), 60, 60};
  EXPECT_EQ(endbase_index_pawn(squares) >> 24, 6 * 2 + 0);
}

// Every legal placement of K, k and one man of `code`, with the other two
// men of the slots on K's square.
template <typename Fn>
void for_each_placement(int man_slot, bool pawn, Fn fn) {
  for (int K = 0; K < kSquares; ++K)
    for (int k = 0; k < kSquares; ++k) {
      if (k == K || !kings_apart(K, k)) continue;
      for (int m = 0; m < kSquares; ++m) {
        if (m == K || m == k) continue;
        if (pawn && (row_of(m) == 0 || row_of(m) == 7)) continue;
        int squares[kSlots] = {K, k, K, K, K};
        squares[man_slot] = m;
        fn(squares);
      }
    }
}

// Checks range, symmetry and collisions over one whole material: the
// number of distinct indices equals the number of classes of placements
// under the file's symmetries.
void check_material(int man_slot, bool pawn) {
  const std::int32_t range = pawn ? kPawnPositions : kPawnlessPositions;
  auto index = [&](const int* sq) { return pawn ? endbase_index_pawn(sq) : endbase_index_pawnless(sq); };
  const int symmetries = pawn ? 2 : 8;
  std::vector<std::int32_t> indices;
  std::size_t classes = 0, placements = 0;
  for_each_placement(man_slot, pawn, [&](const int* sq) {
    ++placements;
    std::int32_t i = index(sq);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, range);
    indices.push_back(i);
    // The class's representative: the placement that is smallest as the
    // tuple (K, k, man) among its images.
    bool representative = true;
    for (int g = 1; g < symmetries; ++g) {
      int image[kSlots];
      for (int s = 0; s < kSlots; ++s) image[s] = symmetric(sq[s], g);
      ASSERT_EQ(index(image), i) << "symmetry " << g << " of K " << sq[0] << " k " << sq[1] << " man " << sq[man_slot];
      if (std::lexicographical_compare(image, image + kSlots, sq, sq + kSlots)) representative = false;
    }
    classes += representative;
  });
  std::sort(indices.begin(), indices.end());
  std::size_t distinct = std::unique(indices.begin(), indices.end()) - indices.begin();
  EXPECT_EQ(distinct, classes) << placements << " placements";
}

TEST(Index, PawnlessMaterialAsAWhole) {
  check_material(kSlotP1, false);  // K Q against k
  check_material(kSlotP3, false);  // K against k q: the man of the side to move
}

TEST(Index, OnePawnMaterialAsAWhole) { check_material(kSlotP1, true); }

TEST(Index, FourMenShareIndicesUnderSymmetryAndColourExchange) {
  // K R N against k n, on random boards: the eight images (with the side
  // to move kept) and the board with colours and sides exchanged give one
  // index in RN_N.
  const DiscEntry rnn = entry("RNn");
  std::mt19937 rng(1403);
  std::uniform_int_distribution<int> square(0, 63);
  int checked = 0;
  while (checked < 3000) {
    int K = square(rng), k = square(rng), R = square(rng), n = square(rng);
    if (K == k || K == R || K == n || k == R || k == n || R == n || !kings_apart(K, k)) continue;
    std::int32_t first = -1;
    for (int g = 0; g < 8; ++g) {
      std::uint8_t squares[kSquares] = {};
      squares[symmetric(K, g)] = kKing;
      squares[symmetric(R, g)] = kRook;
      squares[symmetric(k, g)] = kKing | kBlackPiece;
      squares[symmetric(n, g)] = kKnight | kBlackPiece;
      Board b;
      if (endbase_set_position(b, squares, kBlack, 0, 0) != SetUp::Ok) break;
      std::int32_t i = index_in(rnn, b);
      ASSERT_GE(i, 0);
      if (g == 0) first = i;
      ASSERT_EQ(i, first) << "symmetry " << g;
      // Colours and sides exchanged: turned by 180 degrees, White to move.
      std::uint8_t turned[kSquares];
      for (int j = 0; j < kSquares; ++j) turned[j] = squares[63 - j] ? squares[63 - j] ^ kBlackPiece : 0;
      Board t;
      ASSERT_EQ(endbase_set_position(t, turned, kWhite, 0, 0), SetUp::Ok);
      ASSERT_EQ(index_in(rnn, t), i);
    }
    ++checked;
  }
}

}  // namespace
