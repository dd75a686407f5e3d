// The plug-in over a scripted stand-in of its library: what each request
// becomes (position, game moves, clock, options, analysis), the parameter
// list, start and end, and what the callbacks write and report.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "folder.h"
#include "hostplugin/plugin.h"
#include "interface/parameters.h"
#include "platform/win32.h"
#include "scripted/script.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace tarvik07_test {
namespace {

using Lines = std::vector<std::string>;

// Drives the plug-in through its entries with a scripted library beside it and checks both
// directions: the calls that reach the library and the reports that reach the host. The Scripted
// fixture installs both files in a fresh folder, set_steps stores what Analyse will call back, and
// calls reads the log. Clearing the log before a search keeps earlier calls out of the comparison.
// Steps stay stored until replaced, so later searches in a test replay them. Squares are file * 8
// + rank, so e2 is 33.
tarvik::TarvikMove move(int from_file, int from_rank, int to_file, int to_rank, int promotion = 0) {
  return {host::host_square(from_file, from_rank), host::host_square(to_file, to_rank), promotion};
}

// The step's array holds 48 moves while count takes the vector's full size, so callers keep to 48
// or fewer. An empty vector gives count 0, which is a line without moves and not a null one.
ScriptStep line_step(ScriptKind kind, int score, std::vector<tarvik::TarvikMove> moves) {
  ScriptStep s{};
  s.kind = kind;
  s.a = score;
  s.count = static_cast<int>(moves.size());
  for (std::size_t i = 0; i < moves.size() && i < 48; ++i) s.moves[i] = moves[i];
  return s;
}

// What a and b carry depends on the kind: depth and selective depth, index and total, or the low
// and high half of the node count. The move matters for ScriptCurrentMove alone.
ScriptStep step(ScriptKind kind, int a, int b, tarvik::TarvikMove m = {}) {
  ScriptStep s{};
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.count = 1;
  s.moves[0] = m;
  return s;
}

// The plug-in installed in a folder of its own beside a scripted library
// (the complete one unless a test says otherwise).
class Scripted : public ::testing::Test {
 protected:
  void SetUp() override { install(TARVIK_SCRIPTED_LIBRARY); }
  void TearDown() override { uninstall(); }

  // Also called inside a test to swap the library that SetUp installed, which is why it starts by
  // removing the previous installation.
  void install(const char* library) {
    uninstall();
    folder_ = std::make_unique<Folder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string dll = folder_->copy(library, "tarvik07.dll");
    // The test holds its own handle to reach the Script functions. The plug-in's load of the same
    // file shares this module, so both sides see one log and one script.
    library_ = LoadLibraryA(dll.c_str());
    ASSERT_NE(library_, nullptr) << dll;
    log_ = reinterpret_cast<ScriptLogFn>(GetProcAddress(library_, "ScriptLog"));
    clear_ = reinterpret_cast<ScriptClearFn>(GetProcAddress(library_, "ScriptClear"));
    init_answer_ = reinterpret_cast<ScriptSetInitAnswerFn>(GetProcAddress(library_, "ScriptSetInitAnswer"));
    steps_ = reinterpret_cast<ScriptSetStepsFn>(GetProcAddress(library_, "ScriptSetSteps"));
    ASSERT_TRUE(log_ && clear_ && init_answer_ && steps_);
    // The module's globals are set to a known state before the plug-in is loaded: empty log, no
    // steps, InitEngine succeeding.
    clear_();
    steps_(nullptr, 0);
    init_answer_(1);
    std::string error;
    ASSERT_TRUE(plugin_.load(folder_->copy(TARVIK_PLUGIN, "Tarvik 07.eng"), error)) << error;
  }
  // Releases the plug-in, then the test's own handle, and deletes the folder last, because Windows
  // does not delete a library file that is still loaded. It can run with nothing installed and can
  // run twice.
  void uninstall() {
    plugin_.unload();
    if (library_) FreeLibrary(library_);
    library_ = nullptr;
    folder_.reset();
  }

  const hostplugin::PluginEntries& entries() const { return plugin_.entries(); }

