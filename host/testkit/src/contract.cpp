// The call-order checks that every plug-in's tests can run.
#include "testkit/contract.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "hostplugin/parameters.h"

namespace testkit {
namespace {

// Reads a text answer; a null or unterminated one (within 256 bytes) fails.
std::string text_answer(host::TextFn fn, const char* entry) {
  // A missing entry point takes the same path as a null answer, so callers can pass Eng6 or Eng7
  // without checking them first.
  const char* text = fn ? fn() : nullptr;
  if (!text) {
    ADD_FAILURE() << entry << " answered a null text";
    return {};
  }
  // The scan stops after 256 bytes, so a text without a terminator is not read further. The
  // longest text that passes has 255 characters; at 256 the test fails, but the cut text is still
  // returned.
  std::size_t length = ::strnlen(text, 256);
  EXPECT_LT(length, 256u) << entry << " answered a text without a terminating zero in 256 bytes";
  return std::string(text, length);
}

// Turns a missing entry point into a test failure and a false answer, so that the caller can leave
// out the call through the null pointer.
bool needs(const hostplugin::PluginEntries& e, bool present, const char* name) {
  if (!present) ADD_FAILURE() << "the plug-in has no " << name;
  return present;
}

}  // namespace

// Runs without Eng1, so the plug-in must answer these entries before it is started. Expectations
// that are not set are skipped, but Eng6 and Eng7 must give a terminated text in any case.
void check_identity(const hostplugin::PluginEntries& entries, const Identity& identity) {
  SCOPED_TRACE("identity answers");
  std::string author = text_answer(entries.eng6, "Eng6");
  std::string name = text_answer(entries.eng7, "Eng7");
  if (identity.author) {
    EXPECT_EQ(author, identity.author);
  }
  if (identity.name) {
    EXPECT_EQ(name, identity.name);
  }
  // The rating is tested first, so a plug-in without Eng8 fails only when a rating is expected of
  // it.
  if (identity.rating && needs(entries, entries.eng8 != nullptr, "Eng8")) {
    EXPECT_EQ(entries.eng8(), *identity.rating);
  }
  if (entries.eng12) {
    // The answer for 0 is the reference. Eng12 must not depend on its argument, and this is
    // checked even when no capability is expected.
    int first = entries.eng12(0);
    for (int argument : {1, -1, 0x7fffffff, 12345})
      EXPECT_EQ(entries.eng12(argument), first) << "Eng12 answered differently for " << argument;
    if (identity.capability) {
      EXPECT_EQ(first, *identity.capability);
    }
  } else if (identity.capability) {
    ADD_FAILURE() << "the plug-in has no Eng12";
  }
}

void check_parameter_list(const hostplugin::PluginEntries& entries, const Contract& contract) {
  SCOPED_TRACE("parameter list");
  // A plug-in without a parameter list passes this check with nothing tested.
  if (!entries.eng13) return;
  hostplugin::HostParameters copy;
  std::string error;
  // A failed ASSERT leaves only this function; check_contract still runs the checks that follow.
  ASSERT_TRUE(copy.take(entries.eng13(), error)) << error;
  if (needs(entries, entries.eng14 != nullptr, "Eng14")) {
    EXPECT_EQ(entries.eng14(nullptr), 0) << "Eng14 with a null list";
    // The expected answer is 40 for each entry, so a list of three entries gives 120 and an empty
    // one gives 0.
    int expected = copy.entries().empty() ? 0 : static_cast<int>(40 * copy.entries().size());
    EXPECT_EQ(entries.eng14(copy.list()), expected) << "Eng14 with the unchanged list";
    // The list is fetched again because the marks to look at are in the plug-in's own list, not in
    // the copy that was handed to Eng14.
    const host::ParameterList* own = entries.eng13();
    for (std::uint32_t i = 0; own && i < own->entry_count; ++i)
      EXPECT_EQ(own->entries[i].changed, 0) << "entry " << i + 1 << " marked changed by an unchanged list";
  }
  // The session calls Eng1 and with it hands over the display records. The header words of the
  // list are compared only after that, while the plug-in is started.
  Session session(entries, contract.hash_kb);
  const host::ParameterList* list = entries.eng13();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->word8, DisplayRecords::header_word(RecordKind::Mainline, 8));
  EXPECT_EQ(list->word12, DisplayRecords::header_word(RecordKind::Mainline, 12));
  EXPECT_EQ(list->word16, DisplayRecords::header_word(RecordKind::Mainline, 16));
}

