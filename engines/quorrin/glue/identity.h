// What the plug-in tells the host about itself, per engine version.
#pragma once

#include <cstdint>

#include "core/version.h"

namespace quorrin::inline QUORRIN_NS {

struct Identity {
  const char* author;
  const char* name;
  std::int32_t rating;
  std::int32_t capabilities;
  bool memory_in_bytes;  // memory figure in bytes instead of rounded kilobytes
};

inline constexpr Identity identity = kVersion.number == 1
    ? Identity{"Oren Talmic", "Quorrin 1.9", 2400, 0x2010, true}
    : Identity{"Oren Talmic", "Quorrin 2.1", 2400, 0x2050, false};

}  // namespace quorrin::inline QUORRIN_NS
