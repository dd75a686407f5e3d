// Perft of the standard positions and the edge-case suite against their
// published counts, with the incremental state checked after every make.
#include "helpers.h"
#include "ostrel/engine/perft.h"
#include "testkit/epd.h"

namespace ostrel_test {
namespace {

// Each position of the file at the deepest listed depth whose count stays
// within `limit`, so the suite stays quick under the sanitizers too.
void run_file(const char* name, std::uint64_t limit) {
  const std::vector<testkit::EpdCase> cases = testkit::read_epd(name);
  ASSERT_FALSE(cases.empty()) << name;
  for (const testkit::EpdCase& c : cases) {
    int depth = 0;
    while (depth < static_cast<int>(c.counts.size()) && c.counts[depth] <= limit) ++depth;
    if (depth == 0) continue;
    SCOPED_TRACE(c.fen + " depth " + std::to_string(depth));
    const OstrelPosition p = position(c.fen.c_str());
    PerftResult result;
    ostrel_perft(p, depth, true, result);
    EXPECT_EQ(result.nodes, c.counts[depth - 1]);
    EXPECT_EQ(result.fault, nullptr) << "after " << move_text(result.fault_move);
  }
}

TEST(Perft, StandardPositions) { run_file("perft.epd", 1000000); }

TEST(Perft, EdgeCaseSuite) { run_file("perftsuite.epd", 20000); }

}  // namespace
}  // namespace ostrel_test
