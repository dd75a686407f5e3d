// Table preparation and the evaluation rebuilt from the board.
#include "corvan/engine/evaluate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Builds square tables and a base score for a position, so that a node's evaluation is a sum of
// men, file terms, tempo and pull. prepare_root fixes the root side and tempo, then runs
// prepare_tables, then file_terms and full_eval, which read the tables and so must come after. The
// tables hold values for empty squares too, so a man's value on another square can be read without
// a rebuild. Table and base amounts are summed in White's view, and full_eval turns the total to
// the side to move. static_score then limits a node's stored value when a side cannot win.
CORVAN_NAMESPACE_BEGIN

namespace {

// First index of t.square. square_value reads the same table with kind - KindPawn, so the two
// orders must agree.
constexpr int Pawn = 0, Knight = 1, Bishop = 2, Rook = 3, Queen = 4, King = 5;

// Index 0 is White and 1 is Black, the order side_index gives.
struct Counts {
  int pawns[2], knights[2], bishops[2], rooks[2], queens[2];
  int pieces_value[2];  // base values, kings and pawns left out
  int material;         // M
};

// Kings and pawns are left out, so 0 means a side with a bare king or a king and pawns.
int pieces_of(const Counts& c, int s) { return c.knights[s] + c.bishops[s] + c.rooks[s] + c.queens[s]; }

Counts count_men(const Engine& e, const Node& node) {
  Counts c{};
  const Position& p = e.pos;
  for (int s = 0; s < 2; ++s) {
    const int side = s == 0 ? 1 : -1;
    c.pawns[s] = p.type_count[type_of(KindPawn, side)];
    c.knights[s] = p.type_count[type_of(KindKnight, side)];
    c.bishops[s] = p.type_count[type_of(KindBishop, side)];
    c.rooks[s] = p.type_count[type_of(KindRook, side)];
    c.queens[s] = p.type_count[type_of(KindQueen, side)];
    c.pieces_value[s] = p.piece_material[s];
  }
  if constexpr (kVersion.captured_queen_rule) {
    // A queen just taken by a side that still has one: that queen is left
    // out, so the preparation does not see the exchange half done.
    if (node.captured != EmptyMan && kind_of_type(p.men[node.captured].type) == KindQueen) {
      // node.side is to move, so -node.side made the capture. Its queen leaves both the count and
      // the value, and M below drops with it, so the phase and the king weights are chosen as if
      // the queens were already traded.
      const int s = side_index(-node.side);
      if (c.queens[s] > 0) {
        --c.queens[s];
        c.pieces_value[s] -= ValueQueen;
      }
    }
  }
  c.material = c.pieces_value[0] + c.pieces_value[1];
  return c;
}

// Closeness of a king to the 2x2 block whose upper right square is the target. With target 0x44,
// the squares 0x33, 0x34, 0x43 and 0x44 all give u = v = 0 and score 7. A corner such as 0x00 has
// u = v = 3 and gets 2 instead of the 1 the formula would give.
int base_king(int square, int target) {
  const int dr = rank_of(square) - rank_of(target);
  const int df = file_of(square) - file_of(target);
  const int u = dr >= 0 ? dr : -dr - 1;
  const int v = df >= 0 ? df : -df - 1;
  if (u == 3 && v == 3) return 2;
  return std::max(0, 7 - u - v);
}

// Men squares of a kind and side.
int men_of(const Position& p, int kind, int side, int* squares) {
  int n = 0;
  const int s = side_index(side);
  const int first = s == 0 ? 0 : MenPerSide;
  // mask &= mask - 1 clears the lowest set bit, so each man still on the board is visited once, in
  // index order. The caller's array must have room for all men found.
  for (unsigned mask = p.on_board[s]; mask != 0; mask &= mask - 1) {
    const Man& m = p.men[first + __builtin_ctz(mask)];
    if (kind_of_type(m.type) == kind) squares[n++] = m.square;
  }
  return n;
}

// An off-board square answers false, so callers may step off the edge without testing first.
bool pawn_on(const Position& p, int square, int side) {
  if (!on_board(square)) return false;
  const int man = p.board[square];
  return man != EmptyMan && p.men[man].side == side && man_kind(p, man) == KindPawn;
}

bool is_pawn(const Position& p, int square) {
  if (!on_board(square)) return false;
  const int man = p.board[square];
  return man != EmptyMan && man_kind(p, man) == KindPawn;
}

// Squares a slider reaches from `square`, stopping at pawns (a pawn square counts).
int pawn_mobility(const Position& p, int square, const int* steps, int n) {
  int count = 0;
  for (int i = 0; i < n; ++i)
    for (int to = square + steps[i]; on_board(to); to += steps[i]) {
      ++count;
      // Only pawns end a ray. Pieces are looked through, so the count depends on the pawn skeleton
      // alone.
      if (is_pawn(p, to)) break;
    }
  return count;
}

// Rank index of a square seen from `side`'s first rank.
int relative_rank(int square, int side) { return side > 0 ? rank_of(square) : 7 - rank_of(square); }

}  // namespace

