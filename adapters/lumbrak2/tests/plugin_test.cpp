// The shipped plug-in with its library, loaded as the host loads them:
// the host contract, mates, several lines, next best, pondering, stops,
// reports by depth, and the plug-in under another name or without a
// usable library.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "hostplugin/plugin.h"
#include "hostplugin/reports.h"
#include "interface/move_text.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace lumbra_plugin_test {
namespace {

// A scratch folder of this process, removed afterwards.
class Folder {
 public:
  explicit Folder(const char* name) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("lumbra_plugin_" + std::string(name) + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string copy(const char* from, const char* as) {
    std::filesystem::copy_file(from, path_ / as);
    return (path_ / as).string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The plug-in loaded for one test and unloaded after it.  Each test loads a
// copy with the library from a folder of its own, so that the learn and log
// files it writes stay there and no test sees what an earlier run learned.
class Plugin : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.copy(LUMBRA_LIBRARY, "lumbra k2.dll");
    load(home_.copy(LUMBRA_PLUGIN, "Lumbra K2.eng"));
  }
  void TearDown() override { plugin_.unload(); }
  void load(const std::string& path) {
    plugin_.unload();
    std::string error;
    ASSERT_TRUE(plugin_.load(path, error)) << error;
  }
  const hostplugin::PluginEntries& entries() const { return plugin_.entries(); }

  Folder home_{"home"};
  hostplugin::LoadedPlugin plugin_;
};

testkit::Contract contract() {
  testkit::Contract c;
  c.identity = {"Dr. Egon Marsfeld", "Lumbra K2", 2350, 0x2070};
  c.memory_figure = 735;  // two tables of 16384 + 4 * 614 entries of 20 bytes
  return c;
}

TEST_F(Plugin, KeepsTheHostContract) { testkit::check_contract(entries(), contract()); }

TEST_F(Plugin, StopInsideReportsEndsTheSearchSilently) {
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportDepth, 3);
  testkit::check_stop_inside_report(entries(), contract(), testkit::depth_request(8), host::ReportMainline, 2);
  testkit::check_stop_inside_report(entries(), contract(), testkit::infinite_request(), host::ReportCurrentMove, 5);
}

TEST_F(Plugin, NoMemoryFigureBelowTheSmallestTables) {
  testkit::Session session(entries(), 512, false);
  session.records().fill_bodies(0x55);
  ASSERT_EQ(session.start(), 0);
  EXPECT_EQ(session.records().memory()->memory, 0);
}

TEST_F(Plugin, MatesInMovesForBothSides) {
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
    testkit::Session session(entries());
    session.search(testkit::depth_request(6, c.fen));
    testkit::Call line;
    ASSERT_TRUE(session.host().last(host::ReportMainline, line));
    EXPECT_EQ(line.mainline().score_kind, host::ScoreMate) << c.fen;
    EXPECT_EQ(line.mainline().score, c.value) << c.fen;
    EXPECT_EQ(line.mainline().pv_length, c.value > 0 ? 2 * c.value - 1 : -2 * c.value) << c.fen;
    EXPECT_EQ(session.best_move_text(), c.best);
    session.expect_no_faults();
  }
}

TEST_F(Plugin, SeveralLinesMergeIntoTheLineTable) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(5);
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
  session.expect_no_faults();
}

TEST_F(Plugin, LinesWantedBelowTwoIsOneLine) {
  for (int lines : {0, -4, 1}) {
    testkit::Session session(entries());
    host::AnalyseRequest r = testkit::depth_request(4);
    r.lines_wanted = static_cast<std::int16_t>(lines);
    session.search(r);
    testkit::Call line;
    ASSERT_TRUE(session.host().last(host::ReportMainline, line)) << lines;
    EXPECT_EQ(line.mainline().flags, host::FlagsSingleLine) << lines;
    EXPECT_GT(line.mainline().pv_length, 0) << lines;
    session.expect_no_faults();
  }
}

TEST_F(Plugin, NextBestMovesTheReportsOnToOtherRootMoves) {
  // Without next best: the best move of the last iteration.
  std::string best;
  {
    testkit::Session session(entries());
    session.search(testkit::depth_request(7));
    best = session.best_move_text();
  }
  // With next best in the second line report the search is the same; from
  // then on each iteration reports another root move, so the last one is
  // not the best.
  testkit::Session session(entries());
  session.host().at_report(host::ReportMainline, 2, session.next_best_action());
  session.search(testkit::depth_request(7));
  int reports = 0;
  for (const testkit::Call& c : session.host().calls()) reports += c.code == host::ReportMainline;
  EXPECT_GT(reports, 2);
  EXPECT_NE(session.best_move_text(), best);
  EXPECT_NE(session.best_move_text(), "(none)");
  session.expect_no_faults();
}

