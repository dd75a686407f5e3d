// The library's engine instance.
#include "tarvik/glue/state.h"

#include "tarvik/glue/callbacks.h"

namespace tarvik {
namespace {

// Owns the library's single engine and connects its listener to the imported callbacks through
// thin forwarders. The engine is built during static initialisation, so that position, options and
// listener are set before an exported function is called; a static initialiser in another source
// file must not rely on it.
void report_mainline(const TarvikMove* pv, int count, int score) { DisplayMainline(pv, count, score); }
void report_multiline(const TarvikMove* pv, int count, int score) { DisplayMultiline(pv, count, score); }
void report_current(const TarvikMove* move, int index, int total) { DisplayCurrentMove(move, index, total); }
void report_depth(int depth, int selective) { DisplaySearchDepth(depth, selective); }
void report_nodes(std::uint32_t low, std::uint32_t high) { DisplayNodes(low, high); }

struct Library {
  Engine engine;
  Library() {
    tarvik_clear_position(engine.pos);
    tarvik_default_options(engine.options);
    engine.listener = {report_mainline, report_multiline, report_current, report_depth, report_nodes};
  }
};

Library g_library;

}  // namespace

Engine& library_engine() { return g_library.engine; }

}  // namespace tarvik
