// Both plug-ins loaded as the host loads them, through the recording host:
// the host contract, the extra entry points, the disc and folder settings,
// and answers from files in a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "helpers.h"
#include "hostplugin/plugin.h"
#include "interface/fen.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

using endbase_test::board_from_fen;
using endbase_test::index_in;
using endbase_test::TempFolder;
using endbase_test::write_file;
namespace ew = endbase_write;
namespace fs = std::filesystem;

// The parameter of the whole suite: which library to load, what it must say of itself, and whether
// the tests that depend on disc tables expect cover or none.
struct Edition {
  const char* file;
  const char* name;  // Eng7
  int number;        // Eng21
  bool discs;        // Endbase4's four disc tables
};
const Edition kEndbase4{"Endbase4.eng", "DA-Rid 1-4", 2, true};
const Edition kEndbaseXq{"Endbase_xq.eng", "CD-Rom Belvane", 3, false};

// GoogleTest finds this by argument-dependent lookup and shows the file name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Edition& e, std::ostream* os) { *os << e.file; }

// A loaded plug-in with its extra entry points.
struct Plugin {
  explicit Plugin(const Edition& e) {
    std::string error;
    EXPECT_TRUE(library.load(std::string(ENG_OUTPUT_DIR) + "/" + e.file, error)) << error;
    // The casts take the signatures on trust: the compiler cannot compare them with what the
    // library exports, so a changed entry point needs its type changed in step.
    eng21 = reinterpret_cast<host::IntFn>(library.symbol("Eng21"));
    eng22 = reinterpret_cast<host::Eng22Fn>(library.symbol("Eng22"));
    eng23 = reinterpret_cast<host::Eng23Fn>(library.symbol("Eng23"));
    eng24 = reinterpret_cast<host::Eng24Fn>(library.symbol("Eng24"));
    EXPECT_TRUE(eng21 && eng22 && eng23 && eng24);
  }
  const hostplugin::PluginEntries& entries() const { return library.entries(); }
  // The four pointers below lead into this library, so they are kept in the same object and must
  // not be copied out to outlive it.
  hostplugin::LoadedPlugin library;
  host::IntFn eng21 = nullptr;
  host::Eng22Fn eng22 = nullptr;
  host::Eng23Fn eng23 = nullptr;
  host::Eng24Fn eng24 = nullptr;
};

// Starts from a depth 1 request and lets read_fen write the position into it. A bad FEN is
// recorded as a failure, but the request is still returned.
host::AnalyseRequest position(const char* fen) {
  host::AnalyseRequest r = testkit::depth_request(1);
  std::string error;
  EXPECT_TRUE(host::read_fen(fen, r, error)) << error;
  return r;
}

class Plugins : public ::testing::TestWithParam<Edition> {
 protected:
  // GoogleTest builds a new fixture for each test, so each one makes its own Plugin.
  Plugin plugin_{GetParam()};
};

TEST_P(Plugins, KeepTheHostContract) {
  testkit::Contract c;
  c.identity.author = "Lars Quentor";
  c.identity.name = GetParam().name;
  c.memory_figure = 0;
  c.eng2_started_answer.reset();
  c.eng2_stopped_answer.reset();
  c.silent_after_stop = false;  // the 340 report still goes out after a stop
  // The two requests hold the same men and differ in the side to move.
  c.quick = position("8/8/8/4k3/8/8/8/4K2Q w - - 0 1");
  c.unlimited = position("8/8/8/4k3/8/8/8/4K2Q b - - 0 1");
  const hostplugin::PluginEntries& e = plugin_.entries();
  EXPECT_FALSE(e.eng8 || e.eng10 || e.eng11 || e.eng12 || e.eng13 || e.eng14) << "entry points beyond the set";
  testkit::check_identity(e, c.identity);
  testkit::check_lifecycle(e, c);
  testkit::check_stop_inside_report(e, c, c.quick, host::ReportNewAnalysis, 1);
  testkit::check_stop_from_other_thread(e, c);
  EXPECT_EQ(plugin_.eng21(), GetParam().number);
}

TEST_P(Plugins, AnswerBeforeStartReportsNothing) {
  host::AnalyseRequest r = position("8/8/8/4k3/8/8/8/4K2Q w - - 0 1");
  testkit::DisplayRecords records;
  // Only a recording host is in place, with no Session, so a report sent by Eng9 would be caught
  // here.
  testkit::RecordingHost host(records);
  EXPECT_EQ(plugin_.entries().eng9(&r), 0);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(plugin_.entries().eng4(), 0);
  EXPECT_EQ(plugin_.entries().eng5(), 0);
}

