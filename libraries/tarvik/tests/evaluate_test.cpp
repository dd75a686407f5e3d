// The evaluation and its root preparation: colour-mirrored positions get
// mirrored scores in every regime, the lazy answer, the drawn endings that
// are final, and the twinned searches agreeing on mirrored positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tarvik/engine/bitbase.h"
#include "tarvik/engine/engine.h"
#include "tarvik/engine/eval_tables.h"
#include "tarvik/engine/evaluate.h"
#include "tarvik/engine/iterate.h"
#include "tarvik/engine/pawns.h"
#include "tarvik/engine/prepare.h"
#include "test_util.h"

namespace tarvik::test {
namespace {

class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    tarvik_clear_position(engine_->pos);
    ASSERT_EQ(tarvik_init_engine(*engine_, 2048, nullptr), 1);
  }
  void TearDown() override { tarvik_quit_engine(*engine_); }

  // The root of the FEN prepared as Analyse prepares it.
  void prepare(const std::string& fen) {
    hostchess::Position p;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(fen, p, error)) << fen << ": " << error;
    tarvik_set_position(*engine_, p.board, p.side, ep_file_of(p), p.castling);
    ASSERT_FALSE(engine_->pos.refused) << fen;
    tarvik_zero_hash(engine_->hash);
    tarvik_start_search(*engine_);
    engine_->search.side = engine_->pos.side;
    tarvik_prepare_root(*engine_, engine_->pos.side);
    tarvik_attack_maps(*engine_);
  }
  // The full (not lazy) score of the root.
  int score(const std::string& fen, bool& final) {
    prepare(fen);
    engine_->pos.cur->alpha = -OpenBound * 4;
    return tarvik_evaluate(*engine_, OpenBound * 4, final);
  }

  std::unique_ptr<Engine> engine_;
};

// Positions of every regime: middlegame, heavy and light endgames, rook
// endings, pawn endings, pawnless endings.
const char* const kPositions[] = {
    kStart,
    kKiwipete,
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
    "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQ - 4 5",
    "r4rk1/1pp2ppp/p1n5/4P3/2B5/8/PPP2PPP/R4RK1 b - - 0 15",
    "8/5pk1/6p1/8/3R4/6P1/5PKP/3r4 w - - 0 40",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "8/5k2/8/3P4/8/8/3K4/8 b - - 0 1",
    "8/8/8/8/4k3/8/8/2BNK3 w - - 0 1",
    "6r1/8/3k4/8/8/8/1R6/4K3 w - - 0 1",
    "8/3b4/1k6/8/2P5/1K4B1/8/8 w - - 0 1",
    "6k1/5ppp/8/8/1n6/8/1N3PPP/6K1 w - - 0 1",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 b - - 0 30",
    "4q1k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1",
    "7k/P7/8/8/8/8/8/K7 w - - 0 1",
    "2k5/8/8/8/8/8/pP6/K7 w - - 0 1",
    "8/8/8/8/6k1/8/7P/4B2K w - - 0 1",
};

// The tables and sums of a mirrored root are exact mirrors; the score is
// too, but for the arithmetic shifts of the formulas (each may round a
// negative value one step further down).
TEST_F(EvaluateTest, MirroredPositionsScoreMirrored) {
  for (const char* fen : kPositions) {
    bool final_a = false, final_b = false;
    const int a = score(fen, final_a);
    const PlyRecord pa = *engine_->pos.cur;
    const std::string mirrored = mirror_fen(fen);
    const int b = score(mirrored, final_b);
    const PlyRecord pb = *engine_->pos.cur;
    EXPECT_EQ(pa.positional, -pb.positional) << fen;
    EXPECT_EQ(pa.mobility[White], pb.mobility[Black]) << fen;
    EXPECT_EQ(pa.mobility[Black], pb.mobility[White]) << fen;
    EXPECT_EQ(pa.mobility_count[White], pb.mobility_count[Black]) << fen;
    EXPECT_NEAR(a, -b, 3) << fen << " / " << mirrored;
    EXPECT_EQ(final_a, final_b) << fen;
  }
}

TEST_F(EvaluateTest, DrawnEndingsAreFinal) {
  for (const char* fen : {"8/8/8/3k4/8/8/8/2BK1n2 w - - 0 1", "8/8/8/3k4/8/8/8/3KN1n1 b - - 0 1"}) {
    bool final = false;
    EXPECT_EQ(score(fen, final), 0) << fen;
    EXPECT_TRUE(final) << fen;
  }
}

TEST_F(EvaluateTest, FarOutsideTheWindowTheQuickScoreComesBack) {
  prepare(kKiwipete);
  const PlyRecord& p = *engine_->pos.cur;
  const int quick = p.positional + ((p.mobility[White] - p.mobility[Black]) >> 8);
  engine_->pos.cur->alpha = quick + 300;
  bool final = false;
  EXPECT_EQ(tarvik_evaluate(*engine_, quick - 300, final), quick);
}

