// A host for plug-in tests that records every Func3 call.
//
// It installs itself as the Tamrik32 sink for its lifetime, keeps a copy of
// the record of every report, can run an action (Eng3, Eng10, Eng11, ...)
// from inside the Nth report of a chosen code, and checks each call: the
// two header words passed, the record passed (one of the five, and the one
// the code goes with) and, for main-line reports, that the report changed
// only the blocks its DisplayFlags make valid.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "hostplugin/display_records.h"
#include "interface/host_records.h"

namespace testkit {

using hostplugin::DisplayRecords;
using hostplugin::RecordKind;

// One Func3 call.
struct Call {
  int sequence = 0;  // 0 for the first call the host saw
  int code = 0;
  int word16 = 0;  // second argument of Func3
  int word8 = 0;   // third argument
  const void* record = nullptr;
  RecordKind kind = RecordKind::Unknown;  // which of the five records it is
  std::vector<std::uint8_t> bytes;        // the record as it was during the call

  // The copy read as its record type (only for the matching kind).
  const host::MainlineDisplay& mainline() const { return as<host::MainlineDisplay>(RecordKind::Mainline); }
  const host::CurrentMoveDisplay& current_move() const {
    return as<host::CurrentMoveDisplay>(RecordKind::CurrentMove);
  }
  const host::DepthDisplay& depth() const { return as<host::DepthDisplay>(RecordKind::Depth); }
  const host::NodesDisplay& nodes() const { return as<host::NodesDisplay>(RecordKind::Nodes); }
  const host::MemoryDisplay& memory() const { return as<host::MemoryDisplay>(RecordKind::Memory); }

 private:
  template <typename T>
  const T& as(RecordKind wanted) const;
};

class RecordingHost {
 public:
  // Records the reports that come with these records; installs the sink.
  explicit RecordingHost(DisplayRecords& records);
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // Runs `action` inside the `nth` (from 1) report of `code` (0: of any
  // code), after the report is recorded and before Func3 answers.
  void at_report(int code, int nth, std::function<void()> action);
  // What Func3 answers (0 unless set).
  void set_answer(int answer);

  std::vector<Call> calls() const;
  std::vector<int> codes() const;
  int count(int code) const;
  // The last call of `code`; false when there was none.
  bool last(int code, Call& out) const;
  // Forgets the calls, the actions and the faults; the current main-line
  // record becomes the base the next report is compared with.
  void clear();

  // A message for every fault seen in a call, and for every write outside
  // a record or into a header (the guard check of the records).
  std::vector<std::string> faults() const;

  DisplayRecords& records() { return records_; }

 private:
  static int sink(void* context, int code, int word16, int word8, void* record);
  int on_report(int code, int word16, int word8, void* record);

  struct Action {
    int code;
    int nth;
    std::function<void()> run;
  };

  DisplayRecords& records_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::vector<Action> actions_;
  std::vector<std::string> faults_;
  std::vector<std::uint8_t> last_mainline_;  // the main-line record as the last report left it
  int answer_ = 0;
};

// The byte ranges of a main-line record that changed between two reports
// outside the blocks that the later report's DisplayFlags make valid.  The
// line count (226) and the root-move count (9062) may be set to 0 without
// their flag, the reserved words at 88, 224 and 9060 to 0.  Empty when the
// report wrote only what it may.
std::vector<std::string> mainline_changes_outside_flags(const host::MainlineDisplay& before,
                                                        const host::MainlineDisplay& after);

template <typename T>
const T& Call::as(RecordKind wanted) const {
  static const T empty{};
  if (kind != wanted || bytes.size() < sizeof(T)) return empty;
  return *reinterpret_cast<const T*>(bytes.data());
}

}  // namespace testkit