TEST_P(Plugins, StopInsideTheBoardReportStillAnswers) {
  testkit::Session session(plugin_.entries());
  // The action has to be set before the search, since the board report arrives while the search is
  // still running.
  session.host().at_report(host::ReportNewAnalysis, 1, session.stop_action());
  session.search(position("8/8/8/4k3/8/8/8/4K2Q w - - 0 1"));
  testkit::Call last;
  ASSERT_TRUE(session.host().last(host::ReportMainline, last));
  EXPECT_EQ(last.mainline().flags, 0x1cu);
  EXPECT_EQ(last.mainline().move_list_count, 0);
  EXPECT_EQ(last.mainline().score_kind, host::ScoreDatabase3);
  session.expect_no_faults();
}

TEST_P(Plugins, ReportTheBoardThenTheValueOfEveryMove) {
  // Declared before the session and so destroyed after it: the table folder is still there when
  // the session ends.
  TempFolder folder;
  const char* fen = "8/8/8/8/3Q4/2k5/8/K7 b - - 0 1";
  ew::SparseValues values(ew::kPawnlessPositions);
  values.set(index_in(endbase::entry("QQq"), board_from_fen(fen)), 60);
  write_file(folder.path() / "QQ_Q.G", values);
  testkit::Session session(plugin_.entries());
  // An accepted folder answers its length plus one, which leaves 0 for a refusal: a text of 20
  // characters gives 21.
  EXPECT_EQ(plugin_.eng24(folder.text().c_str()), static_cast<int>(folder.text().size()) + 1);
  host::AnalyseRequest request = position(fen);
  session.search(request);
  // The exact list also rules out extra reports: one board, then one answer.
  ASSERT_EQ(session.host().codes(), (std::vector<int>{341, 340}));
  testkit::Call board, answer;
  ASSERT_TRUE(session.host().last(host::ReportNewAnalysis, board));
  ASSERT_TRUE(session.host().last(host::ReportMainline, answer));
  EXPECT_EQ(board.mainline().flags, 0x1000008u);
  EXPECT_EQ(std::memcmp(board.mainline().board, request.board, 64), 0);
  // A stored 60 answers 1 - 60: value -10 of kind 3.
  const host::MainlineDisplay& m = answer.mainline();
  EXPECT_EQ(m.flags, 0x1cu);
  EXPECT_EQ(m.score, -10);
  EXPECT_EQ(m.score_kind, host::ScoreDatabase3);
  EXPECT_EQ(m.move_list_count, 3);  // Kb3, Kc2, Kxd4
  for (const std::string& f : testkit::illegal_reported_moves(session.host().calls(), request)) ADD_FAILURE() << f;
  session.expect_no_faults();
  // The same request again: the same list, in the same order.
  std::vector<std::uint8_t> first = answer.bytes;
  session.host().clear();
  session.search(request);
  ASSERT_TRUE(session.host().last(host::ReportMainline, answer));
  EXPECT_EQ(first, answer.bytes);
}

