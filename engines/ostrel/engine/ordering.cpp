// Static exchange: the attackers of one square, exchanged cheapest first.
#include "ostrel/engine/ordering.h"

OSTREL_NAMESPACE_BEGIN

namespace {

// Up to 16 attackers a side (more cannot reach one square on a real board;
// extra ones on a garbage board are ignored).
struct Attackers {
  int value[16];
  int count = 0;
  void add(int v) {
    if (count < 16) value[count++] = v;
  }
  // Removes and answers the cheapest attacker.
  int take_cheapest() {
    int best = 0;
    for (int i = 1; i < count; ++i)
      if (value[i] < value[best]) best = i;
    const int v = value[best];
    value[best] = value[--count];
    return v;
  }
};

// Collects the first man on every line from the target (skipping `skip`)
// and every knight, by side.
void collect(const OstrelPosition& p, int target, int skip, Attackers out[2]) {
  const Geometry& g = kGeometry;
  for (int d = 0; d < 8; ++d) {
    const int n = g.ray_length[target][d];
    for (int i = 0; i < n; ++i) {
      const int sq = g.ray[target][d][i];
      if (sq == skip) continue;
      const OstrelSquare s = p.board[sq];
      if (s.piece == NoPiece) continue;
      bool attacks = false;
      if (s.piece == Queen) attacks = true;
      else if (s.piece == (is_diagonal(d) ? Bishop : Rook)) attacks = true;
      else if (i == 0 && s.piece == King) attacks = true;
      else if (i == 0 && s.piece == Pawn && is_diagonal(d))
        attacks = s.side == White ? (d == 6 || d == 7) : (d == 4 || d == 5);
      if (attacks) out[s.side].add(kValue[s.piece]);
      break;
    }
  }
  for (int i = 0; i < g.knight_count[target]; ++i) {
    const int sq = g.knight[target][i];
    const OstrelSquare s = p.board[sq];
    if (s.piece == Knight && sq != skip) out[s.side].add(kValue[Knight]);
  }
}

}  // namespace

// Swap-list exchange on one square.
int ostrel_see(int target, const OstrelPosition& p, int side, int from) {
  Attackers attackers[2];
  collect(p, target, from, attackers);
  int gain[34];
  int depth = 0;
  gain[0] = kValue[p.board[target].piece];
  int on_square = kValue[p.board[from].piece];
  int to_move = side ^ 1;
  while (attackers[to_move].count > 0 && depth < 32) {
    ++depth;
    gain[depth] = on_square - gain[depth - 1];
    on_square = attackers[to_move].take_cheapest();
    to_move ^= 1;
  }
  while (depth > 0) {
    --depth;
    if (-gain[depth + 1] < gain[depth]) gain[depth] = -gain[depth + 1];
  }
  return gain[0];
}

OSTREL_NAMESPACE_END
