// The glue's pure parts: time budget, request loading, host conversions.
#include <cstring>

#include "ostrel/glue/reports.h"
#include "ostrel/glue/request.h"
#include "ostrel/glue/state.h"
#include "helpers.h"
#include "testkit/requests.h"

namespace ostrel_test {
namespace {

// Builds the table cases below as clock requests on the default game: no FEN and no moves are
// passed, so only the clock fields vary. The move count is narrowed to 16 bits, so a table value
// has to fit there.
host::AnalyseRequest clock_request(int seconds, int moves_to_go, int increment) {
  hostchess::SearchSettings s;
  s.mode = host::ModeClock;
  s.remaining_seconds = seconds;
  s.moves_to_go = static_cast<std::int16_t>(moves_to_go);
  s.increment_seconds = increment;
  return testkit::request(nullptr, "", s);
}

TEST(TimeBudget, ClockShares) {
  // Both columns hold the same budget by two rules. 300 s for the rest of the game gives 12 s, a
  // twenty-fifth. The increment is added after the minimum is applied: 35 + 200 = 235
  // centiseconds, or 1 + 2 = 3 seconds. With 120 s for 3 moves, Ostrel 4 stops at a quarter (3000)
  // where Ostrel 3 grants the full third (40). A negative increment takes nothing off the minimum.
  struct Case {
    int seconds, moves_to_go, increment;
    int ostrel4, ostrel3;  // centiseconds; whole seconds
  } cases[] = {
      {300, host::MovesToGoRestOfGame, 0, 1200, 12},
      {10, 40, 0, 35, 1},  // 24 centiseconds raised to 35; 0 seconds raised to 1
      {10, 40, 2, 235, 3},
      {120, 3, 0, 3000, 40},
      {100, 0, 0, 2500, 4},  // no moves to go: a quarter (Ostrel 3: the rest of the game)
      {-5, 10, -1, 35, 1},   // nonsense clock values
  };
  for (const Case& c : cases) {
    const SearchLimits l = ostrel_time_budget(clock_request(c.seconds, c.moves_to_go, c.increment));
    // The unit of the target depends on the version under test, so the column has to be chosen by
    // the same switch.
    EXPECT_EQ(l.target, kVersion.seconds_clock ? c.ostrel3 : c.ostrel4) << c.seconds << " " << c.moves_to_go;
    EXPECT_EQ(l.depth_limit, kDefaultDepthLimit);
    EXPECT_FALSE(l.ponder);
  }
}

TEST(TimeBudget, OtherModes) {
  const SearchLimits depth = ostrel_time_budget(testkit::depth_request(7));
  EXPECT_EQ(depth.depth_limit, 7);
  EXPECT_EQ(depth.target, kUnlimited);
  // The request keeps its depth of 7 while the mode changes, so the loop also shows that a
  // leftover depth is ignored outside fixed-depth mode.
  host::AnalyseRequest r = testkit::depth_request(7);
  for (int mode : {int{host::ModeAllMoves}, int{host::ModeInfinite}}) {
    r.mode = static_cast<std::int16_t>(mode);
    const SearchLimits l = ostrel_time_budget(r);
    EXPECT_EQ(l.depth_limit, kDefaultDepthLimit) << mode;
    EXPECT_EQ(l.target, kUnlimited) << mode;
  }
  r = testkit::depth_request(0);
  EXPECT_EQ(ostrel_time_budget(r).depth_limit, 1) << "a depth below 1 still searches one iteration";
  EXPECT_TRUE(ostrel_time_budget(testkit::ponder_request(60)).ponder);
}

TEST(LoadRequest, StartFlagIgnoresTheBoard) {
  host::AnalyseRequest r = testkit::request();
  // Board, side to move and en passant file are all made to contradict the starting position. If
  // the loader read one of them despite the start flag, the key would differ from that of
  // ostrel_initial_position.
  std::memset(r.board, 0x5b, sizeof r.board);
  r.side_to_move = 1;
  r.ep_file = 3;
  LoadedRequest loaded;
  ASSERT_EQ(ostrel_load_request(r, loaded), nullptr);
  OstrelPosition start;
  ostrel_initial_position(start);
  EXPECT_EQ(loaded.position.key, start.key);
  EXPECT_EQ(loaded.position.castling, 15);
  // The root's own key is counted, so a game without moves has one key, not zero.
  EXPECT_EQ(loaded.key_count, 1);
}

TEST(LoadRequest, CastlingAndEnPassantNeedTheirMen) {
  host::AnalyseRequest r = testkit::request("r3k2r/8/8/8/8/8/8/R3K3 w - - 0 1");
  // The FEN grants no castling at all; this claims all four rights at once, and the loader has to
  // drop the one whose rook is missing.
  r.castling = 15;
  LoadedRequest loaded;
  ASSERT_EQ(ostrel_load_request(r, loaded), nullptr);
  EXPECT_EQ(loaded.position.castling, WhiteLong | BlackShort | BlackLong) << "no rook on h1";

  // File e named without a black pawn on e5: no en passant.
  r = testkit::request("4k3/8/8/3P4/8/8/8/4K3 w - - 0 1");
  // The request counts files from 1, so 5 is file e, while square_of counts from 0.
  r.ep_file = 5;
  ASSERT_EQ(ostrel_load_request(r, loaded), nullptr);
  EXPECT_EQ(loaded.position.ep, 0);
  r = testkit::request("4k3/8/8/3Pp3/8/8/8/4K3 w - - 0 1");
  r.ep_file = 5;
  ASSERT_EQ(ostrel_load_request(r, loaded), nullptr);
  // The stored square is that of the pawn to be captured, e5, not the e6 square it passed over.
  // Zero, as in the case before, means no en passant.
  EXPECT_EQ(loaded.position.ep, square_of(4, 5));
}

TEST(LoadRequest, GameMovesArePlayedByTheirSquares) {
  // Castling, a double step answered en passant, and an under-promotion.
  const char* moves = "e1g1 d7d5 e4d5 c7c5 d5c6 b7b5 c6c7 b5b4 c7b8n";
  host::AnalyseRequest r = testkit::request("rn2k3/pppp4/8/8/4P3/8/8/4K2R w K - 0 1", moves);
  LoadedRequest good;
  ASSERT_EQ(ostrel_load_request(r, good), nullptr);
  // Nine half-moves plus the position before them make ten keys.
  EXPECT_EQ(good.key_count, 10);
  EXPECT_EQ(good.position.board[square_of(1, 7)].piece, Knight);
  // This is f1, where the rook from h1 lands only if e1g1 was played as castling and not as a
  // plain king step.
  EXPECT_EQ(good.position.board[square_of(5, 0)].piece, Rook);
  EXPECT_EQ(ostrel_position_fault(good.position), nullptr);
  // The same moves with MoveFlags cleared give the same position.
  for (int i = 0; i < r.move_count; ++i) r.game_moves[i].flags = 0;
  LoadedRequest bare;
  ASSERT_EQ(ostrel_load_request(r, bare), nullptr);
  EXPECT_EQ(bare.position.key, good.position.key);
}

TEST(LoadRequest, RefusedRequests) {
  // The request is taken by value and loaded into a fresh result, so no case can influence the
  // next. A non-null return is the reason for refusal.
  auto refused = [](host::AnalyseRequest r) {
    LoadedRequest loaded;
    return ostrel_load_request(r, loaded) != nullptr;
  };
  host::AnalyseRequest r = testkit::request("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // The untouched position has to pass first, otherwise the refusals that follow would prove
  // nothing about the altered square.
  EXPECT_FALSE(refused(r));
  r.board[host::host_square(4, 7)] = host::PieceEmpty;  // no black king
  EXPECT_TRUE(refused(r));
  // The request is rebuilt because the previous case removed the king, which alone would cause a
  // refusal.
  r = testkit::request("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  r.board[host::host_square(4, 6)] = host::PieceRook;  // Black in check with White to move
  EXPECT_TRUE(refused(r));
  r = testkit::request(nullptr, "e2e4");
  r.game_moves[0].to = host::host_square(4, 4);  // e2-e5
  EXPECT_TRUE(refused(r));
  r.game_moves[0].to = 200;
  EXPECT_TRUE(refused(r));
  r = testkit::request();
  r.move_count = 513;
  EXPECT_TRUE(refused(r));
  r.move_count = -1;
  EXPECT_TRUE(refused(r));
}

TEST(HostValues, Scores) {
  struct Case {
    // A mate score is the distance from kInfinity in plies, with the sign of the side that wins:
    // kInfinity - 3 becomes 3. Mated at the root gives distance 0, which has no sign, so only the
    // kind tells it from an even score. Centipawns are clamped symmetrically, to -32767 and not
    // -32768.
    int score;
    int value, kind;
  } cases[] = {
      {123, 123, host::ScoreCentipawns},
      {-5000000, -32767, host::ScoreCentipawns},  // the last centipawn score, held to 16 bits
      {kInfinity - 3, 3, host::ScoreMate},
      {-(kInfinity - 3), -3, host::ScoreMate},
      {-kInfinity, 0, host::ScoreMate},  // mated at the root
      {40000, 32767, host::ScoreCentipawns},
  };
  for (const Case& c : cases) {
    const host::HostScore s = ostrel_score_to_host(c.score);
    EXPECT_EQ(s.value, c.value) << c.score;
    EXPECT_EQ(s.kind, c.kind) << c.score;
  }
}

TEST(HostValues, Moves) {
  const host::HostMove knight = ostrel_move_to_host(
      make_move_word(square_of(2, 6), square_of(1, 7), FlagPromotion | FlagCapture | FlagPawnMove, Knight));
  EXPECT_EQ(knight.from, host::host_square(2, 6));
  EXPECT_EQ(knight.to, host::host_square(1, 7));
  // Although the engine's word is marked as promotion and capture, the host move carries no flags;
  // the promotion travels in its own field.
  EXPECT_EQ(knight.flags, 0);
  EXPECT_EQ(knight.promotion, host::PieceKnight);
  const int pieces[] = {Queen, Rook, Bishop};
  const int codes[] = {host::PieceQueen, host::PieceRook, host::PieceBishop};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ostrel_move_to_host(make_move_word(48, 56, FlagPromotion | FlagPawnMove, pieces[i])).promotion, codes[i]);
  EXPECT_EQ(ostrel_move_to_host(make_move_word(12, 28, FlagPawnMove | FlagDoubleStep)).promotion, 0);
}

}  // namespace
}  // namespace ostrel_test