  // The calls the library received since the last clear, one per line.
  Lines calls() const {
    // The first call only asks for the length; the extra byte is for the closing zero, without
    // which ScriptLog would cut the last character.
    std::vector<char> text(static_cast<std::size_t>(log_(nullptr, 0)) + 1);
    log_(text.data(), static_cast<int>(text.size()));
    Lines out;
    std::istringstream in(text.data());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The calls without the options' look-ups, which every request makes.
  Lines calls_without(const char* prefix) const {
    // rfind with position 0 matches at the start of the line only, so a prefix found further
    // inside a line does not drop it.
    Lines out;
    for (const std::string& c : calls())
      if (c.rfind(prefix, 0) != 0) out.push_back(c);
    return out;
  }
  // An empty vector passes count 0, which clears the script whatever data() returns.
  void set_steps(const std::vector<ScriptStep>& steps) { steps_(steps.data(), static_cast<int>(steps.size())); }

  hostplugin::LoadedPlugin plugin_;
  std::unique_ptr<Folder> folder_;
  HMODULE library_ = nullptr;
  ScriptLogFn log_ = nullptr;
  ScriptClearFn clear_ = nullptr;
  ScriptSetInitAnswerFn init_answer_ = nullptr;
  ScriptSetStepsFn steps_ = nullptr;
};

TEST_F(Scripted, StartAndEndDriveTheLibrary) {
  // With false the session does not start the plug-in, so the test can check the answer of start
  // itself.
  testkit::Session session(entries(), 2048, false);
  session.records().fill_bodies(0x55);
  ASSERT_EQ(session.start(), 0);
  EXPECT_EQ(session.records().memory()->memory, 2048);
  const Lines started = calls();
  ASSERT_FALSE(started.empty());
  // The folder the library gets is the plug-in's, ending with its separator.
  const std::string prefix = "InitEngine(2048,";
  ASSERT_EQ(started[0].rfind(prefix, 0), 0u) << started[0];
  // Cuts the prefix and the closing parenthesis: "InitEngine(2048,/tmp/x/)" has 24 characters, 16
  // of them prefix, which leaves the 7 of "/tmp/x/".
  const std::string folder = started[0].substr(prefix.size(), started[0].size() - prefix.size() - 1);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
  // Compares the files themselves and not the spelling of their paths. The name is appended
  // without a separator, so this also relies on the folder ending with one.
  EXPECT_TRUE(std::filesystem::equivalent(folder + "tarvik07.dll", folder_->file("tarvik07.dll"))) << folder;
  for (int id = 1; id <= 15; ++id)
    EXPECT_EQ(started[static_cast<std::size_t>(id)], "GetParameter(" + std::to_string(id) + ",1)");
  EXPECT_EQ(entries().eng1(nullptr, nullptr, nullptr, nullptr, nullptr, 1024, 0, 0), 1) << "a second Eng1";
  clear_();
  EXPECT_EQ(session.finish(), 1);
  EXPECT_EQ(calls(), Lines{"QuitEngine()"});
  // The first end has already been answered with 1; ending again answers 0.
  EXPECT_EQ(entries().eng2(), 0);
  EXPECT_EQ(entries().eng5(), 0);
}

TEST_F(Scripted, InitEngineFailingEndsTheLibraryAndAnswers2) {
  init_answer_(0);
  testkit::Session session(entries(), 1024, false);
  EXPECT_EQ(session.start(), 2);
  const Lines c = calls();
  // InitEngine and QuitEngine alone: a failed start must not go on to look up the options.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1], "QuitEngine()");
  EXPECT_EQ(entries().eng5(), 0);
  init_answer_(1);
  EXPECT_EQ(session.start(), 0) << "a start after the failed one";
}

TEST_F(Scripted, RequestBecomesPositionMovesClockAndAnalysis) {
  testkit::Session session(entries());
  // 1. e4 c5 2. e5 d5 3. exd6 (en passant): squares only.
  host::AnalyseRequest r = testkit::depth_request(7, nullptr, "e2e4 c7c5 e4e5 d7d5 e5d6");
  // Drops InitEngine and the option look-ups that the session's start has logged.
  clear_();
  session.search(r);
  // The pawn from e2 to e4 is 33 to 35, and c7 to c5 is 22 to 20. The en-passant capture e5 to d6
  // is 36 to 29, with nothing that marks it as special.
  EXPECT_EQ(calls_without("GetParameter"),
            (Lines{"SetStartPosition()", "SetParameter(0,0)", "MakeMove(33,35,0)", "MakeMove(22,20,0)",
                   "MakeMove(35,36,0)", "MakeMove(30,28,0)", "MakeMove(36,29,0)", "SetDepth(7)",
                   "Analyse(1,0)"}));

  // A board: its men, the code on e1, side, en-passant file and castling as
  // unsigned ints; a promotion and a move with bytes above 127 as signed.
  r = testkit::depth_request(3, "4k3/1P6/8/8/8/8/8/4K2R w K - 0 1");
  r.move_count = 2;
  r.game_moves[0] = {host::host_square(1, 6), host::host_square(1, 7), host::MovePromotion, host::PieceKnight};
  // The flags are 0, so the queen byte must not be sent. 200 - 256 is -56, and 0xff reads as -1.
  r.game_moves[1] = {200, 0xff, 0, host::PieceQueen};
  // The same value 200 as an en-passant file must arrive as 200, since the board data is widened
  // without a sign.
  r.ep_file = 200;
  clear_();
  session.search(r);
  // Four men are two kings, a pawn and a rook. The flagged move b7 to b8 is 14 to 15 and keeps its
  // knight as 3.
  EXPECT_EQ(calls_without("GetParameter"),
            (Lines{"SetPosition(4,1,0,200,2)", "SetParameter(0,0)", "MakeMove(14,15,3)", "MakeMove(-56,-1,0)",
                   "SetDepth(3)", "Analyse(1,0)"}));

  // Counts outside 0..512 send no move or 512.
  r.move_count = -3;
  clear_();
  session.search(r);
  // Index 2 follows SetPosition and the reset; finding the clock there shows that no MakeMove came
  // between.
  EXPECT_EQ(calls_without("GetParameter")[2], "SetDepth(3)");
  r.move_count = 600;
  clear_();
  session.search(r);
  int made = 0;
  for (const std::string& c : calls()) made += c.rfind("MakeMove", 0) == 0;
  EXPECT_EQ(made, host::MaxGameMoves);
  session.expect_no_faults();
}

TEST_F(Scripted, ClockByModeLinesAndPonder) {
  testkit::Session session(entries());
  // One request and the two calls it must end in. Line counts of 0 and -5 are raised to 1, and a
  // ponder value of 1 in infinite mode still sends 0. The same 300 seconds go out alone for the
  // rest of the game but with moves and increment for 40 moves.
  struct Case {
    std::int16_t mode;
    std::int16_t moves_to_go;
    std::int16_t lines;
    std::int16_t ponder;
    const char* clock;
    const char* analyse;
  } cases[] = {
      {host::ModeClock, host::MovesToGoRestOfGame, 1, 0, "SetBlitz(300)", "Analyse(1,0)"},
      {host::ModeClock, 40, 1, 0, "SetTime(300,40,5)", "Analyse(1,0)"},
      {host::ModeClock, 40, 1, host::PonderPermanentBrain, "SetTime(300,40,5)", "Analyse(1,1)"},
      {host::ModeDepth, 40, 3, 0, "SetDepth(9)", "Analyse(3,0)"},
      {host::ModeAllMoves, 40, 0, 0, "SetDepth(9)", "Analyse(1,0)"},
      {host::ModeInfinite, 40, -5, 1, "SetInfinite()", "Analyse(1,0)"},
      {host::ModeHelpmate, 40, 2, 0, "SetInfinite()", "Analyse(2,0)"},
  };
  for (const Case& c : cases) {
    host::AnalyseRequest r = testkit::request();
    r.mode = c.mode;
    r.moves_to_go = c.moves_to_go;
    r.remaining_seconds = 300;
    r.increment_seconds = 5;
    r.depth = 9;
    r.lines_wanted = c.lines;
    r.ponder = c.ponder;
    clear_();
    session.search(r);
    const Lines sent = calls_without("GetParameter");
    // Position, reset, clock and analysis, with exactly one clock function among them.
    ASSERT_EQ(sent.size(), 4u) << c.clock;
    EXPECT_EQ(sent[2], c.clock);
    EXPECT_EQ(sent[3], c.analyse);
  }
  clear_();
  // Both entries are passed on to the library even though no search is running.
  EXPECT_EQ(entries().eng10(), 0);
  entries().eng11();
  EXPECT_EQ(calls(), (Lines{"PonderingOff()", "NextBest()"}));
  session.expect_no_faults();
}

// The list as Eng13 hands it out: names, types, limits, and the library's
// defaults (the stand-in answers 100 + id, 1 for check boxes, 1 for the
// opponent).
TEST_F(Scripted, ParameterListTakesTheLibrarysDefaults) {
  struct Expected {
    const char* name;
    int type;
    int maximum;
  } expected[] = {
      {"Middlegame mobility", 2, 100}, {"Endgame mobility", 2, 100}, {"Weight king safety", 2, 50},
      {"Weight pawn structure", 2, 50}, {"Pawn value", 2, 200},      {"Knight value", 2, 800},
      {"Bishop value", 2, 800},         {"Rook value", 2, 1500},       {"Queen value", 2, 3000},
      {"Detect piece threat", 1, 1},    {"Single move extension", 1, 1}, {"Futility cutoff 1 ply", 1, 1},
      {"Futility cutoff 2 ply", 1, 1},  {"Hashtable learning", 1, 1},
  };
  // Before Eng1 the choice entry already has valid blobs.
  host::ParameterList* list = entries().eng13();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->entry_count, 15u);
  const host::ParameterEntry& opponent = list->entries[14];
  // One count byte, one byte for the selected index and 29 bytes of names. Each name follows its
  // length byte, so 8 + 7 + 7 + 6 and a closing zero make the 29.
  ASSERT_EQ(opponent.value_size, 31);
  for (std::intptr_t field : {opponent.default_value, opponent.current, opponent.minimum, opponent.maximum}) {
    const std::uint8_t* blob = host::parameter_blob(field);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob[0], 4);
    EXPECT_EQ(blob[1], 3);
    // The length is given so that the comparison runs over the closing zero too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob + 2), 29),
              std::string("\7Belvane\6Corvan\6Morvek\5Other\0", 29));
  }
  EXPECT_EQ(entries().eng14(nullptr), 0);

  testkit::Session session(entries());
  // The session has started the plug-in by now, so the list must hold the library's defaults.
  list = entries().eng13();
  for (int i = 0; i < 14; ++i) {
    const host::ParameterEntry& e = list->entries[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(e.name, expected[i].name);
    // The length counts the closing zero, so "Opponent" has 9.
    EXPECT_EQ(e.name_length, static_cast<int>(std::strlen(expected[i].name)) + 1);
    EXPECT_EQ(e.type, expected[i].type);
    EXPECT_EQ(e.value_size, 4);
    EXPECT_EQ(e.minimum, 0);
    EXPECT_EQ(e.maximum, expected[i].maximum);
    // Entry i has the id i + 1: entry 4 is id 5 and expects 105, while entry 9 is id 10, the first
    // check box, and expects 1.
    const int library_default = i + 1 >= 10 ? 1 : 101 + i;
    EXPECT_EQ(e.default_value, library_default);
    EXPECT_EQ(e.current, library_default);
  }
  EXPECT_STREQ(list->entries[14].name, "Opponent");
  EXPECT_EQ(list->entries[14].name_length, 9);
  EXPECT_EQ(list->entries[14].type, host::ParamChoice);
  // Before the start the selected index was 3; the library's answer for id 15 has replaced it with
  // 1.
  EXPECT_EQ(host::parameter_blob(list->entries[14].default_value)[1], 1);
  EXPECT_EQ(host::parameter_blob(list->entries[14].current)[1], 1);
  EXPECT_EQ(list->word8, session.records().mainline()->header.word8);
}

