// What the entry points ask of the engine: start it with its tables, free
// it, load a request's position and run one of the two search drivers.
#pragma once

#include "core/config.h"
#include "interface/host_records.h"

QUORRIN_NAMESPACE_BEGIN

struct GlueState;

// The glue state of the plug-in's engine instance.
GlueState& glue();

// Allocates the tree record and the tables of the sizes in g.sizes, builds the
// initial position and resets the game state.  Answers false, with nothing
// held and the sizes 0, when the memory cannot be had.
bool engine_start(GlueState& g);

// Frees the tree record and the tables; the sizes become 0.
void engine_free(GlueState& g);

// Sets up the request's position and replays its game moves.  Answers false
// (nothing to search) for a board that cannot be played.
bool load_request_position(GlueState& g, const host::AnalyseRequest& r);

// The single-line and the multi-line driver for the side to move.
int run_single_line(GlueState& g);
int run_multi_line(GlueState& g);

QUORRIN_NAMESPACE_END
