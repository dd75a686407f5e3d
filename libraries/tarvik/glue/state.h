// The one engine of the loaded library.
#pragma once

#include "tarvik/engine/engine.h"

namespace tarvik {

// The library's engine, set up at load with an empty (refused) position
// and its report functions bound to the imported callbacks.
Engine& library_engine();

}  // namespace tarvik
