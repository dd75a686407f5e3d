// perft over the engine's generator and make/take-back against the published
// counts, with the whole state rebuilt and compared after every make and
// take-back.
#include <gtest/gtest.h>

#include "helpers.h"
#include "lumbra/engine/perft.h"
#include "lumbra/engine/position_text.h"
#include "testkit/epd.h"

namespace lumbra_test {
namespace {

// The deepest count of a case that stays below this many leaves is checked.
void run_suite(const char* file, std::uint64_t leaf_budget) {
  const auto cases = testkit::read_epd(file);
  ASSERT_FALSE(cases.empty()) << file;
  auto e = make_engine(0);
  for (const auto& c : cases) {
    ASSERT_EQ(lumbra::lumbra_parse_fen(e->pos, e->keys, e->tables, c.fen.c_str()), 0) << c.fen;
    for (std::size_t d = 1; d <= c.counts.size(); ++d) {
      if (d > 1 && c.counts[d - 1] > leaf_budget) break;
      const lumbra::PerftRun run = lumbra::lumbra_perft(*e, static_cast<int>(d), true);
      EXPECT_TRUE(run.consistent) << c.fen << " depth " << d << ": " << run.fault;
      EXPECT_EQ(run.nodes, c.counts[d - 1]) << c.fen << " depth " << d;
    }
  }
}

TEST(Perft, StandardPositions) { run_suite("perft.epd", 2'500'000); }

TEST(Perft, Suite) { run_suite("perftsuite.epd", 300'000); }

}  // namespace
}  // namespace lumbra_test