TEST_F(Scripted, ChangedEntriesGoToTheLibraryAfterTheReset) {
  testkit::Session session(entries());
  host::ParameterList* list = entries().eng13();
  host::ParameterEntry* e = list->entries;
  // The host edits its copy of the list: opponent Morvek (2) and a pawn
  // value beyond the maximum.
  std::uint8_t blobs[4][31];
  // Blob 0 keeps the default choice for the later way back, and blob 1 is the one the test edits.
  // Copies leave the plug-in's own blobs untouched.
  for (int k = 0; k < 4; ++k)
    std::memcpy(blobs[k], host::parameter_blob(k == 0 ? e[14].default_value : e[14].current), 31);
  host::ParameterEntry copy[15];
  // The entries are copied as well, so a change in the plug-in's list can come from Eng14 alone.
  std::memcpy(copy, e, sizeof copy);
  host::ParameterList edited = *list;
  edited.entries = copy;
  // A choice entry holds the address of its blob, so editing blobs[1] later changes this entry
  // without setting it again.
  copy[14].current = reinterpret_cast<std::intptr_t>(blobs[1]);
  blobs[1][1] = 2;
  // The maximum is 200, and 200 is what the library must receive for id 5.
  copy[4].current = 5000;
  EXPECT_EQ(entries().eng14(&edited), 15 * 40);
  EXPECT_EQ(e[14].changed, 1);
  EXPECT_EQ(e[4].changed, 1);
  EXPECT_EQ(e[0].changed, 0);

  clear_();
  session.search(testkit::depth_request(2));
  Lines sent = calls_without("GetParameter");
  // Changed entries follow the clock and come before Analyse. Sent ahead of SetParameter(0,0),
  // they would be lost to the reset.
  EXPECT_EQ(sent, (Lines{"SetStartPosition()", "SetParameter(0,0)", "SetDepth(2)", "SetParameter(5,200)",
                         "SetParameter(15,2)", "Analyse(1,0)"}));

  // A selected index beyond the four choices is the last one.
  blobs[1][1] = 9;
  EXPECT_EQ(entries().eng14(&edited), 15 * 40);
  clear_();
  session.search(testkit::depth_request(2));
  sent = calls_without("GetParameter");
  // Index 3 is still the pawn value, so the opponent is at 4; the selected 9 has become 3.
  EXPECT_EQ(sent[4], "SetParameter(15,3)");

  // Back to the defaults: nothing is sent but the reset, and the library's
  // own reset once more.
  copy[14].current = reinterpret_cast<std::intptr_t>(blobs[0]);
  copy[4].current = e[4].default_value;
  EXPECT_EQ(entries().eng14(&edited), 15 * 40);
  EXPECT_EQ(e[14].changed, 0);
  clear_();
  session.search(testkit::depth_request(2));
  // The second SetParameter(0,0), after the clock, is the one that belongs to the options. The
  // search after this one must no longer send it.
  EXPECT_EQ(calls_without("GetParameter"),
            (Lines{"SetStartPosition()", "SetParameter(0,0)", "SetDepth(2)", "SetParameter(0,0)", "Analyse(1,0)"}));
  clear_();
  session.search(testkit::depth_request(2));
  EXPECT_EQ(calls_without("GetParameter"),
            (Lines{"SetStartPosition()", "SetParameter(0,0)", "SetDepth(2)", "Analyse(1,0)"}));

  // A new start forgets the host's values.
  EXPECT_EQ(entries().eng14(&edited), 15 * 40);
  // Entry 8 has the id 9 and the library default 109. The value 1 is within its limits and is kept
  // as it is until the new start restores 109.
  copy[8].current = 1;
  EXPECT_EQ(entries().eng14(&edited), 15 * 40);
  EXPECT_EQ(e[8].current, 1);
  session.finish();
  session.start();
  EXPECT_EQ(e[8].current, 109);
  EXPECT_EQ(e[8].changed, 0);
}

