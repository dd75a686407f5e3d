// What the plug-in tells the host about itself, per engine version.
#pragma once

#include <cstdint>

#include "quorrin/engine/config.h"

QUORRIN_NAMESPACE_BEGIN

struct Identity {
  const char* author;
  const char* name;
  std::int32_t rating;
  std::int32_t capabilities;
  bool memory_in_bytes;  // memory figure in bytes instead of rounded kilobytes
};

inline constexpr Identity identity{
    .author = "Oren Talmic",
    .name = kVersion.engine_name,
    .rating = 2400,
    .capabilities = kVersion.capabilities,
    .memory_in_bytes = kVersion.memory_in_bytes,
};

QUORRIN_NAMESPACE_END
