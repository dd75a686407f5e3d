// The evaluation: colour-mirrored positions get the same score for the side
// to move, the draw rules and specialists, ordering scores.
#include <gtest/gtest.h>

#include <string>

#include "helpers.h"
#include "lumbra/engine/search.h"

namespace lumbra_test {
namespace {

// The position with colours swapped and the board turned over.
std::string mirrored(const std::string& fen) {
  // Expects all four fields, separated by single spaces. The rest then starts with the side
  // letter, and the castling field begins at its index 2.
  std::string placement = fen.substr(0, fen.find(' '));
  std::string rest = fen.substr(fen.find(' ') + 1);
  // Index 0 is the first rank in the text, rank 8. The index is not checked, so the placement may
  // have at most seven slashes.
  std::string ranks[8];
  int r = 0;
  // Digits fall into the toupper branch, which leaves them unchanged, so the counts of empty
  // squares survive the swap of case.
  for (char c : placement) {
    if (c == '/')
      ++r;
    else
      ranks[r] += static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  }
  std::string out;
  // Only the order of the ranks is reversed; the files stay where they are. The king on e1
  // therefore lands on e8 and castling keeps its sides, which a half turn of the board would
  // break.
  for (int i = 7; i >= 0; --i) out += ranks[i] + (i ? "/" : "");
  const char side = rest[0] == 'w' ? 'b' : 'w';
  // For "w KQkq e6" the second space is at index 6, so four characters are taken from index 2.
  // Swapping case gives "kqKQ", so the parser has to accept the letters in this order too.
  std::string castling = rest.substr(2, rest.find(' ', 2) - 2);
  for (char& c : castling)
    if (c != '-') c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  std::string ep = rest.substr(rest.find(' ', 2) + 1);
  // The rank is reflected and the file kept: '1' + '8' - '6' is '3', so e6 becomes e3.
  if (ep[0] != '-') ep[1] = static_cast<char>('1' + '8' - ep[1]);
  return out + " " + side + " " + castling + " " + ep;
}

// Static score of a position text for the side to move, without a search. The root tables are
// prepared from the position just set, so both steps are repeated for every text, in this order.
int evaluate(lumbra::Engine& e, const std::string& fen, bool& draw) {
  EXPECT_TRUE(set_fen(e, fen.c_str())) << fen;
  lumbra::lumbra_prepare_root(e.pos, e.tables, e.root_tables);
  return lumbra::lumbra_evaluate_full(e, draw);
}

// Mirroring also passes the move to the other colour, so the two scores must be equal, not
// opposite. A term that favours one colour or counts ranks from the wrong end shows up as a
// difference.
TEST(Evaluate, MirroredPositionsScoreAlike) {
  auto e = make_engine(0);
  const char* positions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 b - -",
      "6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - -",
      "8/5k2/8/3KP3/8/8/8/8 w - -",
      "8/8/4k3/8/2B5/8/4N3/4K3 b - -",
      "4k3/8/8/8/8/2b5/8/R3K3 w Q -",
      "2kr3r/ppp2ppp/2n5/3q4/3P4/2P5/P4PPP/R1BQR1K1 w - -",
      "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6",
  };
  for (const char* fen : positions) {
    bool draw = false;
    bool mirror_draw = false;
    const int score = evaluate(*e, fen, draw);
    const int mirror_score = evaluate(*e, mirrored(fen), mirror_draw);
    EXPECT_EQ(score, mirror_score) << fen << " / " << mirrored(fen);
    EXPECT_EQ(draw, mirror_draw) << fen;
    EXPECT_LT(score, lumbra::MateBand);
    EXPECT_GT(score, -lumbra::MateBand);
  }
}

// Fifteen queens besides the king are as many men as a position text may have. The side to move is
// the one facing them, so both colours must give exactly the negative limit.
TEST(Evaluate, HugeMaterialStaysOutOfTheMateBand) {
  auto e = make_engine(0);
  bool draw = false;
  EXPECT_EQ(evaluate(*e, "k7/8/8/8/QQQQQQQ1/QQQQQQQQ/8/K7 b - -", draw), -lumbra::MaxEvaluation);
  EXPECT_EQ(evaluate(*e, "K7/8/8/8/qqqqqqq1/qqqqqqqq/8/k7 w - -", draw), -lumbra::MaxEvaluation);
}

TEST(Evaluate, DrawRules) {
  auto e = make_engine(0);
  struct Case {
    const char* fen;
    bool draw;
  } cases[] = {
      {"8/8/4k3/8/8/3N4/8/4K3 w - -", true},     // knight: a draw
      {"k7/8/8/8/8/3N4/8/4K3 w - -", true},      // the knight alone never mates
      {"8/8/4k3/8/8/3N4/8/3bK3 w - -", true},    // minor pieces only
      {"k7/8/8/8/8/3N4/8/3bK3 w - -", false},    // unless a king stands in a corner
      {"8/8/4k3/8/8/2NN4/8/4K3 w - -", true},    // two knights
      {"8/8/4k3/8/8/3B4/8/4K3 w - -", true},     // a bishop
      {"8/8/4k3/8/8/3R4/8/4K3 w - -", false},    // a rook mates
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set_fen(*e, c.fen)) << c.fen;
    lumbra::lumbra_prepare_root(e->pos, e->tables, e->root_tables);
    // No search runs here, so the iteration depth is set by hand before the node evaluation. The
    // window below is the full range, so that no bound of a search shapes the result.
    e->iteration_depth = 1;
    bool draw = false;
    const int score = lumbra::lumbra_evaluate_node(*e, 3, -lumbra::Infinity, lumbra::Infinity, draw);
    // A draw may come back as the flag or as a plain score of 0. The zero counts only where a draw
    // is expected; in the other cases the flag alone decides.
    const bool drawn = draw || (score == 0 && c.draw);
    EXPECT_EQ(drawn, c.draw) << c.fen << " score " << score;
  }
  // The bishop with the wrong rook pawn, the defending king in the corner.
  bool draw = false;
  // The bishop on c1 runs on dark squares and a8 is light, so it can never drive the king from the
  // corner. From b1 it covers the light squares, and the same pawn must be worth a clear
  // advantage.
  EXPECT_EQ(evaluate(*e, "k7/8/8/P7/8/8/8/2B1K3 w - -", draw), 0);
  EXPECT_GT(evaluate(*e, "k7/8/8/P7/8/8/8/1B2K3 w - -", draw), 200);
}

