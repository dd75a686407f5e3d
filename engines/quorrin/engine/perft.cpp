// perft over the engine's generators: captures and quiet moves made and
// tested for legality, or the legal evasions when in check.
#include "quorrin/engine/perft.h"

#include <cstdio>
#include <memory>

#include "quorrin/engine/board.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"

QUORRIN_NAMESPACE_BEGIN

std::uint64_t perft(Tree& t, int ply, int side, int depth) {
  if (depth == 0) return 1;
  Move* begin = t.moves + ply * kMaxMoves;
  const bool check = in_check(t, side);
  Move* end = check ? generate_evasions(t, ply, side, begin)
                    : generate_noncaptures(t, ply, side, generate_captures(t, ply, side, begin));
  if (check && depth == 1) return static_cast<std::uint64_t>(end - begin);
  std::uint64_t count = 0;
  for (Move* m = begin; m != end; ++m) {
    make_move(t, ply, *m, side);
    if (check || !king_attacked_after_move(t, ply, side, *m)) count += depth == 1 ? 1 : perft(t, ply + 1, opponent(side), depth - 1);
    unmake_move(t, ply, *m, side);
  }
  return count;
}

QUORRIN_NAMESPACE_END

bool QUORRIN_PERFT_ENTRY(const char* fen, int depth, QuorrinDivideFn divide, void* ctx, std::uint64_t* nodes,
                         char* error, std::size_t error_size) {
  using namespace quorrin;
  if (depth < 0 || depth > kMaxPly - 1) {
    std::snprintf(error, error_size, "depth must be 0 to %d", kMaxPly - 1);
    return false;
  }
  auto tree = std::make_unique<Tree>();
  Tree& t = *tree;
  int side = kWhite;
  if (!load_fen(t, fen, side, error, error_size)) return false;
  if (!divide || depth == 0) {
    *nodes = perft(t, 1, side, depth);
    return true;
  }
  // Per root move: the legal moves of the root and the leaves below each.
  Move* begin = t.moves + kMaxMoves;
  Move* end = in_check(t, side) ? generate_evasions(t, 1, side, begin)
                                : generate_noncaptures(t, 1, side, generate_captures(t, 1, side, begin));
  std::uint64_t total = 0;
  for (Move* m = begin; m != end; ++m) {
    make_move(t, 1, *m, side);
    if (!in_check(t, side)) {
      std::uint64_t n = perft(t, 2, opponent(side), depth - 1);
      char text[6];
      move_to_text(*m, text);
      divide(ctx, text, n);
      total += n;
    }
    unmake_move(t, 1, *m, side);
  }
  *nodes = total;
  return true;
}