TEST_F(Scripted, WithoutOptionFunctionsTheListKeepsItsOwnDefaults) {
  // Replaces the complete library that SetUp installed with one lacking SetParameter and
  // GetParameter.
  install(TARVIK_OPTIONLESS_LIBRARY);
  testkit::Session session(entries());
  const host::ParameterList* list = entries().eng13();
  EXPECT_EQ(list->entries[4].default_value, 110);
  EXPECT_EQ(list->entries[8].default_value, 1320);
  EXPECT_EQ(list->entries[13].default_value, 1);
  EXPECT_EQ(host::parameter_blob(list->entries[14].default_value)[1], 3);
  clear_();
  session.search(testkit::depth_request(2));
  // The unfiltered log is compared, so a reset or a look-up sent anyway would fail the test.
  EXPECT_EQ(calls(), (Lines{"SetStartPosition()", "SetDepth(2)", "Analyse(1,0)"}));
}

// One line: a PV cut to 32 moves, the flags of a single line, and the
// scores in host values with the mate distance counted in moves.
TEST_F(Scripted, OneLineReports) {
  testkit::Session session(entries());
  std::vector<tarvik::TarvikMove> long_line;
  // Even moves are g1f3 and odd ones g8f6, so the last move kept, number 31, must start on g8.
  for (int i = 0; i < 40; ++i) long_line.push_back(i % 2 ? move(6, 7, 5, 5) : move(6, 0, 5, 2));
  set_steps({line_step(ScriptMainline, 35, long_line)});
  session.search(testkit::depth_request(5));
  testkit::Call c;
  ASSERT_TRUE(session.host().last(host::ReportMainline, c));
  EXPECT_EQ(c.mainline().flags, host::FlagsSingleLine);
  EXPECT_EQ(c.mainline().pv_length, 32);
  EXPECT_EQ(c.mainline().pv[31].from, host::host_square(6, 7));
  EXPECT_EQ(c.mainline().score, 35);
  EXPECT_EQ(c.mainline().score_kind, host::ScoreCentipawns);
  session.expect_no_faults();

  // For the root side's mate 9901 gives (10002 - 9901) >> 1 = 50, and 9998 gives 2. Against it,
  // -9997 gives -((-9997 + 10001) >> 1) = -2. The pairs 9900 and 9901, -9900 and -9901 sit on the
  // two sides of the border between centipawns and mates.
  struct Case {
    int score;
    int value;
    int kind;
  } cases[] = {
      {9900, 9900, host::ScoreCentipawns}, {-9900, -9900, host::ScoreCentipawns}, {9901, 50, host::ScoreMate},
      {10000, 1, host::ScoreMate},         {9999, 1, host::ScoreMate},            {9998, 2, host::ScoreMate},
      {9996, 3, host::ScoreMate},          {-9999, -1, host::ScoreMate},          {-9997, -2, host::ScoreMate},
      {-9901, -50, host::ScoreMate},       {10001, 0, host::ScoreMate},           {10002, 0, host::ScoreMate},
      {-10002, 0, host::ScoreMate},
  };
  for (const Case& k : cases) {
    set_steps({line_step(ScriptMainline, k.score, {move(4, 1, 4, 3)})});
    session.search(testkit::depth_request(5));
    ASSERT_TRUE(session.host().last(host::ReportMainline, c));
    EXPECT_EQ(c.mainline().score, k.value) << k.score;
    EXPECT_EQ(c.mainline().score_kind, k.kind) << k.score;
  }
  // A promotion keeps its piece; byte 2 is 0.
  set_steps({line_step(ScriptMainline, 0, {move(0, 6, 0, 7, host::PieceRook | 8)})});
  session.search(testkit::depth_request(5));
  ASSERT_TRUE(session.host().last(host::ReportMainline, c));
  // The step carried PieceRook | 8; the low three bits are kept, so the added 8 is gone.
  EXPECT_EQ(c.mainline().pv[0].promotion, host::PieceRook);
  EXPECT_EQ(c.mainline().pv[0].flags, 0);
  session.expect_no_faults();
}

