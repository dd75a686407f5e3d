// The identity answers of an Ostrel plug-in (Eng6, Eng7, Eng8, Eng12).
#pragma once

#include "ostrel/engine/config.h"

OSTREL_NAMESPACE_BEGIN

inline constexpr const char* kAuthor = "Dov Ellamar";
inline constexpr const char* kEngineName = kVersion.engine_name;
inline constexpr int kRating = 2200;
inline constexpr int kCapabilities = 0x2010;

OSTREL_NAMESPACE_END
