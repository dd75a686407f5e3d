// The host's side of the parameter list: a checked copy of the plug-in's
// list (from Eng13) that the host edits and hands back with Eng14.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interface/host_records.h"

namespace hostplugin {

// One entry as the host shows it.
struct ParameterView {
  std::string name;
  int type = 0;                  // host ParameterType
  std::int32_t value_size = 0;
  std::int32_t default_value = 0;  // types 1 and 2
  std::int32_t current = 0;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::vector<std::string> choices;  // type 5
  int default_choice = 0;            // type 5: selected index of the default blob
  int current_choice = 0;            // type 5: selected index of the current blob
};

// Text of a parameter type ("check box", "integer", "choice", "type N").
std::string parameter_type_name(int type);

class HostParameters {
 public:
  HostParameters() = default;
  HostParameters(const HostParameters&) = delete;
  HostParameters& operator=(const HostParameters&) = delete;

  // Checks the plug-in's list (header size 28, entries of 40 bytes, names
  // whose length matches their text, value sizes of the types, choice
  // blobs that fit their size) and makes the host's own copy of it.
  // Answers false with a message naming the first fault.
  bool take(const host::ParameterList* list, std::string& error);

  const std::vector<ParameterView>& entries() const { return views_; }

  // Sets the current value of the entry named exactly `name` in the copy:
  // type 1 takes 0/1/true/false/on/off, type 2 an integer between its
  // minimum and maximum, type 5 a choice name or index.  The entry's
  // changed flag becomes 1 when the value differs from the default.
  bool set(std::string_view name, std::string_view value, std::string& error);

  // The copy, to hand back with Eng14.
  host::ParameterList* list() { return &header_; }

 private:
  host::ParameterList header_{};
  std::vector<host::ParameterEntry> entries_;
  std::vector<std::unique_ptr<std::string>> names_;
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> blobs_;
  std::vector<ParameterView> views_;
};

}  // namespace hostplugin