TEST_F(EvaluateTest, BishopAndKnightDriveTheKingToTheirCorner) {
  // A dark-squared bishop mates on a1 and h8: the lone king near h8 scores
  // higher for White than near a8.
  bool final = false;
  const int near_h8 = score("7k/8/5K2/8/8/8/8/2B1N3 w - - 0 1", final);
  const int near_a8 = score("k7/8/2K5/8/8/8/8/2B1N3 w - - 0 1", final);
  EXPECT_GT(near_h8, near_a8);
}

// The twinned searches: a mirrored position gives the negated score and the
// mirrored best move at every depth.
TEST_F(EvaluateTest, TwinSearchesAgreeOnMirroredPositions) {
  struct Result {
    int score = 0;
    std::string move;
  };
  static Result result;
  engine_->listener.mainline = [](const TarvikMove* pv, int count, int s) {
    if (count < 1) return;
    result.score = s;
    const auto text = [](int h) { return std::string{static_cast<char>('a' + h / 8), static_cast<char>('1' + h % 8)}; };
    result.move = text(pv[0].from) + text(pv[0].to);
  };
  for (const char* fen : {kKiwipete, "r4rk1/1pp2ppp/p1n5/4P3/2B5/8/PPP2PPP/R4RK1 b - - 0 15",
                          "8/5pk1/6p1/8/3R4/6P1/5PKP/3r4 w - - 0 40", "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 b - - 0 30"}) {
    Result a, b;
    for (int pass = 0; pass < 2; ++pass) {
      const std::string f = pass == 0 ? std::string(fen) : mirror_fen(fen);
      hostchess::Position p;
      std::string error;
      ASSERT_TRUE(hostchess::parse_fen(f, p, error));
      tarvik_set_position(*engine_, p.board, p.side, ep_file_of(p), p.castling);
      tarvik_set_depth(*engine_, 5);
      result = Result{};
      tarvik_analyse(*engine_, 1, 0);
      (pass == 0 ? a : b) = result;
    }
    EXPECT_NEAR(a.score, b.score, 4) << fen;  // both from the side to move's view
    EXPECT_EQ(mirror_move(a.move), b.move) << fen;
  }
}


// King and pawn against king: the bitbase decides for the side to move at
// the node; a draw is 0 and final, a win is worth more than a queen's
// promotion race and not final.
TEST_F(EvaluateTest, KingAndPawnEndingsFollowTheBitbase) {
  const char* fens[] = {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1",
                        "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1",
                        "8/8/8/8/8/4k3/4p3/4K3 w - - 0 1", "7k/8/6K1/7P/8/8/8/8 w - - 0 1"};
  for (const char* fen : fens) {
    bool final = false;
    const int v = score(fen, final);
    const Position& pos = engine_->pos;
    const int pawn_side = pos.cur->pawns[White] ? White : Black;
    const int pawn = pos.list[type_base(type_of_colour(Pawn, pawn_side)) + 1];
    const bool wins = tarvik_kpk_wins(pos.king[pawn_side], pawn, pos.king[pawn_side ^ 1], pawn_side, pos.side);
    if (wins) {
      EXPECT_FALSE(final) << fen;
      EXPECT_GT(pawn_side == White ? v : -v, 800) << fen;
    } else {
      EXPECT_TRUE(final) << fen;
      EXPECT_EQ(v, 0) << fen;
    }
  }
}

// Endings scale down as the last capture or pawn move recedes.
TEST_F(EvaluateTest, ProgressScalingHalvesAndQuarters) {
  prepare("8/8/8/4k3/8/8/1R6/4K3 w - - 0 1");
  Position& pos = engine_->pos;
  const int n = pos.n;
  auto scaled_at = [&](int plies_back) {
    pos.n = pos.cur->irreversible + 1 + plies_back;
    const int v = tarvik_progress_scale(*engine_, 400);
    pos.n = n;
    return v;
  };
  EXPECT_EQ(scaled_at(60), 400);
  EXPECT_EQ(scaled_at(70), 200);
  EXPECT_EQ(scaled_at(90), 100);
}


// Undeveloped knights and bishops with the king able to castle (h = 5)
// cost the centre pawns 24 and every queen move 32 before the material
// merge halves the entries and adds the option values.
TEST_F(EvaluateTest, UndevelopedPiecesWeighOnPawnsAndQueen) {
  prepare(kStart);
  const Position& pos = engine_->pos;
  auto base = [](const SquareTable& t, int s) { return table_at(t, White, s); };
  const int d2 = make_square(3, 1), e2 = make_square(4, 1), d3 = make_square(3, 2);
  EXPECT_EQ(pos.pst[type_of_colour(Pawn, White)][d2], ((base(PawnMiddlegame, d2) - 24) >> 1) + 110);
  EXPECT_EQ(pos.pst[type_of_colour(Pawn, White)][e2], ((base(PawnMiddlegame, e2) - 24) >> 1) + 110);
  EXPECT_EQ(pos.pst[type_of_colour(Queen, White)][d3], ((base(RookTable, d3) - 32) >> 1) + 1320);
  EXPECT_EQ(engine_->eval.no_null, 0);
  prepare("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_EQ(engine_->eval.no_null, 1);  // a bare king: never a null move
}

}  // namespace
}  // namespace tarvik::test
