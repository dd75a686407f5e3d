// The fixed answers of the Belvane 3 plug-in.
#pragma once

#include "belvane/engine/config.h"

BELVANE_NAMESPACE_BEGIN

inline constexpr const char* kAuthor = "Piet Vandro";
inline constexpr const char* kEngineName = "Belvane 3.2";
inline constexpr int kRating = 2450;
inline constexpr int kCapabilities = 0x3070;

BELVANE_NAMESPACE_END
