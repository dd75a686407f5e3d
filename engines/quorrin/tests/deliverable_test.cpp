// The shipped plug-ins, loaded as a host loads them: the call-order contract,
// guarded display records, and legal moves in every report.
#include <gtest/gtest.h>

#include <string>

#include "hostplugin/plugin.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

// Each table row names one plug-in file and what it should report about itself. The fixture loads
// that file before every test, and the tests drive it through its entries alone: first the call
// contract, then searches with one and four lines, then a stop made from within a report.
struct Deliverable {
  const char* test_name;
  const char* file;
  const char* name;
  int capability;
  int memory_figure;  // for 1024 KB
};

// Both rows expect the same tables, 8192 entries of 96 bytes and 8192 of 20: 950272 bytes, which
// the first plug-in reports as 928 KB and the second in bytes.
const Deliverable kDeliverables[] = {
    {"Quorrin2", "Quorrin 2.eng", "Quorrin 2.1", 0x2050, 928},
    {"Quorrin1", "Quorrin 1.eng", "Quorrin 1.9", 0x2010, 96 * 8192 + 20 * 8192},
};

class DeliverableTest : public ::testing::TestWithParam<Deliverable> {
 protected:
  // A failed load is fatal here, so gtest skips the test body and no test asks an unloaded plug-in
  // for its entries.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plugin.load(std::string(ENG_OUTPUT_DIR) + "/" + GetParam().file, error)) << error;
  }
  hostplugin::LoadedPlugin plugin;
};

TEST_P(DeliverableTest, KeepsTheCallOrderContract) {
  testkit::Contract c;
  c.identity = {"Oren Talmic", GetParam().name, 2400, GetParam().capability};
  c.memory_figure = GetParam().memory_figure;
  testkit::check_contract(plugin.entries(), c);
}

TEST_P(DeliverableTest, ReportsOnlyLegalMovesAndWritesOnlyItsFields) {
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  for (int lines : {1, 4}) {
    testkit::Session session(plugin.entries());
    hostchess::SearchSettings s;
    s.mode = host::ModeDepth;
    s.depth = 7;
    s.lines = static_cast<std::int16_t>(lines);
    const host::AnalyseRequest r = testkit::request(fen, "", s);
    session.search(r);
    EXPECT_GT(session.host().count(host::ReportCurrentMove), 0);
    EXPECT_GT(session.host().count(host::ReportNodes), 0);
    // One report per iteration, whatever the line count: a report per line would give 28 with four
    // lines.
    EXPECT_EQ(session.host().count(host::ReportDepth), 7);
    for (const std::string& fault : testkit::illegal_reported_moves(session.host().calls(), r))
      ADD_FAILURE() << lines << " lines: " << fault;
    session.expect_no_faults();
  }
}

TEST_P(DeliverableTest, StopInsideACurrentMoveReport) {
  testkit::Contract c;
  testkit::check_stop_inside_report(plugin.entries(), c,
                                    testkit::depth_request(9, "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"),
                                    host::ReportCurrentMove, 3);
}

// Test names may not hold the spaces and dots of the file and engine names, hence the separate
// test_name.
INSTANTIATE_TEST_SUITE_P(Plugins, DeliverableTest, ::testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.test_name); });

}  // namespace