// Several lines: DisplayMainline and DisplayMultiline both merge into the
// line table; a line without moves is neither merged nor reported.
TEST_F(Scripted, SeveralLinesMerge) {
  testkit::Session session(entries());
  // The scores are 20, 30 and 10, with a line without moves before the last. The second line
  // overtakes the first, and the last finds both places taken by better scores.
  set_steps({step(ScriptDepth, 1, 1), line_step(ScriptMainline, 20, {move(4, 1, 4, 3)}),
             line_step(ScriptMultiline, 30, {move(3, 1, 3, 3)}), line_step(ScriptMultiline, 10, {}),
             line_step(ScriptMultiline, 10, {move(6, 0, 5, 2)})});
  host::AnalyseRequest r = testkit::depth_request(4);
  r.lines_wanted = 2;
  session.search(r);
  EXPECT_EQ(session.host().count(host::ReportMainline), 2) << "the third line is below the two wanted";
  testkit::Call c;
  ASSERT_TRUE(session.host().last(host::ReportMainline, c));
  EXPECT_EQ(c.mainline().flags, host::FlagsMultiLine);
  ASSERT_EQ(c.mainline().line_count, 2);
  // The table is ordered by score and not by arrival: d2 with 30 stands before e2 with 20, and the
  // best move comes from the top line.
  EXPECT_EQ(c.mainline().line_moves[0][0].from, host::host_square(3, 1));
  EXPECT_EQ(c.mainline().line_moves[1][0].from, host::host_square(4, 1));
  EXPECT_EQ(session.best_move_text(), "d2d4");
  session.expect_no_faults();
}

