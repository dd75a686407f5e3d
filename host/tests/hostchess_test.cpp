// The host's chess model: perft against published counts, FEN checks,
// coordinate notation and the flags of game moves in built requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "hostchess/request.h"
#include "testkit/epd.h"

using namespace hostchess;

namespace {

using PerftCase = testkit::EpdCase;
using testkit::read_epd;

// Runs every depth whose published count stays below the budget.
void run_perft_file(const char* name, std::uint64_t budget) {
  std::vector<PerftCase> cases = read_epd(name);
  // Without this check an empty list would skip the loop and the test would pass with nothing
  // compared.
  ASSERT_FALSE(cases.empty()) << name;
  for (const PerftCase& c : cases) {
    Position pos;
    std::string error;
    // A failed ASSERT leaves only this helper, so the rest of the file's positions are skipped.
    ASSERT_TRUE(parse_fen(c.fen, pos, error)) << c.fen << ": " << error;
    // counts[0] belongs to depth 1. The size is tested before the index is used, and the loop ends
    // at the first count above the budget, which keeps the run time bounded.
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d)
      EXPECT_EQ(perft(pos, static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
  }
}

host::AnalyseRequest request_of(const char* fen, const char* moves) {
  host::AnalyseRequest r;
  std::string error;
  // ASSERT macros need a function that returns void, so this one uses EXPECT and still hands r
  // back after a failure.
  EXPECT_TRUE(build_request(fen, moves, SearchSettings{}, r, error)) << error;
  return r;
}

}  // namespace

// The budget is the largest leaf count to run, so raising it adds deeper and slower depths.
TEST(HostChessPerft, StandardPositions) { run_perft_file("perft.epd", 1000000); }

TEST(HostChessPerft, EdgeCaseSuite) { run_perft_file("perftsuite.epd", 100000); }

TEST(HostChessFen, RoundTrip) {
  // The third position has an en-passant square that a black pawn on d4 can use, and a move number
  // other than 1. The text must come back exactly, with its clocks and castling letters.
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b Kq e3 0 3"}) {
    Position pos;
    std::string error;
    ASSERT_TRUE(parse_fen(fen, pos, error)) << error;
    EXPECT_EQ(to_fen(pos), fen);
  }
}

