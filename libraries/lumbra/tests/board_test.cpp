// Position texts accepted and refused, what a text sets up, game moves and
// the game record, the repetition test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"
#include "lumbra/engine/makemove.h"

namespace lumbra_test {
namespace {

using lumbra::Engine;

int parse(Engine& e, const char* fen) { return lumbra::lumbra_parse_fen(e.scratch, e.keys, e.tables, fen); }

TEST(PositionText, AcceptsAndRefuses) {
  auto e = make_engine(0);
  struct Case {
    const char* fen;
    int result;
  } cases[] = {
      {"8/8/8/8/8/8/8/K6k w - -", 0},
      {"8/8/8/8/8/8/8/K6k x - -", 1},                          // no side
      {"8/8/8/8/8/8/8/K6k W - - 0 1", 0},                      // counters ignored
      {"8/8/8/8/8/8/8/K w - -", 1},                            // padded rank, then no black king
      {"8/8/8/8/8/8/8/K6k w -", 1},                            // ends before the en-passant field
      {"8/8/8/8/8/8/K6k w - -", 0},                            // the empty first rank is padded
      {"8/8/8/8/8/K6k w - -", 1},                              // six ranks: the board ends early
      {"8/8/8/8/8/8/8/8/K6k w - -", 1},                        // a character after the board is full
      {"8/8/8/8/8/8/8/K5k1x w - -", 1},                        // unknown letter
      {"8/8/8/8/8/8/8/K9k w - -", 1},                          // a digit beyond the rank
      {"k7/8/8/8/8/8/8/K6K w - -", 1},                         // two white kings
      {"k7/pppppppp/p7/8/8/8/8/K7 w - -", 1},                  // nine pawns: 900 of pawn material
      {"7k/8/8/8/8/8/PPPPPPPP/KQQQQQQN w - -", 0},             // 15 men besides the king are allowed
      {"7k/8/8/8/8/N7/PPPPPPPP/KQQQQQQN w - -", 1},            // 16 are not
      {"k7/8/8/8/8/8/8/K6r w - -", 0},                         // the side to move may be in check
      {"k7/8/8/8/8/8/8/K6r b - -", 1},                         // the side not to move may not
      {"k6P/8/8/8/8/8/8/K7 w - -", 1},                         // a pawn on the last rank
      {"k7/8/8/8/8/8/8/K6p w - -", 1},                         // a pawn on the first rank
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9", 1},  // en passant off the board
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3", 1},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
      {"", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(*e, c.fen), c.result) << c.fen;
  EXPECT_EQ(lumbra::lumbra_parse_fen(e->scratch, e->keys, e->tables, nullptr), 1);
}

TEST(PositionText, CastlingNeedsKingAndRookAtHome) {
  auto e = make_engine(0);
  // "K" with rooks on a1 and h1: short castling only.
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/8/8/8/8/R3K2R w K -"));
  EXPECT_NE(lumbra::lumbra_find_legal(*e, sq("e1"), sq("g1"), 0), 0u);
  EXPECT_EQ(lumbra::lumbra_find_legal(*e, sq("e1"), sq("c1"), 0), 0u);
  // "KQkq" without the rooks at home allows nothing.
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/8/8/8/8/1R2K1R1 w KQkq -"));
  EXPECT_EQ(lumbra::lumbra_find_legal(*e, sq("e1"), sq("g1"), 0), 0u);
  EXPECT_EQ(lumbra::lumbra_find_legal(*e, sq("e1"), sq("c1"), 0), 0u);
  // "-" allows nothing even with king and rooks at home.
  ASSERT_TRUE(set_fen(*e, "r3k2r/8/8/8/8/8/8/R3K2R b - -"));
  EXPECT_EQ(lumbra::lumbra_find_legal(*e, sq("e8"), sq("g8"), 0), 0u);
  // The marks of an earlier position do not survive a new text.
  ASSERT_TRUE(set_fen(*e, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
  ASSERT_TRUE(play(*e, "h1g1 h8g8 g1h1 g8h8"));
  EXPECT_EQ(lumbra::lumbra_find_legal(*e, sq("e1"), sq("g1"), 0), 0u);
  ASSERT_TRUE(set_fen(*e, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
  EXPECT_NE(lumbra::lumbra_find_legal(*e, sq("e1"), sq("g1"), 0), 0u);
  EXPECT_NE(lumbra::lumbra_find_legal(*e, sq("e1"), sq("c1"), 0), 0u);
}

TEST(PositionText, EnPassantSquareCountsOnlyWithAPawnToTake) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6"));
  EXPECT_EQ(e->pos.ep, 0) << "no white pawn beside e5";
  ASSERT_TRUE(set_fen(*e, "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6"));
  EXPECT_EQ(e->pos.ep, 44);
  EXPECT_NE(lumbra::lumbra_find_legal(*e, sq("d5"), sq("e6"), 0), 0u);
  // A square on the wrong rank is none.
  ASSERT_TRUE(set_fen(*e, "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e3"));
  EXPECT_EQ(e->pos.ep, 0);
  char why[160];
  EXPECT_TRUE(lumbra::lumbra_board_check(e->pos, e->keys, why, sizeof why)) << why;
}

TEST(PositionText, RefusedTextLeavesNoHalfWrittenBoard) {
  ScratchFolder dir("refused");
  auto e = make_engine(1024, dir.folder());
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/8/8/8/8/4K2R w K -"));
  const lumbra::Position before = e->pos;
  // Placement fine, side refused: nothing of it reaches the position.
  EXPECT_EQ(lumbra::lumbra_set_position(*e, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -"), 0);
  EXPECT_FALSE(e->position_valid);
  EXPECT_EQ(std::memcmp(e->pos.kind, before.kind, sizeof before.kind), 0);
  // An analysis now behaves as for a position without a legal move.
  Recorder r(*e);
  lumbra::lumbra_set_depth(*e, 3);
  lumbra::lumbra_analyse(*e, 1, 0);
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0].kind, 'D');
  EXPECT_EQ(r.reports[0].a, 1);
  EXPECT_EQ(r.reports[0].b, 1);
  // And game moves are refused until a position is set again.
  EXPECT_FALSE(play(*e, "e1e2"));
  lumbra::lumbra_set_start_position(*e);
  EXPECT_TRUE(play(*e, "e2e4"));
}

TEST(PositionText, LongTextIsRefusedAndLoggedCut) {
  ScratchFolder dir("long");
  auto e = make_engine(1024, dir.folder());
  std::string text = "8/8/8/8/8/8/8/K6k w - - ";
  text.append(5000 - text.size(), '1');
  EXPECT_EQ(lumbra::lumbra_set_position(*e, text.c_str()), 0);
  EXPECT_FALSE(e->position_valid);
  EXPECT_LT(std::filesystem::file_size(dir.file("Lumbra.Log")), 4200u);
  // One character less than the buffer is read as usual.
  text.resize(4095);
  EXPECT_EQ(lumbra::lumbra_set_position(*e, text.c_str()), 0);
  EXPECT_TRUE(e->position_valid);
}

TEST(Game, MovesAreRecordedAndIllegalOnesRefused) {
  auto e = make_engine(0);
  EXPECT_EQ(lumbra::lumbra_enter_move(*e, sq("e2"), sq("e4"), 0), lumbra::White);
  EXPECT_EQ(lumbra::lumbra_enter_move(*e, sq("e7"), sq("e5"), 'x'), lumbra::Black);  // letter of a non-promotion ignored
  EXPECT_EQ(e->pos.game_length, 2);
  EXPECT_EQ(e->pos.irreversible, 2);
  EXPECT_FALSE(play(*e, "e4e5"));  // blocked
  EXPECT_FALSE(play(*e, "e1e3"));
  lumbra::lumbra_enter_move(*e, 64, 0, 0);
  lumbra::lumbra_enter_move(*e, -1, 0, 0);
  EXPECT_EQ(e->pos.game_length, 2);
  char why[160];
  EXPECT_TRUE(lumbra::lumbra_board_check(e->pos, e->keys, why, sizeof why)) << why;
}

TEST(Game, MoveIntoCheckIsRefused) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "4k3/8/8/8/8/8/4r3/4K3 w - -"));
  EXPECT_FALSE(play(*e, "e1d2"));
  EXPECT_FALSE(play(*e, "e1f2"));
  EXPECT_TRUE(play(*e, "e1f1"));
}

TEST(Game, PromotionLetters) {
  auto e = make_engine(0);
  const char* fen = "4k3/1P6/8/8/8/8/8/4K3 w - -";
  ASSERT_TRUE(set_fen(*e, fen));
  EXPECT_FALSE(play(*e, "b7b8")) << "a promotion without its letter";
  EXPECT_FALSE(play(*e, "b7b8k"));
  EXPECT_TRUE(play(*e, "b7b8q"));
  EXPECT_EQ(e->pos.kind[sq("b8")], lumbra::Queen);
  ASSERT_TRUE(set_fen(*e, fen));
  EXPECT_EQ(lumbra::lumbra_enter_move(*e, sq("b7"), sq("b8"), 'N'), lumbra::White);
  EXPECT_EQ(e->pos.kind[sq("b8")], lumbra::Knight);
}

TEST(Game, RecordIsBounded) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "k7/8/8/8/8/8/8/K6N w - -"));
  int played = 0;
  for (int i = 0; i < lumbra::GameRecordCapacity; ++i) {
    // Knight and kings wander; whatever stays legal is played.
    const char* moves[] = {"h1g3 a8b8 g3h1 b8a8", "h1f2 a8a7 f2h1 a7a8"};
    if (!play(*e, moves[i % 2])) break;
    played += 4;
  }
  EXPECT_LE(e->pos.game_length, lumbra::GameRecordCapacity - lumbra::SearchRecordReserve);
  EXPECT_GT(played, 500);
  char why[160];
  EXPECT_TRUE(lumbra::lumbra_board_check(e->pos, e->keys, why, sizeof why)) << why;
}

