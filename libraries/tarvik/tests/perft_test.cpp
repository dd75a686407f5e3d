// Perft of the standard positions and the edge-case suite against their
// published counts, with the recomputation check after every make and
// unmake at the shallower depths.
#include <gtest/gtest.h>

#include <cstdlib>

#include "interface/fen.h"
#include "interface/move_text.h"
#include "interface/perft.h"
#include "tarvik/engine/perft.h"
#include "test_util.h"
#include "testkit/epd.h"

bool tarvik_perft_request(const host::AnalyseRequest&, int, PerftDivideFn, void*, std::uint64_t*, char*, std::size_t);

namespace tarvik::test {
namespace {

// Every depth of every position up to the node budget; the state checks run
// up to the smaller check budget.
void check_file(const char* name, std::size_t expected_positions, std::uint64_t budget, std::uint64_t check_budget) {
  const auto cases = testkit::read_epd(name);
  ASSERT_EQ(cases.size(), expected_positions) << name;
  for (const testkit::EpdCase& c : cases) {
    auto pos = from_fen(c.fen);
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d) {
      std::string fault;
      const bool checked = c.counts[d - 1] <= check_budget;
      const std::uint64_t n = tarvik_perft(*pos, static_cast<int>(d), nullptr, nullptr, checked ? &fault : nullptr);
      EXPECT_EQ(fault, "") << c.fen << " depth " << d;
      EXPECT_EQ(n, c.counts[d - 1]) << c.fen << " depth " << d;
    }
  }
}

TEST(Perft, StandardPositions) { check_file("perft.epd", 7, 5000000, 500000); }

TEST(Perft, EdgeCaseSuite) { check_file("perftsuite.epd", 126, 1000000, 60000); }

// The White and Black generators on colour-mirrored positions: the same
// counts, and the same moves at the root with their ranks mirrored.
TEST(Perft, MirroredPositionsGiveMirroredResults) {
  const auto cases = testkit::read_epd("perftsuite.epd");
  for (const testkit::EpdCase& c : cases) {
    const std::string mirrored = mirror_fen(c.fen);
    auto a = from_fen(c.fen);
    auto b = from_fen(mirrored);
    std::vector<std::string> moves = engine_legal(*a), expected;
    for (const std::string& m : moves) expected.push_back(mirror_move(m));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(engine_legal(*b), expected) << c.fen;
    for (int d = 1; d <= 3 && d <= static_cast<int>(c.counts.size()); ++d)
      EXPECT_EQ(tarvik_perft(*a, d), tarvik_perft(*b, d)) << c.fen << " depth " << d;
  }
}

// The perft tool's entry: the position through the library's set-up,
// divide, promotions, refused positions and depths.
TEST(Perft, ToolEntryDividesAndRefuses) {
  struct Collect {
    std::vector<std::string> moves;
    std::uint64_t sum = 0;
  } collect;
  auto divide = [](void* ctx, const host::HostMove& move, std::uint64_t n) {
    auto* c = static_cast<Collect*>(ctx);
    c->moves.push_back(host::move_text(move));
    c->sum += n;
  };
  auto request = [](const char* fen) {
    host::AnalyseRequest r{};
    std::string error;
    EXPECT_TRUE(host::read_fen(fen, r, error)) << error;
    return r;
  };
  std::uint64_t nodes = 0;
  char error[256] = "";
  ASSERT_TRUE(tarvik_perft_request(request(kKiwipete), 2, divide, &collect, &nodes, error, sizeof error)) << error;
  EXPECT_EQ(nodes, 2039u);
  EXPECT_EQ(collect.sum, 2039u);
  EXPECT_EQ(collect.moves.size(), 48u);
  EXPECT_NE(std::find(collect.moves.begin(), collect.moves.end(), "e1g1"), collect.moves.end());

  collect = {};
  ASSERT_TRUE(tarvik_perft_request(request("8/P6k/8/8/8/8/8/K7 w - - 0 1"), 1, divide, &collect, &nodes, error, sizeof error));
  for (const char* m : {"a7a8q", "a7a8n", "a7a8b", "a7a8r"})
    EXPECT_NE(std::find(collect.moves.begin(), collect.moves.end(), m), collect.moves.end()) << m;

  host::AnalyseRequest start{};
  start.start_flag = 1;
  ASSERT_TRUE(tarvik_perft_request(start, 3, nullptr, nullptr, &nodes, error, sizeof error));
  EXPECT_EQ(nodes, 8902u);
  EXPECT_FALSE(tarvik_perft_request(request("4k3/8/8/8/8/8/8/8 w - - 0 1"), 1, nullptr, nullptr, &nodes, error, sizeof error));
  EXPECT_FALSE(tarvik_perft_request(request(kStart), MaxPly, nullptr, nullptr, &nodes, error, sizeof error));
}

}  // namespace
}  // namespace tarvik::test