TEST(HostChessFen, RefusedWithReason) {
  // The message has to name the expected rule, so a FEN refused for another cause still fails the
  // test. The double space in the second case adds no empty field, which leaves five. The last
  // case has nine black pawns but only ten black men, so it breaks the pawn limit alone.
  struct Case {
    const char* fen;
    const char* reason;  // a part of the message
  } cases[] = {
      {"", "4 or 6 fields"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -  0", "4 or 6 fields"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "'X' is no piece letter"},
      {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'9' is no piece letter"},
      {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 ranks"},
      {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 squares"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq - 0 1", "castling field"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "en-passant field"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "half-move clock"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", "move number"},
      {"rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", "black has 0 kings"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1", "white has 2 kings"},
      {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn stands on a1"},
      {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "pawn stands on h8"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "side not to move (white) is in check"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right K"},
      {"r3k3/8/8/8/8/8/8/4K3 w k - 0 1", "castling right k"},
      {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "en-passant square e6"},
      {"4k3/8/8/4p3/8/8/8/4K3 w - e3 0 1", "en-passant square e3"},
      {"4k3/8/8/8/8/8/8/QQQQKQQQ w - - 0 1", nullptr},  // legal, if unusual
      {"k7/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "at most 16 and 8"},
  };
  for (const Case& c : cases) {
    Position pos;
    std::string error;
    bool ok = parse_fen(c.fen, pos, error);
    // A null reason marks a position that must be accepted. The loop has to go on before the
    // search below, which cannot take a null text.
    if (!c.reason) {
      EXPECT_TRUE(ok) << c.fen << ": " << error;
      continue;
    }
    EXPECT_FALSE(ok) << c.fen;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.fen << " gave: " << error;
  }
}

TEST(HostChessNotation, ParseAndPrint) {
  Position pos = start_position();
  Move m;
  std::string error;
  ASSERT_TRUE(parse_move(pos, "g1f3", m, error)) << error;
  EXPECT_EQ(move_text(m), "g1f3");
  // This move is well formed but not playable, so it gets a different message from the strings
  // below, which fail on their form.
  EXPECT_FALSE(parse_move(pos, "e2e5", m, error));
  EXPECT_NE(error.find("illegal move 'e2e5'"), std::string::npos) << error;
  for (const char* bad : {"e2", "e2e4x", "i2e4", "e2e4qq", "0-0"}) {
    EXPECT_FALSE(parse_move(pos, bad, m, error)) << bad;
    EXPECT_NE(error.find("not a move in coordinate notation"), std::string::npos) << error;
  }
  ASSERT_TRUE(parse_fen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", pos, error));
  // A promotion without a letter is refused and not taken as a queen.
  EXPECT_FALSE(parse_move(pos, "b7b8", m, error));
  EXPECT_NE(error.find("needs its piece letter"), std::string::npos) << error;
  // The letter may be upper case on input, but the text printed is lower case.
  ASSERT_TRUE(parse_move(pos, "b7b8N", m, error)) << error;
  EXPECT_EQ(move_text(m), "b7b8n");
  // Squares run from 0 to 63, so 70 is off the board, and 9 is no promotion piece. The numbers are
  // printed as they are, so a report with a broken move can still be shown.
  EXPECT_EQ(move_text(host::HostMove{70, 3, 0, 0}), "invalid(70,3,0)");
  EXPECT_EQ(move_text(host::HostMove{1, 3, 0, 9}), "invalid(1,3,9)");
}

TEST(HostChessRequest, StartFlagAndDefaults) {
  // A null FEN means the start position, and that sets start_flag.
  host::AnalyseRequest r = request_of(nullptr, "");
  EXPECT_EQ(r.start_flag, 1);
  EXPECT_EQ(r.side_to_move, 0);
  // 15 is all four castling bits together.
  EXPECT_EQ(r.castling, 15);
  EXPECT_EQ(r.ep_file, 0);
  EXPECT_EQ(r.move_count, 0);
  // host_square takes file and rank counted from 0, so (4, 0) is e1 and (3, 7) is d8.
  EXPECT_EQ(r.board[host::host_square(4, 0)], host::PieceKing);
  EXPECT_EQ(r.board[host::host_square(3, 7)], host::PieceQueen | host::PieceBlack);

  r = request_of("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "");
  EXPECT_EQ(r.start_flag, 0);
  EXPECT_EQ(r.side_to_move, 1);
  // The field counts files from 1, which makes the e-file 5 and leaves 0 free to mean no
  // en-passant square.
  EXPECT_EQ(r.ep_file, 5);
}

// Flags are joined bit by bit: an en-passant move also counts as a capture, and so does a
// promotion that takes a piece. The index counts single moves from 0, so 4 in the fourth case is
// e5d6.
TEST(HostChessRequest, GameMoveFlags) {
  struct Case {
    const char* fen;
    const char* moves;
    int index;  // game move whose flags are checked
    std::uint8_t flags;
    std::uint8_t promotion;
  } cases[] = {
      {nullptr, "e2e4", 0, host::MoveDoubleStep, 0},
      {nullptr, "g1f3", 0, 0, 0},
      {nullptr, "e2e4 d7d5 e4d5", 2, host::MoveCapture, 0},
      {nullptr, "e2e4 a7a6 e4e5 d7d5 e5d6", 4, host::MoveEnPassant | host::MoveCapture, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 0, host::MoveWhiteShort, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", 0, host::MoveWhiteLong, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 0, host::MoveBlackShort, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 0, host::MoveBlackLong, 0},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 0, host::MovePromotion, host::PieceQueen},
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", 0, host::MovePromotion | host::MoveCapture,
       host::PieceKnight},
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1r", 0, host::MovePromotion, host::PieceRook},
  };
  for (const Case& c : cases) {
    host::AnalyseRequest r = request_of(c.fen, c.moves);
    // Must stop the test on failure, as the lines below read game_moves at this index.
    ASSERT_GT(r.move_count, c.index) << c.moves;
    EXPECT_EQ(r.game_moves[c.index].flags, c.flags) << c.moves;
    EXPECT_EQ(r.game_moves[c.index].promotion, c.promotion) << c.moves;
  }
}

TEST(HostChessRequest, RefusesIllegalMoveNamingIt) {
  host::AnalyseRequest r;
  std::string error;
  // Messages count single moves from 1. The first two are legal, and the king cannot go from e1 to
  // e3, so move 3 is named.
  EXPECT_FALSE(build_request(nullptr, "e2e4 e7e5 e1e3", SearchSettings{}, r, error));
  EXPECT_NE(error.find("game move 3"), std::string::npos) << error;
  EXPECT_NE(error.find("'e1e3'"), std::string::npos) << error;
  EXPECT_FALSE(build_request("8/8/8/8/8/8/8/8 w - - 0 1", "", SearchSettings{}, r, error));
  EXPECT_NE(error.find("invalid FEN"), std::string::npos) << error;
}

TEST(HostChessRequest, ReadBackMatchesBuiltGame) {
  // The game has checks, captures, a king move that ends Black's castling rights, a capturing
  // promotion and castling, so the reader has several kinds of flag to work out.
  const char* moves = "e2e4 d7d5 e4d5 g8f6 f1b5 c7c6 d5c6 d8d2 b1d2 e8d8 c6b7 a7a6 b7a8q e7e5 g1f3 f8c5 e1g1";
  Game built, read;
  std::string error;
  ASSERT_TRUE(setup_game(nullptr, moves, built, error)) << error;
  host::AnalyseRequest r;
  fill_request(built, SearchSettings{}, r);
  // Byte 2 is not trusted by the reader: the flags come from the board.
  for (int i = 0; i < r.move_count; ++i) r.game_moves[i].flags = 0;
  ASSERT_TRUE(read_request(r, read, error)) << error;
  // Comparing the FEN texts covers the board, side, castling rights, en-passant square and both
  // clocks at once.
  EXPECT_EQ(to_fen(read.current), to_fen(built.current));
  // Stops here on a difference, because the loop below indexes both lists with one counter.
  ASSERT_EQ(read.moves.size(), built.moves.size());
  for (std::size_t i = 0; i < built.moves.size(); ++i)
    EXPECT_EQ(read.moves[i].flags, built.moves[i].flags) << i;
}

// The reader corrects a right that has lost its rook or its pawn, where parse_fen refuses a FEN
// with the same flaw.
TEST(HostChessRequest, ReaderDropsRightsAndEnPassantWithoutPieces) {
  host::AnalyseRequest r = request_of("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "");
  r.board[host::host_square(7, 0)] = 0;  // no rook on h1
  r.ep_file = 4;                         // no black pawn on d5
  Game game;
  std::string error;
  ASSERT_TRUE(read_request(r, game, error)) << error;
  // Only White's short right depended on the rook on h1, so the other three remain.
  EXPECT_EQ(game.start.castling, host::CastleWhiteLong | host::CastleBlackLong | host::CastleBlackShort);
  EXPECT_EQ(game.start.ep_square, NoSquare);
}

TEST(HostChessRequest, ReaderRefusesBadInput) {
  host::AnalyseRequest r = request_of("4k3/8/8/8/8/8/8/4K3 w - - 0 1", "");
  Game game;
  std::string error;
  // Emptying e1 leaves White without a king.
  r.board[host::host_square(4, 0)] = 0;
  EXPECT_FALSE(read_request(r, game, error));
  EXPECT_NE(error.find("kings"), std::string::npos) << error;

  // Each part starts from a fresh, valid request, so that the refusal can only come from the one
  // field changed.
  r = request_of("4k3/8/8/8/8/8/8/4K3 w - - 0 1", "");
  r.board[10] = 0x77;
  EXPECT_FALSE(read_request(r, game, error));
  EXPECT_NE(error.find("unknown piece code"), std::string::npos) << error;

  r = request_of(nullptr, "");
  r.move_count = 600;
  EXPECT_FALSE(read_request(r, game, error));
  // Only the count was wrong, so the same request is used again with one game move.
  r.move_count = 1;
  // From e2 to e5, which no pawn can do. The reader must replay game moves by the rules, and its
  // message counts them from 1.
  r.game_moves[0] = {host::host_square(4, 1), host::host_square(4, 4), 0, 0};
  EXPECT_FALSE(read_request(r, game, error));
  EXPECT_NE(error.find("game move 1 (e2e5)"), std::string::npos) << error;
}
