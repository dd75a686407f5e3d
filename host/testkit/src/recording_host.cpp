// The recording host: Func3 sink, call log, actions inside reports and the
// checks of every call.
#include "testkit/recording_host.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "host/tamrik32.h"

namespace testkit {
namespace {

// A byte range of the main-line record with an exclusive end: {24, 88} covers bytes 24 to 87. The
// ranges leave gaps at 224, 9060 and 10096, which mainline_field names separately.
struct Block {
  std::size_t first;
  std::size_t end;  // one past the last byte
  std::uint32_t flag;
  const char* name;
};

// The blocks of the main-line record and the flags that make them valid.
constexpr Block MainlineBlocks[] = {
    {24, 88, host::HasBoard, "board"},
    {88, 220, host::HasPV, "principal variation"},
    {220, 224, host::HasTime, "elapsed seconds"},
    {226, 8804, host::HasLines, "line table"},
    {8804, 9060, host::HasLineTimes, "line times"},
    {9062, 10088, host::HasMoveList, "root-move list"},
    {10088, 10092, host::HasScore, "score"},
    {10092, 10094, host::HasDepth, "depth"},
    {10094, 10096, host::HasSelDepth, "selective depth"},
    {10104, 10112, host::HasNodes, "node count"},
};

// Words that may be written 0 without any flag.
constexpr std::size_t ZeroWords[] = {offsetof(host::MainlineDisplay, reserved_224),
                                     offsetof(host::MainlineDisplay, line_count),
                                     offsetof(host::MainlineDisplay, reserved_9060),
                                     offsetof(host::MainlineDisplay, move_list_count)};

// Name of the field a byte of the main-line record belongs to.
std::string mainline_field(std::size_t offset) {
  if (offset < 20) return "header";
  if (offset < 24) return "flags";
  for (const Block& b : MainlineBlocks)
    if (offset >= b.first && offset < b.end) return b.name;
  if (offset == 224 || offset == 225) return "reserved word 224";
  if (offset == 9060 || offset == 9061) return "reserved word 9060";
  return "unwritten bytes 10096..10103";
}

// Only the flags of the later report count. Bytes 0 to 19 are in no block and no zero word, so a
// change of the header is refused whatever the flags say.
bool allowed_change(std::size_t offset, const host::MainlineDisplay& after) {
  if (offset >= 20 && offset < 24) return true;
  for (const Block& b : MainlineBlocks)
    if (offset >= b.first && offset < b.end && (after.flags & b.flag)) return true;
  // Both bytes of the word must be 0 now. Without HasLines a line count may go from 3 to 0, but
  // going from 3 to 2 is a fault.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&after);
  for (std::size_t word : ZeroWords)
    if ((offset == word || offset == word + 1) && bytes[word] == 0 && bytes[word + 1] == 0) return true;
  return false;
}

}  // namespace

// Compares values, so a write that leaves a byte as it was cannot be seen. Filling the records
// with a pattern beforehand makes written zeros visible.
std::vector<std::string> mainline_changes_outside_flags(const host::MainlineDisplay& before,
                                                        const host::MainlineDisplay& after) {
  std::vector<std::string> faults;
  const auto* a = reinterpret_cast<const std::uint8_t*>(&before);
  const auto* b = reinterpret_cast<const std::uint8_t*>(&after);
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%x", after.flags);
  // The loop header has no step because the body moves `i`, by one byte or past a whole run.
  for (std::size_t i = 0; i < sizeof(host::MainlineDisplay);) {
    if (a[i] == b[i] || allowed_change(i, after)) {
      ++i;
      continue;
    }
    std::size_t first = i;
    std::string field = mainline_field(i);
    // Joins neighbouring faulty bytes of one field into one message: if 10088 to 10090 change
    // without HasScore, it reads "bytes 10088..10090 (score)". An unchanged byte ends the run, so
    // one field can give several messages.
    while (i < sizeof(host::MainlineDisplay) && a[i] != b[i] && !allowed_change(i, after) &&
           mainline_field(i) == field)
      ++i;
    faults.push_back("bytes " + std::to_string(first) + ".." + std::to_string(i - 1) + " (" + field +
                     ") changed in a report with flags " + flags);
  }
  return faults;
}

// The base is copied before the sink is installed. on_report reads it as a whole record, so it
// must have its full size when the first report comes.
RecordingHost::RecordingHost(DisplayRecords& records) : records_(records) {
  const auto* m = static_cast<const std::uint8_t*>(records_.record(RecordKind::Mainline));
  last_mainline_.assign(m, m + sizeof(host::MainlineDisplay));
  Tamrik32SetSink(&RecordingHost::sink, this);
}

// Takes the sink out before the members go, so that a later Func3 call does not reach a destroyed
// host.
RecordingHost::~RecordingHost() { Tamrik32SetSink(nullptr, nullptr); }

int RecordingHost::sink(void* context, int code, int word16, int word8, void* record) {
  return static_cast<RecordingHost*>(context)->on_report(code, word16, word8, record);
}

int RecordingHost::on_report(int code, int word16, int word8, void* record) {
  // Holds copies of the actions, because an action may itself call at_report or clear and so
  // change the stored list.
  std::vector<std::function<void()>> due;
  int answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Call call;
    // The number is the index in the log, so it starts again at 0 after clear().
    call.sequence = static_cast<int>(calls_.size());
    call.code = code;
    call.word16 = word16;
    call.word8 = word8;
    call.record = record;
    call.kind = records_.kind_of(record);
    std::string what = "report " + std::to_string(code) + " (call " + std::to_string(call.sequence) + ")";
    RecordKind expected = hostplugin::record_for_code(code);
    // An unknown address is not read. The call is still logged, with no bytes, and its record
    // readers then give an empty record.
    if (call.kind == RecordKind::Unknown) {
      faults_.push_back(what + " came with an address that is none of the five display records");
    } else {
      const auto* bytes = static_cast<const std::uint8_t*>(record);
      // The bytes are copied because the plug-in writes its next reports into the same records.
      call.bytes.assign(bytes, bytes + hostplugin::record_size(call.kind));
      if (expected == RecordKind::Unknown)
        faults_.push_back(what + " is no report code");
      else if (call.kind != expected)
        faults_.push_back(what + " came with the " + hostplugin::record_name(call.kind) + " record, not the " +
                          hostplugin::record_name(expected));
      // Compared with the header of the record that was passed, even when it is the wrong one for
      // the code, so the two faults are told apart.
      if (word16 != DisplayRecords::header_word(call.kind, 16) ||
          word8 != DisplayRecords::header_word(call.kind, 8))
        faults_.push_back(what + " passed header words " + std::to_string(word16) + ", " +
                          std::to_string(word8) + " that are not the record's words at 16 and 8");
      if (call.kind == RecordKind::Mainline) {
        const auto& before = *reinterpret_cast<const host::MainlineDisplay*>(last_mainline_.data());
        for (const std::string& f : mainline_changes_outside_flags(before, call.mainline()))
          faults_.push_back(what + ": " + f);
        // Moves the base on even after a fault, so that one bad write is not reported again with
        // every later report. It must follow the comparison, because `before` refers to this
        // buffer.
        last_mainline_ = call.bytes;
      }
    }
    calls_.push_back(std::move(call));
    // Counted after the call is logged, so the first report of a code gives 1, as `nth` expects.
    // An action for code 340 and nth 2 is due at the second 340; one for code 0 and nth 5 is due
    // at the fifth report of any code.
    int same_code = 0;
    for (const Call& c : calls_) same_code += c.code == code;
    for (const Action& a : actions_)
      if ((a.code == 0 && a.nth == static_cast<int>(calls_.size())) || (a.code == code && a.nth == same_code))
        due.push_back(a.run);
    // Read before the actions run, so set_answer called inside an action takes effect from the
    // next report on.
    answer = answer_;
  }
  // The lock must be free here. Actions call calls() or plug-in entries that may send a report,
  // and locking this non-recursive mutex again on the same thread would hang.
  for (const auto& run : due) run();
  return answer;
}

