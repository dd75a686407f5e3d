// Pendrel4 as shipped, with the quorlink stand-in beside it: the call-order
// contract every plug-in keeps, and a real search through both thunk tables.
#include <gtest/gtest.h>

#include "hostplugin/plugin.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

class Pendrel4 : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plugin_.load(PENDREL4_FILE, error)) << error;
  }
  hostplugin::LoadedPlugin plugin_;
};

TEST_F(Pendrel4, KeepsTheCallOrderContract) {
  testkit::Contract contract;
  contract.identity = {"quorlink stand-in: the Ostrel 4 search", "Pendrel 4.0", 2200, 0x2040};
  contract.memory_figure = contract.hash_kb;
  testkit::check_contract(plugin_.entries(), contract);
}

// A mate in two: the stand-in's engine counts plies, the old interface
// moves, and the host is shown moves.
TEST_F(Pendrel4, FindsAMateAndReportsItInMoves) {
  testkit::Session session(plugin_.entries());
  session.search(testkit::depth_request(5, "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1"));
  EXPECT_EQ(session.best_move_text(), "c3d3");
  testkit::Call last;
  ASSERT_TRUE(session.host().last(host::ReportMainline, last));
  EXPECT_EQ(last.mainline().score_kind, host::ScoreMate);
  EXPECT_EQ(last.mainline().score, 2);
  EXPECT_EQ(session.host().codes().front(), host::ReportNewAnalysis);
  EXPECT_GT(session.host().count(host::ReportDepth), 0);
  EXPECT_GT(session.host().count(host::ReportNodes), 0);
  for (const std::string& f : testkit::illegal_reported_moves(session.host().calls(),
                                                              testkit::depth_request(5, "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1")))
    ADD_FAILURE() << f;
  session.expect_no_faults();
}

}  // namespace
