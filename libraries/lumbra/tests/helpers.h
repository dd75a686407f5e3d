// A started engine for tests, and small helpers around it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/engine/engine.h"

namespace lumbra_test {

// An engine with its tables built and the initial position; no files and no
// hash tables unless asked.
inline std::unique_ptr<lumbra::Engine> make_engine() {
  auto e = std::make_unique<lumbra::Engine>();
  lumbra::lumbra_build_tables(e->tables);
  lumbra::lumbra_new_game(*e);
  return e;
}

// Square from its name, "e4" -> 28.
constexpr int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

}  // namespace lumbra_test
