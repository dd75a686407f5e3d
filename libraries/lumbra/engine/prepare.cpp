// Phase parameters and the tables prepared at the root of every search.
#include <cstdlib>

#include "lumbra/engine/evaluate.h"

namespace lumbra {
namespace {

// Derives the phase numbers from piece material and pawn files, then uses them to fill per-square
// tables for both sides. lumbra_prepare_root calls lumbra_phase first, writes every square's base
// values, and only then corrects the king tables for passed pawns. The tables describe the
// position they were built from and do not follow later moves.
bool path_free(const Position& p, int side, int sq) {
  for (int s = sq + forward(side); s >= 0 && s < 64; s += forward(side))
    if (p.colour[s] != NoColour) return false;
  return true;
}

}  // namespace

Phase lumbra_phase(const Position& p) {
  Phase ph;
  const int b = p.nonpawn[White] + p.nonpawn[Black];
  ph.b = b;
  // Stage rises by one for each 520 of material gone: StageOpening - 1 still gives 0, StageOpening
  // - 521 gives 1. Below StageEndgame it is 10.
  ph.stage = b >= StageOpening ? 0 : b >= StageEndgame ? (StageOpening - 1 - b) / 520 : 10;
  ph.endgame_weight = b > WeightEndgame ? 0 : b >= StageEndgame ? (WeightEndgame - b) / 220 : 10;
  int open = 0;
  int fully = 0;
  for (int f = 0; f < 8; ++f) {
    // Counted per side, so a file without pawns adds two here and one to `fully`.
    open += (p.pawns_on_file[White][f] == 0) + (p.pawns_on_file[Black][f] == 0);
    fully += p.pawns_on_file[White][f] == 0 && p.pawns_on_file[Black][f] == 0;
  }
  ph.open_files = open > 5 ? 5 : open;
  ph.fully_open = fully > 3 ? 3 : fully;
  const int d = ph.stage;
  const int k = ph.open_files;
  ph.passed_scale = d > 2 ? d - 2 : 0;
  // With stage 0 and five open files this is 26; at stage 7 with none it is 2, and beyond that
  // king attacks weigh nothing.
  ph.king_attack_weight = d > 7 ? 0 : 2 * k - 2 * d + 16;
  // Zero or negative up to stage 10: stage 0 with five open files gives 7 * -10 / 2 = -35, and the
  // half, rounded toward zero, is -17.
  ph.king_file = (k + 2) * (d - 10) / 2;
  ph.king_file_half = ph.king_file / 2;
  ph.castled_bonus = 10 - d;
  ph.bishop_pair = d + 4 * k;
  ph.rook_open = 12 - 2 * ph.fully_open;
  ph.rook_mobility_base = 2 * d;
  const int pieces = p.nonpawn[White] + p.nonpawn[Black];
  // From 800 up the value follows the endgame weight: -12 at weight 0, 48 at weight 10.
  ph.distant_pawn = pieces == 0 ? 94 : pieces < 800 ? 66 : 6 * ph.endgame_weight - 12;
  return ph;
}

void lumbra_prepare_root(const Position& p, const StaticTables& t, RootTables& root) {
  const Phase ph = lumbra_phase(p);
  const int d = ph.stage;
  const int e = ph.endgame_weight;
  root.term = d;
  const int wk = king_square(p, White);
  const int bk = king_square(p, Black);
  // Kings on opposite wings: the side storms toward the other king.
  const bool opposite_wings = wk >= 0 && bk >= 0 && d < 5 &&
                              ((file_of(wk) <= 2 && file_of(bk) >= 5) || (file_of(wk) >= 5 && file_of(bk) <= 2));
  for (int side = 0; side < 2; ++side) {
    const int their_king = side == White ? bk : wk;
    for (int sq = 0; sq < 64; ++sq) {
      const int r = rank_of(sq);
      const int f = file_of(sq);
      root.bishop[side][sq] = static_cast<std::int16_t>(BishopBase[r][f]);
      int knight = KnightBase[r][f];
      const bool development_square = side == White ? (sq == B1 || sq == G1) : (sq == B8 || sq == G8);
      // The deduction counts at least two open files, and the stage test also bounds the index
      // into KnightDevelopment.
      if (development_square && d <= 6) knight -= (ph.open_files > 2 ? ph.open_files : 2) * KnightDevelopment[d];
      root.knight[side][sq] = static_cast<std::int16_t>(knight);
      // A blend in tenths: at stage 3, seven parts opening and three parts endgame.
      root.king[side][sq] = static_cast<std::int16_t>((KingOpening[r][f] * (10 - d) + d * KingEndgame[r][f]) / 10);

      const int own = own_rank(side, sq) - 1;  // 0 .. 7
      int pawn = 0;
      // Pawns never stand on the first or last rank, so those squares stay 0.
      if (own >= 1 && own <= 6) {
        const bool neighbour = (f > 0 && p.pawns_on_file[side][f - 1]) || (f < 7 && p.pawns_on_file[side][f + 1]);
        pawn = PawnBase[own][f] * (neighbour ? 7 : 9) / 10 + d;
        if (their_king >= 0 && t.distance.king[sq][their_king] <= 2) pawn += 4;
        // Never a bonus in itself: -15 on the pawn's second rank (own 1), rising by 3 a rank to 0
        // on the seventh, so advancing pays.
        if (opposite_wings && their_king >= 0 && std::abs(f - file_of(their_king)) <= 1)
          pawn += (own + 1) * 3 - 21;
      }
      root.pawn[side][sq] = static_cast<std::int16_t>(pawn);
    }
  }
  // Kings near passed pawns in the endgame, five times as much for a pawn
  // whose path is free.
  if (e > 0) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < p.count[side]; ++i) {
        const int ps = p.list[side][i];
        if (p.kind[ps] != Pawn || !lumbra_passed_pawn(p, t, side, ps)) continue;
        const int weight = path_free(p, side, ps) ? 5 : 1;
        // Both kings lose by distance, so the owner's is drawn to escort and the other to stop the
        // pawn. At weight 10 and distance 3 a free pawn costs 10 * 3 * 5 / 10 = 15, a blocked one
        // 3; several pawns add up.
        for (int k = 0; k < 2; ++k)
          for (int sq = 0; sq < 64; ++sq)
            root.king[k][sq] = static_cast<std::int16_t>(root.king[k][sq] - e * t.distance.king[sq][ps] * weight / 10);
      }
    }
  }
}

}  // namespace lumbra
