// The one engine of the loaded library and the handlers it reports through.
#pragma once

#include "corvan/engine/engine.h"
#include "corvan/glue/engine_library.h"

CORVAN_NAMESPACE_BEGIN
namespace glue {

struct LibraryState {
  corvan::Engine engine;
  corvan_api::HANDLERTABLE handlers{};
};

// The library's instance, made (keys drawn, parameters at their defaults)
// on first use.
LibraryState& library();

// Connects the engine's report functions to the copied handlers.
void connect_handlers(LibraryState& state);

}  // namespace glue
CORVAN_NAMESPACE_END
