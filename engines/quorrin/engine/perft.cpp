// perft over the engine's generators: captures and quiet moves made and
// tested for legality, or the legal evasions when in check.
#include "quorrin/engine/perft.h"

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