TEST_F(Plugin, PonderHitFromAnotherThread) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::ponder_request(1);
  testkit::DelayedCall hit([&] { entries().eng10(); }, std::chrono::milliseconds(200));
  session.search(r);
  EXPECT_NE(session.best_move_text(), "(none)");
  session.expect_no_faults();
}

TEST_F(Plugin, NodeAndCurrentMoveReportsByDepth) {
  testkit::Session session(entries());
  session.search(testkit::depth_request(7));
  int depth = 0;
  int nodes_reported = 0;
  for (const testkit::Call& c : session.host().calls()) {
    if (c.code == host::ReportDepth) depth = c.depth().depth;
    if (c.code == host::ReportNodes) {
      EXPECT_GT(depth, 4);
      ++nodes_reported;
    }
    if (c.code == host::ReportCurrentMove) {
      EXPECT_GT(depth, 5);
      EXPECT_EQ(c.current_move().count, 20);
    }
  }
  EXPECT_GT(nodes_reported, 0);
  EXPECT_GT(session.host().count(host::ReportCurrentMove), 0);
  session.expect_no_faults();
}

TEST_F(Plugin, EnPassantFileThatDoesNotCountIsCleared) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(2, "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  entries().eng9(&r);
  EXPECT_EQ(r.ep_file, 5);
  r.board[host::host_square(3, 4)] = host::PieceEmpty;  // no white pawn beside e5
  entries().eng9(&r);
  EXPECT_EQ(r.ep_file, 0);
  session.expect_no_faults();
}

// A folder of its own with copies of the files a test puts there.
TEST_F(Plugin, StartFailsWithoutAUsableLibrary) {
  plugin_.unload();
  {
    Folder dir("renamed");
    dir.copy(LUMBRA_LIBRARY, "lumbra k2.dll");
    load(dir.copy(LUMBRA_PLUGIN, "Other.eng"));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "under another name";
    EXPECT_EQ(entries().eng5(), 0);
    plugin_.unload();
  }
  {
    Folder dir("missing");
    load(dir.copy(LUMBRA_PLUGIN, "Lumbra K2.eng"));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "without the library";
    plugin_.unload();
  }
  {
    Folder dir("lacking");
    dir.copy(LUMBRA_BROKEN_LIBRARY, "lumbra k2.dll");
    load(dir.copy(LUMBRA_PLUGIN, "Lumbra K2.eng"));
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "with a library that lacks a function";
    EXPECT_EQ(entries().eng5(), 0);
    plugin_.unload();
  }
#if !defined(_WIN32)
  {
    // A folder whose path does not fit the plug-in's 512 bytes.
    Folder dir("long");
    std::filesystem::path deep = dir.path();
    while (deep.string().size() < 530) deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(LUMBRA_LIBRARY, deep / "lumbra k2.dll");
    std::filesystem::copy_file(LUMBRA_PLUGIN, deep / "Lumbra K2.eng");
    load((deep / "Lumbra K2.eng").string());
    testkit::Session session(entries(), 1024, false);
    EXPECT_EQ(session.start(), 9) << "the module path is cut";
    plugin_.unload();
  }
#endif
  {
    // The same copy with the real library starts, also in a folder whose
    // name holds the plug-in's own: only the last component is its name.
    Folder dir("copied");
    const std::filesystem::path inner = dir.path() / "Lumbra K2.eng folder";
    std::filesystem::create_directories(inner);
    std::filesystem::copy_file(LUMBRA_LIBRARY, inner / "lumbra k2.dll");
    std::filesystem::copy_file(LUMBRA_PLUGIN, inner / "Lumbra K2.eng");
    load((inner / "Lumbra K2.eng").string());
    testkit::Session session(entries(), 1024, true);
    session.search(testkit::depth_request(3));
    EXPECT_NE(session.best_move_text(), "(none)");
    session.finish();
    plugin_.unload();
  }
}

}  // namespace
}  // namespace lumbra_plugin_test
