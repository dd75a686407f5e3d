// The solver's entry for the perft tool: the position through the request
// path, as a host's request would be loaded, then the solver's own perft.
#include <cstdio>
#include <memory>

#include "interface/perft.h"
#include "zugrin/engine/makemove.h"
#include "zugrin/engine/movegen.h"
#include "zugrin/engine/perft.h"
#include "zugrin/glue/reports.h"
#include "zugrin/glue/request.h"

bool zugrin_perft(const host::AnalyseRequest& position, int depth, PerftDivideFn divide, void* ctx,
                  std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace zugrin;
  auto s = std::make_unique<ZugrinSolver>();
  if (const char* why = zugrin_set_up_position(*s, position)) {
    std::snprintf(error, error_size, "%s", why);
    return false;
  }
  bool ok = true;
  std::uint64_t total = 0;
  if (depth == 0) {
    total = 1;
  } else {
    zugrin_build_root_list(*s);
    for (int i = 0; i < s->root_count && ok; ++i) {
      zugrin_make(*s, i);
      std::uint64_t n = zugrin_perft_count(*s, depth - 1, false, ok);
      zugrin_unmake(*s, i);
      total += n;
      if (divide) divide(ctx, zugrin_host_move(s->moves[i]), n);
    }
  }
  if (!ok) {
    std::snprintf(error, error_size, "the move list ran full at this depth");
    return false;
  }
  *nodes = total;
  return true;
}
