// The engine's listener filled in: the report senders of the plug-in and the
// conversions of engine moves and scores into host values.  Every sender but
// the one of report 341 stays silent (writes nothing, sends nothing) once the
// stop flag is set.
#pragma once

#include <cstdint>

#include "interface/host_records.h"
#include "interface/report.h"
#include "quorrin/engine/search/search.h"

QUORRIN_NAMESPACE_BEGIN

struct GlueState;

// Engine move word -> HostMove: squares with their halves swapped, byte 2
// zero, the promotion piece in host code.
host::HostMove move_to_host(std::uint32_t move);

// Engine score -> (value, kind): mate distance in moves beyond the mate band,
// otherwise centipawns with a score equal to the contempt sent as 0.
host::HostScore score_to_host(std::int32_t score, std::int32_t contempt);

// 341: the main-line record as the last report left it; never silenced.
void report_new_analysis(GlueState& g);

// 344: the new iteration depth (whatever the depth).
void report_depth(GlueState& g, int depth);

// 342: the root move now searched; sent only beyond depth 5, written always.
void report_current_move(GlueState& g, std::uint32_t move, int number, int count);

// 343: the node count; sent only beyond depth 5.
void report_nodes(GlueState& g, std::uint64_t nodes);

// 340 with one best line (flags 0x10011).  Answers Func3's result, 0 when silent.
int report_best_line(GlueState& g, const std::uint32_t* moves, int count, std::int32_t score);

// One line of the multi-line analysis merged into the line table, with 340
// when the display changed.  `depth` is the iteration number.
void merge_line(GlueState& g, const std::uint32_t* moves, int count, std::int32_t score,
                int depth);

// Seconds since the search started, by the tick counter.
std::uint32_t search_seconds(const GlueState& g);

// The engine's listener that sends these reports for the plug-in.
SearchListener search_listener(GlueState& g);

QUORRIN_NAMESPACE_END
