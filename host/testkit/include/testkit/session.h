// A started plug-in with guarded display records and a recording host:
// the usual frame of a plug-in test.
//
//   testkit::Session session(testkit::linked_entries());
//   session.host().at_report(host::ReportDepth, 3, session.stop_action());
//   session.search(testkit::depth_request(8));
//   EXPECT_EQ(session.best_move_text(), "e2e4");
//   session.expect_no_faults();
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "hostplugin/display_records.h"
#include "hostplugin/plugin.h"
#include "testkit/recording_host.h"

namespace testkit {

// Seconds a search may run before the watchdog ends the test program with a
// message (a guard against a plug-in that never returns, not a timing test).
constexpr int DefaultWatchdogSeconds = 120;

// Runs `fn` on the calling thread; when it has not returned after `seconds`,
// prints `what` and aborts the program.
void run_watched(const std::function<void()>& fn, int seconds, const std::string& what);

class Session {
 public:
  // Makes the records and the recording host; with `start` also calls Eng1
  // (with `hash_kb`) and expects it to answer 0.
  explicit Session(const hostplugin::PluginEntries& entries, int hash_kb = 1024, bool start = true);
  // Calls Eng2 when the plug-in was started.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Eng1 with the five records (or a null MemoryDisplay) and the hash size.
  int start(bool with_memory_record = true);
  // Eng2.
  int finish();
  // Eng9 under the watchdog; answers Eng9's result.
  int search(const host::AnalyseRequest& request, int watchdog_seconds = DefaultWatchdogSeconds);

  // Actions for RecordingHost::at_report.
  std::function<void()> stop_action() const;
  std::function<void()> ponder_hit_action() const;
  std::function<void()> next_best_action() const;

  // The best move of the last 340 report (its PV, line 0 or first root
  // move); false when there is none.
  bool best_move(host::HostMove& out) const;
  // The same in coordinate notation, "(none)" when there is none.
  std::string best_move_text() const;

  // Fails the test for every fault the recording host or the guards saw.
  void expect_no_faults() const;

  RecordingHost& host() { return host_; }
  DisplayRecords& records() { return records_; }
  const hostplugin::PluginEntries& entries() const { return entries_; }

 private:
  hostplugin::PluginEntries entries_;
  int hash_kb_;
  DisplayRecords records_;
  RecordingHost host_;
  bool started_ = false;
};

// Calls `fn` on another thread after `delay`, unless the object is gone
// first; the destructor waits for the thread.
class DelayedCall {
 public:
  DelayedCall(std::function<void()> fn, std::chrono::milliseconds delay);
  ~DelayedCall();
  DelayedCall(const DelayedCall&) = delete;
  DelayedCall& operator=(const DelayedCall&) = delete;

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace testkit