// Reports already in the log count towards `nth`, so an action for a number that has passed does
// not run until clear() restarts the count.
void RecordingHost::at_report(int code, int nth, std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.push_back({code, nth, std::move(action)});
}

void RecordingHost::set_answer(int answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_ = answer;
}

// Answers a copy, which the caller can walk while another thread adds reports.
std::vector<Call> RecordingHost::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<int> RecordingHost::codes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> codes;
  for (const Call& c : calls_) codes.push_back(c.code);
  return codes;
}

int RecordingHost::count(int code) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Call& c : calls_) n += c.code == code;
  return n;
}

// Searches from the newest call back; `out` is left untouched when nothing matches.
bool RecordingHost::last(int code, Call& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->code == code) {
      out = *it;
      return true;
    }
  }
  return false;
}

// Call it after writing to the records from the test itself, or those writes are blamed on the
// next main-line report.
void RecordingHost::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  actions_.clear();
  faults_.clear();
  const auto* m = static_cast<const std::uint8_t*>(records_.record(RecordKind::Mainline));
  last_mainline_.assign(m, m + sizeof(host::MainlineDisplay));
}

std::vector<std::string> RecordingHost::faults() const {
  std::vector<std::string> all;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    all = faults_;
  }
  for (const std::string& f : records_.faults()) all.push_back(f);
  return all;
}

}  // namespace testkit
