// Perft of the standard positions and the edge-case suite against their
// published counts, with the incremental state checked after every make.
#include <fstream>
#include <sstream>

#include "helpers.h"
#include "perft.h"

namespace ostrel_test {
namespace {

struct EpdCase {
  std::string fen;
  int depth;
  std::uint64_t nodes;
};

// The deepest listed depth of each line whose count stays within `limit`.
std::vector<EpdCase> load_epd(const char* name, std::uint64_t limit) {
  std::ifstream in(std::string(ENG_TESTDATA_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<EpdCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    std::string field;
    std::getline(fields, field, ';');
    EpdCase c{field, 0, 0};
    while (std::getline(fields, field, ';')) {
      std::stringstream counts(field);
      std::string tag;
      std::uint64_t n = 0;
      counts >> tag >> n;
      if (tag.size() > 1 && tag[0] == 'D' && n <= limit) {
        c.depth = std::stoi(tag.substr(1));
        c.nodes = n;
      }
    }
    if (c.depth > 0) cases.push_back(c);
  }
  return cases;
}

void run_cases(const std::vector<EpdCase>& cases) {
  ASSERT_FALSE(cases.empty());
  for (const EpdCase& c : cases) {
    SCOPED_TRACE(c.fen + " depth " + std::to_string(c.depth));
    const OstrelPosition p = position(c.fen.c_str());
    PerftResult result;
    ostrel_perft(p, c.depth, true, result);
    EXPECT_EQ(result.nodes, c.nodes);
    EXPECT_EQ(result.fault, nullptr) << "after " << move_text(result.fault_move);
  }
}

TEST(Perft, StandardPositions) { run_cases(load_epd("perft.epd", 1000000)); }

TEST(Perft, EdgeCaseSuite) { run_cases(load_epd("perftsuite.epd", 20000)); }

}  // namespace
}  // namespace ostrel_test
