// The parameter list and apply_parameters.
#include "quorrin/glue/parameters.h"

#include <cstdint>

#include "interface/parameters.h"
#include "quorrin/glue/state.h"

// Keeps one static list of three options and copies their values into the engine's settings. The
// entries and the list record are built at load from fresh_entry, and reset_parameter_list
// rebuilds both in place. apply_parameters chooses between marked entries and defaults by two
// flags in the glue state, list_changed and defaults_applied.
QUORRIN_NAMESPACE_BEGIN
namespace {

constexpr std::int32_t NoTricksDefault = 1;
constexpr std::int32_t DrawModeDefault = 0;
constexpr std::int32_t ContemptDefault = 0;
constexpr std::int32_t ContemptLimit = 200;

enum Entry : unsigned { EntryNoTricks = 0, EntryDrawMode = 1, EntryContempt = 2, EntryCount = 3 };


host::ParameterEntry fresh_entry(unsigned i) {
  switch (i) {
    case EntryNoTricks: return host::check_box_parameter("No tricks", NoTricksDefault);
    case EntryDrawMode: return host::check_box_parameter(kVersion.draw_entry_name, DrawModeDefault);
    default:
      return host::integer_parameter("Contempt value", ContemptDefault, -ContemptLimit,
                                     ContemptLimit);
  }
}

// A new entry needs its own fresh_entry call here as well as a larger EntryCount, or its element
// is not set up until a reset.
host::ParameterEntry g_entries[EntryCount] = {fresh_entry(0), fresh_entry(1), fresh_entry(2)};
host::ParameterList g_list = host::make_parameter_list(g_entries);

// Entry i's current value when the list has it and marks it changed.
bool changed_value(unsigned i, std::int32_t& value) {
  if (i >= g_list.entry_count || g_entries[i].changed == 0) return false;
  value = static_cast<std::int32_t>(g_entries[i].current);
  return true;
}

// The engine stores the contempt negated; the one value without a negation
// stays the largest one.
std::int32_t negate(std::int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

}  // namespace

host::ParameterList& parameter_list() { return g_list; }

void reset_parameter_list() {
  for (unsigned i = 0; i < EntryCount; ++i) g_entries[i] = fresh_entry(i);
  g_list = host::make_parameter_list(g_entries);
}

void apply_parameters(GlueState& g) {
  if (g.list_changed != 0) {
    std::int32_t v = 0;
    // An entry that is not marked goes back to its default, not to the value an earlier call
    // stored.
    g.engine.settings.no_tricks = changed_value(EntryNoTricks, v) ? v : NoTricksDefault;
    g.engine.settings.draw_mode = changed_value(EntryDrawMode, v) ? v : DrawModeDefault;
    // A marked contempt of 50 is stored as -50.
    g.engine.settings.contempt = changed_value(EntryContempt, v) ? negate(v) : ContemptDefault;
    // Cleared so that a later call with list_changed at 0 writes the defaults over these values.
    g.defaults_applied = 0;
  } else if (g.defaults_applied == 0) {
    g.engine.settings.no_tricks = NoTricksDefault;
    g.engine.settings.draw_mode = DrawModeDefault;
    g.engine.settings.contempt = ContemptDefault;
    g.defaults_applied = 1;
  }
}

QUORRIN_NAMESPACE_END
