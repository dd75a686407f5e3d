// The generator and make/unmake against published perft counts, checking the
// board after every make and unmake; and the reference solver's own
// generator against the same counts, so that the oracle of the problem tests
// is sound.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interface/fen.h"
#include "interface/perft.h"
#include "testkit/epd.h"
#include "zugrin/engine/perft.h"
#include "reference_solver.h"
#include "solve.h"

// The perft tool's entry of the glue (glue/perft.cpp).
bool zugrin_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                  std::uint64_t* nodes, char* error, std::size_t error_size);

namespace {

using testkit::EpdCase;
using testkit::read_epd;

// Runs every depth whose published count stays within `max_nodes`.
void check_file(const char* name, std::uint64_t max_nodes, std::size_t expected_cases) {
  std::vector<EpdCase> cases = read_epd(name);
  ASSERT_EQ(cases.size(), expected_cases) << name;
  for (const EpdCase& c : cases) {
    auto s = zugrin_test::solver_from_fen(c.fen);
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= max_nodes; ++d) {
      bool ok = true;
      EXPECT_EQ(zugrin::zugrin_perft_count(*s, static_cast<int>(d), true, ok), c.counts[d - 1])
          << c.fen << " depth " << d;
      EXPECT_TRUE(ok) << c.fen << " depth " << d << ": board check failed";
    }
  }
}

TEST(Perft, StandardPositions) { check_file("perft.epd", 2000000, 7); }

TEST(Perft, EdgeCaseSuite) { check_file("perftsuite.epd", 50000, 126); }

// The perft tool's entry, through the request path: refusals and a divide
// that sums to the total.
TEST(Perft, ToolEntry) {
  auto run = [](const char* fen, int depth, PerftDivideFn divide, void* ctx, std::uint64_t& nodes,
                std::string& error) {
    host::AnalyseRequest request{};
    if (!host::read_fen(fen, request, error)) return false;
    char why[128] = "";
    const bool ok = zugrin_perft(request, depth, divide, ctx, &nodes, why, sizeof why);
    error = why;
    return ok;
  };
  std::uint64_t nodes = 0;
  std::string error;
  EXPECT_FALSE(run("8/8/8/8/8/8/8/8 w - - 0 1", 1, nullptr, nullptr, nodes, error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(run("4k3/8/8/8/8/8/8/4K2R x - - 0 1", 1, nullptr, nullptr, nodes, error));
  EXPECT_FALSE(run("7k/8/8/8/8/8/8/K6R w - - 0 1", 1, nullptr, nullptr, nodes, error));
  EXPECT_NE(error, "");
  std::uint64_t sum = 0;
  auto add = [](void* ctx, const host::HostMove&, std::uint64_t n) { *static_cast<std::uint64_t*>(ctx) += n; };
  ASSERT_TRUE(run("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, add, &sum, nodes, error)) << error;
  EXPECT_EQ(nodes, 8902u);
  EXPECT_EQ(sum, 8902u);
}

TEST(ReferenceSolver, PerftOfTheStandardPositions) {
  for (const EpdCase& c : read_epd("perft.epd"))
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= 100000; ++d)
      EXPECT_EQ(reference::perft(reference::from_fen(c.fen), static_cast<int>(d)), c.counts[d - 1])
          << c.fen << " depth " << d;
}

TEST(ReferenceSolver, PerftOfTheEdgeCases) {
  for (const EpdCase& c : read_epd("perftsuite.epd"))
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= 2000; ++d)
      EXPECT_EQ(reference::perft(reference::from_fen(c.fen), static_cast<int>(d)), c.counts[d - 1])
          << c.fen << " depth " << d;
}

}  // namespace
