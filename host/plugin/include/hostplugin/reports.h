// What a host reads out of the reports: the best move of a main-line
// report and node counts.
#pragma once

#include <cstdint>

#include "interface/host_records.h"

namespace hostplugin {

// The move a main-line report names as best: the first move of its
// principal variation, else of line 0 of its line table, else its first
// root move, each only when its flag makes the block valid and the block is
// not empty.  Answers false when the report names none.
bool best_move(const host::MainlineDisplay& record, host::HostMove& out);

constexpr std::uint64_t node_count(std::uint32_t low, std::uint32_t high) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace hostplugin
