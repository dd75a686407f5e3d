/*
 * Checks how merged candidate lines end up in the table and in the display record sent to the
 * host. The tests feed candidates to merge_lines or a single line to send_best_line, and the sink
 * copies the display at each report, so the checks see what was sent at that moment. The table is
 * ordered by depth and then score, while the display takes its first lines up to the number
 * wanted.
 */
#include "interface/lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "recording_sink.h"

namespace {

using host::HostMove;
using host::LineCandidate;

// Root move number k as a host move (distinct squares for every k < 64).
HostMove root_move(int k) {
  // 63 is odd, so k and 63 - k can never be equal; above 63 the second value wraps in its byte,
  // which is no matter where a test reads only from.
  return {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(63 - k), 0, 0};
}

// A display filled with a pattern, a cleared table and a recording sink.
class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0xab pattern lets a test tell a field the code left alone from one it set to zero. The
    // header is filled afterwards because its words go out with the report.
    std::memset(display.get(), 0xab, sizeof(host::MainlineDisplay));
    display->header = {0, 0, 0x808, 0x1212, 0x1616};
    display->line_count = 0;
    host::reset_line_table(*table);
  }

  // Merges a line of root move k followed by `extra` further moves.
  bool merge(int k, std::int32_t engine_score, int depth, int wanted = 3, int extra = 1,
             host::MergeRules rules = {}) {
    // The vector ends with this call while tests read moves afterwards, so the table must hold its
    // own copies. An engine score of 80 at depth 1 goes in as 40 centipawns and 10 seconds.
    std::vector<HostMove> line{root_move(k)};
    for (int i = 0; i < extra; ++i) line.push_back(root_move(40 + i));
    const LineCandidate c{line.data(), static_cast<std::int32_t>(line.size()),
                          {static_cast<std::int16_t>(engine_score / 2), host::ScoreCentipawns},
                          engine_score, depth, static_cast<std::uint32_t>(depth * 10)};
    return host::merge_lines(*table, c, wanted, *display, rules);
  }

  // First moves of the lines the last report showed, as root-move numbers.
  std::vector<int> shown() const {
    std::vector<int> out;
    // back() needs at least one report, so call this only after a merge that sent something.
    const host::MainlineDisplay& d = sink.reports.back().mainline;
    for (int g = 0; g < d.line_count; ++g) out.push_back(d.line_moves[g][0].from);
    return out;
  }
  std::vector<int> stored() const {
    std::vector<int> out;
    for (int i = 0; i < table->count; ++i) out.push_back(table->lines[i].moves[0].from);
    return out;
  }

  RecordingSink sink;
  std::unique_ptr<host::MainlineDisplay> display = std::make_unique<host::MainlineDisplay>();
  std::unique_ptr<host::LineTable> table = std::make_unique<host::LineTable>();
};

