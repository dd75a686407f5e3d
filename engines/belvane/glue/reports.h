// The engine's moves and scores as the host shows them, and the reports.
#pragma once

#include "belvane/engine/engine.h"
#include "interface/host_records.h"

BELVANE_NAMESPACE_BEGIN

// A move between two cells with its flags, as a host move (squares file * 8
// + rank, promotion piece, byte 2 zero).
host::HostMove cells_to_host(int from, int to, std::uint8_t flags);
host::HostMove move_to_host(const BelvaneMove& m);

BELVANE_NAMESPACE_END
