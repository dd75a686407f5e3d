// The glue's report senders and problem set-up on an instance of its own.
#include <gtest/gtest.h>

#include "hostplugin/display_records.h"
#include "zugrin/glue/request.h"
#include "zugrin/glue/state.h"
#include "testkit/recording_host.h"

namespace {

using namespace zugrin;

// Calls the report senders by hand through the table that zugrin_start connects, then reads the
// results from the display records and the recording host. No search is run: the tests supply the
// moves and scores themselves, or call the mode set-up directly. Each test gets a fresh fixture,
// so the solution and line counters start at 0.
class Glue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(zugrin_start(plugin_, records_.mainline(), records_.current_move(), records_.depth(),
                           records_.nodes(), records_.memory()),
              0);
  }
  ZugrinPlugin plugin_;
  hostplugin::DisplayRecords records_;
  testkit::RecordingHost host_{records_};
};

// At most 128 keys are listed; each one is still reported with the score.
TEST_F(Glue, ListsAtMost128Solutions) {
  const ZugrinReports& r = plugin_.solver.reports;
  // Squares wrap at 64, so the entry from i = 127 starts on square 63 and the last solution, i =
  // 129, on square 1. The capture flag is passed in to show that the host's flags byte stays 0.
  for (int i = 0; i < 130; ++i) r.solution(r.context, ZugrinMove{i % 64, (i + 1) % 64, kFlagCapture, 0}, 15996);
  EXPECT_EQ(host_.count(host::ReportMainline), 130);
  const host::MainlineDisplay& m = *records_.mainline();
  EXPECT_EQ(m.move_list_count, 128);
  EXPECT_EQ(m.move_list[127].from, 127 % 64);
  EXPECT_EQ(m.move_list[127].flags, 0);
  EXPECT_EQ(m.pv[0].from, 129 % 64);
  EXPECT_EQ(m.score, 2);
  EXPECT_EQ(m.score_kind, host::ScoreMate);
  EXPECT_TRUE(records_.faults().empty());
}

// At most 64 lines of at most 32 moves; the PV is always the new line.
TEST_F(Glue, ListsAtMost64LinesOf32Moves) {
  const ZugrinReports& r = plugin_.solver.reports;
  ZugrinMove line[40];
  for (int i = 0; i < 40; ++i) line[i] = ZugrinMove{i, i + 1, 0, i == 39 ? kKnight : 0};
  // Even n sends 4 moves and odd n sends 40. The last call, n = 69, comes after the table's 64
  // lines are used up, yet its first 32 moves must be in the variation.
  for (int n = 0; n < 70; ++n) r.line(r.context, line, n % 2 ? 40 : 4, 4 - kMatedBase);
  const host::MainlineDisplay& m = *records_.mainline();
  EXPECT_EQ(m.line_count, 64);
  EXPECT_EQ(m.line_length[0], 4);
  EXPECT_EQ(m.line_length[1], 32);
  EXPECT_EQ(m.pv_length, 32);
  EXPECT_EQ(m.line_score[63], -2);
  EXPECT_EQ(m.flags, 0x13u);
  EXPECT_TRUE(records_.faults().empty());
  EXPECT_TRUE(host_.faults().empty());
}

// Scores beyond +-15000 are mate distances in moves; others are sent as they are.
TEST_F(Glue, SendsScoresAsMateDistances) {
  const ZugrinReports& r = plugin_.solver.reports;
  struct Case {
    int score, value, kind;
  } cases[] = {{15998, 1, 2}, {15996, 2, 2}, {15001, 499, 2}, {15000, 15000, 1}, {0, 0, 1},
               {-15997, -1, 2}, {-15995, -2, 2}, {-15000, -15000, 1}};
  // Every mate value here is half the distance to 16000, rounded down: 15001 is 999 away and gives
  // 499, -15995 is 5 away from -16000 and gives -2. The pair at 15000 and -15000 pins the edge
  // where scores pass unchanged.
  for (const Case& c : cases) {
    r.solution(r.context, ZugrinMove{8, 16, 0, 0}, c.score);
    EXPECT_EQ(records_.mainline()->score, c.value) << c.score;
    EXPECT_EQ(records_.mainline()->score_kind, c.kind) << c.score;
  }
}

// The problem each mode sets up, and the modes that leave it alone.
TEST_F(Glue, SetsUpTheProblemOfEachMode) {
  struct Case {
    // The limit is the depth plus the mode's extra plies, capped at 64: the helpmate case adds 2
    // to 70 and gets 64 instead of 72.
    int mode, depth, limit, king_squares, threat_depth, mask;
    ProblemKind kind;
  } cases[] = {
      {host::ModeAllMoves, 3, 4, 5, 6, 128, ProblemKind::Mate},
      {host::ModeSelfmate, 3, 5, 5, 6, 0, ProblemKind::Selfmate},
      {host::ModeHelpmate, 70, 64, 5, 6, 0, ProblemKind::Helpmate},
      {host::ModeMateTuned, 3, 4, 1, 2, 128, ProblemKind::Mate},
      {host::ModeSelfmateTuned, 3, 5, 1, 2, 0, ProblemKind::Selfmate},
      {host::ModeHelpmateTuned, 3, 5, 1, 2, 0, ProblemKind::Helpmate},
  };
  for (const Case& c : cases) {
    // Set again before each mode, since a tuned mode overwrites 5 and 6 with 1 and 2; a case then
    // cannot pass on values left by an earlier one.
    plugin_.king_squares = 5;
    plugin_.threat_depth = 6;
    zugrin_apply_mode(plugin_, c.mode, c.depth);
    EXPECT_EQ(plugin_.mode, c.mode);
    EXPECT_EQ(plugin_.ply_limit, c.limit) << c.mode;
    EXPECT_EQ(plugin_.king_squares, c.king_squares) << c.mode;
    EXPECT_EQ(plugin_.threat_depth, c.threat_depth) << c.mode;
    EXPECT_EQ(plugin_.checks_first, c.mask) << c.mode;
    EXPECT_EQ(zugrin_problem_kind(plugin_.mode), c.kind) << c.mode;
    // None of these values is in the mode table, so the depth of 1 passed with them must not reach
    // ply_limit.
    for (int other : {0, 1, 2, 4, 10, -1}) {
      zugrin_apply_mode(plugin_, other, 1);
      EXPECT_EQ(plugin_.mode, c.mode);
      EXPECT_EQ(plugin_.ply_limit, c.limit);
    }
  }
}

}  // namespace