TEST_F(LinesTest, FourLinesAtOneDepthShowTheBestThreeInOrder) {
  // Sorted by score the moves are 1 (80), 3 (60), 0 (50) and 2 (20); with three wanted, move 2
  // stays in the table but leaves the display when move 3 arrives.
  for (auto [k, score] : {std::pair{0, 50}, {1, 80}, {2, 20}, {3, 60}}) EXPECT_TRUE(merge(k, score, 1));
  ASSERT_EQ(sink.reports.size(), 4u);
  EXPECT_EQ(shown(), (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(stored(), (std::vector<int>{1, 3, 0, 2}));
  // The bounds are in engine units over the shown lines only, so the stored 20 does not count.
  EXPECT_EQ(table->lowest_shown, 50);
  EXPECT_EQ(table->highest_shown, 80);

  const RecordedReport& r = sink.reports.back();
  EXPECT_EQ(r.code, host::ReportMainline);
  EXPECT_EQ(r.word16, 0x1616);
  EXPECT_EQ(r.word8, 0x808);
  EXPECT_EQ(r.record, display.get());
  const host::MainlineDisplay& d = r.mainline;
  EXPECT_EQ(d.flags, 0x30013u);
  EXPECT_EQ(d.reserved_88, 0);
  EXPECT_EQ(d.pv_length, 2);
  EXPECT_TRUE(host::same_move(d.pv[0], root_move(1)));
  EXPECT_EQ(d.score, 40);
  EXPECT_EQ(d.score_kind, host::ScoreCentipawns);
  EXPECT_EQ(d.seconds, 10);
  EXPECT_EQ(d.line_score[1], 30);
  EXPECT_EQ(d.line_seconds[2], 10);
  EXPECT_EQ(d.line_length[2], 2);
  EXPECT_EQ(d.move_list_count, static_cast<std::int16_t>(0xabab)) << "the root-move count is not written";
}

TEST_F(LinesTest, NothingChangesNothingIsSent) {
  for (auto [k, score] : {std::pair{0, 50}, {1, 80}, {2, 20}, {3, 60}}) merge(k, score, 1);
  EXPECT_FALSE(merge(4, 10, 1)) << "below every line and beyond the lines wanted";
  EXPECT_EQ(sink.reports.size(), 4u);
  EXPECT_EQ(table->count, 4);
}

TEST_F(LinesTest, SameFirstMoveReplacesTheOldLine) {
  merge(0, 50, 1);
  merge(1, 80, 1);
  // Same squares and promotion, another flags byte and continuation.
  HostMove line[] = {root_move(0), root_move(50)};
  // The flags byte takes no part in matching first moves; if it did, move 0 would be stored twice
  // and the order would be 0, 1, 0.
  line[0].flags = 0x80;
  const LineCandidate c{line, 2, {45, 1}, 90, 1, 7};
  EXPECT_TRUE(host::merge_lines(*table, c, 3, *display));
  EXPECT_EQ(stored(), (std::vector<int>{0, 1}));
  EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
  EXPECT_EQ(table->lines[0].engine_score, 90);
  EXPECT_EQ(table->lines[0].moves[1].from, 50);
}

TEST_F(LinesTest, NewDepthGoesFirstEvenWithALowerScore) {
  for (auto [k, score] : {std::pair{0, 80}, {1, 60}, {2, 50}}) merge(k, score, 1);
  // The old depth-1 line of move 2 is dropped and its depth-2 line heads the table with only 10,
  // ahead of 80 and 60.
  merge(2, 10, 2);
  EXPECT_EQ(shown(), (std::vector<int>{2, 0, 1}));
  merge(0, 70, 2);
  EXPECT_EQ(shown(), (std::vector<int>{0, 2, 1}));
  // The lowest score is a true minimum and not that of the last line: the shown scores run 70, 10,
  // 60.
  EXPECT_EQ(table->lowest_shown, 10);
  EXPECT_EQ(table->highest_shown, 70);
}

TEST_F(LinesTest, ReplacedLineThatFallsBeyondTheLinesWantedLeavesTheDisplay) {
  for (auto [k, score] : {std::pair{0, 50}, {1, 80}, {2, 20}, {3, 60}}) merge(k, score, 1);
  // Move 3, shown second, now scores below the three lines left: its old line
  // goes, the new one is not kept, and the display no longer shows the move.
  EXPECT_TRUE(merge(3, 10, 1));
  EXPECT_EQ(stored(), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(shown(), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(table->lowest_shown, 20);
}

TEST_F(LinesTest, AtMostSixtyFourLinesAreShown) {
  for (int k = 0; k < 64; ++k) merge(k, 1000 - k, 1, 100);
  EXPECT_EQ(table->count, 64);
  // Each further line goes to the top; the table holds 65 between merges.
  for (int k = 0; k < 6; ++k) {
    const int move = 10 * k + 70;  // squares not used by the first 64 moves
    std::vector<HostMove> line{{static_cast<std::uint8_t>(move), static_cast<std::uint8_t>(move), 0, 0}};
    const LineCandidate c{line.data(), 1, {0, 1}, 2000 + k, 1, 0};
    EXPECT_TRUE(host::merge_lines(*table, c, 100, *display));
    // The count stays at 65 through six merges, so from the second on the lowest line makes room.
    EXPECT_EQ(table->count, 65);
    EXPECT_EQ(sink.reports.back().mainline.line_count, 64);
    EXPECT_EQ(sink.reports.back().mainline.line_moves[0][0].from, move);
  }
}

TEST_F(LinesTest, LongLineIsCutToThirtyTwoMoves) {
  // One root move and 39 more make 40; index 31 of the cut line is therefore extra move 30, from
  // square 70.
  merge(0, 50, 1, 3, 39);
  const host::MainlineDisplay& d = sink.reports.back().mainline;
  EXPECT_EQ(table->lines[0].length, 32);
  EXPECT_EQ(d.line_length[0], 32);
  EXPECT_EQ(d.pv_length, 32);
  EXPECT_EQ(d.line_moves[0][31].from, 40 + 30);
  std::uint8_t pattern[sizeof d.line_moves[1]];
  std::memset(pattern, 0xab, sizeof pattern);
  EXPECT_EQ(std::memcmp(d.line_moves[1], pattern, sizeof pattern), 0) << "nothing beyond line 0";
}

TEST_F(LinesTest, NullMovesGiveAnEmptyLineThatMatchesNothing) {
  const LineCandidate c{nullptr, 5, {0, 1}, 30, 1, 0};
  EXPECT_TRUE(host::merge_lines(*table, c, 3, *display));
  // The second call finds no old line to replace, as a line of no moves has no first move to
  // compare; the length of 5 is ignored with null moves.
  EXPECT_TRUE(host::merge_lines(*table, c, 3, *display));
  EXPECT_EQ(table->count, 2);
  EXPECT_EQ(table->lines[0].length, 0);
  EXPECT_EQ(sink.reports.back().mainline.pv_length, 0);
  EXPECT_EQ(sink.reports.back().mainline.line_length[1], 0);
}

TEST_F(LinesTest, EmptyLinesCanBeIgnored) {
  const LineCandidate c{nullptr, 5, {0, 1}, 30, 1, 0};
  EXPECT_FALSE(host::merge_lines(*table, c, 3, *display, {.ignore_empty_lines = true}));
  EXPECT_EQ(table->count, 0);
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(LinesTest, BestLineReportsOneLineAndClearsTheTableCounts) {
  // Non-zero counts make their clearing visible.
  display->line_count = 5;
  display->move_list_count = 9;
  std::vector<HostMove> line;
  for (int i = 0; i < 40; ++i) line.push_back(root_move(i));
  sink.answer = 31;
  EXPECT_EQ(host::send_best_line(*display, line.data(), 40, {-3, host::ScoreMate}, 12), 31);
  ASSERT_EQ(sink.reports.size(), 1u);
  const host::MainlineDisplay& d = sink.reports[0].mainline;
  EXPECT_EQ(d.flags, 0x10011u);
  EXPECT_EQ(d.line_count, 0);
  EXPECT_EQ(d.move_list_count, 0);
  EXPECT_EQ(d.reserved_88, 0);
  EXPECT_EQ(d.pv_length, 32);
  EXPECT_EQ(d.pv[31].from, 31);
  EXPECT_EQ(d.seconds, 12);
  EXPECT_EQ(d.score, -3);
  EXPECT_EQ(d.score_kind, host::ScoreMate);
  EXPECT_EQ(d.reserved_224, static_cast<std::int16_t>(0xabab)) << "nothing written beyond the line";

  EXPECT_EQ(host::send_best_line(*display, nullptr, 4, {0, 1}, 0), 31);
  EXPECT_EQ(sink.reports[1].mainline.pv_length, 0);
}

TEST_F(LinesTest, BestLineCanLeaveTheTableCountsAsTheyStand) {
  display->line_count = 5;
  display->move_list_count = 9;
  const HostMove move = root_move(3);
  host::send_best_line(*display, &move, 1, {20, host::ScoreCentipawns}, 1, {.clear_counts = false});
  ASSERT_EQ(sink.reports.size(), 1u);
  const host::MainlineDisplay& d = sink.reports[0].mainline;
  EXPECT_EQ(d.flags, 0x10011u);
  EXPECT_EQ(d.line_count, 5);
  EXPECT_EQ(d.move_list_count, 9);
  EXPECT_EQ(d.pv_length, 1);
  EXPECT_EQ(d.score, 20);
}

}  // namespace