TEST(Game, RepetitionWithinTheReversibleMoves) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "k7/8/8/8/8/8/8/K6N w - -"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 0);
  ASSERT_TRUE(play(*e, "h1g3 a8b8 g3h1"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 0);
  ASSERT_TRUE(play(*e, "b8a8"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 1);
  // After a pawn move the count starts again: the position it left repeats.
  ASSERT_TRUE(set_fen(*e, "k7/8/8/8/8/8/P7/K6N w - -"));
  ASSERT_TRUE(play(*e, "h1g3 a8b8 g3h1 b8a8 a2a3"));
  EXPECT_EQ(e->pos.irreversible, e->pos.game_length);
  ASSERT_TRUE(play(*e, "a8b8 h1g3 b8a8"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 0);
  ASSERT_TRUE(play(*e, "g3h1"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 1);
}

TEST(Game, BlackToMoveStartsAtGameLengthOne) {
  auto e = make_engine(0);
  ASSERT_TRUE(set_fen(*e, "k7/8/8/8/8/8/8/K6N b - -"));
  EXPECT_EQ(e->pos.game_length, 1);
  EXPECT_EQ(e->pos.irreversible, 2);
  ASSERT_TRUE(play(*e, "a8b8 h1g3 b8a8 g3h1"));
  EXPECT_EQ(lumbra::lumbra_repetition(e->pos), 1);
}

}  // namespace
}  // namespace lumbra_test
