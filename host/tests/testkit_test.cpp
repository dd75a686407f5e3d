// The test kit: the contract checks pass on a correct plug-in (linked and
// loaded) and catch a broken one; guards, write checks, actions inside
// reports, call checks, move checks and the host's parameter copy.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "host/tamrik32.h"
#include "hostchess/notation.h"
#include "hostplugin/parameters.h"
#include "testkit/contract.h"
#include "testkit/linked_entries.h"

using namespace testkit;

namespace {

Contract test_plugin_contract() {
  Contract c;
  c.identity = {"Host Test Kit", "Test Plugin 1.0", 1234, 0x1234};
  // The contract expects the memory figure to equal the hash size in KB.
  c.memory_figure = c.hash_kb;
  return c;
}

hostplugin::PluginEntries loaded_entries() {
  // The static keeps the plug-in loaded between calls, so entries handed to one test stay usable
  // in the next. A failed load is recorded as a non-fatal failure and tried again on the next
  // call, since loaded() is still false.
  static hostplugin::LoadedPlugin plugin;
  if (!plugin.loaded()) {
    std::string error;
    EXPECT_TRUE(plugin.load(ENG_TEST_PLUGIN, error)) << error;
  }
  return plugin.entries();
}

bool has(const std::vector<std::string>& faults, const char* part) {
  for (const std::string& f : faults)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(TestKitContract, HoldsForTheLinkedTestPlugin) {
  check_contract(linked_entries_with_parameters(), test_plugin_contract());
}

TEST(TestKitContract, HoldsForTheLoadedTestPlugin) {
  check_contract(loaded_entries(), test_plugin_contract());
  check_stop_inside_report(loaded_entries(), test_plugin_contract(), depth_request(4), host::ReportDepth, 2);
}

// A plug-in whose Eng2 always answers 1 and whose Eng1 never refuses, with
// the test plug-in's search behind it.
int ENG_CALL lax_eng1(host::MainlineDisplay* a, host::CurrentMoveDisplay* b, host::DepthDisplay* c,
                      host::NodesDisplay* d, host::MemoryDisplay* e, int kb, int x, int y) {
  // The real Eng1 refuses while records are still held. Releasing them first makes it accept every
  // call, even a second one in a row.
  Eng2();
  return Eng1(a, b, c, d, e, kb, x, y);
}
int ENG_CALL lax_eng2() {
  // The real release still happens; only its answer is dropped and replaced by 1.
  Eng2();
  return 1;
}

// The messages of the test failures that `fn` raises, kept from the test.
std::vector<std::string> failures_of(const std::function<void()>& fn) {
  testing::TestPartResultArray results;
  {
    // While this object lives, failures from every thread go into results. The inner block ends
    // its life before the messages are read, so later failures count against the running test
    // again.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    fn();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
  return messages;
}

TEST(TestKitContract, CatchesABrokenLifecycle) {
  // This is a copy of the entry table. Two pointers are swapped and the rest still lead to the
  // real plug-in.
  hostplugin::PluginEntries lax = linked_entries();
  lax.eng1 = &lax_eng1;
  lax.eng2 = &lax_eng2;
  std::vector<std::string> failures = failures_of([&] { check_lifecycle(lax, Contract{}); });
  EXPECT_TRUE(has(failures, "a second Eng1"));
  EXPECT_TRUE(has(failures, "a refused Eng1 wrote the memory figure"));
  EXPECT_TRUE(has(failures, "a second Eng2"));

  // Only the first member can mismatch. The single failure expected below shows that the null and
  // empty members raise none of their own.
  failures = failures_of([] { check_identity(linked_entries(), Identity{"Someone Else", nullptr, {}, {}}); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(has(failures, "Someone Else"));
}

TEST(TestKitRecords, GuardsCatchWritesOutsideARecord) {
  DisplayRecords records;
  EXPECT_TRUE(records.faults().empty());
  // Three bytes past the end of the record is byte 3 of the guard that follows it, hence "bytes
  // 3..3" below.
  reinterpret_cast<std::uint8_t*>(records.mainline())[sizeof(host::MainlineDisplay) + 3] = 0;
  // Index -1 is the last byte of the guard in front. Guard bytes are counted from the guard's own
  // start, so it is named as byte 255.
  reinterpret_cast<std::uint8_t*>(records.depth())[-1] = 0;
  records.nodes()->header.word16 = 7;
  std::vector<std::string> faults = records.faults();
  EXPECT_EQ(faults.size(), 3u);
  EXPECT_TRUE(has(faults, "bytes 3..3 of the guard after the MainlineDisplay"));
  EXPECT_TRUE(has(faults, "bytes 255..255 of the guard before the DepthDisplay"));
  EXPECT_TRUE(has(faults, "header word 16 of the NodesDisplay"));
}

TEST(TestKitRecords, MainlineWritesMustMatchTheFlags) {
  // The writers are lambdas without captures, which is what lets them convert to plain function
  // pointers.
  struct Case {
    const char* name;
    std::uint32_t flags;
    void (*write)(host::MainlineDisplay&);
    const char* fault;  // null: no fault
  } cases[] = {
      {"pv with HasPV", host::FlagsSingleLine, [](host::MainlineDisplay& m) { m.pv_length = 2; }, nullptr},
      {"counts set 0", host::FlagsSingleLine,
       [](host::MainlineDisplay& m) { m.line_count = 0; m.move_list_count = 0; }, nullptr},
      {"line score without HasLines", host::FlagsSingleLine,
       [](host::MainlineDisplay& m) { m.line_score[3] = 5; }, "(line table)"},
      {"line count 3 without HasLines", host::FlagsSingleLine,
       [](host::MainlineDisplay& m) { m.line_count = 3; }, "(line table)"},
      {"depth without HasDepth", host::FlagsSingleLine, [](host::MainlineDisplay& m) { m.depth = 4; },
       "(depth)"},
      {"header", host::FlagsSingleLine, [](host::MainlineDisplay& m) { m.header.word4 = 4; }, "(header)"},
      {"unwritten bytes", host::FlagsMultiLine | host::HasNodes,
       [](host::MainlineDisplay& m) { m.unwritten_10096[2] = 1; }, "(unwritten bytes"},
      {"line table with HasLines", host::FlagsMultiLine,
       [](host::MainlineDisplay& m) { m.line_count = 3; m.line_seconds[2] = 9; }, nullptr},
  };
  for (const Case& c : cases) {
    // Static storage keeps two records of 10112 bytes each off the stack. Both are refilled in
    // each round, so no case sees the writes of another.
    static host::MainlineDisplay before, after;
    // With a nonzero fill, writing 0 is a visible change too. line_count starts as 0x1111 (4369),
    // so "counts set 0" really alters it and must still pass without HasLines, while a count of 3
    // must not.
    std::memset(&before, 0x11, sizeof before);
    after = before;
    after.flags = c.flags;
    c.write(after);
    std::vector<std::string> faults = mainline_changes_outside_flags(before, after);
    // The text after << is evaluated only when the expectation fails, so faults[0] in the else
    // branch is never read from an empty list.
    if (c.fault)
      EXPECT_TRUE(has(faults, c.fault)) << c.name << ": " << (faults.empty() ? "no fault" : faults[0]);
    else
      EXPECT_TRUE(faults.empty()) << c.name << ": " << faults[0];
  }
}

TEST(TestKitRecordingHost, RunsTheActionInsideTheChosenReport) {
  Session session(linked_entries());
  int first_code = 0;
  // Code 0 matches whichever report comes first. The action reads codes().back(), so the report
  // must already be on record when its action runs.
  session.host().at_report(0, 1, [&] { first_code = session.host().codes().back(); });
  session.host().at_report(host::ReportDepth, 2, session.stop_action());
  session.search(depth_request(5));
  EXPECT_EQ(first_code, host::ReportNewAnalysis);
  // Depth 5 was asked for, but the stop given inside the second depth report must leave the count
  // at 2.
  EXPECT_EQ(session.host().count(host::ReportDepth), 2);
  EXPECT_EQ(session.host().codes().back(), host::ReportDepth) << "a report came after the stop";
  Call depth;
  // ASSERT ends the test here if no depth report was kept, so the unfilled Call is not read below.
  ASSERT_TRUE(session.host().last(host::ReportDepth, depth));
  EXPECT_EQ(depth.depth().depth, 2);
  session.expect_no_faults();
}

TEST(TestKitRecordingHost, FaultsBadReportCalls) {
  DisplayRecords records;
  RecordingHost recorder(records);
  host::DepthDisplay stray{};
  // Func3 is called directly, with no plug-in involved. This record lies outside the set that the
  // recorder was given.
  Func3(host::ReportDepth, 0, 0, &stray);
  // The header words are the right ones for the DepthDisplay, so the only mismatch is between the
  // report code and the record.
  Func3(host::ReportNodes, records.depth()->header.word16, records.depth()->header.word8, records.depth());
  // Here code and record agree, but 1 and 2 are not the header's word16 and word8, which must be
  // handed back in that order.
  Func3(host::ReportDepth, 1, 2, records.depth());
  std::vector<std::string> faults = recorder.faults();
  EXPECT_TRUE(has(faults, "none of the five display records"));
  EXPECT_TRUE(has(faults, "came with the DepthDisplay record, not the NodesDisplay"));
  EXPECT_TRUE(has(faults, "passed header words 1, 2"));
  // A faulty call is still recorded, not dropped.
  EXPECT_EQ(recorder.calls().size(), 3u);
}

TEST(TestKitMoves, IllegalReportedMovesAreNamed) {
  // After e2e4 Black is to move, so the reported line starts with a black move and must be judged
  // from the position after the game move.
  host::AnalyseRequest request = depth_request(3, nullptr, "e2e4");
  Session session(linked_entries());
  session.search(request);
  EXPECT_TRUE(illegal_reported_moves(session.host().calls(), request).empty());
  EXPECT_EQ(session.best_move_text(), "a7a6");

  Call call = session.host().calls().back();
  ASSERT_EQ(call.kind, RecordKind::Mainline);
  auto& m = *reinterpret_cast<host::MainlineDisplay*>(call.bytes.data());
  // m points into call.bytes, so this edit is part of what {call} passes on. pv[0] is Black's move
  // and pv[1] White's reply; the pawn on e4 (square 35) cannot reach e6 (37) in one move. The
  // message counts from 1, so index 1 is "PV move 2".
  m.pv[1] = {host::host_square(4, 3), host::host_square(4, 5), 0, 0};  // e4e6
  std::vector<std::string> faults = illegal_reported_moves({call}, request);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_TRUE(has(faults, "PV move 2 (e4e6) is illegal")) << faults[0];
  // Byte 2 must be 0 in reported moves, whatever it means in game moves. 0x20 shows as 32 in the
  // message.
  m.pv[1].flags = 0x20;
  EXPECT_TRUE(has(illegal_reported_moves({call}, request), "byte 2 = 32"));
}

TEST(TestKitDelayedCall, CallsOnceUnlessGoneFirst) {
  std::atomic<int> calls{0};
  {
    // The wait stays inside the block because leaving it destroys the object, which could cancel a
    // call not yet made.
    DelayedCall later([&] { ++calls; }, std::chrono::milliseconds(0));
    while (calls.load() == 0) std::this_thread::yield();
  }
  { DelayedCall never([&] { ++calls; }, std::chrono::hours(1)); }
  // Still 1: the first call ran once, and the one due in an hour was dropped when its object went
  // away.
  EXPECT_EQ(calls.load(), 1);
}

namespace {

// A list with one entry of each type the host edits.
struct SampleList {
  // Blob layout: the number of choices (3), the chosen index (1, "Norm"), then each name behind
  // its length byte, with no terminating zero. That is 2 + 3 + 5 + 2 = 12 bytes, the value size of
  // "Style".
  std::uint8_t choice_default[12] = {3, 1, 2, 'L', 'o', 4, 'N', 'o', 'r', 'm', 1, 'H'};
  std::uint8_t choice_current[12] = {3, 1, 2, 'L', 'o', 4, 'N', 'o', 'r', 'm', 1, 'H'};
  host::ParameterEntry entries[3] = {
      {40, 0, host::ParamCheckBox, 5, "Book", 4, 1, 1, 0, 1},
      {40, 0, host::ParamInteger, 9, "Contempt", 4, 0, 0, -200, 200},
      {40, 0, host::ParamChoice, 6, "Style", 12, 0, 0, 0, 0},
  };
  // The list points at this object's own entries, so a copied SampleList would still refer to the
  // original's array.
  host::ParameterList list = {28, 0, 0, 0, 0, 3, entries};
  // For a choice the value fields carry blob addresses. The current value has a blob of its own,
  // so a write to it can be told from the default, which the limits share.
  SampleList() {
    entries[2].default_value = reinterpret_cast<std::intptr_t>(choice_default);
    entries[2].current = reinterpret_cast<std::intptr_t>(choice_current);
    entries[2].minimum = reinterpret_cast<std::intptr_t>(choice_default);
    entries[2].maximum = reinterpret_cast<std::intptr_t>(choice_default);
  }
};

}  // namespace

TEST(TestKitParameters, CopyAndEdit) {
  SampleList sample;
  hostplugin::HostParameters p;
  std::string error;
  ASSERT_TRUE(p.take(&sample.list, error)) << error;
  ASSERT_EQ(p.entries().size(), 3u);
  EXPECT_EQ(p.entries()[2].choices, (std::vector<std::string>{"Lo", "Norm", "H"}));
  EXPECT_EQ(p.entries()[2].default_choice, 1);

  struct Case {
    const char* name;
    const char* value;
    bool ok;
    const char* message;
  } cases[] = {
      {"Book", "off", true, nullptr},        {"Book", "TRUE", true, nullptr},
      {"Book", "2", false, "check box"},     {"Contempt", "-200", true, nullptr},
      {"Contempt", "201", false, "-200 to 200"}, {"Contempt", "5x", false, "takes an integer"},
      {"Style", "H", true, nullptr},         {"Style", "0", true, nullptr},
      {"Style", "3", false, "\"Lo\" (0)"},  {"style", "H", false, "no parameter named \"style\""},
  };
  for (const Case& c : cases) {
    // The edits build up on one copy, and a refused one changes nothing. "Style" goes to "H"
    // (index 2), then by number to 0, and stays there after "3" is refused. Parameter names are
    // case-sensitive; the check box word "TRUE" is not.
    bool ok = p.set(c.name, c.value, error);
    EXPECT_EQ(ok, c.ok) << c.name << "=" << c.value;
    // Accepted cases have a null message, which must not reach find().
    if (!c.ok) {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
  const host::ParameterList* copy = p.list();
  EXPECT_NE(copy->entries, sample.entries);
  EXPECT_EQ(copy->entries[0].current, 1);
  // Book went off and back on, so it equals its starting value and does not count as changed,
  // though it was edited twice.
  EXPECT_EQ(copy->entries[0].changed, 0);
  EXPECT_EQ(copy->entries[1].current, -200);
  EXPECT_EQ(copy->entries[1].changed, 1);
  // Byte 1 of the blob is the chosen index, now 0 for "Lo".
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(copy->entries[2].current)[1], 0);
  EXPECT_EQ(copy->entries[2].changed, 1);
  EXPECT_EQ(sample.choice_current[1], 1) << "the plug-in's own blob was written";
}

// Each case spoils one field of a good list. Entries are numbered from 1 in messages, so
// entries[1] is "entry 2". A choice count of 4 makes the reader look for a fourth name at byte 12,
// just past the blob.
TEST(TestKitParameters, RefusesMalformedLists) {
  struct Case {
    const char* name;
    void (*spoil)(SampleList&);
    const char* message;
  } cases[] = {
      {"header size", [](SampleList& s) { s.list.size = 24; }, "not 28"},
      {"entry size", [](SampleList& s) { s.entries[1].size = 36; }, "entry 2 gives its size as 36"},
      {"name length", [](SampleList& s) { s.entries[0].name_length = 9; }, "length is not the one given"},
      {"value size", [](SampleList& s) { s.entries[1].value_size = 2; }, "value size 2"},
      {"choice blob", [](SampleList& s) { s.choice_default[0] = 4; }, "choice 4 running past"},
      {"null entries", [](SampleList& s) { s.list.entries = nullptr; }, "null entry pointer"},
  };
  for (const Case& c : cases) {
    // A fresh sample per case keeps one spoiled field from hiding the next.
    SampleList sample;
    c.spoil(sample);
    hostplugin::HostParameters p;
    std::string error;
    EXPECT_FALSE(p.take(&sample.list, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}
