// The endgame specialists: one side has only its king.
#include <algorithm>
#include <cstdlib>

#include "lumbra/engine/evaluate.h"

namespace lumbra {
namespace {

constexpr int B7 = 49, G7 = 54;

int kind_count(const Position& p, int side, int kind) {
  int n = 0;
  for (int i = 0; i < p.count[side]; ++i) n += p.kind[p.list[side][i]] == kind;
  return n;
}

// Moves a pawn needs to promote, a double step counted as one.
int moves_to_promote(int rank) { return rank == 1 ? 5 : 7 - rank; }

// The weak king cannot catch the pawn (rule of the square), in White's
// orientation.
bool outside_square(const StaticTables& t, int sk, int wk, int pawn, bool strong_to_move) {
  const int f = file_of(pawn);
  const int promotion = 56 + f;
  const int reach = t.distance.king[wk][promotion] - (strong_to_move ? 0 : 1);
  const bool own_king_in_the_way = file_of(sk) == f && rank_of(sk) > rank_of(pawn);
  return reach > moves_to_promote(rank_of(pawn)) && !own_king_in_the_way;
}

int mirrored(int sq, int strong) { return strong == White ? sq : sq ^ 56; }

int pawn_endgame(const Position& p, const StaticTables& t, int strong) {
  const int weak = opponent(strong);
  const int sk = king_square(p, strong);
  const int wk = king_square(p, weak);
  const bool strong_to_move = p.side == strong;
  int pawns = 0;
  int last = -1;
  for (int i = 0; i < p.count[strong]; ++i)
    if (p.kind[p.list[strong][i]] == Pawn) {
      ++pawns;
      last = p.list[strong][i];
    }
  if (pawns == 1) {
    const int rank = own_rank(strong, last);
    if (lumbra_kpk_wins(strong, sk, wk, last, strong_to_move))
      return 10 * t.distance.king[wk][last] + 50 * rank + 400;
    return 5 * (t.distance.king[wk][last] - t.distance.king[sk][last]) + 10;
  }
  int sum = 0;
  for (int i = 0; i < p.count[strong]; ++i) {
    const int sq = p.list[strong][i];
    if (p.kind[sq] != Pawn) continue;
    const int rank = own_rank(strong, sq);
    sum += Values[Pawn] + 10 * rank;
    if (outside_square(t, mirrored(sk, strong), mirrored(wk, strong), mirrored(sq, strong), strong_to_move))
      sum += 300 + 40 * rank;
  }
  return sum + 2 * (t.distance.king[wk][last] - t.distance.king[sk][last]);
}

int piece_endgame(const Position& p, const StaticTables& t, int strong, bool& draw) {
  const int weak = opponent(strong);
  const int sk = king_square(p, strong);
  const int wk = king_square(p, weak);
  const int pieces = p.nonpawn[strong];
  const int kings_apart = t.distance.king[sk][wk];
  const int knights = kind_count(p, strong, Knight);
  const int bishops = kind_count(p, strong, Bishop);
  const int centre = CentreValue[rank_of(wk)][file_of(wk)];
  if (knights == 1 && bishops == 1 && pieces == Values[Knight] + Values[Bishop]) {
    // Knight and bishop: the defending king goes to a corner of the bishop's colour.
    int bishop = -1;
    for (int i = 0; i < p.count[strong]; ++i)
      if (p.kind[p.list[strong][i]] == Bishop) bishop = p.list[strong][i];
    const bool dark = t.distance.square_colour[bishop] == 0;
    const int c1 = dark ? A1 : H1;
    const int c2 = dark ? H8 : A8;
    const int corner = std::min(t.distance.king[wk][c1], t.distance.king[wk][c2]);
    return pieces + 500 - 2 * kings_apart - centre - 16 * corner;
  }
  if (knights * Values[Knight] == pieces && knights <= 2) {
    draw = true;
    return 0;
  }
  if (pieces <= Values[Bishop]) return 0;
  return pieces + 500 - 2 * kings_apart - centre;
}

}  // namespace

bool lumbra_special_endgame(const Position& p) {
  for (int strong = 0; strong < 2; ++strong) {
    const int weak = opponent(strong);
    if (p.count[weak] == 1 && (p.pawn_material[strong] == 0 || p.nonpawn[strong] == 0)) return true;
  }
  return false;
}

int lumbra_evaluate_endgame(const Position& p, const StaticTables& t, bool& draw) {
  draw = false;
  int strong = White;
  if (p.count[White] == 1) strong = Black;
  if (p.count[strong] == 1) {
    draw = true;
    return 0;
  }
  const int score = p.pawn_material[strong] == 0 ? piece_endgame(p, t, strong, draw) : pawn_endgame(p, t, strong);
  return clamp_evaluation(strong == p.side ? score : -score);
}

bool lumbra_kpk_wins(int strong, int strong_king, int weak_king, int pawn, bool strong_to_move) {
  // In White's orientation.
  const int sk = mirrored(strong_king, strong);
  const int wk = mirrored(weak_king, strong);
  const int ps = mirrored(pawn, strong);
  const int f = file_of(ps);
  const int r = rank_of(ps);
  auto distance = [](int a, int b) {
    return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b)));
  };
  // The pawn is lost at once.
  if (!strong_to_move && distance(wk, ps) == 1 && distance(sk, ps) > 1) return false;
  // The weak king cannot catch it.
  const int promotion = 56 + f;
  const int reach = distance(wk, promotion) - (strong_to_move ? 0 : 1);
  if (reach > moves_to_promote(r) && !(file_of(sk) == f && rank_of(sk) > r)) return true;
  if (f == 0 || f == 7) {
    // A rook pawn: only with the strong king on the key squares beside its
    // promotion path and the defender away from the corner.
    const int key = f == 0 ? B7 : G7;
    if ((sk == key || sk == key + 8) && distance(wk, promotion) > 1) return true;
    return false;
  }
  // Key squares: two ranks in front of a pawn up to its fourth rank, one and
  // two ranks in front of it beyond.
  const int low = r <= 3 ? r + 2 : r + 1;
  const int high = r <= 3 ? r + 2 : std::min(r + 2, 7);
  return std::abs(file_of(sk) - f) <= 1 && rank_of(sk) >= low && rank_of(sk) <= high;
}

}  // namespace lumbra
