// The shipped plug-in with the real library, installed side by side in a
// folder of its own and loaded as the host loads it: the host contract,
// legal reports, mates with their distance, several lines, next best,
// drawn roots, the learn file across two loads, the logos, and the plug-in
// under another name, in a long path or without a usable library.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "folder.h"
#include "hostplugin/plugin.h"
#include "platform/win32.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace tarvik07_test {
namespace {

using Eng19Fn = HBITMAP(ENG_CALL*)(int);

constexpr const char* PluginName = "Tarvik 07.eng";
constexpr const char* LibraryName = "tarvik07.dll";

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<Folder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    folder_->copy(TARVIK_LIBRARY, LibraryName);
    load(folder_->copy(TARVIK_PLUGIN, PluginName));
  }
  void TearDown() override {
    plugin_.unload();
    folder_.reset();
  }
  void load(const std::string& path) {
    plugin_.unload();
    std::string error;
    ASSERT_TRUE(plugin_.load(path, error)) << error;
  }
  const hostplugin::PluginEntries& entries() const { return plugin_.entries(); }
  Eng19Fn eng19() const { return reinterpret_cast<Eng19Fn>(plugin_.symbol("Eng19")); }

  hostplugin::LoadedPlugin plugin_;
  std::unique_ptr<Folder> folder_;
};

testkit::Contract contract() {
  testkit::Contract c;
  c.identity = {"Dr. Anselm Viretti", "Tarvik '07", 2450, 0x3030};
  c.memory_figure = c.hash_kb;  // the requested kilobytes
  return c;
}

TEST_F(Installed, KeepsTheHostContract) {
  testkit::check_contract(entries(), contract());
}

TEST_F(Installed, StopInsideReportsEndsTheSearchSilently) {
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportDepth, 3);
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportMainline, 2);
  testkit::check_stop_inside_report(entries(), contract(), testkit::infinite_request(), host::ReportDepth, 7);
}

TEST_F(Installed, ReportedMovesAreLegalAndSearchesEnd) {
  const char* fens[] = {
      nullptr,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
      "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1",
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen ? fen : "start");
    testkit::Session session(entries());
    const host::AnalyseRequest r = testkit::depth_request(5, fen);
    session.search(r);
    EXPECT_NE(session.best_move_text(), "(none)");
    for (const std::string& f : testkit::illegal_reported_moves(session.host().calls(), r)) ADD_FAILURE() << f;
    session.expect_no_faults();
  }
  // A clock search ends by itself, a pondering one after the ponder hit
  // from another thread.
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::request();
  r.mode = host::ModeClock;
  r.remaining_seconds = 2;
  r.moves_to_go = 20;
  session.search(r);
  EXPECT_NE(session.best_move_text(), "(none)");
  session.host().clear();
  testkit::DelayedCall hit([&] { entries().eng10(); }, std::chrono::milliseconds(300));
  session.search(testkit::ponder_request(1));
  EXPECT_NE(session.best_move_text(), "(none)");
  session.expect_no_faults();
}

// Mates with their distance in moves: mate in 1 is 1, mated in 1 is -1.
TEST_F(Installed, MatesAreReportedInMoves) {
  struct Case {
    const char* fen;
    int value;
    const char* best;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/1q3PPP/3R2K1 w - - 0 1", 1, "d1d8"},
      {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 2, "d5f6"},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", -1, "a8b8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    testkit::Session session(entries());
    session.search(testkit::depth_request(6, c.fen));
    testkit::Call line;
    ASSERT_TRUE(session.host().last(host::ReportMainline, line));
    EXPECT_EQ(line.mainline().score_kind, host::ScoreMate);
    EXPECT_EQ(line.mainline().score, c.value);
    EXPECT_EQ(session.best_move_text(), c.best);
    session.expect_no_faults();
  }
}

TEST_F(Installed, SeveralLinesFillTheLineTable) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(4);
  r.lines_wanted = 3;
  session.search(r);
  testkit::Call line;
  ASSERT_TRUE(session.host().last(host::ReportMainline, line));
  const host::MainlineDisplay& m = line.mainline();
  EXPECT_EQ(m.flags, host::FlagsMultiLine);
  ASSERT_EQ(m.line_count, 3);
  std::set<int> firsts;
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(m.line_length[i], 0);
    firsts.insert(m.line_moves[i][0].from * 64 + m.line_moves[i][0].to);
  }
  EXPECT_EQ(firsts.size(), 3u);
  for (const std::string& f : testkit::illegal_reported_moves(session.host().calls(), r)) ADD_FAILURE() << f;
  session.expect_no_faults();
}

// The library does nothing with next best: the search goes on to its end.
TEST_F(Installed, NextBestChangesNothing) {
  testkit::Session session(entries());
  session.host().at_report(host::ReportMainline, 1, session.next_best_action());
  session.search(testkit::depth_request(4));
  EXPECT_NE(session.best_move_text(), "(none)");
  session.expect_no_faults();
}

// A drawn root (bare kings, a repetition through the game moves) and a root
// without a legal move send no line and no best move.
TEST_F(Installed, DrawnOrFinishedRootSendsNoMove) {
  struct Case {
    const char* fen;
    const char* moves;
  } cases[] = {
      {"8/8/3k4/8/8/4K3/8/8 w - - 0 1", ""},
      {nullptr, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"},
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", ""},
  };
  testkit::Session session(entries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen ? c.fen : c.moves);
    session.host().clear();
    session.search(testkit::depth_request(4, c.fen, c.moves));
    EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 1);
    EXPECT_EQ(session.host().count(host::ReportMainline), 0);
    EXPECT_EQ(session.best_move_text(), "(none)");
  }
  session.expect_no_faults();
}

