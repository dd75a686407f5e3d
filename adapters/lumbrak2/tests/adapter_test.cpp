// The plug-in's conversions of moves and scores, and its start under a
// file name that is not its own.
#include <gtest/gtest.h>

#include <string>

#include "lumbrak2/glue/reports.h"
#include "lumbrak2/glue/request.h"
#include "testkit/linked_entries.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace lumbra_adapter_test {
namespace {

using lumbra_adapter::lumbra_game_move;
using lumbra_adapter::lumbra_move_to_host;
using lumbra_adapter::lumbra_score_to_host;

TEST(Conversion, Scores) {
  struct Case {
    int score;
    int value;
    int kind;
  } cases[] = {
      {0, 0, host::ScoreCentipawns},     {9898, 9898, host::ScoreCentipawns}, {-9898, -9898, host::ScoreCentipawns},
      {9899, 50, host::ScoreMate},       {9998, 1, host::ScoreMate},         {9996, 2, host::ScoreMate},
      {9994, 3, host::ScoreMate},        {-9997, -1, host::ScoreMate},       {-9995, -2, host::ScoreMate},
      {10000, 0, host::ScoreMate},       {10002, 0, host::ScoreMate},        {-10000, 0, host::ScoreMate},
  };
  for (const Case& c : cases) {
    const host::HostScore s = lumbra_score_to_host(c.score);
    EXPECT_EQ(s.value, c.value) << c.score;
    EXPECT_EQ(s.kind, c.kind) << c.score;
  }
}

TEST(Conversion, Moves) {
  // e7 (52) to e8 (60) promoting: host squares file * 8 + rank.
  const host::HostMove m = lumbra_move_to_host({52, 60, 'N'});
  EXPECT_EQ(m.from, host::host_square(4, 6));
  EXPECT_EQ(m.to, host::host_square(4, 7));
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.promotion, host::PieceKnight);
  EXPECT_EQ(lumbra_move_to_host({52, 60, 'Q'}).promotion, host::PieceQueen);
  EXPECT_EQ(lumbra_move_to_host({52, 60, 'B'}).promotion, host::PieceBishop);
  EXPECT_EQ(lumbra_move_to_host({52, 60, 'R'}).promotion, host::PieceRook);
  EXPECT_EQ(lumbra_move_to_host({52, 60, 'q'}).promotion, 0);
  // A game move with the promotion flag goes with its letter; without, none.
  const LumbraMove g = lumbra_game_move({host::host_square(4, 6), host::host_square(4, 7), host::MovePromotion,
                                         host::PieceKnight});
  EXPECT_EQ(g.from, 52);
  EXPECT_EQ(g.to, 60);
  EXPECT_EQ(g.promotion, 'N');
  EXPECT_EQ(lumbra_game_move({0, 1, 0, host::PieceKnight}).promotion, 0);
  EXPECT_EQ(lumbra_game_move({0, 1, host::MovePromotion, 7}).promotion, 0);
  EXPECT_EQ(lumbra_game_move({0, 1, host::MovePromotion, 10}).promotion, 0);
}

TEST(Start, UnderAnotherFileNameTheLibraryIsNotFound) {
  // This test program is not "Lumbra K2.eng": the plug-in finds no folder.
  testkit::Session session(testkit::linked_entries(), 1024, false);
  EXPECT_EQ(session.start(), 9);
  EXPECT_EQ(Eng5(), 0);
  EXPECT_EQ(Eng2(), 0);
}

}  // namespace
}  // namespace lumbra_adapter_test