// Works from the pawn counts per file, not from pawn squares, and needs the amounts that
// prepare_tables has stored. With pawn structure off, only the rook terms remain.
int file_terms(const Engine& e, int side) {
  const Position& p = e.pos;
  const EvalTables& t = e.tables;
  const int s = side_index(side);
  const int o = 1 - s;
  int total = 0;
  if (t.pawn_structure) {
    for (int f = 0; f < 8; ++f) {
      const int n = p.pawns_on_file[s][f];
      if (n == 0) continue;
      const bool left = f > 0 && p.pawns_on_file[s][f - 1] > 0;
      const bool right = f < 7 && p.pawns_on_file[s][f + 1] > 0;
      if (!left && !right) {
        // A single isolated pawn costs the amount of its file. Two or more cost a flat amount
        // each, so a doubled pair pays 2 * IsolatedPerPawnDoubled.
        total -= n == 1 ? t.isolated[f] : IsolatedPerPawnDoubled * n;
        // The stored amount is zero or negative, so subtracting it raises the total. It matters
        // when the neighbouring pawns vanish after the tables were built: the pawn is then charged
        // as isolated and no longer as backward too.
        total -= t.backward[s][f];  // backward amounts given back
      }
      if ((f == 3 || f == 4) && n >= 2) total -= DoubledCentre * n;
    }
  }
  int rooks[8];
  const int count = men_of(p, KindRook, side, rooks);
  for (int i = 0; i < count; ++i) {
    const int f = file_of(rooks[i]);
    // An own pawn on the file rules out both rook bonuses. Without one, the file is open if the
    // enemy has no pawn there either, else half open.
    if (p.pawns_on_file[s][f] != 0) continue;
    total += p.pawns_on_file[o][f] == 0 ? t.rook_open : t.rook_half_open;
  }
  return total;
}

