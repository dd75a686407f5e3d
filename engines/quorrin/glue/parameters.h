// The plug-in's parameter list ("No tricks", the draw-score setting and
// "Contempt value") and how its values reach the engine.
#pragma once

#include "quorrin/engine/config.h"
#include "interface/host_records.h"

QUORRIN_NAMESPACE_BEGIN

struct GlueState;

// The static list that Eng13 hands out; valid at any time.
host::ParameterList& parameter_list();

// Puts the list back to its state at load (for tests that run several
// plug-in lifetimes in one process).
void reset_parameter_list();

// Takes the list's values into the glue: the changed entries' values when the
// last Eng14 marked any change, else the defaults (once).
void apply_parameters(GlueState& g);

QUORRIN_NAMESPACE_END
