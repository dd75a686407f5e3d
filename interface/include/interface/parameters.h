// The engine-parameter list that Eng13 hands out and Eng14 takes back.
//
// Each plug-in that has settings owns one static ParameterList with its
// entries, and a changed flag of its glue.  Its Eng13 and Eng14 call
// eng13_parameter_list and eng14_parameter_list with them; the builders
// below fill the entries in the host's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "interface/host_records.h"

namespace host {

constexpr std::int32_t ParameterListSize = 28;
constexpr std::int32_t ParameterEntrySize = 40;
constexpr std::int32_t ParameterIntSize = 4;  // value size of types 1 and 2

// A check box (values 0 and 1).  The name length counts the terminating zero.
template <std::size_t N>
constexpr ParameterEntry check_box_parameter(const char (&name)[N], std::int32_t default_value,
                                             std::int32_t changed = 0) {
  return {ParameterEntrySize, changed, ParamCheckBox, static_cast<std::int32_t>(N), name,
          ParameterIntSize, default_value, default_value, 0, 1};
}

// An integer between minimum and maximum.
template <std::size_t N>
constexpr ParameterEntry integer_parameter(const char (&name)[N], std::int32_t default_value,
                                           std::int32_t minimum, std::int32_t maximum,
                                           std::int32_t changed = 0) {
  return {ParameterEntrySize, changed, ParamInteger, static_cast<std::int32_t>(N), name,
          ParameterIntSize, default_value, default_value, minimum, maximum};
}

// A choice whose four values are ChoiceBlobs of value_size bytes; the blob
// pointers stay null until attach_choice_blobs gives them.
template <std::size_t N>
constexpr ParameterEntry choice_parameter(const char (&name)[N], std::int32_t value_size) {
  return {ParameterEntrySize, 0, ParamChoice, static_cast<std::int32_t>(N), name,
          value_size, 0, 0, 0, 0};
}

// The list header over a static array of entries; the host words start 0.
template <std::size_t N>
constexpr ParameterList make_parameter_list(ParameterEntry (&entries)[N]) {
  return {ParameterListSize, 0, 0, 0, 0, static_cast<std::uint32_t>(N), entries};
}

// Byte offsets in a ChoiceBlob: the number of choices, the selected index
// (from 0), then each name as a length byte and its letters.
constexpr std::size_t ChoiceCountByte = 0;
constexpr std::size_t ChoiceSelectedByte = 1;
constexpr std::size_t ChoiceNamesByte = 2;

// Bytes a ChoiceBlob of these names takes.
constexpr std::size_t choice_blob_size(std::initializer_list<std::string_view> names) {
  std::size_t size = ChoiceNamesByte;
  for (std::string_view n : names) size += 1 + n.size();
  return size;
}

// Writes a ChoiceBlob into out and zero-fills the rest of capacity.  Answers
// the bytes the blob takes, or 0 (nothing written) when it does not fit or a
// count or a name does not fit its length byte.
std::size_t write_choice_blob(std::uint8_t* out, std::size_t capacity, std::uint8_t selected,
                              std::initializer_list<std::string_view> names);

// The blob a value field of an entry of a type above 2 points to (null when absent).
inline std::uint8_t* parameter_blob(std::intptr_t field) {
  return reinterpret_cast<std::uint8_t*>(field);
}

// Points the default, current, minimum and maximum of a blob entry at blobs.
void attach_choice_blobs(ParameterEntry& entry, std::uint8_t* default_blob,
                         std::uint8_t* current_blob, std::uint8_t* minimum_blob,
                         std::uint8_t* maximum_blob);

// Sets the four blob pointers of an entry back to null.
void detach_choice_blobs(ParameterEntry& entry);

// How Eng14 decides that a blob entry differs from its default.
enum class BlobChangeRule {
  ComparePointers,       // the current and default blob pointers differ
  CompareSelectedIndex,  // type 5: byte 1 of the two blobs differs (absent blobs: unchanged)
};

// Eng13: when the plug-in holds a MainlineDisplay, copies its header words at
// 8, 12 and 16 into the list header; answers the list.
ParameterList* eng13_parameter_list(ParameterList& list, const MainlineDisplay* held_mainline);

// Eng14: takes the host's edited values into the plug-in's list and
// recomputes every entry's changed flag and the glue's list_changed flag.
// Answers 40 x the number of entries, or 0 for a null host list or an empty
// own list.
int eng14_parameter_list(ParameterList& list, const ParameterList* host_list,
                         std::int32_t& list_changed,
                         BlobChangeRule rule = BlobChangeRule::ComparePointers);

// Copies the host's values entry by entry where the types match: the changed
// flag, then the int for types 1 and 2, else value-size bytes of the current
// blob.  Names, limits and defaults stay the plug-in's own.  Host entries or
// blobs that are missing are skipped.
void copy_parameter_values(ParameterList& list, const ParameterList& host_list);

}  // namespace host
