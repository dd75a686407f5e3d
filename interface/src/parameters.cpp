// Parameter list hand-out, take-back and value copy.
#include "interface/parameters.h"

#include <cstring>

namespace host {

namespace {

bool is_int_type(std::int32_t type) { return type == ParamCheckBox || type == ParamInteger; }

// The entries of a list, or null when it has none to offer.
ParameterEntry* list_entries(const ParameterList& list) {
  return list.entry_count == 0 ? nullptr : list.entries;
}

// True when an entry's current value differs from its default.
bool differs_from_default(const ParameterEntry& e, BlobChangeRule rule) {
  if (is_int_type(e.type)) return e.current != e.default_value;
  if (rule == BlobChangeRule::CompareSelectedIndex && e.type == ParamChoice) {
    const std::uint8_t* current = parameter_blob(e.current);
    const std::uint8_t* def = parameter_blob(e.default_value);
    if (current == nullptr || def == nullptr || e.value_size <= 1) return false;
    return current[ChoiceSelectedByte] != def[ChoiceSelectedByte];
  }
  return e.current != e.default_value;
}

}  // namespace

// Lays out the count, the selected index and the length-prefixed names.
std::size_t write_choice_blob(std::uint8_t* out, std::size_t capacity, std::uint8_t selected,
                              std::initializer_list<std::string_view> names) {
  const std::size_t size = choice_blob_size(names);
  if (out == nullptr || size > capacity || names.size() > 255) return 0;
  for (std::string_view n : names)
    if (n.size() > 255) return 0;
  std::memset(out, 0, capacity);
  out[ChoiceCountByte] = static_cast<std::uint8_t>(names.size());
  out[ChoiceSelectedByte] = selected;
  std::size_t at = ChoiceNamesByte;
  for (std::string_view n : names) {
    out[at++] = static_cast<std::uint8_t>(n.size());
    std::memcpy(out + at, n.data(), n.size());
    at += n.size();
  }
  return size;
}

// Stores the four blob addresses in the entry's value fields.
void attach_choice_blobs(ParameterEntry& entry, std::uint8_t* default_blob,
                         std::uint8_t* current_blob, std::uint8_t* minimum_blob,
                         std::uint8_t* maximum_blob) {
  entry.default_value = reinterpret_cast<std::intptr_t>(default_blob);
  entry.current = reinterpret_cast<std::intptr_t>(current_blob);
  entry.minimum = reinterpret_cast<std::intptr_t>(minimum_blob);
  entry.maximum = reinterpret_cast<std::intptr_t>(maximum_blob);
}

// Forgets the blobs of an entry (their owner frees them).
void detach_choice_blobs(ParameterEntry& entry) {
  attach_choice_blobs(entry, nullptr, nullptr, nullptr, nullptr);
}

// Gives the host its own header words back with the list.
ParameterList* eng13_parameter_list(ParameterList& list, const MainlineDisplay* held_mainline) {
  if (held_mainline != nullptr) {
    list.word8 = held_mainline->header.word8;
    list.word12 = held_mainline->header.word12;
    list.word16 = held_mainline->header.word16;
  }
  return &list;
}

// Copies value by value; the counts are compared unsigned, so a host count
// with the top bit set is a large count, not a negative one.
void copy_parameter_values(ParameterList& list, const ParameterList& host_list) {
  ParameterEntry* own = list_entries(list);
  const ParameterEntry* theirs = list_entries(host_list);
  if (own == nullptr || theirs == nullptr) return;
  const std::uint32_t count =
      list.entry_count < host_list.entry_count ? list.entry_count : host_list.entry_count;
  for (std::uint32_t i = 0; i < count; ++i) {
    ParameterEntry& mine = own[i];
    const ParameterEntry& host_entry = theirs[i];
    if (host_entry.type != mine.type) continue;
    mine.changed = host_entry.changed;
    if (is_int_type(mine.type)) {
      mine.current = static_cast<std::int32_t>(host_entry.current);
      continue;
    }
    std::uint8_t* to = parameter_blob(mine.current);
    const std::uint8_t* from = parameter_blob(host_entry.current);
    if (to != nullptr && from != nullptr && mine.value_size > 0)
      std::memmove(to, from, static_cast<std::size_t>(mine.value_size));
  }
}

// Takes the values back, then marks what differs from the defaults.
int eng14_parameter_list(ParameterList& list, const ParameterList* host_list,
                         std::int32_t& list_changed, BlobChangeRule rule) {
  list_changed = 0;
  if (host_list == nullptr) return 0;
  copy_parameter_values(list, *host_list);
  ParameterEntry* own = list_entries(list);
  if (own == nullptr) return 0;
  for (std::uint32_t i = 0; i < list.entry_count; ++i) {
    own[i].changed = 0;
    if (differs_from_default(own[i], rule)) {
      own[i].changed = 1;
      list_changed = 1;
    }
  }
  return static_cast<int>(static_cast<std::uint32_t>(ParameterEntrySize) * list.entry_count);
}

}  // namespace host