TEST(Evaluate, MatingEndingsDriveTheKingToTheEdge) {
  auto e = make_engine(0);
  bool draw = false;
  // White's men stand alike in both texts, so the difference comes from the black king's square
  // alone, d5 against d8.
  const int centre = evaluate(*e, "8/8/8/3k4/8/8/8/R3K3 w - -", draw);
  const int edge = evaluate(*e, "3k4/8/8/8/8/8/8/R3K3 w - -", draw);
  EXPECT_GT(edge, centre);
  EXPECT_GT(centre, 500);
}

TEST(Evaluate, KingAndPawnAgainstKing) {
  // Won: the defender outside the pawn's square; drawn: the defender in front.
  EXPECT_TRUE(lumbra::lumbra_kpk_wins(lumbra::White, sq("a1"), sq("h8"), sq("a5"), true));
  EXPECT_FALSE(lumbra::lumbra_kpk_wins(lumbra::White, sq("e1"), sq("e5"), sq("e4"), true));
  // The king already stands ahead of its pawn: after e6 Ke8, e7 Kf7, Kd7 the pawn goes through.
  EXPECT_TRUE(lumbra::lumbra_kpk_wins(lumbra::White, sq("d6"), sq("d8"), sq("e5"), true));
  // A king ahead of the pawn is not enough with a rook pawn, since the defender holds the corner
  // h8.
  EXPECT_FALSE(lumbra::lumbra_kpk_wins(lumbra::White, sq("g6"), sq("h8"), sq("h5"), true));
  // The d6, d8, e5 case with colours swapped: ranks 6, 8 and 5 become 3, 1 and 4.
  EXPECT_TRUE(lumbra::lumbra_kpk_wins(lumbra::Black, sq("d3"), sq("d1"), sq("e4"), true));
}

TEST(Ordering, CaptureAndPromotionScores) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "1n2k3/P7/8/3q4/4P3/8/8/Q3K3 w - -"));
  lumbra::StackEntry moves[lumbra::RootMovesMax];
  lumbra::MoveSink sink{moves, lumbra::RootMovesMax};
  lumbra::lumbra_generate(e->pos, e->tables, lumbra::OrderingHints{}, sink);
  // Finds a generated move by its squares and promotion kind, and answers -1 when it is not in the
  // list. The kind bits are read only under the promotion flag, so 0 stands for an ordinary move.
  auto score_of = [&](const char* from, const char* to, int promotion) {
    for (int i = 0; i < sink.count; ++i) {
      const std::uint32_t m = moves[i].move;
      const std::uint32_t f = lumbra::move_flags(m);
      const int kind = (f & lumbra::FlagPromotion) ? static_cast<int>(f & lumbra::FlagPromotionKind) : 0;
      if (lumbra::move_from(m) == sq(from) && lumbra::move_to(m) == sq(to) && kind == promotion) return moves[i].score;
    }
    return -1;
  };
  // Value of the man taken, less a small amount for the man that takes, plus 512 for a capture:
  // 1601 here. A queen as the taker costs 5 instead of 1, as the last check shows.
  EXPECT_EQ(score_of("e4", "d5", 0), 1090 - 1 + 512);  // pawn takes queen
  EXPECT_EQ(score_of("a1", "a7", 0), -1);              // own pawn
  // Promotions: queen first, bishop last.
  int order[4] = {};
  // Records the order in which the generator lists the moves, not their scores. The target a8
  // keeps out the four promotions by capture on b8, for which the array has no room.
  int found = 0;
  for (int i = 0; i < sink.count; ++i)
    if (lumbra::move_from(moves[i].move) == sq("a7") && lumbra::move_to(moves[i].move) == sq("a8"))
      order[found++] = static_cast<int>(lumbra::move_flags(moves[i].move) & lumbra::FlagPromotionKind);
  ASSERT_EQ(found, 4);
  EXPECT_EQ(order[0], lumbra::Queen);
  EXPECT_EQ(order[3], lumbra::Bishop);
  EXPECT_EQ(score_of("a7", "a8", lumbra::Queen), 800);
  // The capture and promotion parts add up: 859 for the pawn taking the knight and 800 for the new
  // queen, 1659 together.
  EXPECT_EQ(score_of("a7", "b8", lumbra::Queen), 348 - 1 + 512 + 800);
  // The queen taking a pawn.
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/3p4/8/8/8/3QK3 w - -"));
  // The sink is used again, so its count goes back to zero first. The lambda holds sink and moves
  // by reference and therefore searches the new list.
  sink.count = 0;
  lumbra::lumbra_generate(e->pos, e->tables, lumbra::OrderingHints{}, sink);
  EXPECT_EQ(score_of("d1", "d5", 0), 100 - 5 + 512);
}

}  // namespace
}  // namespace lumbra_test