void check_lifecycle(const hostplugin::PluginEntries& entries, const Contract& contract) {
  SCOPED_TRACE("lifecycle");
  if (!needs(entries, entries.eng1 && entries.eng2 && entries.eng9, "Eng1, Eng2 and Eng9")) return;
  // These answers are expected from a stopped plug-in, so every earlier session must have ended
  // before this function is called.
  if (entries.eng4) {
    EXPECT_EQ(entries.eng4(), 0) << "Eng4 before Eng1";
  }
  if (entries.eng5) {
    EXPECT_EQ(entries.eng5(), 0) << "Eng5 before Eng1";
  }
  {
    // Records full of a pattern, so that any write outside the valid blocks
    // shows, zeros included.
    Session session(entries, contract.hash_kb, false);
    session.records().fill_bodies(0xa5);
    // The host took its comparison base when it was made, before the fill. Without a new base
    // here, the first main-line report would show the pattern itself as changes outside its flags.
    session.host().clear();
    ASSERT_EQ(session.start(), 0) << "Eng1";
    if (entries.eng5) {
      EXPECT_EQ(entries.eng5(), 1) << "Eng5 after Eng1";
    }
    if (contract.memory_figure) {
      EXPECT_EQ(session.records().memory()->memory, *contract.memory_figure);
    }

    // The second Eng1 gets records of its own, so that anything the refused call writes shows up
    // there and the running session keeps its set.
    DisplayRecords other;
    EXPECT_EQ(entries.eng1(other.mainline(), other.current_move(), other.depth(), other.nodes(),
                           other.memory(), contract.hash_kb, 0, 0),
              1)
        << "a second Eng1";
    EXPECT_EQ(other.memory()->memory, 0) << "a refused Eng1 wrote the memory figure";
    for (const std::string& f : other.faults()) ADD_FAILURE() << "refused Eng1: " << f;

    // Stays -1 when no 340 comes, which then fails the busy check as well. A plug-in without Eng4
    // gets 1, so that check passes for it.
    int busy_in_340 = -1;
    session.host().at_report(host::ReportMainline, 1, [&] { busy_in_340 = entries.eng4 ? entries.eng4() : 1; });
    session.search(contract.quick, contract.watchdog_seconds);
    std::vector<int> codes = session.host().codes();
    ASSERT_FALSE(codes.empty()) << "Eng9 sent no report";
    EXPECT_EQ(codes.front(), host::ReportNewAnalysis) << "the first report of Eng9";
    EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 1);
    EXPECT_GE(session.host().count(host::ReportMainline), 1) << "Eng9 sent no 340";
    if (contract.busy_during_reports) {
      EXPECT_EQ(busy_in_340, 1) << "Eng4 inside the first 340";
    }
    if (entries.eng4) {
      EXPECT_EQ(entries.eng4(), 0) << "Eng4 after Eng9";
    }
    // The moves are judged from the position of the request, so this must be the same request that
    // was searched.
    for (const std::string& f : illegal_reported_moves(session.host().calls(), contract.quick))
      ADD_FAILURE() << f;
    session.expect_no_faults();

    int stopped = session.finish();
    if (contract.eng2_started_answer) {
      EXPECT_EQ(stopped, *contract.eng2_started_answer) << "Eng2";
    }
    // Calls the entry directly on a plug-in that is already stopped. The call is made even when
    // the contract names no answer for it.
    int again = entries.eng2();
    if (contract.eng2_stopped_answer) {
      EXPECT_EQ(again, *contract.eng2_stopped_answer) << "a second Eng2";
    }
    if (entries.eng5) {
      EXPECT_EQ(entries.eng5(), 0) << "Eng5 after Eng2";
    }
  }
  {
    // A second start in the same process shows that Eng2 left the plug-in in a state from which
    // Eng1 and a search work again.
    Session session(entries, contract.hash_kb, false);
    ASSERT_EQ(session.start(), 0) << "Eng1 after Eng2";
    session.search(contract.quick, contract.watchdog_seconds);
    EXPECT_EQ(session.host().count(host::ReportNewAnalysis), 1) << "Eng9 after a restart";
    EXPECT_GE(session.host().count(host::ReportMainline), 1) << "Eng9 after a restart";
    session.expect_no_faults();
  }
  {
    Session session(entries, contract.hash_kb, false);
    ASSERT_EQ(session.start(false), 0) << "Eng1 with a null MemoryDisplay";
    session.search(contract.quick, contract.watchdog_seconds);
    session.expect_no_faults();
  }
}

