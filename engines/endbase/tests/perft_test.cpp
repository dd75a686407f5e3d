// The generator and make/unmake against published perft counts, with the
// board checked after every make and restored exactly by every unmake.
#include <gtest/gtest.h>

#include <cstring>

#include "endbase/engine/makemove.h"
#include "endbase/engine/movegen.h"
#include "endbase/engine/perft.h"
#include "helpers.h"
#include "interface/fen.h"
#include "interface/perft.h"
#include "testkit/epd.h"

// Declared outside the unnamed namespace below; inside it, the same line would declare a different
// function, local to this file.
bool endbase_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                   std::uint64_t* nodes, char* error, std::size_t error_size);

namespace {

using namespace endbase;

// The position is compared field by field: squares, side, en passant pawn, both kings and the ply
// count, which must fall back by one with each unmake.
bool same_board(const Board& a, const Board& b) {
  return std::memcmp(a.squares, b.squares, sizeof a.squares) == 0 && a.side == b.side && a.ep_pawn == b.ep_pawn &&
         a.king[0] == b.king[0] && a.king[1] == b.king[1] && a.plies == b.plies;
}

// Leaves below the position, checking the board at every node.
std::uint64_t checked_perft(Board& b, int depth, bool& ok) {
  // Comes before the depth test so that the leaves are checked as well.
  if (!endbase_board_is_ok(b)) ok = false;
  if (depth == 0) return 1;
  MoveList list;
  endbase_generate(b, list);
  std::uint64_t nodes = 0;
  // Once ok is false the loop ends early and the node count falls short, so a board fault can fail
  // the count too.
  for (int i = 0; i < list.count && ok; ++i) {
    Board before = b;
    endbase_make(b, list.moves[i]);
    // Making the move has passed the turn, so 1 - b.side is the side that just moved.
    if (endbase_in_check(b, 1 - b.side)) ok = false;  // the mover's king is never left attacked
    nodes += checked_perft(b, depth - 1, ok);
    endbase_unmake(b);
    if (!same_board(before, b)) ok = false;
  }
  return nodes;
}

void check_file(const char* name, std::uint64_t max_nodes, std::size_t expected_cases) {
  std::vector<testkit::EpdCase> cases = testkit::read_epd(name);
  // An exact number of cases keeps a short or empty file from passing unnoticed.
  ASSERT_EQ(cases.size(), expected_cases) << name;
  for (const testkit::EpdCase& c : cases) {
    Board b = endbase_test::board_from_fen(c.fen.c_str());
    // counts[d - 1] belongs to depth d. The first count above max_nodes ends the case, deeper ones
    // included. One board serves all depths because each unmake restores it.
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= max_nodes; ++d) {
      bool ok = true;
      EXPECT_EQ(checked_perft(b, static_cast<int>(d), ok), c.counts[d - 1]) << c.fen << " depth " << d;
      EXPECT_TRUE(ok) << c.fen << " depth " << d << ": board check failed";
    }
  }
}

TEST(Perft, StandardPositions) { check_file("perft.epd", 2000000, 7); }

TEST(Perft, EdgeCaseSuite) { check_file("perftsuite.epd", 50000, 126); }

TEST(Perft, ToolEntryTakesTheRequestAndDivides) {
  host::AnalyseRequest request{};
  std::string error_text;
  ASSERT_TRUE(host::read_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", request, error_text));
  std::uint64_t nodes = 0, sum = 0;
  char error[128] = "";
  auto add = [](void* ctx, const host::HostMove&, std::uint64_t n) { *static_cast<std::uint64_t*>(ctx) += n; };
  ASSERT_TRUE(endbase_perft(request, 3, add, &sum, &nodes, error, sizeof error)) << error;
  // Three plies from the initial position have 8902 leaves. The callback adds up the shares of the
  // root moves through ctx, so sum must reach the same total.
  EXPECT_EQ(nodes, 8902u);
  EXPECT_EQ(sum, 8902u);
  // The start flag gives the initial position whatever the board holds.
  host::AnalyseRequest start{};
  start.start_flag = 1;
  ASSERT_TRUE(endbase_perft(start, 2, nullptr, nullptr, &nodes, error, sizeof error)) << error;
  // 20 first moves with 20 replies each; this call also runs without a divide callback.
  EXPECT_EQ(nodes, 400u);
  // A board without kings is refused.
  EXPECT_FALSE(endbase_perft(host::AnalyseRequest{}, 1, nullptr, nullptr, &nodes, error, sizeof error));
  EXPECT_STRNE(error, "");
}

}  // namespace
