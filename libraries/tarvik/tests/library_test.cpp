// tarvik07 through its exported functions, loaded after the stand-in for
// its callback module: start and end, the learn file through InitEngine,
// the options, the clock functions' answers, game moves and searches that
// must not report.
#include <chrono>
#include <fstream>
#include <thread>

#include "library_fixture.h"

namespace tarvik::test {
namespace {

std::uint8_t* start_board(std::uint8_t (&b)[64]) {
  const std::uint8_t back[8] = {5, 3, 4, 2, 1, 4, 3, 5};
  for (int file = 0; file < 8; ++file) {
    b[file * 8] = back[file];
    b[file * 8 + 1] = 6;
    b[file * 8 + 6] = 14;
    b[file * 8 + 7] = static_cast<std::uint8_t>(back[file] + 8);
  }
  return b;
}

TEST_F(Library, StartsWithoutAFolderAndWritesNoLearnFile) {
  EXPECT_EQ(f.init(1024, nullptr), 1);
  EXPECT_EQ(f.quit(), 0);
}

TEST_F(Library, CreatesItsLearnFileAndWritesItBackAtTheEnd) {
  const std::string dir = folder();
  ASSERT_EQ(f.init(64, dir.c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(dir + "vxtarvik.lrn"));
  EXPECT_EQ(std::filesystem::file_size(dir + "vxtarvik.lrn"), 57352u);
  EXPECT_EQ(f.quit(), 1);
  ASSERT_EQ(f.init(64, dir.c_str()), 1);  // the file now read back
  EXPECT_EQ(f.quit(), 1);
}

TEST_F(Library, RefusesACorruptLearnFileAndLeavesIt) {
  const std::string dir = folder();
  { std::ofstream(dir + "vxtarvik.lrn", std::ios::binary) << "not a learn file"; }
  EXPECT_EQ(f.init(64, dir.c_str()), 0);
  EXPECT_EQ(f.quit(), 0);
  EXPECT_EQ(std::filesystem::file_size(dir + "vxtarvik.lrn"), 16u);
}

TEST_F(Library, OptionsStoreWhatTheyAreGiven) {
  EXPECT_EQ(f.get_parameter(0, 0), 0);
  EXPECT_EQ(f.get_parameter(0, 1), 0);
  EXPECT_EQ(f.get_parameter(99, 1), 99);
  EXPECT_EQ(f.get_parameter(-3, 0), -3);
  const int defaults[16] = {0, 32, 16, 8, 4, 110, 427, 433, 685, 1320, 1, 0, 0, 0, 1, 3};
  for (int id = 1; id <= 15; ++id) EXPECT_EQ(f.get_parameter(id, 1), defaults[id]) << id;
  f.set_parameter(10, 0);
  f.set_parameter(15, 1);
  EXPECT_EQ(f.get_parameter(10, 0), 0);  // the opponent overrides it only for the search
  f.set_parameter(11, 7);
  EXPECT_EQ(f.get_parameter(11, 0), 1);
  f.set_parameter(14, 0x1ff);
  EXPECT_EQ(f.get_parameter(14, 0), 0xff);
  f.set_parameter(9, -5000);
  EXPECT_EQ(f.get_parameter(9, 0), -5000);
  f.set_parameter(16, 3);
  f.set_parameter(0, 0);
  for (int id = 1; id <= 15; ++id) EXPECT_EQ(f.get_parameter(id, 0), defaults[id]) << id;
}

TEST_F(Library, ClockFunctionsAnswerWhatTheyUse) {
  EXPECT_EQ(f.set_depth(0), 1);
  EXPECT_EQ(f.set_depth(40), 40);
  EXPECT_EQ(f.set_time(300, 0, 0), 1);
  EXPECT_EQ(f.set_time(300, 38, 5), 38);
  EXPECT_EQ(f.set_blitz(600), 600);
  EXPECT_EQ(f.set_infinite(), -4);
}

TEST_F(Library, GameMovesAreCheckedBeforeTheyArePlayed) {
  ASSERT_EQ(f.init(64, nullptr), 1);
  EXPECT_EQ(f.make_move(nullptr), 0);
  const TarvikMove none{12, 13, 0};
  EXPECT_EQ(f.make_move(&none), 0);  // no position yet
  EXPECT_EQ(f.set_start(), 0);
  const TarvikMove e2e4{4 * 8 + 1, 4 * 8 + 3, 0};
  const TarvikMove bad[] = {{-1, 3, 0}, {4 * 8 + 1, 64, 0}, {4 * 8 + 1, 4 * 8 + 3, 7}, {4 * 8 + 1, 4 * 8 + 3, 1},
                            {4 * 8 + 1, 4 * 8 + 4, 0}};
  for (const TarvikMove& m : bad) EXPECT_EQ(f.make_move(&m), 0);
  EXPECT_NE(f.make_move(&e2e4), 0);
  EXPECT_EQ(f.make_move(&e2e4), 0);  // Black to move now
  EXPECT_EQ(f.quit(), 0);
}

// Searches with nothing to search send no callback.
TEST_F(Library, AnalyseOfNothingToSearchSendsNoCallback) {
  ASSERT_EQ(f.init(64, nullptr), 1);
  f.set_depth(3);
  std::uint8_t b[64] = {};
  f.analyse(1, 0);  // no position yet
  b[4 * 8] = 1;
  b[4 * 8 + 7] = 9;
  f.set_position(b, 0, 0, 0);  // kings only: drawn
  f.analyse(1, 0);
  std::uint8_t mated[64] = {};
  mated[7 * 8 + 7] = 9;      // Black king h8
  mated[6 * 8 + 6] = 2;      // White queen g7
  mated[5 * 8 + 5] = 1;      // White king f6
  f.set_position(mated, 1, 0, 0);
  f.analyse(1, 0);
  std::uint8_t start[64] = {};
  start_board(start)[4 * 8 + 7] = 0;  // no black king: refused
  f.set_position(start, 0, 0, 15);
  f.analyse(4, 0);
  EXPECT_EQ(count_(), 0);
  EXPECT_EQ(f.quit(), 0);
}


// A search of the start position: depth reports, current moves and lines,
// all from the thread that called Analyse, every line starting with a
// legal first move.
TEST_F(Library, AnalyseReportsItsSearchOnTheCallersThread) {
  ASSERT_EQ(f.init(1024, nullptr), 1);
  f.set_start();
  f.set_depth(5);
  f.analyse(1, 0);
  int lines = 0, depths = 0, current = 0;
  for (const StandInCall& c : calls()) {
    if (c.kind == StandInNodes) continue;
    EXPECT_EQ(c.on_search_thread, 1);
    if (c.kind == StandInMainline) {
      ++lines;
      ASSERT_GE(c.count, 1);
      const TarvikMove& m = c.moves[0];
      const int rank_from = m.from % 8, rank_to = m.to % 8;
      EXPECT_TRUE(rank_from == 0 || rank_from == 1) << m.from;
      EXPECT_TRUE(rank_to >= 1 && rank_to <= 3) << m.to;
    }
    depths += c.kind == StandInSearchDepth;
    current += c.kind == StandInCurrentMove;
  }
  EXPECT_GE(lines, 1);
  EXPECT_GE(depths, 2);
  EXPECT_GE(current, 20);
  EXPECT_EQ(f.quit(), 0);
}

// StopAnalyse from inside a callback and from another thread ends an
// unlimited search.
TEST_F(Library, StopEndsAnUnlimitedSearch) {
  ASSERT_EQ(f.init(1024, nullptr), 1);
  f.set_start();
  f.set_infinite();
  struct Ctx {
    VoidFn stop;
    int seen = 0;
  } ctx{f.stop};
  set_hook_(
      [](const StandInCall* call, void* p) {
        auto* c = static_cast<Ctx*>(p);
        if (call->kind == StandInSearchDepth && call->args[0] >= 6 && c->seen++ == 0) c->stop();
      },
      &ctx);
  f.analyse(1, 0);
  EXPECT_EQ(ctx.seen, 1);  // the search ended at the depth it was stopped in
  set_hook_(nullptr, nullptr);

  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.stop();
  });
  f.analyse(3, 0);
  stopper.join();
  EXPECT_GE(count(StandInMultiline), 3);
  EXPECT_EQ(f.quit(), 0);
}

// A ponder hit turns a pondering search into a timed one, which the clock
// then ends.
TEST_F(Library, PonderHitLetsTheClockEndTheSearch) {
  ASSERT_EQ(f.init(1024, nullptr), 1);
  f.set_start();
  f.set_time(1, 1, 0);
  std::thread hit([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    f.pondering_off();
  });
  f.analyse(1, 1);
  hit.join();
  EXPECT_GE(count(StandInMainline), 1);
  EXPECT_EQ(f.quit(), 0);
}

// A search deep enough is stored in the learn file; a shallow one is not.
TEST_F(Library, DeepSearchesAreLearned) {
  const std::string dir = folder();
  auto records = [&] {
    std::ifstream in(dir + "vxtarvik.lrn", std::ios::binary);
    unsigned char header[8] = {};
    in.read(reinterpret_cast<char*>(header), 8);
    return header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24;
  };
  ASSERT_EQ(f.init(1024, dir.c_str()), 1);
  f.set_start();
  f.set_depth(4);
  f.analyse(1, 0);
  EXPECT_EQ(records(), 0);
  f.set_depth(7);
  f.analyse(1, 0);
  EXPECT_EQ(records(), 1);
  f.set_parameter(14, 0);  // learning off
  f.analyse(1, 0);
  EXPECT_EQ(records(), 1);

  // Stopped in the iteration of depth 8: the result of depth 7 is stored.
  f.set_parameter(14, 1);
  f.set_infinite();
  VoidFn stop = f.stop;
  set_hook_(
      [](const StandInCall* call, void* p) {
        if (call->kind == StandInSearchDepth && call->args[0] == 8) reinterpret_cast<VoidFn>(p)();
      },
      reinterpret_cast<void*>(stop));
  TarvikMove d2d4{3 * 8 + 1, 3 * 8 + 3, 0};
  ASSERT_NE(f.make_move(&d2d4), 0);
  f.analyse(1, 0);
  set_hook_(nullptr, nullptr);
  EXPECT_EQ(records(), 2);
  std::ifstream in(dir + "vxtarvik.lrn", std::ios::binary);
  in.seekg(8 + 14 + 12);
  char side_depth[2] = {};
  in.read(side_depth, 2);
  EXPECT_EQ(side_depth[0], 1);  // Black was to move
  EXPECT_EQ(side_depth[1], 7);
  EXPECT_EQ(f.quit(), 1);
}


// What was learned survives a reload: the learned result of a position with
// White to move answers that position when it comes up in a later search.
TEST_F(Library, LearnedResultsAnswerAfterAReload) {
  const std::string dir = folder();
  const TarvikMove e2e4{4 * 8 + 1, 4 * 8 + 3, 0}, e7e5{4 * 8 + 6, 4 * 8 + 4, 0};
  auto last_score = [&](StandInKind kind, const TarvikMove& first) {
    int score = 0;
    bool seen = false;
    for (const StandInCall& c : calls())
      if (c.kind == kind && c.count >= 1 && c.moves[0].from == first.from && c.moves[0].to == first.to) {
        score = c.args[0];
        seen = true;
      }
    EXPECT_TRUE(seen);
    return score;
  };
  ASSERT_EQ(f.init(1024, dir.c_str()), 1);
  f.set_start();
  ASSERT_NE(f.make_move(&e2e4), 0);
  ASSERT_NE(f.make_move(&e7e5), 0);
  f.set_depth(7);
  f.analyse(1, 0);
  int learned = 0;
  for (const StandInCall& c : calls())
    if (c.kind == StandInMainline) learned = c.args[0];  // White's view: White is to move
  EXPECT_EQ(f.quit(), 1);

  ASSERT_NO_FATAL_FAILURE(load());
  ASSERT_EQ(f.init(1024, dir.c_str()), 1);
  reset_();
  f.set_start();
  ASSERT_NE(f.make_move(&e2e4), 0);
  f.set_depth(3);
  f.analyse(40, 0);  // every reply of Black as a line of its own
  EXPECT_EQ(last_score(StandInMultiline, e7e5), -learned);  // Black's view
  EXPECT_EQ(f.quit(), 1);
}

}  // namespace
}  // namespace tarvik::test