void check_stop_inside_report(const hostplugin::PluginEntries& entries, const Contract& contract,
                              const host::AnalyseRequest& request, int code, int nth) {
  SCOPED_TRACE("Eng3 inside report " + std::to_string(code) + " number " + std::to_string(nth));
  if (!needs(entries, entries.eng3 != nullptr, "Eng3")) return;
  Session session(entries, contract.hash_kb);
  // Keeps -1 until the action has run, which tells a report that never came from call 0.
  int stop_call = -1;
  session.host().at_report(code, nth, [&] {
    // The report is in the log before its action runs, so its sequence number is the size less
    // one: with five calls logged it is 4. Call 4 itself is then allowed, and a call 5 counts as
    // sent after the stop.
    stop_call = static_cast<int>(session.host().calls().size()) - 1;
    entries.eng3();
  });
  session.search(request, contract.watchdog_seconds);
  ASSERT_GE(stop_call, 0) << "the report never came";
  if (contract.silent_after_stop) {
    std::vector<Call> calls = session.host().calls();
    for (const Call& c : calls)
      if (c.sequence > stop_call) ADD_FAILURE() << "report " << c.code << " came after the stop";
  }
  session.expect_no_faults();
}

// The hit arrives in the opening report. Nothing here calls Eng3, so the search has to end by
// itself after Eng10; if it does not, the watchdog aborts the program.
void check_ponder_hit_inside_new_analysis(const hostplugin::PluginEntries& entries,
                                          const Contract& contract) {
  SCOPED_TRACE("Eng10 inside the 341 report of a pondering search");
  if (!needs(entries, entries.eng10 != nullptr, "Eng10")) return;
  Session session(entries, contract.hash_kb);
  session.host().at_report(host::ReportNewAnalysis, 1, session.ponder_hit_action());
  session.search(contract.pondering, contract.watchdog_seconds);
  EXPECT_GE(session.host().count(host::ReportMainline), 1);
  session.expect_no_faults();
}

void check_stop_from_other_thread(const hostplugin::PluginEntries& entries, const Contract& contract) {
  SCOPED_TRACE("Eng3 from another thread during an unlimited search");
  if (!needs(entries, entries.eng3 != nullptr, "Eng3")) return;
  Session session(entries, contract.hash_kb);
  // Guards `reported` and `finished`, which the report action, the stopper thread and this thread
  // share.
  std::mutex mutex;
  std::condition_variable wake;
  bool reported = false, finished = false;
  // The action only signals. Eng3 is left to the stopper thread, since a call from here would be a
  // stop inside a report.
  session.host().at_report(host::ReportMainline, 1, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    reported = true;
    wake.notify_all();
  });
  std::thread stopper([&] {
    std::unique_lock<std::mutex> lock(mutex);
    // Waiting for `finished` too lets the thread go on when the search ends without a 340;
    // otherwise the join below would never return.
    wake.wait(lock, [&] { return reported || finished; });
    // The lock is given up before the call into the plug-in, so this function can set `finished`
    // while Eng3 is still running.
    lock.unlock();
    entries.eng3();
  });
  session.search(contract.unlimited, contract.watchdog_seconds);
  {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  wake.notify_all();
  stopper.join();
  EXPECT_GE(session.host().count(host::ReportMainline), 1);
  session.expect_no_faults();
}

// The identity and parameter checks call their first entries before any Eng1. Each session made by
// a check ends with it, so the next check finds the plug-in stopped, as the lifecycle check
// requires.
void check_contract(const hostplugin::PluginEntries& entries, const Contract& contract) {
  check_identity(entries, contract.identity);
  check_parameter_list(entries, contract);
  check_lifecycle(entries, contract);
  check_stop_inside_report(entries, contract, contract.quick, host::ReportNewAnalysis, 1);
  check_ponder_hit_inside_new_analysis(entries, contract);
  check_stop_from_other_thread(entries, contract);
}

}  // namespace testkit
