/*
 * Covers the report call and two number conversions. The send tests use the sink to see which
 * header words travel with a record and that a null record never reaches the host; the other two
 * run tables of worked values through elapsed_seconds and score_from_mate_band.
 */
#include "interface/report.h"

#include <gtest/gtest.h>

#include "recording_sink.h"

namespace {

TEST(SendReport, PassesCodeBothHeaderWordsAndRecordAndAnswersFunc3) {
  RecordingSink sink;
  sink.answer = 77;
  host::DepthDisplay depth{};
  // Distinct words show which are picked: the third goes out as word8 and the fifth, -9, as word16
  // with its sign kept.
  depth.header = {1, 2, 0x1234, 5, -9};
  EXPECT_EQ(host::send_report(host::ReportDepth, &depth), 77);
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].code, 344);
  EXPECT_EQ(sink.reports[0].word16, -9);
  EXPECT_EQ(sink.reports[0].word8, 0x1234);
  EXPECT_EQ(sink.reports[0].record, &depth);
}

TEST(SendReport, NullRecordSendsNothing) {
  RecordingSink sink;
  // 5 would come back if the host were called, so the 0 below is send_report's own.
  sink.answer = 5;
  EXPECT_EQ(host::send_report(host::ReportNodes, static_cast<host::NodesDisplay*>(nullptr)), 0);
  EXPECT_TRUE(sink.reports.empty());
}

TEST(ElapsedSeconds, RoundsToNearestSecondAcrossTickWrap) {
  struct Case {
    std::uint32_t now, start, seconds;
  };
  // 499 ms rounds to 0 and 500 ms to 1; unsigned subtraction makes 0x100 - 0xffffff00 come out as
  // 512.
  const Case cases[] = {
      {1000, 1000, 0}, {1499, 1000, 0}, {1500, 1000, 1}, {3499, 1000, 2},
      {0x00000100u, 0xffffff00u, 1},  // 512 ms across the wrap of the counter
      {0x000003e8u, 0xfffffc18u, 2},  // 2000 ms across the wrap
  };
  for (const Case& c : cases) EXPECT_EQ(host::elapsed_seconds(c.now, c.start), c.seconds) << c.now;
}

TEST(ScoreFromMateBand, CentipawnsInsideTheBandAndMateDistancesBeyond) {
  struct Case {
    std::int32_t v, cp_limit, mate;
    std::int16_t value, kind;
  };
  // Beyond cp_limit the distance in plies is halved toward zero: 9998 against 10001 is 3 plies, so
  // 1, and 10000 is 1 ply, so 0. Values just past the mate figure also give 0.
  const Case cases[] = {
      // Quorrin band: mate 32768 minus plies, centipawns up to 32667.
      {32766, 32667, 32768, 1, 2},
      {-32767, 32667, 32768, 0, 2},
      {-32765, 32667, 32768, -1, 2},
      {32667, 32667, 32768, 32667, 1},
      {32669, 32667, 32768, 49, 2},
      {32769, 32667, 32768, 0, 2},
      // Tarvik band: 10001 minus plies, centipawns up to 9900.
      {9900, 9900, 10001, 9900, 1},
      {9901, 9900, 10001, 50, 2},
      {10000, 9900, 10001, 0, 2},
      {9998, 9900, 10001, 1, 2},
      {-9999, 9900, 10001, -1, 2},
      {10002, 9900, 10001, 0, 2},
      {-10002, 9900, 10001, 0, 2},
      // Lumbra band: 9999 minus plies, centipawns up to 9898.
      {9899, 9898, 9999, 50, 2},
      {9898, 9898, 9999, 9898, 1},
      {9996, 9898, 9999, 1, 2},
      {-9997, 9898, 9999, -1, 2},
  };
  for (const Case& c : cases) {
    const host::HostScore s = host::score_from_mate_band(c.v, c.cp_limit, c.mate);
    EXPECT_EQ(s.value, c.value) << c.v;
    EXPECT_EQ(s.kind, c.kind) << c.v;
  }
}

}  // namespace
