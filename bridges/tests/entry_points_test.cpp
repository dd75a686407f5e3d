// The host entry points of the bridges, against the scripted library: which
// old entry point each one calls (and so the downward index order), what
// goes down and what comes back, the request copy, and the calls that
// arrive while a search runs.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "bridge_folder.h"
#include "hostplugin/display_records.h"
#include "interface/host_records.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace bridgetest {
namespace {

using script::Call;

class EntryPoints : public ScriptedBridge {};

TEST_P(EntryPoints, EachCallsItsOldEntryPointThroughTheTable) {
  const hostplugin::PluginEntries& e = entries();
  hostplugin::DisplayRecords records;
  struct Step {
    const char* what;
    std::function<void()> call;
    int entry;  // 0: none
  } steps[] = {
      {"Eng1", [&] { e.eng1(records.mainline(), nullptr, nullptr, nullptr, nullptr, 4096, 0, 0); },
       script::EntryInit},
      {"Eng3", [&] { e.eng3(); }, script::EntryStop},
      {"Eng4", [&] { e.eng4(); }, 0},
      {"Eng5", [&] { e.eng5(); }, 0},
      {"Eng6", [&] { e.eng6(); }, script::EntryAbout},
      {"Eng7", [&] { e.eng7(); }, script::EntryGetVersion},
      {"Eng8", [&] { e.eng8(); }, script::EntryGetElo},
      {"Eng9", [&] {
         host::AnalyseRequest r = testkit::depth_request(1);
         e.eng9(&r);
       },
       script::EntryAnalyse},
      {"Eng10", [&] { e.eng10(); }, script::EntrySwitchFromPermBrain},
      {"Eng11", [&] { e.eng11(); }, script::EntryNextBest},
      {"Eng12", [&] { e.eng12(0x12345); }, script::EntryCapability},
      {"Eng2", [&] { e.eng2(); }, script::EntryExit},
  };
  for (const Step& step : steps) {
    const int before = control().call_count.load();
    step.call();
    std::vector<Call> seen = calls();
    ASSERT_EQ(static_cast<int>(seen.size()), before + (step.entry ? 1 : 0)) << step.what;
    if (step.entry) {
      EXPECT_EQ(seen.back().entry, step.entry) << step.what;
    }
  }
  for (const Call& c : calls()) {
    if (c.entry == script::EntryInit) {
      EXPECT_EQ(c.argument, 4096u) << "OLDENGINEINIT gets the memory KB";
    }
    if (c.entry == script::EntryCapability) {
      EXPECT_EQ(c.argument, 0x2345u) << "OLDENGINECAPABILITY gets the low 16 bits";
    }
  }
  EXPECT_TRUE(records.faults().empty());
}

TEST_P(EntryPoints, StartKeepsTheRecordsAndAnswersTheLibrarysStartUp) {
  const hostplugin::PluginEntries& e = entries();
  hostplugin::DisplayRecords records, others;
  auto eng1 = [&](hostplugin::DisplayRecords& r, int kb, bool with_memory = true) {
    return e.eng1(r.mainline(), r.current_move(), r.depth(), r.nodes(), with_memory ? r.memory() : nullptr, kb,
                  0, 0);
  };
  EXPECT_EQ(e.eng5(), 0);
  EXPECT_EQ(e.eng2(), 0) << "Eng2 before Eng1";
  // The library's start-up result is passed on, sign-extended; the plug-in
  // stays initialised and holds its records whatever it was.
  for (std::int16_t result : {std::int16_t{6}, std::int16_t{-2}, std::int16_t{0}}) {
    control().init_result = result;
    EXPECT_EQ(eng1(records, 200000), result);
    EXPECT_EQ(e.eng5(), 1);
    EXPECT_EQ(records.memory()->memory, variant().caps_memory_figure ? 131072 : 200000);
    EXPECT_EQ(calls().back().argument, 200000u) << "the library gets the whole memory";
    EXPECT_EQ(eng1(others, 64), 1) << "a second Eng1 before Eng2";
    EXPECT_EQ(others.memory()->memory, 0);
    EXPECT_EQ(e.eng2(), 1);
    EXPECT_EQ(calls().back().entry, script::EntryExit);
    EXPECT_EQ(e.eng5(), 0);
  }
  EXPECT_EQ(count_calls(script::EntryInit), 3) << "a refused Eng1 does not reach the library";
  // Below the cap the figure is the memory as given; no MemoryDisplay, no figure.
  EXPECT_EQ(eng1(records, 1000), 0);
  EXPECT_EQ(records.memory()->memory, 1000);
  EXPECT_EQ(e.eng2(), 1);
  records.memory()->memory = 77;
  EXPECT_EQ(eng1(records, 1000, false), 0);
  EXPECT_EQ(records.memory()->memory, 77);
  EXPECT_EQ(e.eng2(), 1);
  EXPECT_TRUE(records.faults().empty());
  EXPECT_TRUE(others.faults().empty());
}

TEST_P(EntryPoints, IdentityComesFromTheLibrary) {
  const hostplugin::PluginEntries& e = entries();
  EXPECT_STREQ(e.eng6(), "Script Author");
  EXPECT_STREQ(e.eng7(), "Script Engine");
  std::strcpy(control().version, "");
  EXPECT_STREQ(e.eng7(), variant().fallback_name);
  // A text that fills the 64-byte buffer without a terminator is cut to it.
  std::memset(control().about, 'a', 70);
  control().about[70] = '\0';
  EXPECT_EQ(std::string(e.eng6()), std::string(63, 'a'));
  control().elo = -5;
  EXPECT_EQ(e.eng8(), -5);
  control().elo = 2500;
  EXPECT_EQ(e.eng8(), 2500);
  // The library's capability, sign-extended, with the bridge's bits.
  for (std::uint16_t library : {0x0000, 0x0010, 0x011f, 0x8000, 0xffff}) {
    control().capability = library;
    EXPECT_EQ(e.eng12(0), static_cast<std::int16_t>(library) | variant().capability_bits) << library;
  }
  // Corvan16 answers 0x10, BELVANE2 0x11f.
  control().capability = 0x10;
  if (&variant() == &kCorvan26) {
    EXPECT_EQ(e.eng12(0), 0x2050);
  }
  control().capability = 0x11f;
  if (&variant() == &kBelvane2) {
    EXPECT_EQ(e.eng12(0), 0x111f);
  }
}

// The request as the library reads it: every field at its offset.
TEST_P(EntryPoints, CopiesTheRequestForTheLibrary) {
  const hostplugin::PluginEntries& e = entries();
  testkit::Session session(e);
  host::AnalyseRequest r = testkit::request("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  for (int i = 0; i < 400; ++i) r.game_moves[i] = host::HostMove{static_cast<std::uint8_t>(i & 63),
                                                                 static_cast<std::uint8_t>(i >> 3), 0x20, 0};
  r.ep_file = 4;
  r.move_count = 400;
  r.lines_wanted = 3;
  r.mode = host::ModeClock;
  r.remaining_seconds = 0x01020304;
  r.increment_seconds = 99;
  r.moves_to_go = 40;
  r.depth = 9;
  r.ponder = 2;
  EXPECT_EQ(session.search(r), 0);
  ASSERT_EQ(control().analyses.load(), 1);
  const oldengine::OLDENGINEREQUEST& seen = control().request_seen;
  EXPECT_EQ(seen.zero_0, 0u);
  EXPECT_EQ(seen.zero_4, 0u);
  EXPECT_EQ(std::memcmp(seen.board, r.board, 64), 0);
  EXPECT_EQ(seen.start_flag, r.start_flag);
  EXPECT_EQ(seen.side_to_move, r.side_to_move);
  EXPECT_EQ(seen.ep_file, 4);
  EXPECT_EQ(seen.castling, r.castling);
  EXPECT_EQ(seen.move_count, 400);
  EXPECT_EQ(std::memcmp(seen.game_moves, r.game_moves, 1600), 0);
  EXPECT_EQ(seen.lines_wanted, 3);
  EXPECT_EQ(seen.mode, host::ModeClock);
  EXPECT_EQ(seen.remaining_seconds, 0x01020304);
  EXPECT_EQ(seen.moves_to_go, 40);
  EXPECT_EQ(seen.depth, 9);
  EXPECT_EQ(seen.ponder, 2);
  EXPECT_EQ(seen.extra_count, 0);
  EXPECT_TRUE(platform::is_null(seen.extras));

  // The start position with no game moves.
  r = testkit::depth_request(3);
  EXPECT_EQ(session.search(r), 0);
  EXPECT_NE(control().request_seen.start_flag, 0);
  EXPECT_EQ(control().request_seen.move_count, 0);
  EXPECT_EQ(control().request_seen.depth, 3);
  session.expect_no_faults();
}

TEST_P(EntryPoints, RefusesGameMoveCountsOutsideTheRequest) {
  testkit::Session session(entries());
  host::AnalyseRequest r = testkit::depth_request(2);
  for (int count : {401, 512, 30000, -1, -400}) {
    r.move_count = static_cast<std::int16_t>(count);
    EXPECT_EQ(session.search(r), count);
  }
  EXPECT_EQ(control().analyses.load(), 0) << "the library is not called";
  EXPECT_EQ(entries().eng4(), 0);
  EXPECT_EQ(session.host().calls().size(), 0u);
  // A null request answers 0 and is not passed on either.
  EXPECT_EQ(entries().eng9(nullptr), 0);
  EXPECT_EQ(control().analyses.load(), 0);
  EXPECT_EQ(entries().eng4(), 0);
}

// While the library searches: Eng4 answers 1, a second Eng9 answers 1 and
// leaves the request alone, Eng2 and Eng1 refuse, and stop, ponder hit and
// next best go down at once, from inside the library's reports.
TEST_P(EntryPoints, CallsFromInsideAReportReachTheLibrary) {
  const hostplugin::PluginEntries& e = entries();
  testkit::Session session(e);
  hostplugin::DisplayRecords others;
  int busy = -1, nested = -1, stop_twice = -1, start_again = -1;
  oldengine::OLDENGINEREQUEST before{};
  auto search = [&](oldengine::OLDENGINEREQUEST& request) {
    control().display.flags = oldengine::PVD_DEPTH;
    control().display.depth = 1;
    session.host().at_report(host::ReportDepth, 1, [&] {
      busy = e.eng4();
      before = request;
      host::AnalyseRequest other = testkit::depth_request(7, nullptr, "e2e4 e7e5");
      nested = e.eng9(&other);
      stop_twice = e.eng2();
      start_again = e.eng1(others.mainline(), nullptr, nullptr, nullptr, nullptr, 64, 0, 0);
      e.eng3();
      e.eng10();
      e.eng11();
    });
    folder().send();
  };
  set_search(search);
  EXPECT_EQ(session.search(testkit::depth_request(4)), 0);
  EXPECT_EQ(busy, 1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(stop_twice, 1);
  EXPECT_EQ(start_again, 1);
  EXPECT_EQ(std::memcmp(&before, &control().request_seen, sizeof before), 0) << "the nested Eng9 wrote the request";
  EXPECT_EQ(control().analyses.load(), 1);
  int arrived = 0;
  for (const Call& c : calls()) {
    if (c.entry != script::EntryStop && c.entry != script::EntrySwitchFromPermBrain && c.entry != script::EntryNextBest)
      continue;
    ++arrived;
    EXPECT_TRUE(c.during_analyse && c.on_analyse_thread && c.during_call_up) << c.entry;
  }
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(count_calls(script::EntryExit), 0);
  EXPECT_EQ(e.eng4(), 0);
  session.expect_no_faults();
}

// From another thread the calls wait for the library to call up, as they
// did under the one 16-bit lock, and then reach it without deadlock.
TEST_P(EntryPoints, CallsFromAnotherThreadReachTheLibraryWhileItYields) {
  const hostplugin::PluginEntries& e = entries();
  testkit::Session session(e);
  auto search = [&](oldengine::OLDENGINEREQUEST&) {
    // Work between yields, so that a call that did not wait would arrive
    // outside a call up.
    volatile unsigned spin = 0;
    while (control().stops.load() == 0) {
      for (int i = 0; i < 20000; ++i) spin = spin + 1;
      folder().yield();
    }
  };
  set_search(search);
  std::thread other([&] {
    while (!control().in_analyse.load()) std::this_thread::yield();
    e.eng11();
    e.eng10();
    e.eng3();
  });
  EXPECT_EQ(session.search(testkit::infinite_request()), 0);
  other.join();
  int arrived = 0;
  for (const Call& c : calls()) {
    if (c.entry != script::EntryStop && c.entry != script::EntrySwitchFromPermBrain && c.entry != script::EntryNextBest)
      continue;
    ++arrived;
    EXPECT_TRUE(c.during_analyse && !c.on_analyse_thread) << c.entry;
    EXPECT_TRUE(c.during_call_up) << "call " << c.entry << " reached the library while it was not calling up";
  }
  EXPECT_EQ(arrived, 3);
  session.expect_no_faults();
}

INSTANTIATE_TEST_SUITE_P(Bridges, EntryPoints, ::testing::ValuesIn(kVariants), variant_name);

}  // namespace
}  // namespace bridgetest