// Current move and nodes are written at every depth and reported only
// above depth 5; the depth is always reported.
TEST_F(Scripted, CurrentMoveAndNodesReportAboveDepthFive) {
  testkit::Session session(entries());
  // The same three callbacks run at depth 5 and at depth 6, with different values, so a report
  // shows which round it came from.
  set_steps({step(ScriptDepth, 5, 9), step(ScriptCurrentMove, 3, 20, move(4, 1, 4, 3)), step(ScriptNodes, 77, 0),
             step(ScriptDepth, 6, 11), step(ScriptCurrentMove, 4, 20, move(3, 1, 3, 3)), step(ScriptNodes, 5, 2)});
  session.search(testkit::depth_request(6));
  std::vector<int> codes;
  for (int code : session.host().codes())
    if (code != host::ReportNewAnalysis) codes.push_back(code);
  // Two depth reports, then one current move and one node count, both from the second round.
  EXPECT_EQ(codes, (std::vector<int>{host::ReportDepth, host::ReportDepth, host::ReportCurrentMove, host::ReportNodes}));
  testkit::Call c;
  ASSERT_TRUE(session.host().last(host::ReportDepth, c));
  EXPECT_EQ(c.depth().depth, 6);
  EXPECT_EQ(c.depth().sel_depth, 11);
  ASSERT_TRUE(session.host().last(host::ReportCurrentMove, c));
  EXPECT_EQ(c.current_move().number, 4);
  EXPECT_EQ(c.current_move().count, 20);
  EXPECT_EQ(c.current_move().move.from, host::host_square(3, 1));
  ASSERT_TRUE(session.host().last(host::ReportNodes, c));
  // The halves must arrive unswapped: 5 is the low one and 2 the high one.
  EXPECT_EQ(c.nodes().nodes_low, 5u);
  EXPECT_EQ(c.nodes().nodes_high, 2u);
  session.expect_no_faults();
}

