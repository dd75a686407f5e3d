// enghost end to end: the built program run against the test plug-in,
// checking its output and exit codes.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostchess/request.h"

namespace {

// An exit_code of -1 also stands for a program that did not exit normally, for example one ended
// by a signal.
struct Result {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // of out
};

// The text of an output file, with Windows line ends made plain.
std::string read_file(const std::string& path) {
  // Binary mode leaves the line ends to the loop below, so the text comes out the same on each
  // platform. A file that cannot be opened gives an empty text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text;
  for (char c : s.str())
    if (c != '\r') text += c;
  return text;
}

std::string shell_quoted(const std::string& arg) {
#if defined(_WIN32)
  return "\"" + arg + "\"";
#else
  std::string q = "'";
  // A POSIX shell takes everything between single quotes literally except the quote itself. That
  // one is written as a closing quote, an escaped quote and a new opening quote, so it's becomes
  // 'it'\''s'.
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
#endif
}

std::string temp_path(const std::string& name) {
  // The running test's name goes into the path, so tests run side by side in separate processes do
  // not overwrite each other's files. There is no current test outside a test body, so this must
  // be called from within one. Two runs in one test share their paths, which is why Result keeps
  // the text itself.
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  return testing::TempDir() + "enghost_" + info->name() + "_" + name;
}

// Runs enghost with the arguments (the plug-in path is not added).
Result enghost(const std::vector<std::string>& args) {
  std::string out = temp_path("out"), err = temp_path("err");
  std::string command = shell_quoted(ENGHOST);
  for (const std::string& a : args) command += " " + shell_quoted(a);
  command += " >" + shell_quoted(out) + " 2>" + shell_quoted(err);
#if defined(_WIN32)
  command = "\"" + command + "\"";  // cmd takes off one pair of quotes around the whole line
#endif
  // system returns when the program has ended, so both files are complete when they are read
  // below.
  int status = std::system(command.c_str());
  Result r;
#if defined(_WIN32)
  r.exit_code = status;
#else
  // On POSIX the status is a packed value that has to be unpacked before it can be compared with
  // an exit code.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  r.out = read_file(out);
  r.err = read_file(err);
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  return r;
}

// enghost with the test plug-in as its first argument.
Result with_plugin(std::vector<std::string> args) {
  args.insert(args.begin(), ENG_TEST_PLUGIN);
  return enghost(args);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string last_line(const Result& r) { return r.lines.empty() ? "" : r.lines.back(); }

}  // namespace

// The whole output is compared, so a change to the constants in testplugin.h or to the parameter
// table in entries.cpp needs the same change here.
TEST(Enghost, InfoListsIdentityAndParameters) {
  Result r = with_plugin({"--info"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "author \"Host Test Kit\"\n"
            "name \"Test Plugin 1.0\"\n"
            "rating 1234\n"
            "capability 0x1234\n"
            "parameters 2\n"
            "  \"Play last move\" check box default 0 value 0\n"
            "  \"Score offset\" integer -100..100 default 0 value 0\n");
}

// After e2e4 Black has 20 legal moves, and a7a6 is the first one generated. The expected lines
// therefore rest on the move generator's order as well as on the output format.
TEST(Enghost, DepthSearchPrintsEachReportAndTheBestMove) {
  Result r = with_plugin({"--mode", "depth", "--depth", "3", "--moves", "e2e4"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_GE(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], "341 new analysis");
  EXPECT_EQ(r.lines[1], "344 depth 1");
  EXPECT_EQ(r.lines[2], "342 currmove a7a6 number 1/20");
  // The count adds 20 moves times the depth in each iteration: 20 + 40 + 60 = 120.
  EXPECT_TRUE(contains(r.out, "343 nodes 120\n"));
  // The score is 10 times depth 3, and a2a3 is White's first legal reply. The time is in whole
  // seconds, so 0 holds as long as the search takes less than one.
  EXPECT_TRUE(contains(r.out, "340 depth 3 score cp 30 time 0 nodes 120 pv a7a6 a2a3\n"));
  EXPECT_EQ(last_line(r), "bestmove a7a6");
}

TEST(Enghost, LineTableAndRootMoveList) {
  Result lines = with_plugin({"--mode", "depth", "--depth", "1", "--lines", "2"});
  ASSERT_EQ(lines.exit_code, 0) << lines.err;
  // Each further line scores one less, 10 and then 9, and shows only its root move, while the main
  // pv also has the reply.
  EXPECT_TRUE(contains(lines.out, "340 depth 1 score cp 10 time 0 nodes 20 pv a2a3 a7a6 lines 2\n"
                                  "  line 1: score cp 10 time 0 pv a2a3\n"
                                  "  line 2: score cp 9 time 0 pv a2a4\n"))
      << lines.out;
  // The king on a1 has three moves, to b1, a2 and b2, which gives both the 3 nodes at depth 1 and
  // the 3 list entries.
  Result moves = with_plugin({"--mode", "allmoves", "--depth", "1", "--fen", "7k/8/8/8/8/8/8/K7 w - - 0 1"});
  ASSERT_EQ(moves.exit_code, 0) << moves.err;
  EXPECT_TRUE(contains(moves.out, "340 depth 1 time 0 nodes 3 moves 3\n  move 1: a1b1 score cp 10\n"))
      << moves.out;
  EXPECT_EQ(last_line(moves), "bestmove a1b1");
}

TEST(Enghost, MateAndNoMove) {
  // The queen on g7 gives check and is guarded by its king, so Black is mated and the search ends
  // at depth 1 with an empty line.
  Result r = with_plugin({"--fen", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "340 score mate 0 time 0 pv (empty)\n")) << r.out;
  EXPECT_EQ(last_line(r), "bestmove (none)");
}

TEST(Enghost, StopPonderHitAndNextBestFromTheSecondThread) {
  // An infinite search does not end by itself. The timeout is there so that a stop which fails to
  // arrive gives an error and not a hanging test.
  Result stop = with_plugin({"--mode", "infinite", "--stop-after", "50", "--timeout", "60"});
  ASSERT_EQ(stop.exit_code, 0) << stop.err;
  EXPECT_TRUE(contains(stop.out, "\nhost stop\n"));
  EXPECT_EQ(last_line(stop), "bestmove a2a3");

  // Once the hit arrives, the plug-in's limit of 3 applies again and the search returns. Without
  // it the run would end in the timeout, so exit code 0 shows that the hit took effect.
  Result hit = with_plugin({"--ponder", "--ponderhit-after", "0", "--timeout", "60"});
  ASSERT_EQ(hit.exit_code, 0) << hit.err;
  EXPECT_TRUE(contains(hit.out, "\nhost ponderhit\n"));

  // One next best moves the choice from a2a3 to a2a4. The stop comes much later, which leaves time
  // for an iteration that reports the new choice.
  Result next = with_plugin({"--mode", "infinite", "--nextbest-after", "0", "--stop-after", "500",
                          "--timeout", "60"});
  ASSERT_EQ(next.exit_code, 0) << next.err;
  EXPECT_TRUE(contains(next.out, "\nhost nextbest\n"));
  EXPECT_EQ(last_line(next), "bestmove a2a4");
}

TEST(Enghost, TimeoutEndsAStuckSearch) {
  // Pondering without a ponder hit or a stop goes on forever, so only the timeout can end this
  // run, and exit code 3 is its sign.
  Result r = with_plugin({"--ponder", "--timeout", "1"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(contains(r.err, "Eng9 did not return within 1 s")) << r.err;
}

TEST(Enghost, SetsParametersThroughTheList) {
  Result r = with_plugin({"--set", "Play last move=on", "--set", "Score offset=-7", "--mode", "depth",
                       "--depth", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The score is 10 * 1 - 7 = 3. The space after the 3 keeps a score such as 30 from matching.
  EXPECT_TRUE(contains(r.out, "340 depth 1 score cp 3 ")) << r.out;
  // With the check box on, the plug-in plays the last generated move of the start position, h2h4.
  EXPECT_EQ(last_line(r), "bestmove h2h4");

  // Names must match in upper and lower case, a check box refuses a word like maybe, 101 lies just
  // above the range, and a setting without an equals sign has no value.
  struct Case {
    const char* set;
    const char* message;
  } cases[] = {
      {"Nope=1", "no parameter named \"Nope\""},
      {"play last move=1", "no parameter named \"play last move\""},
      {"Play last move=maybe", "is a check box"},
      {"Score offset=101", "takes -100 to 100, not 101"},
      {"Score offset", "--set takes NAME=VALUE"},
  };
  for (const Case& c : cases) {
    Result bad = with_plugin({"--set", c.set});
    EXPECT_EQ(bad.exit_code, 2) << c.set;
    EXPECT_TRUE(contains(bad.err, c.message)) << c.set << ": " << bad.err;
  }
}

TEST(Enghost, JsonGivesOnlyTheValidBlocks) {
  Result r = with_plugin({"--json", "--mode", "depth", "--depth", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // With --json the best move has to be an object too, so no plain text line may be left.
  for (const std::string& line : r.lines) EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
  EXPECT_EQ(r.lines.front(), "{\"code\":341,\"flags\":0}");
  EXPECT_TRUE(contains(r.out, "{\"code\":344,\"depth\":1,\"seldepth\":0}\n"));
  EXPECT_TRUE(contains(r.out, "{\"code\":342,\"move\":\"a2a3\",\"number\":1,\"count\":20}\n"));
  EXPECT_TRUE(contains(r.out, "{\"code\":343,\"nodes\":20}\n"));
  // In a single-line report the plug-in fills in neither depth nor nodes, so this object has
  // neither, although the plain form of the line prints both.
  EXPECT_TRUE(contains(r.out, "{\"code\":340,\"flags\":65553,\"pv\":[\"a2a3\",\"a7a6\"],\"time\":0,"
                              "\"score\":10,\"kind\":1}\n"))
      << r.out;
  EXPECT_EQ(last_line(r), "{\"bestmove\":\"a2a3\"}");
}

TEST(Enghost, RequestFileIsSentUnchanged) {
  std::string path = temp_path("request");
  host::AnalyseRequest request;
  std::string error;
  hostchess::SearchSettings settings;
  settings.mode = host::ModeDepth;
  settings.depth = 1;
  // The rook's move to h8 gives check, and e8d7 is Black's first legal answer. Getting that answer
  // shows that the game move was played before the search began.
  ASSERT_TRUE(hostchess::build_request("4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h8", settings, request, error));
  // The struct's raw bytes are the file format. The unnamed stream closes at the end of the
  // statement, so the data is on file before the program starts.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&request), sizeof request);
  Result good = with_plugin({"--request", path});
  ASSERT_EQ(good.exit_code, 0) << good.err;
  EXPECT_EQ(last_line(good), "bestmove e8d7");

  // The size is right, so the program passes the file on. The plug-in cannot read the request and
  // answers with an empty line, which is still a normal exit.
  std::string garbage(sizeof request, '\x5a');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
  Result junk = with_plugin({"--request", path});
  ASSERT_EQ(junk.exit_code, 0) << junk.err;
  EXPECT_EQ(last_line(junk), "bestmove (none)");

  // Here the size alone is wrong, and the program itself refuses the file with exit code 2.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "short";
  Result short_file = with_plugin({"--request", path});
  EXPECT_EQ(short_file.exit_code, 2);
  EXPECT_TRUE(contains(short_file.err, "holds 5 bytes; a request is 2168 bytes")) << short_file.err;
}

TEST(Enghost, RefusesBadInputWithAClearMessage) {
  // Exit code 2 stands for bad options or input, and 1 for a plug-in that will not start or lacks
  // an entry the option needs. A new case needs at least one argument, because args[0] names it in
  // the failure messages.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"--moves", "e2e4 e7e5 e1e3"}, 2, "game move 3: illegal move 'e1e3'"},
      {{"--moves", "e2e4 xx"}, 2, "'xx' is not a move in coordinate notation"},
      {{"--fen", "8/8/8/8/8/8/8/8 w - - 0 1"}, 2, "invalid FEN"},
      {{"--fen", "4k3/8/8/8/8/8/8/4K2r b - - 0 1"}, 2, "side not to move (white) is in check"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--depth"}, 2, "--depth needs a value"},
      {{"--depth", "0"}, 2, "--depth takes a whole number from 1 to 32767, not '0'"},
      {{"--lines", "3x"}, 2, "--lines takes a whole number"},
      {{"--mode", "blitz"}, 2, "--mode takes clock, depth"},
      {{"--info", "--json"}, 2, "--json cannot go with it"},
      {{"--problems"}, 2, "--problems goes only with --bench"},
      {{"--bench", "--problems", "--depth", "3"}, 2, "--depth cannot go with it"},
      {{"--endings"}, 2, "--endings goes only with --bench"},
      {{"--bench", "--endings", "--problems"}, 2, "with neither --problems nor --depth"},
      {{"--request", "x", "--fen", "8/8/8/8/8/8/8/8 w - - 0 1"}, 2, "--fen cannot go with it"},
      {{"--hash", "0"}, 1, "Eng1 refused to start the plug-in: it answered 2"},
      {{"--tables", "D:\\tables\\"}, 1, "does not export Eng24 for --tables"},
      {{"--probe"}, 1, "does not export Eng22 for --probe"},
      {{"--disc", "x"}, 2, "--disc takes a whole number"},
      {{"--bench", "--probe"}, 2, "--probe cannot go with it"},
  };
  for (const Case& c : cases) {
    Result r = with_plugin(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
    EXPECT_TRUE(contains(r.err, c.message)) << c.args[0] << ": " << r.err;
  }
}

TEST(Enghost, RefusesAPluginItCannotUse) {
  Result missing = enghost({"--mode", "depth", "/no/such/Plugin.eng"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(contains(missing.err, "cannot load the plug-in /no/such/Plugin.eng")) << missing.err;
  // This file can be loaded but has no plug-in entries, so the refusal comes from the export check
  // and not from loading.
  Result no_entries = enghost({TAMRIK32});
  EXPECT_EQ(no_entries.exit_code, 1);
  EXPECT_TRUE(contains(no_entries.err, "does not export Eng1 and Eng9")) << no_entries.err;
  Result none = enghost({});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_TRUE(contains(none.err, "no plug-in given")) << none.err;
}

TEST(Enghost, BenchTotalIsDeterministic) {
  Result first = with_plugin({"--bench"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // Four positions, then the node total and the speed.
  ASSERT_EQ(first.lines.size(), 6u) << first.out;
  // rfind with position 0 tests for a prefix, which leaves out the time, as that differs between
  // runs. The 20 opening moves times 1 + 2 + 3 + 4 + 5 + 6 = 21 give 420.
  EXPECT_EQ(first.lines[0].rfind("bench 1 start depth 6 nodes 420 time ", 0), 0u) << first.lines[0];
  // The four positions have 128 root moves between them, and 128 * 21 = 2688. At depth 2 the
  // factor is 1 + 2 = 3, which gives the 384 below.
  EXPECT_EQ(first.lines[4], "bench nodes 2688");
  EXPECT_EQ(first.lines[5].rfind("bench nps ", 0), 0u);
  Result shallow = with_plugin({"--bench", "--depth", "2"});
  ASSERT_EQ(shallow.exit_code, 0) << shallow.err;
  EXPECT_EQ(shallow.lines[4], "bench nodes 384");
}

TEST(Enghost, ProblemBenchCountsTheReports) {
  // Each problem in its mode: the test plug-in sends six reports an
  // iteration, as many iterations as the depth in mode 3, three otherwise.
  Result r = with_plugin({"--bench", "--problems"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Seven problems, then the report total and the time.
  ASSERT_EQ(r.lines.size(), 9u) << r.out;
  // An iteration sends one 344, three 342, one 343 and one 340, and three iterations make 18. The
  // opening 341 is not in this number.
  EXPECT_EQ(r.lines[0].rfind("bench 1 mate-in-2 mode 3 depth 3 reports 18 time ", 0), 0u) << r.lines[0];
  EXPECT_EQ(r.lines[5].rfind("bench 6 selfmate-in-2 mode 5 depth 3 reports 18 time ", 0), 0u) << r.lines[5];
  // 198 reports at six each are 33 iterations over all the problems.
  EXPECT_EQ(r.lines[7], "bench reports 198");
  EXPECT_EQ(r.lines[8].rfind("bench time ", 0), 0u);
}
