// Piece terms and trapped bishops.
#include "quorrin/engine/eval/pieces.h"

#include <bit>

#include "quorrin/engine/ordering.h"
#include "quorrin/engine/tables.h"
#include "quorrin/engine/eval/eval_masks.h"

// Scores kings, knights, bishops, rooks and queens for one side at a time, from that side's own
// view. piece_terms gathers what a side needs into a SideView, sums the five term functions over
// it and subtracts black's sum from white's. The loops lean on earlier results: weak and passed
// files from the PawnStructure, and the enemy king's danger and target from the KingInfo, which
// king_safety must have filled first. trapped_bishops stands apart and reads only the Position.
QUORRIN_NAMESPACE_BEGIN

namespace {

const EvalMasks& M = kEvalMasks;

// The board seen from the side: black's men mirrored onto white's ranks.
Bitboard relative_board(int side, Bitboard b) { return side == kWhite ? b : __builtin_bswap64(b); }

// Own rook squares (white's view) that shut a rook in between the king and
// the near corner, by the king's square on its first rank.
Bitboard rook_trap_mask(int king_square) {
  // The argument must be a relative square, so G1 also stands for a black king on g8, with its
  // rook on h8 or h7. Kings on the d and e files shut nothing in.
  switch (king_square) {
    case A1: return bit_of(A2);
    case B1: return bit_of(A1) | bit_of(A2);
    case C1: return bit_of(A1) | bit_of(B1) | bit_of(A2);
    case F1: return bit_of(G1) | bit_of(H1) | bit_of(H2);
    case G1: return bit_of(H1) | bit_of(H2);
    case H1: return bit_of(H2);
    default: return 0;
  }
}

// Multiplies before dividing so that small values survive; an entry of 12 keeps the value whole
// and 6 halves it. The division truncates towards zero.
int scale12(int value, int opp_units) { return value * kScale12[unit_index(opp_units)] / 12; }

// Everything the piece loops of one side need.
struct SideView {
  int us, them;
  Bitboard own_pawns, enemy_pawns, own_rooks, own_queens;
  std::uint8_t own_passed, enemy_passed, enemy_weak_files;
  int enemy_weak_count;
  int own_units, opp_units;
  int target;        // the enemy king's tropism target
  int enemy_danger;  // the enemy king's danger counter
  Bitboard seventh, eighth;
  bool seventh_matters;  // the enemy king on the eighth rank or enemy pawns on the seventh
};

int king_term(const Position& p, const SideView& v) {
  const int king = p.king_square[v.us];
  const int rel = relative_square(v.us, king);
  int s = scale12(kKingTable[rel], v.opp_units);
  if (rank_of(rel) == 0) {
    const Bitboard front = relative_board(v.us, tables.king_attacks[king]) & M.rank[1];
    // The penalty needs every second-rank square next to the king filled by an own pawn: a king on
    // g1 behind f2, g2 and h2 pays it, and h2-h3 ends it.
    if (front && !(front & ~relative_board(v.us, v.own_pawns))) s -= kKingNoLuft;
    if (rook_trap_mask(rel) & relative_board(v.us, v.own_rooks)) s -= kRookTrapped;
  }
  return s;
}

// Outpost value of a knight or bishop square where no enemy pawn can ever attack it.
int outpost(const SideView& v, int sq) {
  const int value = kOutpostTable[relative_square(v.us, sq)];
  if (!value || (v.enemy_pawns & M.attack_span[v.us][sq])) return 0;
  return value;
}

int tropism(const SideView& v, int sq) { return kTropismBase - kTropismStep * distance(sq, v.target); }

int knights(const Position& p, const SideView& v) {
  int s = 0;
  for (Bitboard b = p.pieces[v.us][kKnight]; b; b &= b - 1) {
    const int sq = 63 - std::countr_zero(b);
    if (const int o = outpost(v, sq)) {
      s += 2 * o;
      // The squares an enemy pawn on sq would attack are those from which own pawns guard it: d4
      // and f4 for a white knight on e5.
      if (v.own_pawns & tables.pawn_attacks[v.them][sq]) s += kOutpostProtected;
    }
    s += kKnightTable[relative_square(v.us, sq)] + tropism(v, sq);
  }
  return s;
}

int bishops(const Position& p, const SideView& v) {
  const Bitboard own = p.pieces[v.us][kBishop];
  // Needed for the result, not just speed: the both-wings bonus below would otherwise go to a side
  // without a bishop.
  if (!own) return 0;
  int s = 0;
  for (Bitboard b = own; b; b &= b - 1) {
    const int sq = 63 - std::countr_zero(b);
    s += std::popcount(bishop_attacks(p, sq)) + kBishopTable[relative_square(v.us, sq)] + outpost(v, sq) +
         tropism(v, sq);
  }
  const int count = std::popcount(own);
  if (count >= 2) s += scale12(kBishopPair, v.opp_units);
  if (count == 1 && v.opp_units <= kBishopColourUnits) {
    // Picks the squares of the lone bishop's own colour; own pawns there cost points because they
    // stand in its way.
    const Bitboard colour = (own & M.dark_squares) ? M.dark_squares : ~M.dark_squares;
    s -= kBishopColourPawn * std::popcount(v.own_pawns & colour);
  }
  const Bitboard pawns = v.own_pawns | v.enemy_pawns;
  const Bitboard queen_wing = M.file[0] | M.file[1] | M.file[2], king_wing = M.file[5] | M.file[6] | M.file[7];
  if ((pawns & queen_wing) && (pawns & king_wing)) s += scale12(kBishopBothWings, v.opp_units);
  return s;
}

int rooks(const Position& p, const SideView& v) {
  int s = 0;
  const Bitboard pawns = v.own_pawns | v.enemy_pawns;
  for (Bitboard b = v.own_rooks; b; b &= b - 1) {
    const int sq = 63 - std::countr_zero(b);
    const int f = file_of(sq);
    const Bitboard attacks = rook_attacks(p, sq);
    // Holds for both rooks of a pair that see each other, so every doubled term below is applied
    // once per rook.
    const bool doubled = attacks & v.own_rooks & M.file[f];
    s += kRookTable[relative_square(v.us, sq)];
    if (pawns & M.file[f]) {
      if (!(v.own_pawns & M.file[f]) && (v.enemy_weak_files & file_bit(f))) s += kRookWeakFile;
    } else {
      // Near the enemy king's target the danger counter replaces the flat bonus: a danger of 6
      // gives the table entry itself, 24 gives four times it, and 0 gives nothing.
      if (abs_int(f - file_of(v.target)) > 1) s += kRookOpenFile;
      else s += kScale1[unit_index(v.own_units)] * v.enemy_danger * 2 / 12;
      if (doubled) s += kRookOpenDoubled;
    }
    if (v.own_passed & file_bit(f)) {
      const int passer = most_advanced(v.us, v.own_pawns & M.file[f]);
      // With rooks on e1 and e2 behind a pawn on e5, both count as behind it and both pay the
      // doubled deduction.
      if (relative_rank(v.us, passer) > relative_rank(v.us, sq)) {
        if (!(p.men[v.them] & bit_of(passer + forward(v.us)))) s += kRookBehindPasser;
        if (doubled) s -= kRookBehindPasserDoubled;
      }
    }
    if (v.enemy_passed & file_bit(f)) {
      const int passer = most_advanced(v.them, v.enemy_pawns & M.file[f]);
      // Both ranks are taken from the enemy's view: against a black passer on e4 (rank 4), a white
      // rook on e8 (rank 0) stands behind it.
      if (relative_rank(v.them, sq) < relative_rank(v.them, passer)) s += kRookBehindPasser;
    }
    s += kRookPerWeakPawn * v.enemy_weak_count;
    if ((bit_of(sq) & v.seventh) && v.seventh_matters) {
      s += scale12(kRookSeventh, v.opp_units);
      const Bitboard inner = v.seventh & ~(M.file[0] | M.file[7]);
      // Needs an own passer on any file, the enemy king on its back rank and no enemy man between
      // the b and g files of the seventh.
      if (v.own_passed && (bit_of(p.king_square[v.them]) & v.eighth) && !(p.men[v.them] & inner))
        s += kRookSeventhPasser;
      if (attacks & (v.own_rooks | v.own_queens) & v.seventh) s += kRookSeventhDoubled;
    }
  }
  return s;
}

int queens(const Position& p, const SideView& v) {
  int s = 0;
  for (Bitboard b = v.own_queens; b; b &= b - 1) {
    const int sq = 63 - std::countr_zero(b);
    s += kQueenTable[relative_square(v.us, sq)];
    if ((bit_of(sq) & v.seventh) && v.seventh_matters && (rook_attacks(p, sq) & v.own_rooks & v.seventh))
      s += kQueenSeventh;
    const int d = distance(sq, v.target);
    // The shift rounds down where a division would round towards zero: distance 5 gives -3 >> 1 =
    // -2, not -1. File distance is charged on top, so 5 away and 3 files apart adds -2 - 9 = -11
    // to the base.
    s += kQueenTropismBase + ((12 - 3 * d) >> 1) - 3 * file_distance(sq, v.target);
  }
  return s;
}

SideView side_view(const Position& p, const PawnStructure& ps, const KingInfo& kings, int us) {
  SideView v{};
  v.us = us;
  v.them = opponent(us);
  v.own_pawns = p.pieces[us][kPawn];
  v.enemy_pawns = p.pieces[v.them][kPawn];
  v.own_rooks = p.pieces[us][kRook];
  v.own_queens = p.pieces[us][kQueen];
  const bool white = us == kWhite;
  v.own_passed = white ? ps.white_passed_files : ps.black_passed_files;
  v.enemy_passed = white ? ps.black_passed_files : ps.white_passed_files;
  v.enemy_weak_files = white ? ps.black_weak_files : ps.white_weak_files;
  v.enemy_weak_count = white ? ps.black_weak_count : ps.white_weak_count;
  v.own_units = p.piece_units[us];
  v.opp_units = p.piece_units[v.them];
  // Target and danger are indexed by the king under attack, hence the opponent's entries.
  v.target = kings.target[v.them];
  v.enemy_danger = kings.danger[v.them];
  v.seventh = M.rank[white ? 6 : 1];
  v.eighth = M.rank[white ? 7 : 0];
  v.seventh_matters = (bit_of(p.king_square[v.them]) & v.eighth) || (v.enemy_pawns & v.seventh);
  return v;
}

}  // namespace

