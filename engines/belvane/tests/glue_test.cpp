// The glue's conversions: hash size, time and depth limits, scores and
// moves into host values, the request's castling rights.
#include <gtest/gtest.h>

#include "belvane/glue/reports.h"
#include "belvane/glue/request.h"
#include "belvane/glue/state.h"
#include "testkit/requests.h"

namespace belvane::test {
namespace {

// The sizes are whole steps of 262144 bytes, rounded down and kept between one step and 134217728.
// For example 1000 holds three full steps of 256, hence 786432. The largest rows guard the
// arithmetic: 4194304 * 1024 is 2^32, which would wrap to 0 in 32 bits.
TEST(Glue, HashSizeFromTheMemoryFigure) {
  struct Case {
    std::int32_t kb;
    std::uint32_t bytes;
  } cases[] = {
      {100, 262144},     {256, 262144},       {511, 262144},         {512, 524288},
      {1000, 786432},    {-5, 262144},        {0, 262144},           {131071, 134217728 - 262144},
      {131072, 134217728}, {300000, 134217728}, {0x7fffffff, 134217728}, {4194304, 134217728},
  };
  for (const Case& c : cases) EXPECT_EQ(hash_size_for(c.kb), c.bytes) << c.kb;
}

// The clock rows fix the share of the remaining time: 300 seconds with 0x7fff moves to go give
// 300000 / 25 = 12000 as target and 300000 / 8 = 37500 as maximum. Very short or negative times
// end at 500 for both. Outside clock mode both times stay at 500, and a depth of 60 is cut to 47.
TEST(Glue, TimeAndDepthLimits) {
  struct Case {
    std::int16_t mode;
    std::int32_t seconds;
    std::int16_t moves_to_go;
    std::int16_t depth;
    std::uint32_t target, maximum;
    int depth_limit;
    std::uint8_t limit;
  } cases[] = {
      {host::ModeClock, 300, 0x7fff, 0, 12000, 37500, 47, 0},
      {host::ModeClock, 300, 30, 0, 13333, 66665, 47, 0},
      {host::ModeClock, 10, 1, 0, 7000, 7000, 47, 0},
      {host::ModeClock, 2, 0, 0, 500, 500, 47, 0},
      {host::ModeClock, 60, 40, 0, 2000, 2000, 47, 0},            // a = 1500: the maximum is the target
      {host::ModeClock, -100, 0x7fff, 0, 500, 500, 47, 0},
      {host::ModeClock, 0x7fffffff, 0x7fff, 0, 0x7fffffff, 0x7fffffff, 47, 0},  // products saturate
      {host::ModeClock, 0x7fffffff, 2, 0, 0x7fffffff, 0x7fffffff, 47, 0},
      {host::ModeDepth, 300, 0, 60, 500, 500, 47, kLimitNoTime},
      {host::ModeDepth, 300, 0, 9, 500, 500, 9, kLimitNoTime},
      {host::ModeDepth, 300, 0, -3, 500, 500, 47, kLimitNoTime},  // a negative depth is no depth limit
      {host::ModeAllMoves, 300, 0, 5, 500, 500, 5, kLimitAllMoves},
      {host::ModeInfinite, 300, 0, 5, 500, 500, 47, kLimitNoTime},
      {7, 300, 0, 5, 500, 500, 47, 0},
  };
  for (const Case& c : cases) {
    host::AnalyseRequest r = testkit::depth_request(1);
    r.mode = c.mode;
    r.remaining_seconds = c.seconds;
    r.moves_to_go = c.moves_to_go;
    r.depth = c.depth;
    r.ponder = 0;
    const Limits l = request_to_limits(r);
    EXPECT_EQ(l.target_ms, c.target) << c.mode << " " << c.seconds << " " << c.moves_to_go;
    EXPECT_EQ(l.maximum_ms, c.maximum) << c.mode << " " << c.seconds << " " << c.moves_to_go;
    EXPECT_EQ(l.depth, c.depth_limit) << c.mode << " " << c.depth;
    EXPECT_EQ(l.limit, c.limit) << c.mode;
    EXPECT_FALSE(l.pondering);
    // Only the ponder field changes in the request, so a different limit can come from nothing
    // else: the depth rows expected kLimitNoTime just above.
    r.ponder = host::PonderPermanentBrain;
    const Limits p = request_to_limits(r);
    EXPECT_TRUE(p.pondering);
    EXPECT_EQ(p.limit, 0);  // pondering: no time bit in any mode
  }
}

// The mate rows fit n = (32768 - |score|) / 96 and a value of (n + 1) / 2 with the score's sign:
// 32480 gives n = 3 and value 2. The other scores scale by 100 / 256 and shift down by about 16,
// so 256 becomes 84 and -256 becomes -116, while 0 stays 0. The rows 20480 and 20488 lie on either
// side of the border between the two kinds.
TEST(Glue, ScoresAsTheHostShowsThem) {
  struct Case {
    std::int16_t engine;
    std::int16_t value;
    std::int16_t kind;
  } cases[] = {
      {32672, 1, host::ScoreMate},    {32576, 1, host::ScoreMate},     {32480, 2, host::ScoreMate},
      {-32576, -1, host::ScoreMate},  {-32480, -2, host::ScoreMate},   {-32384, -2, host::ScoreMate},
      {20488, 64, host::ScoreMate},   {0, 0, host::ScoreCentipawns},   {256, 84, host::ScoreCentipawns},
      {40, 0, host::ScoreCentipawns}, {-256, -116, host::ScoreCentipawns}, {20480, 7984, host::ScoreCentipawns},
  };
  for (const Case& c : cases) {
    const host::HostScore s = score_to_host(c.engine, kContempt);
    EXPECT_EQ(s.value, c.value) << c.engine;
    EXPECT_EQ(s.kind, c.kind) << c.engine;
  }
}

TEST(Glue, MovesAndCastlingRightsCrossTheBoundary) {
  // e7e8 promoting to a knight: squares swap their halves, byte 2 is 0.
  const host::HostMove m = move_to_host(BelvaneMove{52, 60, 0x81, kPromoteKnight});
  EXPECT_EQ(m.from, 4 * 8 + 6);
  EXPECT_EQ(m.to, 4 * 8 + 7);
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.promotion, host::PieceKnight);
  const host::HostMove q = move_to_host(BelvaneMove{12, 28, 1, kKindDouble});
  EXPECT_EQ(q.promotion, 0);
  struct Case {
    std::uint8_t rights;
    std::uint8_t bits;
  } cases[] = {{3, kCastleWL | kCastleWS}, {12, kCastleBL | kCastleBS}, {15, kCastleAll}, {0, 0}};
  for (const Case& c : cases) {
    // Both kings and all four rooks stand at home here, so the result depends on the rights byte
    // alone.
    host::AnalyseRequest r = testkit::depth_request(1, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    r.castling = c.rights;
    EXPECT_EQ(request_board(r).castling, c.bits) << int(c.rights);
  }
  // Without the rook at home the right is dropped.
  host::AnalyseRequest r = testkit::depth_request(1, "r3k3/8/8/8/8/8/8/R3K3 w Qq - 0 1");
  // All four rights are asked for, but only the a-file rooks exist, so the short ones must go.
  r.castling = 15;
  EXPECT_EQ(request_board(r).castling, kCastleWL | kCastleBL);
}

}  // namespace
}  // namespace belvane::test