// Needs e.root_side to be set, because the contempt in base depends on it. After the clearing
// below, the blocks add their shares with += or -=, so several can meet on one square, as passed
// pawns and king placement do in the king table.
void prepare_tables(Engine& e, const Node& node) {
  const Position& p = e.pos;
  EvalTables& t = e.tables;
  const Counts c = count_men(e, node);
  const int M = c.material;
  const bool middlegame = M >= MiddlegameMaterial;
  const bool king_safety = e.params[ParamKingSafety] != 0;
  const bool structure = e.params[ParamPawnStructure] != 0;

  std::memset(t.square, 0, sizeof t.square);
  std::memset(t.flags, 0, sizeof t.flags);
  std::memset(t.backward, 0, sizeof t.backward);
  for (int type = 0; type < TypeCount; ++type) t.type_value[type] = type_value(type);
  t.material = M;
  t.pawn_structure = structure;
  for (int f = 0; f < 8; ++f) t.isolated[f] = middlegame ? IsolatedMiddlegame[f] : IsolatedEndgame;

  // Contempt: a draw looks worse to the side that computes.
  int base = e.root_side * e.params[ParamContempt];

  // King activity and weights.
  bool active[2] = {false, false};
  if (!middlegame)
    for (int s = 0; s < 2; ++s) {
      const int o = 1 - s;
      // A king becomes active once the enemy has no queen, or has queens but no other piece to
      // help them.
      active[s] = c.queens[o] == 0 || pieces_of(c, o) == c.queens[o];
    }
  t.endgame = active[0] && active[1];
  int weight[2];
  for (int s = 0; s < 2; ++s) {
    // The weight multiplies base_king, which is highest near the target. A negative weight
    // therefore drives the king from the centre, twice as hard while the enemy has a queen, and a
    // positive one draws it in.
    if (middlegame) weight[s] = c.queens[1 - s] > 0 ? -12 : -6;
    else weight[s] = active[s] ? (M < EndgameStep ? 7 : 0) : -6;
  }
  if (!king_safety) weight[0] = weight[1] = 0;
  int target[2] = {0x44, 0x44};

  const bool lone[2] = {pieces_of(c, 0) == 0, pieces_of(c, 1) == 0};
  const bool any_lone = lone[0] || lone[1];
  const int S = c.pieces_value[0] - c.pieces_value[1];
  // S is the balance of pieces alone and D adds the pawns, both from White's view.
  int D = S + ValuePawn * (c.pawns[0] - c.pawns[1]);
  int pawn_bonus[2] = {0, 0};
  bool opposite_bishops = false;

  if (!middlegame) {
    if (c.pawns[0] <= 1 && S > 0 && S < 350) {
      // Takes the last pawn out of D, which then shows what would be left if that pawn fell. The
      // changed D is used again for the bishops and the passed pawns below.
      if (c.pawns[0] == 1) D -= ValuePawn;
      if (D > 0) {
        // Base loses three quarters of the lead and the pawn value gains the same. With D = 320
        // that is 240: while the single pawn lives the two cancel, and once it is captured only 80
        // of the lead remains.
        base -= 3 * D / 4;
        pawn_bonus[0] += 3 * D / 4;
      }
    } else if (c.pawns[1] <= 1 && S < 0 && S > -350) {
      if (c.pawns[1] == 1) D += ValuePawn;
      if (D < 0) {
        base += 3 * (-D) / 4;
        pawn_bonus[1] += 3 * (-D) / 4;
      }
    }
    // With the pieces about level and at most one pawn each, a pawn facing a knight or bishop is
    // worth 50 less, since the minor piece can be given up for it.
    if (c.pawns[0] <= 1 && c.pawns[1] <= 1 && S > -50 && S < 50)
      for (int s = 0; s < 2; ++s)
        if (c.pawns[s] == 1 && c.knights[1 - s] + c.bishops[1 - s] > 0) pawn_bonus[s] -= 50;
    // Targets of active kings.
    const int n = c.pawns[0] + c.pawns[1];
    if (n > 0) {
      int files = 0, ranks = 0;
      for (int side : {1, -1}) {
        int squares[16];
        const int k = men_of(p, KindPawn, side, squares);
        for (int i = 0; i < k; ++i) {
          files += file_of(squares[i]);
          // White ranks are averaged with 7 and Black ranks with 0, so the centre lies halfway to
          // promotion. A lone white pawn on 0x34 gives a sum of 3 + 7 = 10, R = 11 / 2 = 5 and F =
          // 4, so centre is 0x54. White's active king then aims at 0x64 and Black's at 0x44.
          ranks += rank_of(squares[i]) + (side > 0 ? 7 : 0);
        }
      }
      const int F = (files + n - 1) / n;
      const int R = (ranks + 2 * n - 1) / (2 * n);
      const int centre = std::min(R, 7) * 16 + std::min(F, 7);
      if (active[0]) target[0] = rank_of(centre) < 7 ? centre + 16 : centre;
      if (active[1]) target[1] = rank_of(centre) > 0 ? centre - 16 : centre;
    } else if (S > 50) {
      // No pawns are left and White is ahead: Black's king is drawn to the centre, while White's
      // target becomes the square of Black's king. The next branch mirrors this.
      weight[1] = king_safety ? 8 : 0;
      target[0] = king_square(p, -1);
      if (S > 400) base += 20;
    } else if (S < -50) {
      weight[0] = king_safety ? 8 : 0;
      target[1] = king_square(p, 1);
      if (S < -400) base -= 20;
    }
    if (D != 0 && c.bishops[0] == 1 && c.bishops[1] == 1) {
      int wb[2], bb[2];
      men_of(p, KindBishop, 1, wb);
      men_of(p, KindBishop, -1, bb);
      // File plus rank is odd on one square colour and even on the other, so differing parities
      // mean bishops that never meet.
      const int wc = (file_of(wb[0]) + rank_of(wb[0])) & 1;
      const int bc = (file_of(bb[0]) + rank_of(bb[0])) & 1;
      if (wc != bc) {
        pawn_bonus[0] -= 10;
        pawn_bonus[1] -= 10;
        // Set only when the two bishops are the last pieces. With others on the board just the
        // small pawn deduction applies.
        opposite_bishops = M == 2 * kVersion.bishop_value;
      }
    }
    if (c.queens[0] > 0 && c.queens[1] > 0) {
      pawn_bonus[0] -= 10;
      pawn_bonus[1] -= 10;
    }
  }
  if (!middlegame || kVersion.lone_king_any_phase) {
    if (lone[0]) base -= kVersion.lone_king_penalty;
    if (lone[1]) base += kVersion.lone_king_penalty;
  }
  // Bishop pair.
  for (int s = 0; s < 2; ++s)
    if (c.bishops[s] >= 2) {
      const int side = s == 0 ? 1 : -1;
      // Every bishop gains the bonus and base takes one back, so a pair nets one bonus. If one
      // bishop is captured, the other's gain and the base share cancel, and the pair bonus is gone
      // without new tables.
      t.type_value[type_of(KindBishop, side)] += BishopPair;
      base -= side * BishopPair;
    }
  // current_type_value adds or removes this same amount when the last piece leaves, or a piece
  // returns, after the tables were built.
  if (M == 0) pawn_bonus[0] += PawnEndingPawnBonus, pawn_bonus[1] += PawnEndingPawnBonus;
  t.type_value[type_of(KindPawn, 1)] += pawn_bonus[0];
  t.type_value[type_of(KindPawn, -1)] += pawn_bonus[1];

  // The first match wins. M == 0 must be asked before any_lone, because without pieces both sides
  // count as lone.
  const int* passed = middlegame ? PassedMiddlegame
                      : M == 0 ? PassedPawnEnding
                      : opposite_bishops ? PassedOppositeBishops
                      : any_lone ? PassedLoneKing
                                 : PassedEndgame;

  // Pawn ranks per file: lowest and highest of each side.
  int low[2][8], high[2][8];
  // 8 and -1 mark a file without pawns. They lie outside the ranks 0 to 7, so comparisons such as
  // low <= r fail by themselves on an empty file.
  for (int s = 0; s < 2; ++s)
    for (int f = 0; f < 8; ++f) low[s][f] = 8, high[s][f] = -1;
  for (int side : {1, -1}) {
    int squares[16];
    const int k = men_of(p, KindPawn, side, squares);
    const int s = side_index(side);
    for (int i = 0; i < k; ++i) {
      const int f = file_of(squares[i]), r = rank_of(squares[i]);
      low[s][f] = std::min(low[s][f], r);
      high[s][f] = std::max(high[s][f], r);
    }
  }

  // Pawn tables, passed-pawn squares, pawn analysis marks.
  bool passed_square[2][128] = {};
  for (int sq = 0; sq < 128; ++sq) {
    if (!on_board(sq)) continue;
    const int f = file_of(sq), r = rank_of(sq);
    for (int side : {1, -1}) {
      const int s = side_index(side);
      const int o = 1 - s;
      const int i = table_index(side, sq);
      int& v = t.square[Pawn][i];
      // Advance is worth 2 a rank: White gets 0 on rank index 1 and 10 on index 6, Black the
      // reverse.
      if (r >= 1 && r <= 6) v += side > 0 ? 2 * r - 2 : 12 - 2 * r;
      if (middlegame) v += PawnFileBonus[f];
      if (e.params[ParamCentre] != 0 && middlegame && (sq == 0x33 || sq == 0x34 || sq == 0x43 || sq == 0x44))
        v += CentreControl;
      // Supportable: an own pawn on a neighbouring file at or behind this rank.
      bool supportable = false;
      for (int nf : {f - 1, f + 1}) {
        if (nf < 0 || nf > 7) continue;
        if (side > 0 ? low[s][nf] <= r : high[s][nf] >= r) supportable = true;
      }
      // Flag 4 marks a supportable square. With structure off it is set everywhere, which also
      // lets the supported bonus below apply to any passed square.
      if (supportable || !structure) t.flags[s][sq] |= 4;
      // Passed-pawn square.
      bool is_passed = true;
      if (side > 0) {
        // A pawn of either colour ahead on the file spoils it, so of doubled pawns only the front
        // one can be passed.
        if (high[0][f] > r || high[1][f] > r) is_passed = false;
        // high of Black is its rearmost pawn, so testing that one is enough. With it on rank index
        // 5, a white pawn on index 3 is not passed (3 < 4), but one on index 4 is.
        for (int nf : {f - 1, f + 1})
          if (nf >= 0 && nf <= 7 && high[1][nf] >= 0 && r < high[1][nf] - 1) is_passed = false;
      } else {
        if ((low[0][f] < 8 && low[0][f] < r) || (low[1][f] < 8 && low[1][f] < r)) is_passed = false;
        for (int nf : {f - 1, f + 1})
          if (nf >= 0 && nf <= 7 && low[0][nf] < 8 && r > low[0][nf] + 1) is_passed = false;
      }
      passed_square[s][sq] = is_passed;
      if (is_passed && r >= 1 && r <= 6) {
        const int rr = relative_rank(sq, side);
        v += passed[rr];
        if (rr >= 3) t.flags[s][sq] |= 8;
        // In the middlegame the supported bonus starts one rank later than flag 8, at relative
        // rank 4.
        if ((t.flags[s][sq] & 4) != 0 && (rr > 3 || M < MiddlegameMaterial)) v += PassedSupported;
      }
      // Backward squares: neighbours hold own pawns but none can support.
      const bool neighbours = (f > 0 && high[s][f - 1] >= 0) || (f < 7 && high[s][f + 1] >= 0);
      if (structure && neighbours && (t.flags[s][sq] & 4) == 0) {
        const int amount = active[s] ? BackwardPawnActiveKing : BackwardPawn;
        v -= amount;
        // Only pawns really standing there are noted, since file_terms may have to hand the amount
        // back. The table value above applies to empty squares as well.
        if (pawn_on(p, sq, side)) t.backward[s][f] -= amount;
      }
      (void)o;
    }
  }

  // Passed pawns on the board: blockade and the rule of the square.
  for (int side : {1, -1}) {
    const int s = side_index(side);
    int squares[16];
    const int k = men_of(p, KindPawn, side, squares);
    for (int i = 0; i < k; ++i) {
      const int sq = squares[i];
      const int rr = relative_rank(sq, side);
      const int f = file_of(sq);
      if (!passed_square[s][sq]) continue;
      const int B = passed[rr];
      const int front = sq + (side > 0 ? 16 : -16);
      if (rr > 2 && on_board(front)) {
        // Enemy pieces gain by standing right in front of the pawn. A pawn worth B = 64 gives the
        // blocker 16 + 2 = 18.
        const int bonus = B / 4 + B / 32;
        const int oi = table_index(-side, front);
        t.square[Knight][oi] += bonus;
        t.square[Bishop][oi] += bonus;
        t.square[Rook][oi] += bonus;
        t.square[Queen][oi] += bonus;
      }
      if (M < MiddlegameMaterial) {
        const int cost = any_lone ? (M == 0 ? 100 : 40) : 20;
        const int ahead_gain = any_lone ? 30 : 15;
        for (int ksq = 0; ksq < 128; ++ksq) {
          if (!on_board(ksq)) continue;
          const int kr = relative_rank(ksq, side);
          const int df = std::abs(file_of(ksq) - f);
          const int di = table_index(-side, ksq);
          // The enemy king pays when it is behind the pawn or outside its square. For a pawn on
          // relative rank 4 the limit is 7 - 4 = 3 files: three files away is still inside, four
          // is not.
          if (kr < rr || df > 7 - rr) t.square[King][di] -= cost;
          else if (kr > rr && df <= 1) {
            t.square[King][di] += ahead_gain;
            t.square[King][table_index(side, ksq)] += M <= LateEndgame ? 25 : 15;
            if (M <= LateEndgame && c.pawns[s] == 1) {
              // D turned to the pawn owner's view. With a small lead resting on one last pawn, an
              // enemy king in front of it gains 30 more.
              const int lead = side > 0 ? D : -D;
              if (lead > 50 && lead < 250) t.square[King][di] += 30;
            }
          }
        }
      }
    }
  }

  // Kings.
  for (int side : {1, -1}) {
    const int s = side_index(side);
    for (int sq = 0; sq < 128; ++sq) {
      if (!on_board(sq)) continue;
      int v = base_king(sq, target[s]) * weight[s];
      // Middlegame weights are negative or zero, so this is an extra charge on the four middle
      // ranks. At weight -12 a king on 0x33 gets 7 * -12 - 24 = -108.
      if (middlegame && rank_of(sq) >= 2 && rank_of(sq) <= 5) v += 2 * weight[s];
      t.square[King][table_index(side, sq)] += v;
    }
    // Castling wings still open to the king.
    if (king_safety) {
      const int home = side > 0 ? 0x00 : 0x70;
      const std::uint32_t short_right = side > 0 ? CastleWhiteShort : CastleBlackShort;
      const std::uint32_t long_right = side > 0 ? CastleWhiteLong : CastleBlackLong;
      // While the right is held, the squares the king would shelter on gain, and an own knight or
      // bishop still standing in the way loses, which favours clearing the path.
      if (node.pflags & short_right) {
        t.square[King][table_index(side, home + 6)] += CastlingWing;
        t.square[King][table_index(side, home + 7)] += CastlingWing;
        t.square[Knight][table_index(side, home + 6)] -= CastlingBlocked;
        t.square[Bishop][table_index(side, home + 5)] -= CastlingBlocked;
      }
      if (node.pflags & long_right) {
        t.square[King][table_index(side, home + 2)] += CastlingWing;
        t.square[King][table_index(side, home + 1)] += CastlingWing;
        t.square[Knight][table_index(side, home + 1)] -= CastlingBlocked;
        t.square[Bishop][table_index(side, home + 2)] -= CastlingBlocked;
      }
    }
  }

  // Pieces.
  int open_files = 0;
  for (int f = 0; f < 8; ++f)
    if (high[0][f] < 0 && high[1][f] < 0) ++open_files;
  // With two or more files free of pawns, a single open file is less special, so other amounts are
  // used. file_terms reads both fields.
  t.rook_open = open_files >= 2 ? RookOpenFileMany : RookOpenFile;
  t.rook_half_open = open_files >= 2 ? RookHalfOpenFileMany : RookHalfOpenFile;
  for (int sq = 0; sq < 128; ++sq) {
    if (!on_board(sq)) continue;
    const int f = file_of(sq), r = rank_of(sq);
    // Rings around the centre: 0x34 has distances 1 and 1 and gives 0, while a corner has 7 and 7
    // and gives 3.
    const int centre = (std::max(std::abs(2 * f - 7), std::abs(2 * r - 7)) - 1) / 2;  // 0..3
    const int diag = pawn_mobility(p, sq, kBishopSteps, 4);
    const int straight = pawn_mobility(p, sq, kRookSteps, 4);
    for (int side : {1, -1}) {
      const int s = side_index(side);
      const int o = 1 - s;
      const int i = table_index(side, sq);
      const int rr = relative_rank(sq, side);
      int knight = KnightCentre * (3 - centre) * 2 - 6;
      // Outpost: in the enemy half, defended by a pawn, out of reach of enemy pawns.
      if (rr >= 4 && (pawn_on(p, sq - (side > 0 ? 15 : -15), side) || pawn_on(p, sq - (side > 0 ? 17 : -17), side))) {
        bool safe = true;
        for (int nf : {f - 1, f + 1}) {
          if (nf < 0 || nf > 7) continue;
          // Enemy pawns move towards this side, so only those still ahead on a neighbouring file
          // can attack the square. For a white knight on rank index 4, a black pawn on index 6
          // spoils the outpost and one on index 3 does not.
          if (side > 0 ? high[o][nf] > r : (low[o][nf] < 8 && low[o][nf] < r)) safe = false;
        }
        if (safe) knight += KnightOutpost;
      }
      t.square[Knight][i] += knight;
      t.square[Bishop][i] += BishopMobility * diag - BishopMobilityBase;
      t.square[Rook][i] += RookMobility * straight - RookMobilityBase;
      t.square[Queen][i] += (diag + straight) / QueenMobilityDiv - QueenMobilityBase;
      // Outside the middlegame the bonus needs at least three enemy pawns as targets.
      if (rr == 6 && (middlegame || c.pawns[o] >= 3)) t.square[Rook][i] += RookSeventh;
      if (e.params[ParamCentre] != 0 && middlegame && (sq == 0x33 || sq == 0x34 || sq == 0x43 || sq == 0x44))
        t.square[Knight][i] += CentreControl / 2;
      (void)s;
    }
  }
  if constexpr (kVersion.trapped_pieces) {
    // A black pawn on b6 shuts in a white bishop on a7. The other lines are the same pattern on
    // the h-file and for Black.
    if (pawn_on(p, 0x51, -1)) t.square[Bishop][table_index(1, 0x60)] -= TrappedBishop;
    if (pawn_on(p, 0x56, -1)) t.square[Bishop][table_index(1, 0x67)] -= TrappedBishop;
    if (pawn_on(p, 0x21, 1)) t.square[Bishop][table_index(-1, 0x10)] -= TrappedBishop;
    if (pawn_on(p, 0x26, 1)) t.square[Bishop][table_index(-1, 0x17)] -= TrappedBishop;
  }
  // For the first eight moves, knights on their starting squares cost something, which rewards
  // bringing them out.
  if (e.params[ParamDevelopment] != 0 && e.move_number <= 8) {
    t.square[Knight][table_index(1, 0x01)] -= Development;
    t.square[Knight][table_index(1, 0x06)] -= Development;
    t.square[Knight][table_index(-1, 0x71)] -= Development;
    t.square[Knight][table_index(-1, 0x76)] -= Development;
  }
  t.base = base;
}