TEST_P(Plugins, MateAndStalemateAtTheRoot) {
  testkit::Session session(plugin_.entries());
  struct Case {
    const char* fen;
    int kind;
  };
  // In both positions the king on h8 has no move, and no folder is set. With the queen on g7 it is
  // in check, with the queen on f7 it is not. The score is 0 either way, so only the kind tells
  // mate from stalemate.
  for (const Case& c : {Case{"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", host::ScoreMate},
                        Case{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", host::ScoreDatabase3}}) {
    session.host().clear();
    session.search(position(c.fen));
    testkit::Call last;
    ASSERT_TRUE(session.host().last(host::ReportMainline, last));
    EXPECT_EQ(last.mainline().score, 0) << c.fen;
    EXPECT_EQ(last.mainline().score_kind, c.kind) << c.fen;
    EXPECT_EQ(last.mainline().move_list_count, 0) << c.fen;
  }
  session.expect_no_faults();
}

TEST_P(Plugins, ProbeReportsTheBoardAndAnswersTheDiscs) {
  testkit::Session session(plugin_.entries());
  auto probe = [&](const char* fen) {
    host::AnalyseRequest r = position(fen);
    // Cleared first, so the board report found below must come from this probe.
    session.host().clear();
    int mask = plugin_.eng22(r.board, r.side_to_move);
    testkit::Call board;
    EXPECT_TRUE(session.host().last(host::ReportNewAnalysis, board)) << fen;
    EXPECT_EQ(board.mainline().flags, 0x1000008u);
    EXPECT_EQ(std::memcmp(board.mainline().board, r.board, 64), 0);
    return mask;
  };
  const bool discs = GetParam().discs;
  // White king, queen and rook against king and queen: QR_Q on discs 1 and
  // 2 with Black to move, Q_QR on disc 3 with White to move.
  EXPECT_EQ(probe("4k3/8/8/3q4/8/8/8/QR2K3 b - - 0 1"), discs ? 3 : 0);
  EXPECT_EQ(probe("4k3/8/8/3q4/8/8/8/QR2K3 w - - 0 1"), discs ? 4 : 0);
  // A lone rook fits an entry with spare slots, as unused men stand on K's square. Each disc has
  // such an entry, for example QRq on discs 1 and 2, QRb on disc 3 and QRn on disc 4.
  EXPECT_EQ(probe("4k3/8/8/8/8/8/8/4K2R b - - 0 1"), discs ? 1 | 2 | 4 | 8 : 0);
  EXPECT_EQ(probe("4k3/8/8/3q4/8/8/1n6/QR2K3 b - - 0 1"), 0);  // six men
  EXPECT_EQ(plugin_.eng22(nullptr, 0), 0);
  session.expect_no_faults();
}

TEST_P(Plugins, DiscAndFolderSettings) {
  // White queen and rook against queen and rook, White to move: Q_QR on
  // disc 3 only (the second edition has no such file).
  TempFolder folder;
  const char* fen = "4k3/8/8/3q4/8/8/8/QR2K3 w - - 0 1";
  ew::SparseValues values(ew::kPawnlessPositions);
  // White is to move, so its queen and rook are the small letters q and r, and Black's queen is
  // the capital Q.
  values.set(index_in(endbase::entry("Qqr"), board_from_fen(fen)), 60);
  fs::create_directories(folder.path() / "Disc Three");
  write_file(folder.path() / "Disc Three" / "Q_QR.G", values);
  testkit::Session session(plugin_.entries());
  // The lambda below captures this by reference, so a later assignment takes effect at the next
  // call of score_kind.
  std::function<void()> inside_board_report;
  auto score_kind = [&] {
    session.host().clear();
    if (inside_board_report) session.host().at_report(host::ReportNewAnalysis, 1, inside_board_report);
    session.search(position(fen));
    testkit::Call last;
    EXPECT_TRUE(session.host().last(host::ReportMainline, last));
    // Covered and not covered share one score kind, so the score must be compared as well: -10
    // against 0.
    return std::make_pair(last.mainline().score, last.mainline().score_kind);
  };
  // A folder text written as on Windows: backslashes, other case.
  std::string windows = folder.text();
  for (char& c : windows)
    if (c == '/') c = '\\';
  // The folder on disk is "Disc Three", so the file is found only if the plug-in matches names
  // without regard to case, besides turning the separators.
  windows += "DISC THREE\\";
  EXPECT_EQ(plugin_.eng24(windows.c_str()), static_cast<int>(windows.size()) + 1);
  const auto covered = std::make_pair<std::int16_t, std::int16_t>(-10, host::ScoreDatabase3);
  const auto not_covered = std::make_pair<std::int16_t, std::int16_t>(0, host::ScoreDatabase3);
  EXPECT_EQ(score_kind(), not_covered);  // disc 1 after Eng1
  if (GetParam().discs) {
    // Eng23 answers its argument less one: 3 gives 2, 7 gives 6 and 1 gives 0.
    EXPECT_EQ(plugin_.eng23(3), 2);
    EXPECT_EQ(score_kind(), covered);
    EXPECT_EQ(plugin_.eng23(7), 6);  // closes the files, keeps disc 3
    EXPECT_EQ(score_kind(), covered);
    // A folder text of 256 characters is refused; the folder stays.
    EXPECT_EQ(plugin_.eng24(std::string(256, 'x').c_str()), 0);
    EXPECT_EQ(score_kind(), covered);
    // Eng22 and Eng23 inside a report of a running Eng9 do nothing.
    int probed = -1;
    inside_board_report = [&] {
      host::AnalyseRequest r = position(fen);
      probed = plugin_.eng22(r.board, r.side_to_move);
      // Had this switched to disc 1, the search after the callback is removed would find no file
      // and score 0.
      plugin_.eng23(1);
    };
    EXPECT_EQ(score_kind(), covered);
    EXPECT_EQ(probed, 0);
    // A probe that had run would have added a second board report.
    EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 1);
    inside_board_report = nullptr;
    EXPECT_EQ(score_kind(), covered);
    // Back on disc 1, which has no Q_QR, so the shared check after the branches expects no cover.
    EXPECT_EQ(plugin_.eng23(1), 0);
  } else {
    // Choosing disc 3 brings no cover in this edition, as the check below shows.
    plugin_.eng23(3);
  }
  EXPECT_EQ(score_kind(), not_covered);
  session.expect_no_faults();
}

INSTANTIATE_TEST_SUITE_P(Editions, Plugins, ::testing::Values(kEndbase4, kEndbaseXq),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                           // Test names may hold only letters, digits and underscores, so the file
                           // name with its dot cannot serve here.
                           return std::string(info.param.discs ? "Endbase4" : "Endbase_xq");
                         });

}  // namespace