// After Eng3 no callback reports: each repeats the library's stop.  A stop
// inside 341 skips the analysis.
TEST_F(Scripted, StopsAreRepeatedAndSilent) {
  testkit::Session session(entries());
  set_steps({step(ScriptDepth, 1, 1), line_step(ScriptMainline, 5, {move(4, 1, 4, 3)}), step(ScriptDepth, 2, 2),
             step(ScriptCurrentMove, 1, 20, move(4, 1, 4, 3)), step(ScriptNodes, 9, 0),
             line_step(ScriptMainline, 8, {move(3, 1, 3, 3)})});
  // The stop is given from inside the report of the first line, while the script still has four
  // steps to run.
  session.host().at_report(host::ReportMainline, 1, session.stop_action());
  clear_();
  session.search(testkit::depth_request(2));
  EXPECT_EQ(session.host().codes(), (std::vector<int>{host::ReportNewAnalysis, host::ReportDepth, host::ReportMainline}));
  const Lines sent = calls_without("GetParameter");
  // Without this check, a shorter log would put sent.end() - 6 before its beginning.
  ASSERT_GE(sent.size(), 6u);
  const Lines tail(sent.end() - 6, sent.end());
  EXPECT_EQ(tail, (Lines{"Analyse(1,0)", "StopAnalyse()", "StopAnalyse()", "StopAnalyse()", "StopAnalyse()",
                         "StopAnalyse()"}))
      << "Eng3 and one repetition for each of the four later callbacks";

  session.host().clear();
  // Here the stop comes with the first report of the request, before the library is asked to
  // analyse.
  session.host().at_report(host::ReportNewAnalysis, 1, session.stop_action());
  clear_();
  session.search(testkit::depth_request(2));
  EXPECT_EQ(session.host().codes(), std::vector<int>{host::ReportNewAnalysis});
  for (const std::string& c : calls()) EXPECT_NE(c.rfind("Analyse", 0), 0u) << c;

  // The next request reports again.
  session.host().clear();
  session.search(testkit::depth_request(2));
  // Both lines of the script are reported, so the stop does not carry over into the next request.
  EXPECT_EQ(session.host().count(host::ReportMainline), 2);
  session.expect_no_faults();
}

TEST_F(Scripted, LibraryLackingARequiredFunctionIsNotStarted) {
  install(TARVIK_LACKING_LIBRARY);
  testkit::Session session(entries(), 1024, false);
  EXPECT_EQ(session.start(), 9);
  EXPECT_EQ(entries().eng5(), 0);
  // The missing function must be noticed before InitEngine is called, so there is no QuitEngine
  // either.
  EXPECT_EQ(calls(), Lines{}) << "nothing of the library was called";
  host::AnalyseRequest r = testkit::depth_request(2);
  EXPECT_EQ(entries().eng9(&r), 0);
  EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 0);
}

}  // namespace
}  // namespace tarvik07_test
