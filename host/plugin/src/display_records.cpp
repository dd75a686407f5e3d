// Guarded display records.
#include "hostplugin/display_records.h"

#include <cstring>

namespace hostplugin {
namespace {

// Builds five display records, each in its own byte buffer between two guard areas, and later
// tells which guard bytes or header words have changed. The position of a kind in this table is
// also its buffer index and, plus one, its number in the header words, so the order ties all the
// methods together. The constructor lays down guards and header words, the plug-in writes through
// the pointers from record, and faults compares the result with the same constants. No method
// resizes a buffer after construction, so those pointers stay good.
constexpr RecordKind Kinds[] = {RecordKind::Mainline, RecordKind::CurrentMove, RecordKind::Depth,
                                RecordKind::Nodes, RecordKind::Memory};

int index_of(RecordKind kind) {
  for (int i = 0; i < 5; ++i)
    if (Kinds[i] == kind) return i;
  // Unknown is not in the table; record turns this -1 into a null pointer.
  return -1;
}

// Describes the runs of changed guard bytes of one guard area.
void check_guard(const std::uint8_t* guard, std::size_t size, const char* record, const char* side,
                 std::vector<std::string>& faults) {
  // The loop header has no step because both paths move i forward: one by a single intact byte,
  // the other past a whole run.
  for (std::size_t i = 0; i < size;) {
    if (guard[i] == DisplayRecords::GuardByte) {
      ++i;
      continue;
    }
    // Changed bytes 3, 4 and 5 give one message, "bytes 3..5". Offsets count from the start of the
    // guard area, so the byte next to the record is the last one in the guard before it and byte 0
    // in the guard after it.
    std::size_t first = i;
    while (i < size && guard[i] != DisplayRecords::GuardByte) ++i;
    faults.push_back(std::string("bytes ") + std::to_string(first) + ".." + std::to_string(i - 1) +
                     " of the guard " + side + " the " + record + " record were overwritten");
  }
}

}  // namespace

const char* record_name(RecordKind kind) {
  switch (kind) {
    case RecordKind::Mainline: return "MainlineDisplay";
    case RecordKind::CurrentMove: return "CurrentMoveDisplay";
    case RecordKind::Depth: return "DepthDisplay";
    case RecordKind::Nodes: return "NodesDisplay";
    case RecordKind::Memory: return "MemoryDisplay";
    default: return "unknown";
  }
}

std::size_t record_size(RecordKind kind) {
  switch (kind) {
    case RecordKind::Mainline: return sizeof(host::MainlineDisplay);
    case RecordKind::CurrentMove: return sizeof(host::CurrentMoveDisplay);
    case RecordKind::Depth: return sizeof(host::DepthDisplay);
    case RecordKind::Nodes: return sizeof(host::NodesDisplay);
    case RecordKind::Memory: return sizeof(host::MemoryDisplay);
    default: return 0;
  }
}

RecordKind record_for_code(int code) {
  // Two codes share the main-line record, so a kind cannot be turned back into a single code.
  switch (code) {
    case host::ReportMainline:
    case host::ReportNewAnalysis: return RecordKind::Mainline;
    case host::ReportCurrentMove: return RecordKind::CurrentMove;
    case host::ReportNodes: return RecordKind::Nodes;
    case host::ReportDepth: return RecordKind::Depth;
    case host::ReportHashFill: return RecordKind::Memory;
    default: return RecordKind::Unknown;
  }
}

DisplayRecords::DisplayRecords() {
  for (int i = 0; i < 5; ++i) {
    RecordKind kind = Kinds[i];
    std::vector<std::uint8_t>& b = buffers_[i];
    // The whole buffer gets the guard byte first, then the record between the guards is zeroed.
    b.assign(GuardSize + record_size(kind) + GuardSize, GuardByte);
    std::memset(b.data() + GuardSize, 0, record_size(kind));
    for (int offset = 0; offset < 20; offset += 4) {
      std::int32_t word = header_word(kind, offset);
      // Copying bytes avoids treating a place in a byte buffer as an aligned integer.
      std::memcpy(b.data() + GuardSize + offset, &word, 4);
    }
  }
}

void* DisplayRecords::record(RecordKind kind) {
  int i = index_of(kind);
  return i < 0 ? nullptr : buffers_[i].data() + GuardSize;
}
const void* DisplayRecords::record(RecordKind kind) const {
  int i = index_of(kind);
  return i < 0 ? nullptr : buffers_[i].data() + GuardSize;
}

RecordKind DisplayRecords::kind_of(const void* record) const {
  // Only the exact start matches; an address inside a record or its guards gives Unknown.
  for (int i = 0; i < 5; ++i)
    if (record == buffers_[i].data() + GuardSize) return Kinds[i];
  return RecordKind::Unknown;
}

std::int32_t DisplayRecords::header_word(RecordKind kind, int offset) {
  // 0x4853rroo: "HS", the record number and the word's offset.
  return static_cast<std::int32_t>(0x48530000u | (static_cast<unsigned>(index_of(kind) + 1) << 8) |
                                   static_cast<unsigned>(offset));
}

void DisplayRecords::fill_bodies(std::uint8_t pattern) {
  // Starting after the header and stopping at the record's end keeps the pattern away from what
  // faults checks.
  for (int i = 0; i < 5; ++i)
    std::memset(buffers_[i].data() + GuardSize + sizeof(host::DisplayHeader), pattern,
                record_size(Kinds[i]) - sizeof(host::DisplayHeader));
}

std::vector<std::string> DisplayRecords::faults() const {
  std::vector<std::string> faults;
  for (int i = 0; i < 5; ++i) {
    RecordKind kind = Kinds[i];
    const std::vector<std::uint8_t>& b = buffers_[i];
    check_guard(b.data(), GuardSize, record_name(kind), "before", faults);
    // The second guard begins straight after the record, so its place depends on the record's
    // size.
    check_guard(b.data() + GuardSize + record_size(kind), GuardSize, record_name(kind), "after", faults);
    for (int offset = 0; offset < 20; offset += 4) {
      std::int32_t word;
      std::memcpy(&word, b.data() + GuardSize + offset, 4);
      if (word != header_word(kind, offset))
        faults.push_back(std::string("header word ") + std::to_string(offset) + " of the " +
                         record_name(kind) + " record was changed");
    }
  }
  return faults;
}

}  // namespace hostplugin
