// The engine's entry for the perft tool: the position through the request
// path, as a host's request would be loaded, then the engine's own perft.
// The build names the entry (OSTREL_PERFT_ENTRY) as it registers it.
#include <cstdio>

#include "interface/perft.h"
#include "ostrel/engine/makemove.h"
#include "ostrel/engine/movegen.h"
#include "ostrel/engine/perft.h"
#include "ostrel/glue/reports.h"
#include "ostrel/glue/request.h"

bool OSTREL_PERFT_ENTRY(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                        std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace ostrel;
  if (depth < 0) {
    std::snprintf(error, error_size, "depth must not be negative");
    return false;
  }
  LoadedRequest loaded;
  if (const char* why = ostrel_load_request(position, loaded)) {
    std::snprintf(error, error_size, "%s", why);
    return false;
  }
  const OstrelPosition& root = loaded.position;
  std::uint64_t total = 0;
  if (!divide || depth == 0) {
    PerftResult result;
    ostrel_perft(root, depth, false, result);
    total = result.nodes;
  } else {
    MoveList list;
    ostrel_generate(root, list, Ordering{});
    for (int i = 0; i < list.count; ++i) {
      OstrelPosition child = root;
      if (!ostrel_make_move(child, list.entry[i].move)) continue;
      PerftResult result;
      ostrel_perft(child, depth - 1, false, result);
      divide(ctx, ostrel_move_to_host(list.entry[i].move), result.nodes);
      total += result.nodes;
    }
  }
  *nodes = total;
  return true;
}
