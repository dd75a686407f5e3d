// Request loading: the board, castling rights and en-passant file of the
// request, the replay of game moves by their squares, and bad input.
#include <cstring>

#include "quorrin/engine/board.h"
#include "quorrin/glue/request.h"
#include "quorrin/glue/state.h"
#include "plugin_fixture.h"
#include "quorrin/engine/search/engine.h"

using namespace quorrin;

class RequestTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(start(), 0);
  }
  Engine& e = engine();
  Tree& tree() { return *engine().tree; }
  bool load(const host::AnalyseRequest& r) { return load_request_position(engine(), r); }
  host::AnalyseRequest fen(const char* f, const char* moves = "") { return request(f, moves); }
  int code_at(int square) const { return engine().tree->board[square]; }
};

TEST_F(RequestTest, StartFlagIgnoresAGarbageBoard) {
  host::AnalyseRequest r = fen(nullptr);
  std::memset(r.board, 0xee, sizeof r.board);
  r.start_flag = 1;
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().material, 0);
  EXPECT_EQ(code_at(E1), kKing);
  EXPECT_EQ(code_at(D8), -kQueen);
  EXPECT_EQ(tree().state[1].castling[kWhite], kCastleShort | kCastleLong);
  EXPECT_EQ(engine().game.side_to_move, kWhite);
  EXPECT_EQ(e.eval.opening, 1);
}

TEST_F(RequestTest, CastlingRightsNeedKingAndRookAtHome) {
  host::AnalyseRequest r = fen("r3k2r/8/8/8/8/8/8/R3K3 w Qkq - 0 1");
  r.castling = 15;  // also short castling for white, whose h1 rook is missing
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().state[1].castling[kWhite], kCastleLong);
  EXPECT_EQ(tree().state[1].castling[kBlack], kCastleShort | kCastleLong);
  r = fen("r3k2r/8/8/8/8/8/8/4K2R w K - 0 1");
  r.castling = host::CastleWhiteLong;  // a1 rook missing
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().state[1].castling[kWhite], 0);
  EXPECT_EQ(tree().state[1].castling[kBlack], 0);
}

TEST_F(RequestTest, EnPassantFileNeedsThePawnThatDoubleStepped) {
  host::AnalyseRequest r = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_EQ(r.ep_file, 4);
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().state[1].ep, D6);
  r.ep_file = 5;  // the e-file holds a white pawn, not a black one
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().state[1].ep, 0);
  r.ep_file = 9;
  ASSERT_TRUE(load(r));
  EXPECT_EQ(tree().state[1].ep, 0);
}

TEST_F(RequestTest, GameMovesWithoutFlagsPlayCastlingEnPassantAndPromotion) {
  struct Case {
    const char* fen;
    const char* moves;
    int square, code;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", F1, kRook},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", D8, -kRook},
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5 e5d6", D5, kEmpty},  // white takes en passant
      {"4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1", "d2d4 e4d3", D4, kEmpty},  // black takes en passant
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", B8, kKnight},
      {"4k3/8/8/8/8/8/6p1/4K2R b K - 0 1", "g2h1q", H1, -kQueen},
  };
  for (const Case& c : cases) {
    host::AnalyseRequest r = fen(c.fen, c.moves);
    for (int i = 0; i < r.move_count; ++i) r.game_moves[i].flags = 0;
    ASSERT_TRUE(load(r)) << c.fen;
    EXPECT_EQ(code_at(c.square), c.code) << c.fen << " " << c.moves;
    EXPECT_TRUE(position_is_ok(tree(), 1)) << c.fen;
  }
  host::AnalyseRequest r = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1");
  ASSERT_TRUE(load(r));
  EXPECT_EQ(code_at(G1), kKing);
  EXPECT_EQ(tree().state[1].castling[kWhite], 0);
}

TEST_F(RequestTest, AnIllegalGameMoveEndsTheReplay) {
  host::AnalyseRequest r = fen(nullptr, "e2e4 e7e5 g1f3");
  r.game_moves[1] = host::HostMove{host::host_square(4, 6), host::host_square(4, 3), 0, 0};  // e7e4: no such move
  ASSERT_TRUE(load(r));
  EXPECT_EQ(engine().game.side_to_move, kBlack);
  EXPECT_EQ(code_at(E4), kPawn);
  EXPECT_EQ(code_at(E7), -kPawn);
  EXPECT_EQ(code_at(G1), kKnight);
  // A king move into check is not legal either: the replay stops before it.
  r = fen("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1");
  r.move_count = 1;
  r.game_moves[0] = host::HostMove{host::host_square(4, 0), host::host_square(4, 1), 0, 0};  // Ke2
  ASSERT_TRUE(load(r));
  EXPECT_EQ(code_at(E1), kKing);
  EXPECT_EQ(engine().game.side_to_move, kWhite);
  // Squares off the board end it as well.
  r.game_moves[0] = host::HostMove{200, 201, 0, 0};
  ASSERT_TRUE(load(r));
  EXPECT_EQ(code_at(E1), kKing);
}

TEST_F(RequestTest, GameMoveCountIsClamped) {
  host::AnalyseRequest r = fen(nullptr, "g1f3 g8f6 f3g1 f6g8");
  r.move_count = -5;
  ASSERT_TRUE(load(r));
  EXPECT_EQ(code_at(G1), kKnight);
  EXPECT_EQ(engine().game.move_number, 1);
  // A count beyond 512 reads 512 moves: knights shuffle back and forth.
  for (int i = 0; i < host::MaxGameMoves; ++i) r.game_moves[i] = r.game_moves[i % 4];
  r.move_count = 30000;
  ASSERT_TRUE(load(r));
  EXPECT_EQ(engine().game.move_number, 1 + host::MaxGameMoves / 2);
  EXPECT_EQ(code_at(G1), kKnight);
}

TEST_F(RequestTest, UnplayableBoardsAreNotSearched) {
  const char* bad[] = {
      "8/8/8/8/8/8/8/4K3 w - - 0 1",            // no black king
      "4k3/8/8/8/8/8/8/4K2K w - - 0 1",         // two white kings
      "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",         // pawn on the first rank
      "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",        // black, not to move, in check
  };
  for (const char* f : bad) {
    // The host model refuses these boards, so they are written by hand.
    host::AnalyseRequest r = request("4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", depth_settings(3));
    std::memset(r.board, 0, sizeof r.board);
    // Parse the placement by hand: rank 8 first.
    int rank = 7, file = 0;
    for (const char* p = f; *p && *p != ' '; ++p) {
      if (*p == '/') { --rank; file = 0; continue; }
      if (*p >= '1' && *p <= '8') { file += *p - '0'; continue; }
      static const char* letters = "KQNBRP";
      const char lower = static_cast<char>(*p | 0x20);
      int code = 0;
      for (int k = 0; k < 6; ++k)
        if ((letters[k] | 0x20) == lower) code = k + 1;
      if (*p == lower) code |= host::PieceBlack;
      r.board[host::host_square(file, rank)] = static_cast<std::uint8_t>(code);
      ++file;
    }
    reports.clear();
    EXPECT_EQ(Eng9(&r), 0) << f;
    EXPECT_TRUE(reports.empty()) << f;
  }
  // Codes outside the piece set: garbage board.
  host::AnalyseRequest r = fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  std::memset(r.board, 0x7f, sizeof r.board);
  reports.clear();
  EXPECT_EQ(Eng9(&r), 0);
  EXPECT_TRUE(reports.empty());
}
