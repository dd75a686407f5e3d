// The shipped Corvan30 plug-in with its library, loaded as a host loads
// them: the call-order contract, reports and their values, several lines
// of a depth search, the logo, and the plug-in under another name or
// without its library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvan/glue/engine_library.h"
#include "hostplugin/plugin.h"
#include "platform/win32.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

namespace fs = std::filesystem;

const std::string kPlugin = std::string(ENG_OUTPUT_DIR) + "/Corvan30.eng";
const std::string kLibrary = std::string(ENG_OUTPUT_DIR) + "/CV_30.DLL";

using Eng19Fn = HBITMAP(ENG_CALL*)(int);

class Corvan30 : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plugin.load(kPlugin, error)) << error;
  }
  hostplugin::LoadedPlugin plugin;
};

// A folder of its own with copies of the given files (under the given names).
struct Folder {
  fs::path path;
  explicit Folder(const char* tag) {
    path = fs::temp_directory_path() / (std::string("corvan30_") + tag + "_" + std::to_string(std::rand()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string add(const std::string& from, const char* name) {
    fs::copy_file(from, path / name, fs::copy_options::overwrite_existing);
    return (path / name).string();
  }
};

TEST_F(Corvan30, KeepsTheCallOrderContract) {
  testkit::Contract c;
  c.identity = {"Ilan Toreq & Gil Sarovan", "Corvan 3.0", 2450, 0x3070};
  c.hash_kb = 1024;
  c.memory_figure = 1023;  // 87381 entries of 12 bytes
  testkit::check_contract(plugin.entries(), c);
}

TEST_F(Corvan30, ReportsOnlyLegalMovesAndWritesOnlyItsFields) {
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  for (int lines : {1, 3}) {
    testkit::Session session(plugin.entries());
    hostchess::SearchSettings s;
    s.mode = host::ModeDepth;
    s.depth = 3;
    s.lines = static_cast<std::int16_t>(lines);
    const host::AnalyseRequest r = testkit::request(fen, "", s);
    session.search(r);
    EXPECT_GT(session.host().count(host::ReportMainline), 0);
    EXPECT_GT(session.host().count(host::ReportNodes), 0);
    for (const std::string& fault : testkit::illegal_reported_moves(session.host().calls(), r))
      ADD_FAILURE() << lines << " lines: " << fault;
    session.expect_no_faults();
  }
}

TEST_F(Corvan30, MateDistancesInMoves) {
  struct Case {
    const char* fen;
    int depth;
    int mate;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 3, 1},
      {"8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1", 4, 2},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", 3, -1},
  };
  for (const Case& c : cases) {
    testkit::Session session(plugin.entries());
    session.search(testkit::depth_request(c.depth, c.fen));
    testkit::Call last;
    ASSERT_TRUE(session.host().last(host::ReportMainline, last)) << c.fen;
    EXPECT_EQ(last.mainline().score_kind, host::ScoreMate) << c.fen;
    EXPECT_EQ(last.mainline().score, c.mate) << c.fen;
    session.expect_no_faults();
  }
}

// Positions where bounds of the search were once reported as mates: a
// null-window result taken for a score (a mate in 0), and a mated score
// that a node without moves gave as its alpha (a mate in 2 for one in 3).
// No report may claim a mate shorter than the shortest there is.
TEST_F(Corvan30, ReportsNoMateShorterThanTheRealOne) {
  struct Case {
    const char* fen;
    const char* moves;
    hostchess::SearchSettings settings;
    int shortest;
  };
  hostchess::SearchSettings depth3;
  depth3.mode = host::ModeDepth;
  depth3.depth = 3;
  hostchess::SearchSettings clock2;
  clock2.mode = host::ModeClock;
  clock2.remaining_seconds = 2;
  const Case cases[] = {
      {nullptr,
       "e2e4 d7d6 a2a4 g8h6 f1c4 c8e6 c4e6 f7e6 e1e2 d6d5 e4d5 c7c6 d1f1 e6e5 e2e1 d8d6 c2c3 d6a3 b2a3 c6d5 "
       "g1h3 e5e4 f2f3 e4f3 g2g4 b7b6 e1d1 b6b5 a4b5 d5d4 f1f3 h6g4 c3c4 g4h2 f3a8 g7g6 a8b8 e8d7 h3f4 f8h6 "
       "b8a7 d7c8 h1g1 g6g5 b1c3 d4c3 c4c5 h2f1 f4h3 f1d2 h3f4 h6f8 c1b2 c3b2 a7d7 c8b8",
       depth3, 4},
      {"4k3/8/8/8/8/8/8/R3K2R b KQ - 0 1", "e8d7 e1d2 d7c8", clock2, 3},
  };
  for (const Case& c : cases) {
    testkit::Session session(plugin.entries());
    session.search(testkit::request(c.fen, c.moves, c.settings));
    int mates = 0;
    for (const testkit::Call& call : session.host().calls()) {
      if (call.code != host::ReportMainline || call.kind != hostplugin::RecordKind::Mainline) continue;
      const host::MainlineDisplay& d = call.mainline();
      if (d.score_kind != host::ScoreMate) continue;
      ++mates;
      EXPECT_GE(d.score, c.shortest) << c.moves;
    }
    EXPECT_GT(mates, 0) << c.moves;
    session.expect_no_faults();
  }
}

TEST_F(Corvan30, PromotionByteOnlyForPawnsReachingTheLastRank) {
  testkit::Session session(plugin.entries());
  session.search(testkit::depth_request(4, "8/4P1k1/8/8/8/8/6K1/8 w - - 0 1"));
  testkit::Call last;
  ASSERT_TRUE(session.host().last(host::ReportMainline, last));
  const host::MainlineDisplay& d = last.mainline();
  ASSERT_GT(d.pv_length, 1);
  EXPECT_EQ(d.pv[0].from, 4 * 8 + 6);  // e7
  EXPECT_EQ(d.pv[0].to, 4 * 8 + 7);    // e8
  EXPECT_EQ(d.pv[0].promotion, host::PieceQueen);
  for (int i = 1; i < d.pv_length; ++i) EXPECT_EQ(d.pv[i].promotion, 0) << "move " << i;
  session.expect_no_faults();
}

TEST_F(Corvan30, SeveralLinesOfADepthSearchEndAfterTheirDepth) {
  testkit::Session session(plugin.entries());
  hostchess::SearchSettings s;
  s.mode = host::ModeDepth;
  s.depth = 3;
  s.lines = 3;
  host::AnalyseRequest r = testkit::request(nullptr, "", s);
  int eng10 = 0;
  session.host().at_report(host::ReportMainline, 1, [&] { eng10 = plugin.entries().eng10(); });
  session.search(r);
  EXPECT_EQ(eng10, 5);  // the depth limit 2 * 3 - 1
  testkit::Call last;
  ASSERT_TRUE(session.host().last(host::ReportMainline, last));
  EXPECT_EQ(last.mainline().line_count, 3);
  EXPECT_GE(last.mainline().depth, 5);
  session.expect_no_faults();
}

// Pondering searches without a limit until Eng10; the ponder hit turns it
// into the clock search of the request, which then ends by itself.
TEST_F(Corvan30, PonderHitTurnsPonderingIntoATimedSearch) {
  testkit::Session session(plugin.entries());
  int answer = -1;
  session.host().at_report(host::ReportDepth, 3, [&] { answer = plugin.entries().eng10(); });
  session.search(testkit::ponder_request(2), 60);
  EXPECT_EQ(answer, 1);  // taken by the running search
  EXPECT_GT(session.host().count(host::ReportMainline), 0);
  EXPECT_NE(session.best_move_text(), "(none)");
  // Outside a search there is nothing to take.
  EXPECT_EQ(plugin.entries().eng10(), 0);
  session.expect_no_faults();
}

// An infinite search ends on Eng3 from inside a report and from another
// thread, with a legal best move.
TEST_F(Corvan30, StopFromAReportAndFromAnotherThread) {
  {
    testkit::Session session(plugin.entries());
    session.host().at_report(host::ReportDepth, 4, session.stop_action());
    session.search(testkit::infinite_request(), 60);
    EXPECT_NE(session.best_move_text(), "(none)");
    session.expect_no_faults();
  }
  {
    testkit::Session session(plugin.entries());
    const hostplugin::PluginEntries entries = plugin.entries();
    testkit::DelayedCall stop([entries] { entries.eng3(); }, std::chrono::milliseconds(300));
    const host::AnalyseRequest r = testkit::infinite_request();
    session.search(r, 60);
    EXPECT_NE(session.best_move_text(), "(none)");
    for (const std::string& fault : testkit::illegal_reported_moves(session.host().calls(), r))
      ADD_FAILURE() << fault;
    session.expect_no_faults();
  }
}

TEST_F(Corvan30, LogoIsCachedAndOnlyOfKindOne) {
  auto eng19 = reinterpret_cast<Eng19Fn>(plugin.symbol("Eng19"));
  ASSERT_NE(eng19, nullptr);
  // Before Eng1: it needs nothing but the module.
  HBITMAP first = eng19(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(eng19(1), first);
  EXPECT_EQ(eng19(2), nullptr);
  EXPECT_EQ(eng19(0), nullptr);
  EXPECT_EQ(eng19(3), nullptr);
#if !defined(_WIN32)
  // The picture: 100 x 45, 8 bits a pixel, 256 colours.
  std::int32_t header[10];
  std::memcpy(header, first, sizeof header);
  EXPECT_EQ(header[0], 40);
  EXPECT_EQ(header[1], 100);
  EXPECT_EQ(header[2], 45);
  EXPECT_EQ(header[3] >> 16, 8);
#endif
  testkit::Session session(plugin.entries());
  EXPECT_EQ(eng19(1), first);
}

TEST(Corvan30Files, UnderAnotherNameOrWithoutItsLibrary) {
  {
    Folder folder("renamed");
    const std::string renamed = folder.add(kPlugin, "Other.eng");
    folder.add(kLibrary, "CV_30.DLL");
    hostplugin::LoadedPlugin p;
    std::string error;
    ASSERT_TRUE(p.load(renamed, error)) << error;
    testkit::Session session(p.entries(), 1024, false);
    EXPECT_EQ(session.start(), 6);
    EXPECT_EQ(p.entries().eng5(), 0);
    auto eng19 = reinterpret_cast<Eng19Fn>(p.symbol("Eng19"));
    EXPECT_EQ(eng19(1), nullptr);
  }
  {
    Folder folder("alone");
    const std::string alone = folder.add(kPlugin, "Corvan30.eng");
    hostplugin::LoadedPlugin p;
    std::string error;
    ASSERT_TRUE(p.load(alone, error)) << error;
    testkit::Session session(p.entries(), 1024, false);
    EXPECT_EQ(session.start(), 6);
    EXPECT_EQ(p.entries().eng5(), 0);
    EXPECT_EQ(p.entries().eng2(), 0);
  }
}

TEST_F(Corvan30, StartedAndEndedManyTimes) {
  testkit::Session session(plugin.entries(), 64, false);
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(session.start(), 0) << i;
    if (i % 5 == 0) session.search(testkit::depth_request(2));
    ASSERT_EQ(session.finish(), 1) << i;
  }
  session.expect_no_faults();
}

}  // namespace