// The records in the learn file beside the plug-in (-1: no valid file).
int learned_records_in(const std::string& learn) {
  std::ifstream in(learn, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.size() != 57352u) return -1;
  std::uint32_t magic = 0;
  std::int32_t count = 0;
  std::memcpy(&magic, image.data(), 4);
  std::memcpy(&count, image.data() + 4, 4);
  return magic == 0x19750501u ? count : -1;
}

// A search deep enough is stored in the learn file beside the plug-in,
// which the next load reads.
TEST_F(Installed, LearnFileServesTheNextLoad) {
  const auto learned_records = [&] { return learned_records_in(folder_->file("vxtarvik.lrn")); };
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  std::string first;
  {
    testkit::Session session(entries());
    session.search(testkit::depth_request(8, fen));
    first = session.best_move_text();
  }
  const int stored = learned_records();
  EXPECT_GE(stored, 1);

  // The next load reads the records back and adds the next one to them.
  load(folder_->file(PluginName));
  {
    testkit::Session session(entries());
    session.search(testkit::depth_request(8, fen));
    EXPECT_EQ(session.best_move_text(), first);
    session.expect_no_faults();
  }
  EXPECT_EQ(learned_records(), stored + 1);
}

// The two logos: loaded the first time, the same handle from then on,
// before Eng1 and across a start and an end.
TEST_F(Installed, LogosOfKindsOneAndTwo) {
  Eng19Fn logo = eng19();
  ASSERT_NE(logo, nullptr);
  const HBITMAP small = logo(1);
  const HBITMAP large = logo(2);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(small, large);
  EXPECT_EQ(logo(1), small);
  EXPECT_EQ(logo(2), large);
  EXPECT_EQ(logo(0), nullptr);
  EXPECT_EQ(logo(3), nullptr);
  EXPECT_EQ(logo(-1), nullptr);
#if !defined(_WIN32)
  // On Linux a handle is the picture itself: 100 x 45 and 176 x 80, 8 bits
  // a pixel, 256 colours, uncompressed.
  struct Size {
    HBITMAP handle;
    std::int32_t width, height;
  } sizes[] = {{small, 100, 45}, {large, 176, 80}};
  for (const Size& s : sizes) {
    std::int32_t header[10];
    std::memcpy(header, s.handle, sizeof header);
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[1], s.width);
    EXPECT_EQ(header[2], s.height);
    EXPECT_EQ(header[3], 1 | 8 << 16);  // one plane, 8 bits
    EXPECT_EQ(header[4], 0);
    EXPECT_EQ(header[8], 256);
  }
#endif
  {
    testkit::Session session(entries());
    EXPECT_EQ(logo(1), small);
  }
  EXPECT_EQ(logo(2), large);
}

TEST_F(Installed, StartsOnlyWithItsOwnNameAndItsLibrary) {
  plugin_.unload();
  {
    Folder dir("renamed");
    dir.copy(TARVIK_LIBRARY, LibraryName);
    load(dir.copy(TARVIK_PLUGIN, "Other.eng"));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "under another name";
    EXPECT_EQ(entries().eng5(), 0);
    EXPECT_EQ(eng19()(1), nullptr) << "no pictures under another name";
    plugin_.unload();
  }
  {
    Folder dir("missing");
    load(dir.copy(TARVIK_PLUGIN, PluginName));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "without the library";
    EXPECT_EQ(entries().eng5(), 0);
    host::AnalyseRequest r = testkit::depth_request(2);
    EXPECT_EQ(entries().eng9(&r), 0);
    EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 0);
    plugin_.unload();
  }
  {
    Folder dir("lacking");
    dir.copy(TARVIK_LACKING_LIBRARY, LibraryName);
    load(dir.copy(TARVIK_PLUGIN, PluginName));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "with a library that lacks a function";
    EXPECT_EQ(entries().eng5(), 0);
    plugin_.unload();
  }
  {
    // The plug-in's name in a folder's name: the library is the one beside
    // the plug-in, not one in the folder above.
    Folder dir("nested");
    std::filesystem::create_directories(dir.path() / "tarvik 07.eng");
    dir.copy(TARVIK_LACKING_LIBRARY, LibraryName);
    dir.copy(TARVIK_LIBRARY, std::string("tarvik 07.eng/") + LibraryName);
    load(dir.copy(TARVIK_PLUGIN, std::string("tarvik 07.eng/") + PluginName));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 0) << "in a folder named like the plug-in";
    session.finish();
    plugin_.unload();
  }
#if !defined(_WIN32)
  {
    // A path too long for the plug-in's buffer is refused, not cut.
    Folder dir("long");
    std::filesystem::path deep = dir.path();
    while (deep.string().size() < 520) deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    const std::string relative = std::filesystem::relative(deep, dir.path()).string() + "/";
    dir.copy(TARVIK_LIBRARY, relative + LibraryName);
    load(dir.copy(TARVIK_PLUGIN, relative + PluginName));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "in a path of " << deep.string().size() << " characters";
    plugin_.unload();
  }
#endif
}

}  // namespace
}  // namespace tarvik07_test
