// Perft over the engine's own generator and make, and its entry for the perft tool.
#include "perft.h"

#include <cstddef>
#include <cstdio>

#include "fen.h"
#include "make.h"
#include "movegen.h"
#include "perft_engine.h"

// Counts the leaves of the move tree to a fixed depth, which exercises the generator and the make
// together. The tool's entry parses the FEN and either counts the whole tree at once or one root
// move at a time. The counts rest on the make refusing illegal moves that the generator lists.
OSTREL_NAMESPACE_BEGIN

namespace {

// Expects a depth of at least 1: a 0 would still be expanded by one ply, so ostrel_perft answers
// that case itself.
void perft_node(const OstrelPosition& p, int depth, bool check, PerftResult& result) {
  MoveList list;
  ostrel_generate(p, list, Ordering{});
  for (int i = 0; i < list.count; ++i) {
    // Playing on a copy means no move has to be taken back.
    OstrelPosition child = p;
    if (!ostrel_make_move(child, list.entry[i].move)) continue;
    // Keeps the first fault and the move that led to it; counting goes on.
    if (check && !result.fault) {
      if (const char* fault = ostrel_position_fault(child)) {
        result.fault = fault;
        result.fault_move = list.entry[i].move;
      }
    }
    if (depth <= 1)
      ++result.nodes;
    else
      perft_node(child, depth - 1, check, result);
  }
}

}  // namespace

// Recursive leaf count; depth 0 counts the position itself.
void ostrel_perft(const OstrelPosition& p, int depth, bool check, PerftResult& result) {
  if (depth <= 0) {
    ++result.nodes;
    return;
  }
  perft_node(p, depth, check, result);
}

OSTREL_NAMESPACE_END

#define OSTREL_PERFT_NAME_(v) ostrel##v##_perft
#define OSTREL_PERFT_NAME(v) OSTREL_PERFT_NAME_(v)

// The perft tool's entry: FEN in, leaf count out, optionally divided by root move.
bool OSTREL_PERFT_NAME(OSTREL_VERSION)(const char* fen, int depth, PerftTextDivideFn divide, void* ctx,
                                       std::uint64_t* nodes, char* error, std::size_t error_size) {
  using namespace ostrel;
  OstrelPosition root;
  if (!ostrel_parse_fen(fen, root, error, error_size)) return false;
  if (depth < 0) {
    std::snprintf(error, error_size, "depth must not be negative");
    return false;
  }
  std::uint64_t total = 0;
  // Depth 0 has no root moves to divide by, so the callback is skipped and the count is 1.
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
      // With depth 1 this passes 0, and each legal root move reports 1.
      ostrel_perft(child, depth - 1, false, result);
      char text[8];
      ostrel_move_text(list.entry[i].move, text);
      divide(ctx, text, result.nodes);
      total += result.nodes;
    }
  }
  *nodes = total;
  return true;
}