int full_eval(const Engine& e, const Node& node) {
  const Position& p = e.pos;
  int white = e.tables.base;
  for (int man = 0; man < 32; ++man) {
    const Man& m = p.men[man];
    // Captured men keep their slot but have an off-board square, so they add nothing.
    if (!on_board(m.square)) continue;
    white += m.side * (current_type_value(e, m.type) + square_value(e, m.type, m.square));
  }
  white += file_terms(e, 1) - file_terms(e, -1);
  if (node.pflags & WhiteCastled) white += e.castle_bonus;
  if (node.pflags & BlackCastled) white -= e.castle_bonus;
  int eval = node.side * white + tempo_share(e, node.side);
  // The pull is stored in the root side's view, so it is subtracted when that side is to move and
  // added when the other is.
  if (node.pflags & PullActive) eval -= node.side == e.root_side ? e.pull : -e.pull;
  return eval;
}

int static_score(const Engine& e, const Node& node) {
  int v = node.eval;
  if (e.params[ParamInsufficient] != 0) {
    const std::uint32_t own = node.side > 0 ? WhiteCannotWin : BlackCannotWin;
    const std::uint32_t theirs = node.side > 0 ? BlackCannotWin : WhiteCannotWin;
    // Only the favourable half is cut: a side that cannot win may still score as losing.
    if ((node.pflags & own) && v > 0) v = 0;
    if ((node.pflags & theirs) && v < 0) v = 0;
  }
  return v;
}

