// Engine moves and scores as the host shows them.  The plug-in's listener
// (state.h), which sends the reports, is defined in reports.cpp.
#pragma once

#include "interface/host_records.h"
#include "interface/report.h"
#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

host::HostMove ostrel_move_to_host(OstrelMove m);
host::HostScore ostrel_score_to_host(int score);

OSTREL_NAMESPACE_END
