// The evaluation: root preparation, the incremental routines in make, the
// colour symmetry of both, and the endgame evaluators by material code.
#include <cstring>
#include <functional>

#include "belvane/engine/endgame.h"
#include "belvane/engine/evaluate.h"
#include "belvane/engine/perft.h"
#include "belvane/engine/prepare.h"
#include "fixture.h"
#include "oracle.h"

namespace belvane::test {
namespace {

int index88(const char* name) { return cell_index88(cell(name)); }

std::string mirrored_text(const std::string& t) {
  std::string m = t;
  m[1] = static_cast<char>('1' + '8' - t[1]);
  m[3] = static_cast<char>('1' + '8' - t[3]);
  return m;
}

TEST(Preparation, InitialPosition) {
  auto e = engine_from_fen(kStart);
  const EvalTables& t = e->eval;
  EXPECT_EQ(t.null_reduction, 3);
  EXPECT_EQ(t.null_margin, 0);
  EXPECT_EQ(t.null_step, 96);
  EXPECT_EQ(t.king_move_term, -24);
  EXPECT_EQ(t.queen_file_term, -16);
  EXPECT_EQ(e->rec(0).castling & kEndgameMark, 0);
  EXPECT_EQ(e->rec(0).material, board_material(*e));
  // White's and black's tables are mirror images.
  for (int i = 0; i < 6; ++i)
    for (int r = 0; r < 8; ++r)
      for (int f = 0; f < 8; ++f)
        EXPECT_EQ(t.piece[i][r * 16 + f], t.piece[i][(7 - r) * 16 + f + 8]) << i << " " << r << " " << f;
  // The position is symmetric: the root value is the tempo-free balance 0.
  EXPECT_EQ(e->rec(0).score, 0);
}

TEST(Preparation, OnlyPawnsOnOneSideMeansNoNullMove) {
  auto e = engine_from_fen("4k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1");
  EXPECT_EQ(e->eval.null_reduction, 0);
  EXPECT_TRUE(e->rec(0).castling & kEndgameMark);
}

TEST(Preparation, MaterialValuesByWhoIsAhead) {
  auto e = engine_from_fen("4k3/pp6/8/8/8/8/PPP5/N3K3 w - - 0 1");
  const EvalTables& t = e->eval;
  EXPECT_EQ(t.piece[kPawn - 1][index88("e4")], 248);       // endgame pawn grid is 0 on rank 4
  EXPECT_EQ(t.piece[kPawn - 1][index88("e5") + 8], 232);   // black's e5 mirrors e4
  EXPECT_EQ(t.piece[kKnight - 1][index88("a1")] % 8 == 0, true);
  EXPECT_EQ(t.piece[kKnight - 1][index88("a1")], 752);    // knight grid is 0 on a1
}

TEST(Preparation, MatingTablesDriveTheKingToTheBishopsCorner) {
  auto e = engine_from_fen("7k/8/8/8/4K3/8/8/2B1N3 w - - 0 1");
  const std::int32_t* black_king = e->eval.piece[kKing - 1] + 8;
  EXPECT_EQ(black_king[index88("a1")], 4096);
  EXPECT_EQ(black_king[index88("h8")], 4096);
  EXPECT_EQ(black_king[index88("a8")], 4096 + 56 * 8);
}

// The score of record k without its pawn-file part: the files carry the
// design's only asymmetries (the rammed-pawn term that white's side alone
// adds, and black's own rows of two file tables on its fourth rank).
Score without_files(const Engine& e, int k) {
  int files = 0;
  for (int f = 0; f < 8; ++f) files += e.rec(k).pawn_files[f];
  return e.rec(k).score - (e.rec(k).side == kWhiteBit ? 8 : -8) * files;
}

// Are the pawn files of the node free of the asymmetric terms?
bool files_symmetric(const Engine& e, int k) {
  if (e.rec(k - 1).castling & kEndgameMark) return false;
  for (int f = 0; f < 8; ++f) {
    if ((map_file(e, kPawn, 1, f) & 0x08) || (map_file(e, kPawn, 0, f) & 0x10)) return false;
    if (map_file(e, kPawn, 0, f) & (map_file(e, kPawn, 1, f) >> 1)) return false;  // a rammed pair
  }
  return true;
}

// Walks both positions in step, mirrored move against move, comparing what
// make produces.
void compare_mirrored(Engine& a, Engine& b, int k, int depth, const std::string& where) {
  std::vector<std::string> moves;
  for_each_legal_move(a, k, [&](int from, int to, std::uint8_t flags) { moves.push_back(text_of(from, to, flags)); });
  for (const std::string& t : moves) {
    ASSERT_TRUE(make_text_move(a, k, t)) << where << " " << t;
    ASSERT_TRUE(make_text_move(b, k, mirrored_text(t))) << where << " " << mirrored_text(t);
    const bool same = without_files(a, k) == without_files(b, k);
    EXPECT_TRUE(same) << where << " " << t << ": " << without_files(a, k) << " against " << without_files(b, k);
    if (files_symmetric(a, k + 1)) {
      for (int f = 0; f < 8; ++f) EXPECT_EQ(a.rec(k).pawn_files[f], -b.rec(k).pawn_files[f]) << where << " " << t;
    }
    if (depth > 1 && same) compare_mirrored(a, b, k + 1, depth - 1, where + " " + t);
    undo_move(b, k);
    undo_move(a, k);
  }
}

// Colour-mirrored positions score alike at the root and after every pair
// of mirrored moves two plies deep.
TEST(Evaluation, MirroredPositionsScoreAlike) {
  for (const std::string& fen : sample_fens(126)) {
    auto a = engine_from_fen(fen.c_str());
    Engine b;
    ASSERT_EQ(setup_position(b, mirrored(position_from_fen(fen.c_str()))), SetupError::None);
    prepare_root_eval(b);
    EXPECT_EQ(without_files(*a, 0), without_files(b, 0)) << fen;
    if (files_symmetric(*a, 1)) {
      EXPECT_EQ(a->rec(0).score, b.rec(0).score) << fen;
    }
    compare_mirrored(*a, b, 1, 2, fen);
  }
}

TEST(Evaluation, KnightMoveFromTheStart) {
  auto e = engine_from_fen(kStart);
  const Score before = e->rec(0).score;
  const std::uint32_t key = e->rec(0).key;
  ASSERT_TRUE(make_text_move(*e, 1, "g1f3"));
  const std::int32_t* knight = e->eval.piece[kKnight - 1];
  // Supported by the pawns on e2 and g2: +8; black's f-pawn keeps the rest away.
  EXPECT_EQ(e->rec(1).score, -before - knight[index88("g1")] - 16 + knight[index88("f3")] + 8);
  EXPECT_EQ(e->rec(1).key, key ^ key_word(kKnight, cell("g1")) ^ key_word(kKnight, cell("f3")));
  EXPECT_EQ(e->rec(1).material, e->rec(0).material);
  undo_move(*e, 1);
  ASSERT_TRUE(make_text_move(*e, 1, "e2e4"));
  EXPECT_EQ(e->dirty_files, 0x38);  // files d, e and f
}

TEST(Evaluation, PromotionCosts) {
  auto e = engine_from_fen("4k3/7P/8/8/8/8/8/4K3 w - - 0 1");
  ASSERT_TRUE(make_text_move(*e, 1, "h7h8n"));
  const Score knight = e->rec(1).score;
  EXPECT_EQ(e->rec(1).material, e->rec(0).material - 256 + 5);
  undo_move(*e, 1);
  EXPECT_EQ(e->slot_piece[e->board[cell("h7")]], kPawn);
  ASSERT_TRUE(make_text_move(*e, 1, "h7h8b"));
  const Score bishop = e->rec(1).score;
  undo_move(*e, 1);
  const EvalTables& t = e->eval;
  EXPECT_EQ(knight - bishop, (-128 + t.piece[kKnight - 1][index88("h8")]) - (-80 + t.piece[kBishop - 1][index88("h8")]));
}

// The score make answers after the move `text` of the position `fen`.
Score after_move(const char* fen, const char* text, Score* stored = nullptr) {
  auto e = engine_from_fen(fen);
  std::uint8_t flags = 0;
  const int f = cell(text), t = cell(text + 2);
  if (text[4]) flags = text[4] == 'n' ? kPromoteKnight : kPromoteQueen;
  const Score s = do_move(*e, 1, f, t, flags);
  if (stored) *stored = e->rec(1).score;
  return s;
}

// The correction the endgame evaluator makes to the score of a move.
Score correction(const char* fen, const char* text) {
  Score stored = 0;
  const Score s = after_move(fen, text, &stored);
  return s - stored;
}

TEST(Endgames, Evaluators) {
  // Beyond the table or with nothing to say: the score stands.
  EXPECT_EQ(correction(kStart, "e2e4"), 0);
  // King and knight against king: a draw whatever the tables say.
  EXPECT_EQ(after_move("4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b1c3"), 0);
  // The wrong bishop with rook pawns: drawn with the defender near the corner,
  // whichever side moved; with the defender far away the score stands.
  EXPECT_EQ(after_move("8/1k6/8/8/4K3/P7/P7/2B5 w - - 0 1", "c1d2"), 0);
  EXPECT_EQ(after_move("8/k7/8/8/4K3/P7/P7/2B5 b - - 0 1", "a7b7"), 0);
  EXPECT_EQ(correction("8/8/8/8/4K3/P7/P7/2B4k w - - 0 1", "c1d2"), 0);
  EXPECT_NE(after_move("8/8/8/8/4K3/P7/P7/2B4k w - - 0 1", "c1d2"), 0);
  // Queen against the pawn on c2.
  EXPECT_EQ(after_move("8/8/8/4K3/8/8/k1p5/7Q b - - 0 1", "a2b1"), 0);
  EXPECT_NE(after_move("8/8/8/8/8/2K5/k1p5/7Q b - - 0 1", "a2b1"), 0);
  EXPECT_EQ(after_move("8/8/8/4K3/8/8/k1p5/7Q b - - 0 1", "a2a1"), 0);
  EXPECT_EQ(correction("8/8/8/4K3/8/8/k1p5/2Q5 b - - 0 1", "a2a1"), 0);
  EXPECT_NE(after_move("8/8/8/4K3/8/8/k1p5/2Q5 b - - 0 1", "a2a1"), 0);
  // The rook cuts the defending king off from the pawn.
  EXPECT_EQ(correction("r7/8/7k/8/4P3/3K4/8/6R1 w - - 0 1", "g1g2"), 256);
  // Opposite bishops: (1 - 2) * 128, and +16 - 16 + 16 for the pawns' squares.
  EXPECT_EQ(correction("4k3/7p/8/2b5/8/8/PP6/4KB2 w - - 0 1", "e1d1"), -112);
  EXPECT_EQ(correction("4k3/6pp/8/2b5/8/8/PP6/4KB2 w - - 0 1", "e1d1"), 0);
  // Nine queens add up to 261: the piece index wraps to 5, the lone knight's
  // evaluator, which finds only black pawns.
  EXPECT_EQ(correction("7k/6pp/8/8/8/2K5/QQ6/QQQQQQQ1 w - - 0 1", "c3d3"), -560);
}

TEST(Endgames, KingAndPawn) {
  // Won with the defender to move: 1152 + 128 * rank for the attacker.
  EXPECT_EQ(after_move("4k3/8/3K4/4P3/8/8/8/8 w - - 0 1", "d6e6"), 1152 + 128 * 4);
  // Won with the attacker to move: the defender scores -(1280 + 64 * (rank - 1)).
  EXPECT_EQ(after_move("3k4/8/4K3/4P3/8/8/8/8 b - - 0 1", "d8e8"), -(1280 + 64 * 3));
  // The rook pawn with the defender in its corner, and a stalemate.
  EXPECT_EQ(after_move("k7/8/8/P7/K7/8/8/8 w - - 0 1", "a4b4"), 0);
  EXPECT_EQ(after_move("k7/P7/2K5/8/8/8/8/8 w - - 0 1", "c6b6"), 0);
  EXPECT_TRUE(kpk_won(square("e5"), square("e6"), square("e8"), true));
  EXPECT_TRUE(kpk_won(square("e5"), square("e6"), square("e8"), false));
  EXPECT_TRUE(kpk_won(square("a2"), square("a1"), square("h8"), true));  // outside the square
  EXPECT_FALSE(kpk_won(square("a5"), square("a4"), square("a8"), true));
  // Face-to-face pawns: the king that wins the enemy pawn wins.
  EXPECT_EQ(after_move("7k/8/2K1p3/4P3/8/8/8/8 w - - 0 1", "c6d6"), 1216);
  EXPECT_EQ(blocked_pawns_result(square("e5"), square("d6"), square("h8"), false), 1);
  // Zugzwang: the defender beside its pawn must give way.  The side that
  // moved into a lost position scores -1216.
  EXPECT_EQ(blocked_pawns_result(square("e5"), square("d6"), square("f7"), false), 1);
  EXPECT_EQ(after_move("8/5k2/3Kp3/4P3/8/8/8/8 b - - 0 1", "f7g7"), -1216);
}

}  // namespace
}  // namespace belvane::test