int piece_terms(const Position& p, const PawnStructure& ps, const KingInfo& kings) {
  int total = 0;
  for (int us = 0; us < 2; ++us) {
    const SideView v = side_view(p, ps, kings, us);
    const int s = king_term(p, v) + knights(p, v) + bishops(p, v) + rooks(p, v) + queens(p, v);
    total += us == kWhite ? s : -s;
  }
  return total;
}

int trapped_bishops(const Position& p) {
  int total = 0;
  for (int us = 0; us < 2; ++us) {
    const Bitboard own = p.pieces[us][kBishop];
    if (!own) continue;
    const int them = opponent(us);
    const Bitboard enemy_pawns = p.pieces[them][kPawn];
    // Corner square, the enemy pawn's shutting square and its home square (white's view).
    constexpr int kCorners[2][3] = {{A7, B6, B7}, {H7, G6, G7}};
    for (const auto& c : kCorners) {
      const int corner = relative_square(us, c[0]);
      if (!(own & bit_of(corner))) continue;
      const int shut = relative_square(us, c[1]), home = relative_square(us, c[2]);
      // If the pawn is still at home, it must be able to step onto an empty square without losing
      // material by exchange. For a white bishop on a7 that is b7-b6; a pawn already on b6 needs
      // no such test.
      const bool trapped = (enemy_pawns & bit_of(shut)) ||
                           ((enemy_pawns & bit_of(home)) && !(p.occupied() & bit_of(shut)) &&
                            static_exchange(p, home, shut, them) >= 0);
      if (trapped) total += us == kWhite ? -kTrappedBishop : kTrappedBishop;
    }
  }
  return total;
}

QUORRIN_NAMESPACE_END
