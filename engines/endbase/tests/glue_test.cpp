// The glue's conversions: value codes into host scores, engine moves into
// host moves, the root-move list, and host positions into the engine.
#include <gtest/gtest.h>

#include "endbase/engine/movegen.h"
#include "endbase/glue/reports.h"
#include "endbase/glue/request.h"
#include "hostchess/notation.h"
#include "interface/fen.h"

namespace {

using namespace endbase;

// Feeds the glue known codes, moves and positions and checks the host values or the set-up result.
// The tests on positions read a FEN into a request and load it as the plug-in does, then count
// generated moves of one kind or look at the refusal. The code table holds both ends of most
// ranges, where a wrong bound would show: 208 still gives 159 of kind 3, while 209 gives 0 of kind
// 4.
TEST(Glue, CodesBecomeHostScores) {
  struct Case {
    int code, value, kind;
  };
  const Case cases[] = {
      {0, 0, 3},      {10, 0, 2},    {-10, 0, 2},    {11, 2, 2},     {-48, -39, 2},  {49, 1, 3},
      {-49, -1, 3},   {50, 1, 3},    {-59, -10, 3},  {208, 159, 3},  {209, 0, 4},    {-248, -39, 4},
      {249, 0, 4},    {988, 739, 4}, {-988, -739, 4}, {989, 0, 3},   {990, 0, 3},    {999, 0, 3},
      {1, 0, 3},      {-9, 0, 3},    {-990, 0, 3},   {-999, 0, 3},   {237, 28, 4},   {455, 206, 4},
  };
  for (const Case& c : cases) {
    host::HostScore s = endbase_code_to_host(c.code);
    EXPECT_EQ(s.value, c.value) << c.code;
    EXPECT_EQ(s.kind, c.kind) << c.code;
  }
}

TEST(Glue, MovesBecomeHostMoves) {
  // e7 (row 1, column 4) to e8 (row 0) with each promotion.
  const int from = square_at(1, 4), to = square_at(0, 4);
  EXPECT_EQ(hostchess::move_text(endbase_move_to_host(make_move(from, to, kPromoteKnight))), "e7e8n");
  EXPECT_EQ(endbase_move_to_host(make_move(from, to, kPromoteKnight)).promotion, 3);
  EXPECT_EQ(endbase_move_to_host(make_move(from, to, kPromoteBishop)).promotion, 4);
  EXPECT_EQ(endbase_move_to_host(make_move(from, to, kPromoteRook)).promotion, 5);
  EXPECT_EQ(endbase_move_to_host(make_move(from, to, kPromoteQueen)).promotion, 2);
  // Castling is told by the king's move alone: the host move carries neither a flag nor a
  // promotion for it.
  host::HostMove castle = endbase_move_to_host(make_move(kE1, square_at(7, 6), kShortCastling));
  EXPECT_EQ(hostchess::move_text(castle), "e1g1");
  EXPECT_EQ(castle.flags, 0);
  EXPECT_EQ(castle.promotion, 0);
}

TEST(Glue, TheRootMoveListTakesAtMost128Moves) {
  host::MainlineDisplay display{};
  host::HeldDisplays d;
  d.mainline = &display;
  // Both fields start with leftovers, so the zeros below must come from the clearing.
  display.reserved_9060 = 7;
  display.move_list_count = 55;
  endbase_clear_answers(d);
  EXPECT_EQ(display.move_list_count, 0);
  EXPECT_EQ(display.reserved_9060, 0);
  // Twelve calls more than the list holds. Entry 127 got code 50 + 127 = 177, shown as 177 - 49 =
  // 128, and the later calls must leave it alone.
  for (int i = 0; i < 140; ++i) endbase_add_answer(d, make_move(8, 16, kOrdinary), 50 + i);
  EXPECT_EQ(display.move_list_count, host::MaxRootMoves);
  EXPECT_EQ(display.move_value[127], 128);
  EXPECT_EQ(display.move_kind[127], host::ScoreDatabase3);
}

// Uses EXPECT and not ASSERT because a fatal assertion needs a function that returns void. A
// failed load is therefore reported, but the test goes on with the board it got.
Board load(const char* fen, int ep_file_override = -1) {
  host::AnalyseRequest request{};
  std::string error;
  EXPECT_TRUE(host::read_fen(fen, request, error)) << error;
  // Set after the FEN is read, so a test can claim an en-passant file that the position itself
  // does not bear out.
  if (ep_file_override >= 0) request.ep_file = static_cast<std::uint8_t>(ep_file_override);
  Board b;
  std::uint8_t shown[host::HostBoardSize];
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::Ok) << fen;
  return b;
}

// Counts what the generator puts out, so a castling right or en-passant file that the set-up
// dropped shows as 0 moves.
int count_kind(Board& b, int kind) {
  MoveList list;
  endbase_generate(b, list);
  int n = 0;
  for (int i = 0; i < list.count; ++i) n += move_kind(list.moves[i]) == kind;
  return n;
}

TEST(Glue, CastlingAndEnPassantCountOnlyWhereTheyCanBe) {
  // Castling rights whose king or rook is not at home give nothing.
  Board home = load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(count_kind(home, kShortCastling), 1);
  EXPECT_EQ(count_kind(home, kLongCastling), 1);
  // The kings are at home but the rooks stand on the b- and g-files, so none of the four rights in
  // the FEN can count.
  Board away = load("1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1");
  EXPECT_EQ(count_kind(away, kShortCastling) + count_kind(away, kLongCastling), 0);
  // An en-passant file counts only behind a pawn that has just made a
  // double step.
  Board ep = load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_EQ(count_kind(ep, kEnPassant), 1);
  Board no_pawn = load("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", 4);
  EXPECT_EQ(count_kind(no_pawn, kEnPassant), 0);
  // The rook on d7 stands where the pawn on d5 would have started, so that pawn cannot have just
  // made a double step.
  Board blocked = load("4k3/3r4/8/3pP3/8/8/8/4K3 w - - 0 1", 4);
  EXPECT_EQ(count_kind(blocked, kEnPassant), 0);
}

TEST(Glue, BoardsThatCannotBePlayedAreRefused) {
  host::AnalyseRequest request{};
  std::string error;
  ASSERT_TRUE(host::read_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1", request, error));
  Board b;
  std::uint8_t shown[host::HostBoardSize];
  // Host square 20 is file 2, rank 4, which is c5 and empty in this position, so the code written
  // there is the only change.
  request.board[20] = 7;  // no piece has code 7
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::NoPosition);
  request.board[20] = 0x31;
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::NoPosition);
  request.board[20] = host::PieceKing;  // a second white king
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::NoPosition);
  // Reading a new FEN replaces the spoilt board. The rook on h1 attacks neither king, so the
  // position is accepted with either side to move.
  ASSERT_TRUE(host::read_fen("4k3/8/8/8/8/8/8/4K2R b - - 0 1", request, error));
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::Ok);
  ASSERT_TRUE(host::read_fen("4k3/8/8/8/8/8/8/4K2R w - - 0 1", request, error));  // rook: no check
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::Ok);
  // The rook on e1 looks up the open e-file at the king on e8, and with White to move that king
  // could be taken.
  ASSERT_TRUE(host::read_fen("4k3/8/8/8/8/8/8/4R2K w - - 0 1", request, error));  // Black in check, White to move
  EXPECT_EQ(endbase_load_request(b, request, shown), SetUp::NoPosition);
}

}  // namespace
