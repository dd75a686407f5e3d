// The identity answers of the database plug-ins.
#pragma once

#include "endbase/engine/config.h"

ENDBASE_NAMESPACE_BEGIN

inline constexpr const char* kEngineName = kVersion.engine_name;
inline constexpr int kEdition = kVersion.edition;  // Eng21
constexpr int kMemoryFigure = 0;                   // Eng1 writes it into MemoryDisplay

ENDBASE_NAMESPACE_END
