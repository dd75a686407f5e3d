// The held display records and their senders; the FEN reader and move text.
#include <gtest/gtest.h>

#include "interface/displays.h"
#include "interface/fen.h"
#include "interface/move_text.h"
#include "recording_sink.h"

namespace {

// held points into the records beside it, so a copied Records would still send through the
// original's records; the tests build one in place and keep it there.
struct Records {
  host::MainlineDisplay mainline{};
  host::CurrentMoveDisplay current{};
  host::DepthDisplay depth{};
  host::NodesDisplay nodes{};
  host::MemoryDisplay memory{};
  host::HeldDisplays held;
  Records() { held.hold(&mainline, &current, &depth, &nodes, &memory); }
};

TEST(HeldDisplays, HoldAndReleaseAllFive) {
  Records r;
  EXPECT_TRUE(r.held.holding());
  EXPECT_EQ(r.held.depth, &r.depth);
  r.held.release();
  EXPECT_FALSE(r.held.holding());
  EXPECT_EQ(r.held.mainline, nullptr);
  EXPECT_EQ(r.held.memory, nullptr);
}

TEST(HeldDisplays, SendersWriteTheirFieldsAndReportWithTheirRecord) {
  RecordingSink sink;
  Records r;
  // A non-zero start value makes the later check for 0 prove that send_nodes writes this field.
  r.nodes.zero = 99;
  host::send_new_analysis(r.held);
  host::send_depth(r.held, 7, 3);
  host::send_current_move(r.held, {12, 28, 0, 0}, 4, 20);
  // The 64-bit count is split over two words: 0x100000002 gives nodes_low 2 and nodes_high 1.
  host::send_nodes(r.held, 0x100000002ull);
  host::send_hash_fill(r.held, 42);
  host::write_memory_figure(r.held, 65536);
  // Six calls give five reports because write_memory_figure only stores its value. The assertion
  // ends the test here on a shortfall, since the loop below indexes the vector.
  ASSERT_EQ(sink.reports.size(), 5u);
  const int codes[] = {341, 344, 342, 343, 345};
  const void* records[] = {&r.mainline, &r.depth, &r.current, &r.nodes, &r.memory};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sink.reports[i].code, codes[i]);
    EXPECT_EQ(sink.reports[i].record, records[i]);
  }
  EXPECT_EQ(r.depth.depth, 7);
  EXPECT_EQ(r.depth.sel_depth, 3);
  EXPECT_EQ(r.current.number, 4);
  EXPECT_EQ(r.current.count, 20);
  EXPECT_EQ(r.current.move.to, 28);
  EXPECT_EQ(r.nodes.nodes_low, 2u);
  EXPECT_EQ(r.nodes.nodes_high, 1u);
  EXPECT_EQ(r.nodes.zero, 0);
  EXPECT_EQ(r.memory.hash_fill, 42);
  EXPECT_EQ(r.memory.memory, 65536);
}

TEST(HeldDisplays, UnsentReportsStillWriteAndMissingRecordsAreSkipped) {
  RecordingSink sink;
  Records r;
  // The final false suppresses the report, not the write: number and nodes_low are still checked
  // below.
  host::send_current_move(r.held, {1, 2, 0, 0}, 1, 2, false);
  host::send_nodes(r.held, 5, false);
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_EQ(r.current.number, 1);
  EXPECT_EQ(r.nodes.nodes_low, 5u);
  // With nothing held, the two senders tried here answer 0 and the figure writer returns without a
  // report.
  host::HeldDisplays none;
  EXPECT_EQ(host::send_depth(none, 3), 0);
  EXPECT_EQ(host::send_new_analysis(none), 0);
  host::write_memory_figure(none, 1);
  EXPECT_TRUE(sink.reports.empty());
}

TEST(ReadFen, FillsThePositionFieldsOfARequest) {
  host::AnalyseRequest r{};
  // Both fields start non-zero, so the zeros expected below show that read_fen resets them along
  // with the position.
  r.start_flag = 1;
  r.move_count = 9;
  std::string error;
  ASSERT_TRUE(host::read_fen("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b Kq e3 0 3", r, error)) << error;
  EXPECT_EQ(r.start_flag, 0);
  EXPECT_EQ(r.side_to_move, 1);
  // ep_file counts from 1, so e is 5, whereas host_square counts file and rank from 0: (4, 3) is
  // e4.
  EXPECT_EQ(r.ep_file, 5);
  EXPECT_EQ(r.castling, host::CastleWhiteShort | host::CastleBlackLong);
  EXPECT_EQ(r.move_count, 0);
  EXPECT_EQ(r.board[host::host_square(4, 3)], host::PiecePawn);
  EXPECT_EQ(r.board[host::host_square(3, 7)], host::PieceQueen | host::PieceBlack);
  EXPECT_EQ(host::fen_placement(r.board), "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR");
}

TEST(ReadFen, RefusesMalformedText) {
  // Beyond the odd characters, the list covers a missing rank, a rank of nine, a repeated castling
  // right, a clock without a move number, a negative clock and move number 0.
  const char* bad[] = {
      "", "8/8/8/8/8/8/8 w - -", "9/8/8/8/8/8/8/8 w - -", "8/8/8/8/8/8/8/7x w - -",
      "8/8/8/8/8/8/8/8 x - -", "8/8/8/8/8/8/8/8 w KK -", "8/8/8/8/8/8/8/8 w - e9",
      "8/8/8/8/8/8/8/8 w - - 0", "8/8/8/8/8/8/8/8 w - - -1 1", "8/8/8/8/8/8/8/8 w - - 0 0",
      "ppppppppp/8/8/8/8/8/8/8 w - -",
  };
  for (const char* fen : bad) {
    host::AnalyseRequest r{};
    std::string error;
    EXPECT_FALSE(host::read_fen(fen, r, error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
}

TEST(MoveText, WritesAndReadsCoordinateNotation) {
  struct Case {
    host::HostMove move;
    const char* text;
  };
  const Case cases[] = {
      {{host::host_square(4, 1), host::host_square(4, 3), 0, 0}, "e2e4"},
      {{host::host_square(0, 6), host::host_square(1, 7), 0, host::PieceKnight}, "a7b8n"},
      {{host::host_square(7, 6), host::host_square(7, 7), 0, host::PieceQueen}, "h7h8q"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::move_text(c.move), c.text);
    host::HostMove back{};
    ASSERT_TRUE(host::parse_move_text(c.text, back)) << c.text;
    EXPECT_TRUE(host::same_move(back, c.move)) << c.text;
  }
  // Squares run from 0 to 63 and promotion 6 is not accepted; either one gives the raw numbers for
  // from, to and promotion, leaving out the flags byte.
  EXPECT_EQ(host::move_text({64, 0, 0, 0}), "invalid(64,0,0)");
  EXPECT_EQ(host::move_text({0, 1, 0, 6}), "invalid(0,1,6)");
  host::HostMove m{};
  for (const char* bad : {"", "e2", "e2e9", "e2e4k", "i2e4", "e2e4qq"}) EXPECT_FALSE(host::parse_move_text(bad, m)) << bad;
}

}  // namespace
