// The five display records a host hands to Eng1, each with guard bytes
// before and after it, so that a write outside a record is caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/host_records.h"

namespace hostplugin {

enum class RecordKind { Unknown, Mainline, CurrentMove, Depth, Nodes, Memory };

const char* record_name(RecordKind kind);
std::size_t record_size(RecordKind kind);
// The record a report code is sent with (Unknown for other codes).
RecordKind record_for_code(int code);

class DisplayRecords {
 public:
  static constexpr std::size_t GuardSize = 256;
  static constexpr std::uint8_t GuardByte = 0xcd;

  // Every record body is zero; the header words carry values that name the
  // record and the word (see header_word).
  DisplayRecords();

  host::MainlineDisplay* mainline() { return at<host::MainlineDisplay>(RecordKind::Mainline); }
  host::CurrentMoveDisplay* current_move() { return at<host::CurrentMoveDisplay>(RecordKind::CurrentMove); }
  host::DepthDisplay* depth() { return at<host::DepthDisplay>(RecordKind::Depth); }
  host::NodesDisplay* nodes() { return at<host::NodesDisplay>(RecordKind::Nodes); }
  host::MemoryDisplay* memory() { return at<host::MemoryDisplay>(RecordKind::Memory); }
  void* record(RecordKind kind);
  const void* record(RecordKind kind) const;

  // Which record an address is the start of (Unknown for any other address).
  RecordKind kind_of(const void* record) const;

  // The value the host put into header word `offset` (0, 4, 8, 12 or 16) of
  // a record.
  static std::int32_t header_word(RecordKind kind, int offset);

  // Fills every byte of every record after its header with `pattern`.
  void fill_bodies(std::uint8_t pattern);

  // A message for each guard byte run or header word that changed since the
  // records were made; empty when none did.
  std::vector<std::string> faults() const;

 private:
  template <typename T>
  T* at(RecordKind kind) {
    return static_cast<T*>(record(kind));
  }
  // Guard, record, guard for each of the five records.
  std::vector<std::uint8_t> buffers_[5];
};

}  // namespace hostplugin
