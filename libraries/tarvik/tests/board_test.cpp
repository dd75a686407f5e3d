// Set-up from host boards, refused boards, keys, castling marks, the
// en-passant square, game moves and the bound of the game history.
#include <gtest/gtest.h>

#include <cstring>

#include "test_util.h"

namespace tarvik::test {
namespace {

// Feeds host boards, FEN positions and host moves to the engine's Position and checks the state it
// keeps: keys, castling marks, en-passant square and game history. Host squares are file * 8 +
// rank, while the engine's are rank * 16 + file, written in hex in the tests. HostBoard builds the
// former from square names, and put returns the board so that calls can be chained. Several tests
// play or set up repeatedly on one Position, so the order of their steps matters.
struct HostBoard {
  std::uint8_t b[64] = {};
  HostBoard& put(const char* square, int code) {
    b[(square[0] - 'a') * 8 + (square[1] - '1')] = static_cast<std::uint8_t>(code);
    return *this;
  }
};

// A Black code is the White code of the same piece plus 8, so king 1 becomes 9 and pawn 6 becomes
// 14.
constexpr int WK = 1, WQ = 2, WN = 3, WR = 5, WP = 6, BK = 9, BQ = 10, BB = 12, BP = 14, BR = 13;

TarvikMove host_move(const char* m, int promotion = 0) {
  // "e2e4" gives from 4 * 8 + 1 = 33 and to 4 * 8 + 3 = 35.
  return {(m[0] - 'a') * 8 + (m[1] - '1'), (m[2] - 'a') * 8 + (m[3] - '1'), promotion};
}

TEST(Board, StartPositionEqualsItsBoardSetUp) {
  auto a = std::make_unique<Position>();
  auto b = from_fen(kStart);
  tarvik_clear_position(*a);
  tarvik_set_start(*a);
  EXPECT_EQ(a->game[0].key, b->game[0].key);
  EXPECT_EQ(a->game[0].pawn_key, b->game[0].pawn_key);
  EXPECT_EQ(tarvik_verify(*a), "");
  std::uint64_t key, pawn_key;
  tarvik_position_key(*a, key, pawn_key);
  EXPECT_EQ(key, a->cur->key);
}

TEST(Board, CastlingRightsMarkTheirSquares) {
  HostBoard h;
  h.put("e1", WK).put("a1", WR).put("h1", WR).put("e8", BK).put("a8", BR).put("h8", BR);
  auto pos = std::make_unique<Position>();
  tarvik_clear_position(*pos);
  tarvik_set_board(*pos, h.b, White, 0, 0);
  // With no castling rights, both kings and all four rooks count as moved even though they stand
  // on their home squares.
  for (int s : {0x04, 0x00, 0x07, 0x74, 0x70, 0x77}) EXPECT_EQ(pos->moved[s], 1) << s;
  // Set up again on the same object, which also shows that marks from the first set-up are
  // cleared. Right 2 frees e1 and h1 but not a1.
  tarvik_set_board(*pos, h.b, White, 0, 2);
  EXPECT_EQ(pos->moved[0x04], 0);
  EXPECT_EQ(pos->moved[0x00], 1);
  EXPECT_EQ(pos->moved[0x07], 0);
}

TEST(Board, EnPassantFileGivesTheSquareBehindThePawn) {
  auto black = from_fen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
  // 0x24 is e3, the square the pawn passed over, not e4 where it stands.
  EXPECT_EQ(black->cur->ep, 0x24);
  auto white = from_fen("4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1");
  EXPECT_EQ(white->cur->ep, 0x54);
}

// Boards that cannot be played are refused; the previous position stays
// and is marked refused, so nothing is searched or played on it.
TEST(Board, UnplayableBoardsAreRefused) {
  HostBoard good;
  good.put("e1", WK).put("e8", BK).put("a2", WP);
  struct Case {
    const char* name;
    HostBoard board;
    int side;
    int ep;
  };
  std::vector<Case> cases;
  cases.push_back({"no white king", HostBoard{}.put("e8", BK), White, 0});
  cases.push_back({"two black kings", HostBoard{}.put("e1", WK).put("e8", BK).put("a8", BK), White, 0});
  cases.push_back({"pawn on the first rank", HostBoard{}.put("e1", WK).put("e8", BK).put("a1", WP), White, 0});
  cases.push_back({"pawn on the last rank", HostBoard{}.put("e1", WK).put("e8", BK).put("a8", BP), White, 0});
  HostBoard nine;
  nine.put("e1", WK).put("e8", BK);
  for (const char* s : {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "a3"}) nine.put(s, WP);
  cases.push_back({"nine pawns", nine, White, 0});
  // The rook on e4 attacks e8 while White is to move, so Black would have left its king in check.
  cases.push_back({"side not to move in check", HostBoard{}.put("e1", WK).put("e8", BK).put("e4", WR), White, 0});
  cases.push_back({"side 2", good, 2, 0});
  cases.push_back({"side -1", good, -1, 0});
  cases.push_back({"en passant without its pawn", good, White, 3});
  cases.push_back({"en passant file 9", good, White, 9});
  HostBoard full;
  // Queens fill squares 0 to 32, and with the two kings added below the board holds 35 men.
  for (int h = 0; h < 33 && h < 64; ++h) full.b[h] = WQ;
  full.b[40] = WK;
  full.b[63] = BK;
  cases.push_back({"more than 32 men", full, White, 0});
  HostBoard many;
  many.put("e1", WK).put("e8", BK);
  // Only 18 men stand here, so the limit of 32 is not what refuses the board: eight queens beside
  // eight unpromoted pawns are.
  for (const char* s : {"a1", "b1", "c1", "d1", "f1", "g1", "h1", "a3"}) many.put(s, WQ);
  for (const char* s : {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"}) many.put(s, WP);
  cases.push_back({"more queens than promotions leave slots for", many, White, 0});
  // The queens on f6 and a3 and the bishop on g3 all attack d6, while one move can open at most
  // two checks.
  cases.push_back({"three checkers",
                   HostBoard{}.put("d6", WK).put("b5", BK).put("f6", BQ).put("a3", BQ).put("g3", BB), White, 0});

  auto pos = from_fen(kKiwipete);
  const std::uint64_t key = pos->game[0].key;
  for (const Case& c : cases) {
    tarvik_set_board(*pos, c.board.b, c.side, c.ep, 0);
    EXPECT_TRUE(pos->refused) << c.name;
    EXPECT_NE(tarvik_board_fault(c.board.b, c.side, c.ep), "") << c.name;
    EXPECT_EQ(pos->game[0].key, key) << c.name;
    // The king move is legal in the position that was kept, so the answer 0 can come only from the
    // refused mark.
    EXPECT_EQ(tarvik_play_move(*pos, host_move("e1d1")), 0) << c.name;
  }
  // A playable board lifts the mark, so a refusal does not last beyond the next good set-up.
  tarvik_set_board(*pos, good.b, White, 0, 0);
  EXPECT_FALSE(pos->refused);
}

TEST(Board, GameMovesMatchGeneratedMovesOnly) {
  auto pos = from_fen("4k3/P7/8/8/8/8/8/R3K2R w KQ - 0 1");
  // Squares just outside 0 to 63 on either side must be turned down before they index the board.
  EXPECT_EQ(tarvik_play_move(*pos, {-1, 0, 0}), 0);
  EXPECT_EQ(tarvik_play_move(*pos, {0, 64, 0}), 0);
  // Codes 1 and 6 are king and pawn, which a pawn cannot become; code 3 below is the knight.
  EXPECT_EQ(tarvik_play_move(*pos, host_move("a7a8", 1)), 0);
  EXPECT_EQ(tarvik_play_move(*pos, host_move("a7a8", 6)), 0);
  EXPECT_EQ(tarvik_play_move(*pos, host_move("a7a8", 0)), 0);  // a promotion needs its piece
  EXPECT_EQ(tarvik_play_move(*pos, host_move("e1e3")), 0);
  ASSERT_NE(tarvik_play_move(*pos, host_move("a7a8", 3)), 0);
  EXPECT_EQ(slot_type(pos->board[0x70]), Knight);
  ASSERT_NE(tarvik_play_move(*pos, host_move("e8e7")), 0);
  ASSERT_NE(tarvik_play_move(*pos, host_move("e1g1")), 0);
  EXPECT_TRUE(move_flags(pos->game[pos->game_index].move) & FlagCastling);
  EXPECT_EQ(slot_type(pos->board[0x05]), Rook);
  EXPECT_EQ(tarvik_verify(*pos), "");
}

TEST(Board, RookMoveOfTwoFilesIsNoCastling) {
  auto pos = from_fen("3k4/8/8/8/8/8/8/K3R3 w - - 0 1");
  // These are the squares of a castling king, so the flag has to depend on the piece that moves
  // and not on the distance.
  ASSERT_NE(tarvik_play_move(*pos, host_move("e1g1")), 0);
  EXPECT_FALSE(move_flags(pos->game[pos->game_index].move) & FlagCastling);
}

// The repetitions the root draw test counts start at the position after
// the last irreversible move itself.
TEST(Board, IrreversibleIndexIsThePositionsOwnEntry) {
  auto pos = from_fen(kStart);
  ASSERT_NE(tarvik_play_move(*pos, host_move("e2e4")), 0);
  EXPECT_EQ(pos->game[pos->game_index].irreversible, pos->n - 1);
  ASSERT_NE(tarvik_play_move(*pos, host_move("g8f6")), 0);
  // The knight move is reversible, so the index still names the entry after e2e4, now one further
  // back from the end.
  EXPECT_EQ(pos->game[pos->game_index].irreversible, pos->n - 2);
}

// A game longer than the key history leaves room for is refused move by
// move; the position stays playable.
TEST(Board, GameHistoryIsBounded) {
  auto pos = from_fen(kStart);
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  int played = 0;
  // The knights go out and back, so each cycle returns to the start and the moves stay legal. The
  // loop must try more moves than the history holds for the bound to be met.
  for (int i = 0; i < 800; ++i)
    if (tarvik_play_move(*pos, host_move(cycle[i % 4])) != 0) ++played;
  EXPECT_EQ(played, MaxGameHistory - 1);
  // Even at the limit, a search of MaxPly further plies must fit into the key history.
  EXPECT_LT(pos->n + MaxPly, KeyHistorySize + 1);
  EXPECT_EQ(tarvik_verify(*pos), "");
}

TEST(Board, ExportedMovesUseHostSquaresAndPromotionCodes) {
  TarvikMove t{};
  ASSERT_TRUE(tarvik_export_move(make_move(0x14, 0x34), t));  // e2e4
  EXPECT_EQ(t.from, 4 * 8 + 1);
  EXPECT_EQ(t.to, 4 * 8 + 3);
  EXPECT_EQ(t.promotion, 0);
  ASSERT_TRUE(tarvik_export_move(make_move(0x64, 0x74, FlagPromotion | Knight), t));
  EXPECT_EQ(t.promotion, 3);
  EXPECT_FALSE(tarvik_export_move(make_move(0x14, 0x14), t));
  // 0x08 lies off the board, in the gap between the ranks of the engine's square numbering.
  EXPECT_FALSE(tarvik_export_move(make_move(0x08, 0x14), t));
  EXPECT_FALSE(tarvik_export_move(255, t));
}

}  // namespace
}  // namespace tarvik::test
