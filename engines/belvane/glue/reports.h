// The engine's moves and scores as the host shows them, and the reports
// 340 to 345 of the plug-in.
#pragma once

#include "belvane/engine/engine.h"
#include "belvane/glue/state.h"
#include "interface/host_records.h"
#include "interface/report.h"

BELVANE_NAMESPACE_BEGIN

// A move between two cells with its flags, as a host move (squares file * 8
// + rank, promotion piece, byte 2 zero).
host::HostMove cells_to_host(int from, int to, std::uint8_t flags);
host::HostMove move_to_host(const BelvaneMove& m);
// An engine score (256 a pawn, mates beyond +-20480) as the host shows it.
host::HostScore score_to_host(std::int16_t s, Score contempt);

void report_new_analysis(GlueState& g);
void report_depth(GlueState& g, int depth);
void report_nodes(GlueState& g);
void report_line_table(GlueState& g);
// 345, at most every 10 s and only after the first 20 s: the hash fill
// sampled one entry in 41.
void report_hash_fill(GlueState& g);
// Forgets the line table and the report state for a new request.
void reset_reports(GlueState& g);
// Fills the engine's listener with this layer's senders.
void attach_reports(GlueState& g);

BELVANE_NAMESPACE_END
