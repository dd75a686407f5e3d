// The position text: the texts the set-up accepts and refuses, and what it
// makes of castling rights and en-passant squares.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvan/engine/operations.h"
#include "corvan/engine/perft.h"

namespace {

using namespace corvan;

struct Case {
  const char* text;
  int expected;
  const char* why;
};

class PositionText : public ::testing::Test {
 protected:
  void SetUp() override {
    e = std::make_unique<Engine>();
    engine_reset(*e);
  }
  std::unique_ptr<Engine> e;
};

TEST_F(PositionText, AcceptsAndRefuses) {
  const std::string too_long = std::string("4k3/8/8/8/8/8/8/4K3 w") + std::string(70, ' ') + "-";
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq -", 0, "the start position"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, "side in lower case"},
      {"4k3/8/8/8/8/8/8/4K3 w", 0, "kings alone, castling and en passant missing"},
      {"4k3/8/8/8/8/8/8/4K3 b nil nil", 0, "nil for castling and en passant"},
      {"4k3/8/8/8/8/8/8/4K3   w   -   -  ", 0, "several blanks"},
      {"QQQQQQQQ/QK6/8/8/8/8/8/7k b - -", 0, "nine white queens"},
      {"QQQQQQQQ/QQK5/8/8/8/8/8/7k b - -", -1, "a tenth white queen"},
      {"QQQQQQQQ/NNRRBBKN/P7/8/8/8/8/7k b - -", -1, "a seventeenth white man"},
      {"4k3/8/8/8/8/8/8/4K3 x", -1, "an unknown side letter"},
      {"4k3/8/8/8/8/8/8/4K3", -1, "no side letter"},
      {"4k3/8/8/8/8/8/8/4K3 w KQx -", -1, "an unknown castling letter"},
      {"4k3/8/8/8/8/8/8/4K3 w - E3", -1, "an upper-case en-passant file"},
      {"4k3/8/8/8/8/8/8/4K3 w - e9", -1, "an en-passant square off the board"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", -1, "move counters after the last field"},
      {"4k3/8/8/8/8/8/8/4K3 wb", -1, "text glued to the side letter"},
      {too_long.c_str(), -1, "more than 83 characters"},
      {"4k3/8/8/8/8/8/4K3 w", -1, "seven ranks"},
      {"4k3/8/8/8/8/8/8/4K3/8 w", -1, "nine ranks"},
      {"4k3/9/8/8/8/8/8/4K3 w", -1, "a digit 9"},
      {"4k3/44/8/8/8/8/8/4K3 w", 0, "two runs that fill a rank"},
      {"4k3/54/8/8/8/8/8/4K3 w", -1, "a rank of nine squares"},
      {"4k3/8/3/5/8/8/8/4K3 w", -1, "a '/' in the middle of a rank"},
      {"4k3/8/8/8/8/8/8/8 w", -1, "no white king"},
      {"4k3/8/8/8/8/8/8/3KK3 w", -1, "two white kings"},
      {"3Pk3/8/8/8/8/8/8/4K3 w", -1, "a pawn on the last rank"},
      {"4k3/8/8/8/8/8/8/p3K3 w", -1, "a pawn on the first rank"},
      {"4k3/8/8/8/8/8/8/4K2r b", -1, "the side not to move in check"},
      {"4k3/8/8/8/8/8/8/4K2x w", -1, "an unknown piece letter"},
  };
  for (const Case& c : cases) {
    const int expected = c.expected;
    EXPECT_EQ(engine_set_up(*e, c.text), expected) << c.why << ": \"" << c.text << "\"";
    EXPECT_EQ(e->position_valid, expected == 0) << c.why;
  }
  EXPECT_EQ(engine_set_up(*e, nullptr), 0);
  EXPECT_EQ(e->move_number, 1);
  EXPECT_EQ(engine_set_up(*e, "4k3/8/8/8/8/8/8/4K3 w"), 0);
  EXPECT_EQ(e->move_number, 21);
}

TEST_F(PositionText, CastlingRightsFollowTheKings) {
  ASSERT_EQ(engine_set_up(*e, nullptr), 0);
  EXPECT_EQ(e->root_state.pflags & CastleAll, CastleAll);
  ASSERT_EQ(engine_set_up(*e, "r3k2r/8/8/8/8/8/8/R5KR w KQkq -"), 0);
  EXPECT_EQ(e->root_state.pflags & CastleAll, CastleBlackShort | CastleBlackLong);
  // Kings alone and no castling field: the rights of kings off their squares go.
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/8/8/8/5K2 w"), 0);
  EXPECT_EQ(e->root_state.pflags & CastleAll, CastleBlackShort | CastleBlackLong);
}

TEST_F(PositionText, EnPassantOnlyWhenSomethingCanTakeIt) {
  // Black to move after e2e4, a black pawn on d4: e3 counts.
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/3pP3/8/8/4K3 b - e3"), 0);
  EXPECT_EQ(e->root_state.ep, 0x24);
  EXPECT_EQ(perft(*e, 1, true).nodes, 7u);  // five king moves, d3 and dxe3
  // No pawn that can take it: no en passant.
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/4P3/8/8/4K3 b - e3"), 0);
  EXPECT_EQ(e->root_state.ep, NoSquare);
  // No pawn behind the target, or the target on the wrong rank for the side: none.
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/3p4/8/8/4K3 b - e3"), 0);
  EXPECT_EQ(e->root_state.ep, NoSquare);
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/3pP3/8/8/4K3 w - e3"), 0);
  EXPECT_EQ(e->root_state.ep, NoSquare);
}

}  // namespace
