// The fifteen parameters: the list that Eng13 hands out and Eng14 takes
// back, filled from the library's defaults at every start, and the changed
// entries sent to the library before a search.
#pragma once

#include <cstdint>

#include "interface/host_records.h"
#include "tarvik07/glue/state.h"

namespace tarvik_adapter {

constexpr int ParameterCount = 15;
constexpr int OpponentId = 15;             // the one choice entry
constexpr std::int32_t OpponentBlobSize = 31;  // four names and a closing zero

// The list; entry i - 1 is the library's option i.  Its choice blobs are
// static and valid from load on.
host::ParameterList& parameter_list();

// Eng1: every entry's default and current value from the library's
// defaults (GetParameter(id, 1); the list's own defaults without it), no
// entry changed, list unchanged, defaults applied.
void init_tarvik_parameters(TarvikPlugin& p);

// Before a search: the changed entries whose values differ from the
// library's current ones, each kept within its entry's range, or the
// library's defaults once after a request with changed entries.
void send_tarvik_parameters(TarvikPlugin& p);

// Eng14: the host's values taken back; a choice entry counts as changed when
// its selected index differs from the default's.
int take_parameter_list(TarvikPlugin& p, const host::ParameterList* host_list);

}  // namespace tarvik_adapter
