// The position text an adapter builds from a request.
#include <gtest/gtest.h>

#include <string>

#include "common/position_text.h"
#include "testkit/requests.h"

namespace adapter_test {
namespace {

std::string text_of(host::AnalyseRequest& r) {
  char text[adapter::PositionTextSize];
  EXPECT_TRUE(adapter::build_position_text(r, text, sizeof text));
  return text;
}

TEST(PositionText, PlacementSideCastlingAndEnPassant) {
  host::AnalyseRequest r = testkit::request("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(text_of(r), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  r.castling = 0;
  EXPECT_EQ(text_of(r), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -");
  r.castling = 6;
  EXPECT_EQ(text_of(r), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq -");
  // White to move, en-passant file 5: counts with a white pawn on d5.
  host::AnalyseRequest ep = testkit::request("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  ASSERT_EQ(ep.ep_file, 5);
  EXPECT_EQ(text_of(ep), "4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
  EXPECT_EQ(ep.ep_file, 5);
  // Without a pawn to take it the file does not count and is cleared.
  ep.board[host::host_square(3, 4)] = host::PieceEmpty;
  EXPECT_EQ(text_of(ep), "4k3/8/8/4p3/8/8/8/4K3 w - -");
  EXPECT_EQ(ep.ep_file, 0);
  ep.ep_file = 200;
  EXPECT_EQ(text_of(ep), "4k3/8/8/4p3/8/8/8/4K3 w - -");
  EXPECT_EQ(ep.ep_file, 0);
  // Black to move: the rank digit 3.
  host::AnalyseRequest black = testkit::request("4k3/8/8/8/2pP4/8/8/4K3 b - d3 0 1");
  EXPECT_EQ(text_of(black), "4k3/8/8/8/2pP4/8/8/4K3 b - d3");
  // Codes that are no piece give letters the library refuses.
  black.board[0] = host::PieceBlack;
  EXPECT_EQ(text_of(black), "4k3/8/8/8/2pP4/8/8/x3K3 b - d3");
}

TEST(PositionText, RefusedWhenItDoesNotFit) {
  host::AnalyseRequest r = testkit::request("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  char small[20] = "untouched";
  EXPECT_FALSE(adapter::build_position_text(r, small, sizeof small));
  EXPECT_STREQ(small, "untouched");
  // A board of 64 men, all letters, still fits.
  for (std::uint8_t& square : r.board) square = host::PieceQueen;
  char text[adapter::PositionTextSize];
  EXPECT_TRUE(adapter::build_position_text(r, text, sizeof text));
  EXPECT_EQ(std::string(text).substr(0, 9), "QQQQQQQQ/");
}

}  // namespace
}  // namespace adapter_test
