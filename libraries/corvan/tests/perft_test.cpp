// perft of the generator against the published counts, with the node
// record, key, file terms and evaluation rebuilt after every move.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvan/engine/operations.h"
#include "corvan/engine/perft.h"
#include "testkit/epd.h"

namespace {

// The first four fields of a FEN.
std::string position_text(const std::string& fen) {
  std::string out;
  int fields = 0;
  std::size_t i = 0;
  // Runs of blanks collapse to one, and a text with fewer than four fields gives those it has.
  while (i < fen.size() && fields < 4) {
    while (i < fen.size() && fen[i] == ' ') ++i;
    std::size_t j = i;
    while (j < fen.size() && fen[j] != ' ') ++j;
    if (j > i) {
      if (!out.empty()) out += ' ';
      out += fen.substr(i, j - i);
      ++fields;
    }
    i = j;
  }
  return out;
}

void run_cases(const char* file, std::uint64_t max_nodes) {
  auto cases = testkit::read_epd(file);
  // Without this check a file that yields no cases would pass with nothing tested.
  ASSERT_FALSE(cases.empty()) << file;
  auto e = std::make_unique<corvan::Engine>();
  corvan::engine_reset(*e);
  for (const auto& c : cases) {
    ASSERT_EQ(corvan::engine_set_up(*e, position_text(c.fen).c_str()), 0) << c.fen;
    for (std::size_t d = 0; d < c.counts.size(); ++d) {
      // Counts start at depth 1, and the first one above the limit ends the position. With a limit
      // of 300000, the start position's 20, 400, 8902, 197281 and 4865609 would run to depth 4.
      if (c.counts[d] > max_nodes) break;
      const corvan::PerftResult r = corvan::perft(*e, static_cast<int>(d + 1), true);
      EXPECT_TRUE(r.consistent) << c.fen << " depth " << d + 1 << ": " << (r.fault ? r.fault : "");
      EXPECT_EQ(r.nodes, c.counts[d]) << c.fen << " depth " << d + 1;
      // Stops the whole file at the first mismatch, so the report shows the shallowest failing
      // depth of that position.
      if (!r.consistent || r.nodes != c.counts[d]) return;
    }
  }
}

TEST(CorvanPerft, StandardPositions) { run_cases("perft.epd", 2000000); }

TEST(CorvanPerft, Suite) { run_cases("perftsuite.epd", 300000); }

}  // namespace
