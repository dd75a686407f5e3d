// Set-up, export, key bytes, the difference tables and game moves.
#include <cstring>

#include "belvane/engine/attacks.h"
#include "belvane/engine/board.h"
#include "belvane/engine/prepare.h"
#include "fixture.h"
#include "oracle.h"

namespace belvane::test {
namespace {

TEST(Tables, KeyBytesFollowTheThreeRegisters) {
  // First byte: X 0x2468, Y 0x59e1, Z 0x5e6a -> 0x8f; then 0x4c, 0x1e, 0xf0.
  EXPECT_EQ(kTables.key[0][0], 0xf01e4c8fu);
  EXPECT_EQ(key_word(kPawn, cell_of(0, 0)), 0xf01e4c8fu);
  // A black piece's word lies 32 bytes to the right of white's.
  EXPECT_EQ(key_word(kKnight | kBlackPiece, cell_of(3, 2)), kTables.key[1][2 * 16 + 3 + 8]);
}

TEST(Tables, DifferenceTables) {
  EXPECT_EQ(diff_attacks(0), kAttOffFile);
  EXPECT_EQ(diff_step(0), 0);
  EXPECT_EQ(diff_step(15), 15);
  EXPECT_EQ(diff_step(17), 17);
  EXPECT_EQ(diff_attacks(15) & kAttDiagonal, kAttDiagonal);
  for (int d : {14, 18, 31, 33, -14, -18, -31, -33}) {
    EXPECT_EQ(diff_step(d), 0) << d;
    EXPECT_EQ(diff_attacks(d) & kAttKnight, kAttKnight) << d;
    EXPECT_TRUE(diff_moves(d) & kMoveNear) << d;
  }
  // a1 and the off-board cell eight to its right never form an on-board pair.
  EXPECT_EQ(diff_attacks(8), 0);
  EXPECT_EQ(diff_moves(32) & kMoveBlackDouble, kMoveBlackDouble);
  EXPECT_EQ(diff_moves(2) & kMoveCastle, kMoveCastle);
  EXPECT_EQ(kTables.cell_castle_mask[cell_of(4, 0)], static_cast<std::uint8_t>(~(kCastleWL | kCastleWS)));
  EXPECT_EQ(kTables.cell_castle_mask[cell_of(7, 7)], static_cast<std::uint8_t>(~kCastleBS));
}

TEST(Board, OffBoardCellsAreNeitherEmptyNorPieces) {
  auto e = engine_from_fen(kStart);
  const int guard = e->board[cell_of(0, 0) - 1];
  EXPECT_LT(guard, 0);
  EXPECT_NE(guard, 0);
  EXPECT_FALSE(holds_enemy(guard, kWhiteBit));
  EXPECT_FALSE(holds_own(guard, kWhiteBit));
  EXPECT_FALSE(holds_enemy(guard, kBlackBit));
  // No on-board cell number is 0: slot cell 0 can mean "captured".
  EXPECT_GT(cell_of(0, 0), 0);
  // Slots: white king first, then queen, rooks (h8 down to a1), ... pawns last.
  EXPECT_EQ(e->board[cell("e1")], kWhiteBit);
  EXPECT_EQ(e->board[cell("d1")], kWhiteBit + 1);
  EXPECT_EQ(e->board[cell("h1")], kWhiteBit + 2);
  EXPECT_EQ(e->board[cell("a2")], kWhiteBit + 15);
  EXPECT_EQ(e->board[cell("e8")], kBlackBit);
  EXPECT_EQ(e->rec(1).slot_end, kWhiteBit + 16);
  EXPECT_EQ(e->rec(0).slot_end, kBlackBit + 16);
}

TEST(Setup, EnPassantTargetBecomesTheLastMove) {
  BelvanePosition p = position_from_fen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
  EXPECT_EQ(p.ep_target, 20);
  Engine e;
  ASSERT_EQ(setup_position(e, p), SetupError::None);
  EXPECT_EQ(e.rec(0).from, cell("e2"));
  EXPECT_EQ(e.rec(0).to, cell("e4"));
  EXPECT_EQ(e.rec(0).flags, kKindDouble);

  p = position_from_fen("4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1");
  ASSERT_EQ(setup_position(e, p), SetupError::None);
  EXPECT_EQ(e.rec(0).from, cell("e7"));
  EXPECT_EQ(e.rec(0).to, cell("e5"));

  p.ep_target = 30;
  ASSERT_EQ(setup_position(e, p), SetupError::None);
  EXPECT_EQ(e.rec(0).from, e.rec(0).to);
  EXPECT_EQ(e.rec(0).flags, 0);
  // A target without the pawn that passed over it is dropped.
  p.ep_target = 43;
  ASSERT_EQ(setup_position(e, p), SetupError::None);
  EXPECT_EQ(e.rec(0).flags, 0);
}

TEST(Setup, CastlingRightsNeedKingAndRookAtHome) {
  BelvanePosition p = initial_position();
  p.squares[63] = 0;  // no rook on h8
  Engine e;
  ASSERT_EQ(setup_position(e, p), SetupError::None);
  EXPECT_EQ(e.rec(0).castling, kCastleAll & ~kCastleBS);
  BelvanePosition out;
  export_position(e, out);
  EXPECT_EQ(out.castling, 0xb0);
}

TEST(Setup, ExportGivesBackWhatWasSetUp) {
  Engine e;
  set_initial_position(e);
  BelvanePosition out;
  export_position(e, out);
  const BelvanePosition in = initial_position();
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  for (const std::string& fen : sample_fens(126)) {
    const BelvanePosition p = position_from_fen(fen.c_str());
    ASSERT_EQ(setup_position(e, p), SetupError::None) << fen;
    export_node(e, 1, out);
    EXPECT_EQ(std::memcmp(&p, &out, sizeof p), 0) << fen;
  }
}

TEST(Setup, RefusesRecordsTheEngineCannotSearch) {
  struct Case {
    const char* what;
    void (*edit)(BelvanePosition&);
    SetupError expected;
  };
  const Case cases[] = {
      {"no white king", [](BelvanePosition& p) { p.squares[4] = 0; }, SetupError::KingCount},
      {"two black kings", [](BelvanePosition& p) { p.squares[59] = kKing | kBlackPiece; }, SetupError::KingCount},
      {"pawn on the first rank", [](BelvanePosition& p) { p.squares[1] = kPawn; }, SetupError::PawnOnBackRank},
      {"black pawn on the last rank", [](BelvanePosition& p) { p.squares[57] = kPawn | kBlackPiece; },
       SetupError::PawnOnBackRank},
      {"seventeen white men",
       [](BelvanePosition& p) { p.squares[20] = kKnight; },
       SetupError::TooManyMen},
      {"code 7", [](BelvanePosition& p) { p.squares[20] = 7; }, SetupError::BadCode},
      {"code 15", [](BelvanePosition& p) { p.squares[20] = 15; }, SetupError::BadCode},
      {"code 200", [](BelvanePosition& p) { p.squares[20] = 200; }, SetupError::BadCode},
      {"side 2", [](BelvanePosition& p) { p.side = 2; }, SetupError::BadSide},
      {"black in check with white to move",
       [](BelvanePosition& p) {
         p.squares[52] = 0;           // e7 pawn gone
         p.squares[12] = kQueen;      // queen on e2 in place of the pawn
       },
       SetupError::OpponentInCheck},
  };
  for (const Case& c : cases) {
    BelvanePosition p = initial_position();
    c.edit(p);
    Engine e;
    set_initial_position(e);
    EXPECT_EQ(setup_position(e, p), c.expected) << c.what;
    // A refused record leaves the engine as it was.
    BelvanePosition out;
    export_position(e, out);
    const BelvanePosition start = initial_position();
    EXPECT_EQ(std::memcmp(&out, &start, sizeof out), 0) << c.what;
  }
}

BelvaneMove game_move(const char* text, std::uint8_t flags = 0) {
  return BelvaneMove{static_cast<std::uint8_t>(square(text)), static_cast<std::uint8_t>(square(text + 2)), 0, flags};
}

TEST(GameMoves, PlaysLegalMovesAndRefusesTheRest) {
  Engine e;
  engine_tables_init();
  set_initial_position(e);
  save_game_start(e);
  EXPECT_EQ(play_game_move(e, game_move("e2e4")), 1);
  EXPECT_EQ(e.current.ep_target, square("e3"));
  EXPECT_EQ(play_game_move(e, game_move("e2e4")), 0);  // no piece there any more
  EXPECT_EQ(play_game_move(e, game_move("e8e6")), 0);  // no such king move
  EXPECT_EQ(play_game_move(e, game_move("f7f6")), 1);
  EXPECT_EQ(play_game_move(e, game_move("d1h5")), 1);  // check
  // In check: a move that leaves the king attacked is refused even though
  // it does not uncover a line through its from-square.
  EXPECT_EQ(play_game_move(e, game_move("a7a6")), 0);
  EXPECT_EQ(play_game_move(e, game_move("e8f7")), 0);  // still attacked by the queen
  EXPECT_EQ(play_game_move(e, game_move("g7g6")), 1);
  EXPECT_EQ(e.game_ply, 4);
  EXPECT_EQ(e.history[4].from, square("g7"));
  EXPECT_EQ(e.history[4].piece, kPawn | kBlackPiece);
  EXPECT_EQ(e.history[5].from, 0);
  EXPECT_EQ(e.history[5].to, 0);
}

TEST(GameMoves, KeepsThePromotionPiece) {
  Engine e;
  ASSERT_EQ(setup_position(e, position_from_fen("8/4P2k/8/8/8/8/8/4K3 w - - 0 1")), SetupError::None);
  ASSERT_EQ(play_game_move(e, game_move("e7e8", kPromoteKnight)), 1);
  EXPECT_EQ(e.current.squares[square("e8")], kKnight);
  EXPECT_EQ(e.history[1].flags, kPromoteKnight);
  // A promotion flag on a move that promotes nothing is dropped.
  ASSERT_EQ(setup_position(e, position_from_fen("8/7k/8/8/8/8/4P3/4K3 w - - 0 1")), SetupError::None);
  ASSERT_EQ(play_game_move(e, game_move("e2e3", kPromoteRook)), 1);
  EXPECT_EQ(e.current.squares[square("e3")], kPawn);
}

TEST(GameMoves, CaptureOnACornerTakesTheRightAway) {
  Engine e;
  ASSERT_EQ(setup_position(e, position_from_fen("r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1")), SetupError::None);
  ASSERT_EQ(play_game_move(e, game_move("g2h1")), 1);  // takes the rook on h1
  EXPECT_EQ(e.current.castling, kCastleWL | kCastleBL | kCastleBS);
  // The bishop leaves the corner: still no short castling for white.
  ASSERT_EQ(play_game_move(e, game_move("a1b1")), 1);
  ASSERT_EQ(play_game_move(e, game_move("h1g2")), 1);
  EXPECT_EQ(play_game_move(e, game_move("e1g1", kKindCastle)), 0);
  EXPECT_FALSE(e.current.castling & kCastleWS);
}

TEST(GameMoves, EnPassantAndCastlingThroughTheGame) {
  Engine e;
  engine_tables_init();
  ASSERT_EQ(setup_position(e, position_from_fen("r3k2r/8/8/8/3p4/8/4P3/R3K2R w KQkq - 0 1")), SetupError::None);
  ASSERT_EQ(play_game_move(e, game_move("e2e4", kKindDouble)), 1);
  ASSERT_EQ(play_game_move(e, game_move("d4e3", kKindEnPassant)), 1);
  EXPECT_EQ(e.current.squares[square("e4")], 0);
  EXPECT_EQ(e.current.squares[square("e3")], kPawn | kBlackPiece);
  ASSERT_EQ(play_game_move(e, game_move("e1c1", kKindCastle)), 1);
  EXPECT_EQ(e.current.squares[square("d1")], kRook);
  ASSERT_EQ(play_game_move(e, game_move("e8g8", kKindCastle)), 1);
  EXPECT_EQ(e.current.squares[square("f8")], kRook | kBlackPiece);
  EXPECT_EQ(e.current.castling, 0);
}

}  // namespace
}  // namespace belvane::test