void prepare_root(Engine& e, Node& root) {
  const Position& p = e.pos;
  // Castling rights of a rook no longer on its corner.
  struct Corner { int square; std::uint32_t right; int side; };
  static constexpr Corner corners[] = {{0x07, CastleWhiteShort, 1}, {0x00, CastleWhiteLong, 1},
                                       {0x77, CastleBlackShort, -1}, {0x70, CastleBlackLong, -1}};
  for (const Corner& c : corners) {
    const int man = p.board[c.square];
    // The right survives only if the corner holds a rook of the right side. An empty corner,
    // another kind or an enemy rook clears it.
    if (man == EmptyMan || p.men[man].side != c.side || man_kind(p, man) != KindRook) root.pflags &= ~c.right;
  }
  const int M = total_material(p);
  e.tempo = (M >= MiddlegameMaterial ? TempoMiddlegame : TempoEndgame) + e.params[ParamRandomOffset];
  e.root_bonus = M >= MiddlegameMaterial ? 0 : RootBonusEndgame;
  e.root_side = root.side;
  e.castle_bonus = e.params[ParamKingSafety] != 0 ? e.params[ParamCastlingBonus] : 0;
  e.pull = 0;
  // The first full_eval must see no pull, because the pull is worked out from that plain score.
  root.pflags &= ~PullActive;
  prepare_tables(e, root);
  root.file_terms[0] = file_terms(e, 1);
  root.file_terms[1] = file_terms(e, -1);
  int score = full_eval(e, root);
  // Grows by 2 for each halfmove past PullStart. At ten past, P is 20, and a score of 90 is at
  // least 60, so the pull is 20 and the root evaluation becomes 70.
  const int P = root.halfmove > PullStart ? 2 * root.halfmove - 2 * PullStart : 0;
  if (P > 0) {
    const int q = score >= 3 * P ? P : score <= -3 * P ? -P : 2 * score / 3;
    e.pull = q;
    root.pflags |= PullActive;
  }
  root.eval = full_eval(e, root);
}

CORVAN_NAMESPACE_END
