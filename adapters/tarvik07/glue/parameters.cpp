// The parameter list and its values.
#include "tarvik07/glue/parameters.h"

#include <algorithm>

#include "interface/parameters.h"

namespace tarvik_adapter {
namespace {

// Keeps the plug-in's one parameter list and moves its values between host and library. A start
// fills it from the library's defaults, take_parameter_list takes the host's values back, and the
// next request sends the changed entries on. Two flags steer this: list_changed says that the
// host's list holds changes, defaults_applied that the library runs on its own defaults. Positions
// matter: the entry at index i is the library's option i + 1, so "Pawn value" at index 4 is option
// 5.
host::ParameterEntry g_entries[ParameterCount] = {
    host::integer_parameter("Middlegame mobility", 32, 0, 100),
    host::integer_parameter("Endgame mobility", 16, 0, 100),
    host::integer_parameter("Weight king safety", 8, 0, 50),
    host::integer_parameter("Weight pawn structure", 4, 0, 50),
    host::integer_parameter("Pawn value", 110, 0, 200),
    host::integer_parameter("Knight value", 427, 0, 800),
    host::integer_parameter("Bishop value", 433, 0, 800),
    host::integer_parameter("Rook value", 685, 0, 1500),
    host::integer_parameter("Queen value", 1320, 0, 3000),
    host::check_box_parameter("Detect piece threat", 1),
    host::check_box_parameter("Single move extension", 0),
    host::check_box_parameter("Futility cutoff 1 ply", 0),
    host::check_box_parameter("Futility cutoff 2 ply", 0),
    host::check_box_parameter("Hashtable learning", 1),
    host::choice_parameter("Opponent", OpponentBlobSize),
};
// The list's own defaults, for a library without GetParameter.
constexpr std::int32_t OwnDefaults[ParameterCount] = {32, 16, 8, 4, 110, 427, 433, 685, 1320, 1, 0, 0, 0, 1, 3};

host::ParameterList g_list = host::make_parameter_list(g_entries);

constexpr int OpponentChoices = 4;

// Default, current, minimum and maximum of "Opponent".
std::uint8_t g_blobs[4][OpponentBlobSize];

void write_opponent_blob(std::uint8_t* blob, std::uint8_t selected) {
  host::write_choice_blob(blob, OpponentBlobSize, selected, {"Belvane", "Corvan", "Morvek", "Other"});
}

// The blobs exist from load on, so that Eng13 and Eng14 before Eng1 and
// after Eng2 find a valid entry.
struct AttachBlobs {
  // Must stay below g_entries: statics of one file are initialised in order, and the entries' own
  // initialisers could otherwise overwrite the attached blobs.
  AttachBlobs() {
    for (std::uint8_t* blob : g_blobs) write_opponent_blob(blob, 3);
    host::attach_choice_blobs(g_entries[OpponentId - 1], g_blobs[0], g_blobs[1], g_blobs[2], g_blobs[3]);
  }
} g_attach_blobs;

// The value the library takes for an entry: the selected index of the
// choice (at most the last choice), else the current integer kept within
// the entry's range.
int entry_value(const host::ParameterEntry& e) {
  if (e.type == host::ParamChoice) {
    const std::uint8_t* blob = host::parameter_blob(e.current);
    // A selected index of 7 is sent as 3, and an entry without a blob as 0.
    return blob ? std::min<int>(blob[host::ChoiceSelectedByte], OpponentChoices - 1) : 0;
  }
  const auto value = static_cast<std::int32_t>(e.current);
  const auto low = static_cast<std::int32_t>(e.minimum);
  const auto high = static_cast<std::int32_t>(e.maximum);
  // std::clamp needs low <= high, so a maximum below the minimum is raised to it. A pawn value of
  // 250 becomes 200.
  return std::clamp(value, low, std::max(low, high));
}

}  // namespace

host::ParameterList& parameter_list() { return g_list; }

void init_tarvik_parameters(TarvikPlugin& p) {
  const auto get = p.fn<tarvik::GetParameterFn>(FnGetParameter);
  for (int id = 1; id <= ParameterCount; ++id) {
    host::ParameterEntry& e = g_entries[id - 1];
    const int v = get ? get(id, 1) : OwnDefaults[id - 1];
    e.changed = 0;
    if (e.type == host::ParamChoice) {
      // Rewrites all four blobs, then puts the library's default into the first two only; minimum
      // and maximum keep index 3.
      for (std::uint8_t* blob : g_blobs) write_opponent_blob(blob, 3);
      g_blobs[0][host::ChoiceSelectedByte] = static_cast<std::uint8_t>(v);
      g_blobs[1][host::ChoiceSelectedByte] = static_cast<std::uint8_t>(v);
    } else {
      e.default_value = v;
      e.current = v;
    }
  }
  p.list_changed = 0;
  p.defaults_applied = 1;
}

void send_tarvik_parameters(TarvikPlugin& p) {
  const auto get = p.fn<tarvik::GetParameterFn>(FnGetParameter);
  const auto set = p.fn<tarvik::SetParameterFn>(FnSetParameter);
  if (p.list_changed != 0 && get && set) {
    for (int id = 1; id <= ParameterCount; ++id) {
      const host::ParameterEntry& e = g_entries[id - 1];
      if (e.changed == 0) continue;
      const int value = entry_value(e);
      // list_changed is not reset here, so the same entries can come by again on later requests;
      // asking for the current value first avoids setting it anew.
      if (value != get(id, 0)) set(id, value);
    }
    p.defaults_applied = 0;
  } else if (p.defaults_applied == 0) {
    // Runs once after the list has gone back to unchanged; the flag set below keeps later requests
    // out until changes are sent again.
    if (set) set(0, 0);
    p.defaults_applied = 1;
  }
}

int take_parameter_list(TarvikPlugin& p, const host::ParameterList* host_list) {
  return host::eng14_parameter_list(g_list, host_list, p.list_changed, host::BlobChangeRule::CompareSelectedIndex);
}

}  // namespace tarvik_adapter
