// Checking, copying and editing a plug-in's parameter list on the host side.
#include "hostplugin/parameters.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace hostplugin {
namespace {

// Checks a plug-in's parameter list, makes a deep copy of it and edits that copy from text. In
// take, each accepted entry goes into entries_, which is handed back to the plug-in, and into
// views_, the decoded form; the same index means the same parameter in both. The entries point
// into memory owned by names_ and blobs_, so these must live as long as the list is in use. set
// looks a name up in views_ and updates view and entry together. A new take discards the former
// copy, and pointers into it with it.
constexpr std::uint32_t MaxEntries = 1024;
constexpr std::int32_t MaxNameLength = 4096;
// These limits bound how much the host reads or allocates on the strength of sizes the plug-in
// gives.
constexpr std::int32_t MaxBlobSize = 65536;

// Reads a choice blob: count, selected index, then length-prefixed names.
bool read_choices(const std::uint8_t* blob, std::int32_t size, std::vector<std::string>& names,
                  int& selected, std::string& why) {
  if (!blob) {
    why = "a null choice blob";
    return false;
  }
  // The count and the selected index take one byte each, so two bytes are the least that can be
  // read.
  if (size < 2) {
    why = "a choice blob of " + std::to_string(size) + " bytes";
    return false;
  }
  int count = blob[0];
  selected = blob[1];
  names.clear();
  std::int32_t at = 2;
  for (int i = 0; i < count; ++i) {
    // The first test guards the read of the length byte, the second the text after it. One name of
    // 3 letters starts at 2 and ends at 2 + 1 + 3 = 6, so it fits a blob of 6 bytes but not one of
    // 5. Bytes after the last name are ignored.
    if (at >= size || at + 1 + blob[at] > size) {
      why = "choice " + std::to_string(i + 1) + " running past the blob's " + std::to_string(size) +
            " bytes";
      return false;
    }
    names.emplace_back(reinterpret_cast<const char*>(blob + at + 1), blob[at]);
    at += 1 + blob[at];
  }
  return true;
}

bool parse_int(std::string_view text, long long& out) {
  std::string s(text);
  // Twelve characters hold any 32-bit value with its sign and are too few to overflow strtoll.
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // Text left over, as in "12x" or a lone "-", fails the first test. strtoll skips leading blanks,
  // so they are refused separately.
  return *end == '\0' && !std::isspace(static_cast<unsigned char>(s[0]));
}

std::string lower(std::string_view text) {
  std::string s(text);
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string parameter_type_name(int type) {
  switch (type) {
    case host::ParamCheckBox: return "check box";
    case host::ParamInteger: return "integer";
    case host::ParamChoice: return "choice";
    default: return "type " + std::to_string(type);
  }
}

bool HostParameters::take(const host::ParameterList* list, std::string& error) {
  header_ = {};
  entries_.clear();
  names_.clear();
  blobs_.clear();
  views_.clear();
  if (!list) {
    error = "Eng13 answered a null parameter list";
    return false;
  }
  if (list->size != static_cast<std::int32_t>(sizeof(host::ParameterList))) {
    error = "the parameter list header gives its size as " + std::to_string(list->size) + ", not 28";
    return false;
  }
  // A null entry pointer is accepted only with a count of zero.
  if (list->entry_count > MaxEntries || (list->entry_count > 0 && !list->entries)) {
    error = "the parameter list has " + std::to_string(list->entry_count) +
            (list->entries ? " entries" : " entries and a null entry pointer");
    return false;
  }
  header_ = *list;
  for (std::uint32_t i = 0; i < list->entry_count; ++i) {
    const host::ParameterEntry& e = list->entries[i];
    std::string where = "parameter entry " + std::to_string(i + 1);
    if (e.size != static_cast<std::int32_t>(sizeof(host::ParameterEntry))) {
      error = where + " gives its size as " + std::to_string(e.size) + ", not 40";
      return false;
    }
    // name_length includes the closing zero: "Hash" has length 5 and strnlen must find 4. A zero
    // that comes too early or is absent within that length fails, and strnlen reads no further
    // than the length given.
    if (!e.name || e.name_length < 1 || e.name_length > MaxNameLength ||
        ::strnlen(e.name, e.name_length) != static_cast<std::size_t>(e.name_length - 1)) {
      error = where + " has a name whose length is not the one given (" +
              std::to_string(e.name_length) + " bytes with the zero)";
      return false;
    }
    ParameterView view;
    view.name.assign(e.name, e.name_length - 1);
    view.type = e.type;
    view.value_size = e.value_size;
    where += " (\"" + view.name + "\")";
    // This copy still points at the plug-in's name and blobs; the steps below redirect those
    // pointers to host memory.
    host::ParameterEntry copy = e;
    // Each string has its own allocation because a short text may be stored inside the string
    // object, which would move when names_ grows.
    names_.push_back(std::make_unique<std::string>(view.name));
    copy.name = names_.back()->c_str();
    if (e.type == host::ParamCheckBox || e.type == host::ParamInteger) {
      if (e.value_size != 4) {
        error = where + " of type " + std::to_string(e.type) + " has value size " +
                std::to_string(e.value_size) + ", not 4";
        return false;
      }
      view.default_value = static_cast<std::int32_t>(e.default_value);
      view.current = static_cast<std::int32_t>(e.current);
      view.minimum = static_cast<std::int32_t>(e.minimum);
      view.maximum = static_cast<std::int32_t>(e.maximum);
    } else {
      // Every other type is a blob of the value size behind each of the four
      // value words; the host copies all four.
      if (e.value_size < 0 || e.value_size > MaxBlobSize) {
        error = where + " has value size " + std::to_string(e.value_size);
        return false;
      }
      // The array points at the words of the copy, so the loop replaces each plug-in address in
      // place.
      std::intptr_t* words[] = {&copy.default_value, &copy.current, &copy.minimum, &copy.maximum};
      for (std::intptr_t* word : words) {
        const auto* source = reinterpret_cast<const std::uint8_t*>(*word);
        // A null blob is allowed when the value size is zero, since nothing is read from it.
        if (!source && e.value_size > 0) {
          error = where + " has a null value blob";
          return false;
        }
        blobs_.push_back(std::make_unique<std::vector<std::uint8_t>>(source, source + e.value_size));
        *word = reinterpret_cast<std::intptr_t>(blobs_.back()->data());
      }
      if (e.type == host::ParamChoice) {
        std::string why;
        std::vector<std::string> unused;
        // The choice names come from the default blob. The current blob is parsed to check its
        // form and get its selected index; its names are dropped.
        if (!read_choices(reinterpret_cast<const std::uint8_t*>(copy.default_value), e.value_size,
                          view.choices, view.default_choice, why) ||
            !read_choices(reinterpret_cast<const std::uint8_t*>(copy.current), e.value_size, unused,
                          view.current_choice, why)) {
          error = where + " has " + why;
          return false;
        }
      }
    }
    entries_.push_back(copy);
    views_.push_back(view);
  }
  // Set only after the loop, because adding entries can move the vector's storage.
  header_.entries = entries_.empty() ? nullptr : entries_.data();
  return true;
}

bool HostParameters::set(std::string_view name, std::string_view value, std::string& error) {
  // Names are compared with case, and the first of several equal names is the one edited.
  std::size_t i = 0;
  while (i < views_.size() && views_[i].name != name) ++i;
  if (i == views_.size()) {
    error = "the plug-in has no parameter named \"" + std::string(name) + "\"";
    if (!views_.empty()) {
      error += "; its parameters are";
      for (const ParameterView& v : views_) error += " \"" + v.name + "\"";
    }
    return false;
  }
  ParameterView& view = views_[i];
  host::ParameterEntry& entry = entries_[i];
  std::string what = "parameter \"" + view.name + "\"";
  if (view.type == host::ParamCheckBox) {
    std::string v = lower(value);
    // Case is ignored: "ON" gives 1 and "False" gives 0; -1 marks text that is neither.
    int on = v == "1" || v == "true" || v == "on" ? 1 : v == "0" || v == "false" || v == "off" ? 0 : -1;
    if (on < 0) {
      error = what + " is a check box: give 0, 1, true, false, on or off, not '" + std::string(value) + "'";
      return false;
    }
    view.current = on;
  } else if (view.type == host::ParamInteger) {
    long long n = 0;
    if (!parse_int(value, n)) {
      error = what + " takes an integer, not '" + std::string(value) + "'";
      return false;
    }
    // Both bounds are allowed. Comparing before narrowing to 32 bits stops 4294967297 from passing
    // as 1.
    if (n < view.minimum || n > view.maximum) {
      error = what + " takes " + std::to_string(view.minimum) + " to " + std::to_string(view.maximum) +
              ", not " + std::string(value);
      return false;
    }
    view.current = static_cast<std::int32_t>(n);
  } else if (view.type == host::ParamChoice) {
    int chosen = -1;
    for (std::size_t c = 0; c < view.choices.size(); ++c)
      if (view.choices[c] == value) chosen = static_cast<int>(c);
    long long n = 0;
    // An index is tried only when no name matches. With the choices "2" and "4", the value "2"
    // picks the first by name and "1" picks the second by index.
    if (chosen < 0 && parse_int(value, n) && n >= 0 && n < static_cast<long long>(view.choices.size()))
      chosen = static_cast<int>(n);
    if (chosen < 0) {
      error = what + " takes one of";
      for (std::size_t c = 0; c < view.choices.size(); ++c)
        error += " \"" + view.choices[c] + "\" (" + std::to_string(c) + ")";
      error += ", not '" + std::string(value) + "'";
      return false;
    }
    view.current_choice = chosen;
    // Byte 1 of the blob is the selected index. The write goes to the host's own copy, which take
    // accepted only with at least two bytes.
    reinterpret_cast<std::uint8_t*>(entry.current)[1] = static_cast<std::uint8_t>(chosen);
    entry.changed = chosen != view.default_choice ? 1 : 0;
    // Returning here keeps the blob pointer in entry.current from being overwritten by the integer
    // assignment at the end.
    return true;
  } else {
    error = what + " is of type " + std::to_string(view.type) + ", which the host cannot set";
    return false;
  }
  // Only check boxes and integers get here. Setting the default value again puts the changed flag
  // back to 0.
  entry.current = view.current;
  entry.changed = view.current != view.default_value ? 1 : 0;
  return true;
}

}  // namespace hostplugin
