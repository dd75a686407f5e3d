// Perft of the standard positions and the edge-case suite against their
// published counts.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interface/perft.h"
#include "quorrin/engine/perft.h"
#include "testkit/epd.h"
#include "test_util.h"

// The perft tool's entry of this version (the build names it).
bool QUORRIN_PERFT_ENTRY(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                         std::uint64_t* nodes, char* error, std::size_t error_size);

namespace quorrin::test {
namespace {

using testkit::EpdCase;
using testkit::read_epd;

// Every depth of every position whose count stays within the budget.
void check_file(const char* name, std::uint64_t budget, std::size_t expected_positions) {
  auto cases = read_epd(name);
  // Without this check a file that yields no cases would pass, because the loop below would have
  // nothing to compare.
  ASSERT_EQ(cases.size(), expected_positions) << name;
  for (const EpdCase& c : cases) {
    Loaded s = setup(c.fen.c_str());
    // The count for depth d sits at index d - 1, and the first one over the budget ends the
    // position. With counts 20, 400, 8902, 197281 and 4865609, a budget of 200000 runs depths 1 to
    // 4.
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d)
      EXPECT_EQ(perft(s.t(), 1, s.side, static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
  }
}

TEST(Perft, StandardPositions) { check_file("perft.epd", 5000000, 7); }

TEST(Perft, EdgeCaseSuite) { check_file("perftsuite.epd", 200000, 126); }

TEST(Perft, EntryDividesAndRefusesUnplayableBoards) {
  struct Collect {
    std::vector<std::string> moves;
    std::uint64_t sum = 0;
  } collect;
  // The lambda captures nothing and gets its collector through ctx, the pointer handed to the
  // entry next to it.
  auto divide = [](void* ctx, const host::HostMove& move, std::uint64_t n) {
    auto* c = static_cast<Collect*>(ctx);
    c->moves.push_back(host::move_text(move));
    c->sum += n;
  };
  std::uint64_t nodes = 0;
  char error[256] = "";
  ASSERT_TRUE(QUORRIN_PERFT_ENTRY(fen_request(kKiwipete), 2, divide, &collect, &nodes, error, sizeof error)) << error;
  EXPECT_EQ(nodes, 2039u);
  // The divide callback gets one count for each of the 48 root moves, and together they must make
  // up the total.
  EXPECT_EQ(collect.sum, 2039u);
  EXPECT_EQ(collect.moves.size(), 48u);
  EXPECT_NE(std::find(collect.moves.begin(), collect.moves.end(), "e1g1"), collect.moves.end());

  // The collector only ever adds, so the first run's moves and sum have to go before the next one.
  collect = {};
  ASSERT_TRUE(QUORRIN_PERFT_ENTRY(fen_request("8/P6k/8/8/8/8/8/K7 w - - 0 1"), 1, divide, &collect, &nodes, error,
                                  sizeof error));
  // Each promotion piece is a root move of its own, with the piece letter at the end of its text.
  EXPECT_NE(std::find(collect.moves.begin(), collect.moves.end(), "a7a8q"), collect.moves.end());
  EXPECT_NE(std::find(collect.moves.begin(), collect.moves.end(), "a7a8n"), collect.moves.end());

  // Black is to move while the rook on h1 already attacks the king on e1 along the empty f1 and
  // g1, so the entry must refuse and say why.
  EXPECT_FALSE(QUORRIN_PERFT_ENTRY(fen_request("4k3/8/8/8/8/8/8/3QK2r b - - 0 1"), 1, nullptr, nullptr, &nodes, error,
                                   sizeof error));
  EXPECT_NE(std::string(error).find("not to move is in check"), std::string::npos) << error;
  // The board is playable here; the depth alone is the reason for the refusal.
  EXPECT_FALSE(QUORRIN_PERFT_ENTRY(fen_request(kKiwipete), kMaxPly, nullptr, nullptr, &nodes, error, sizeof error));
}

}  // namespace
}  // namespace quorrin::test
