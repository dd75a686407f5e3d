// Passed pawns, outside passers and pawn races: the terms that look at kings
// and pieces besides the cached pawn structure.
#include "quorrin/engine/eval/passers.h"

#include <bit>

#include "quorrin/engine/tables.h"
#include "quorrin/engine/eval/eval_masks.h"
#include "quorrin/engine/eval/pawns.h"

// Finds each side's passers again from the structure's file masks, scores them from that side's
// view and adds black's share with the sign flipped. Nothing is kept between calls, so the
// PawnStructure must describe the same pawns as the Position. passed_pawns and
// outside_passer_bonus return graded terms, while pawn_race returns a decided race or 0 and also
// needs the side to move. King distances are compared directly with pawn move counts, since both
// are moves of one side.
QUORRIN_NAMESPACE_BEGIN

namespace {

const EvalMasks& M = kEvalMasks;

// The side's passed files from the structure.
std::uint8_t passed_files_of(const PawnStructure& ps, int us) {
  return us == kWhite ? ps.white_passed_files : ps.black_passed_files;
}

// Promotion square of a pawn of the side on the square.
int promotion_square(int us, int sq) { return relative_square(us, square_of(file_of(sq), 7)); }

// Moves a pawn of the side needs to promote (a double step from its start square).
int moves_to_promote(int us, int sq) {
  // Ranks count from 0: a white pawn on a2 has r = 1 and needs 5 moves, as many as one on a3 (7 -
  // 2).
  const int r = relative_rank(us, sq);
  return r == 1 ? 5 : 7 - r;
}

// Whether a queen on `from` would see `to` along a line with the given occupancy.
bool queen_sees(int from, int to, Bitboard occupied) {
  return tables.direction[from][to] != 0 && !(tables.between[from][to] & occupied);
}

// King and pawns against a bare king: the attacking king stands in front of
// its most advanced pawn and the defending king cannot get in front of it.
int king_and_pawns(const Position& p, int stm) {
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    if (!p.pawns[us] || p.piece_units[us] || p.piece_units[them] || p.pawns[them]) continue;
    const int pawn = most_advanced(us, p.pieces[us][kPawn]);
    const int king = p.king_square[us], enemy_king = p.king_square[them];
    const int pawn_rank = relative_rank(us, pawn), king_rank = relative_rank(us, king);
    // A king level with the pawn is not enough. Returning at once is fine because the filter
    // above, pawns for us and none for them, cannot also hold for the other side.
    if (file_distance(king, pawn) > 1 || king_rank <= pawn_rank) return 0;
    const int f = file_of(pawn);
    bool wins;
    // A rook pawn has its own test because a defender that reaches the corner holds the draw.
    if (f == 0 || f == 7) {
      const int corner = promotion_square(us, pawn);
      wins = file_of(king) == (f == 0 ? 1 : 6) && distance(king, corner) < distance(enemy_king, corner);
    } else {
      int own_way = 8, enemy_way = 8;
      for (Bitboard path = M.front[us][pawn]; path; path &= path - 1) {
        const int s = 63 - std::countr_zero(path);
        if (distance(king, s) < own_way) own_way = distance(king, s);
        if (distance(enemy_king, s) < enemy_way) enemy_way = distance(enemy_king, s);
      }
      const int rank_gap = relative_rank(us, enemy_king) - king_rank;
      const int files_apart = file_distance(king, enemy_king);
      // Decides when both kings are equally near the path: king e5, pawn e4 and enemy king e7 give
      // distances 0 and 0, but a rank gap of 2 on one file, so it is a win only with the defender
      // to move.
      const bool opposition = stm == them && rank_gap == 2 && (files_apart == 0 || files_apart == 2);
      wins = king_rank >= 5 || own_way < enemy_way || opposition;
    }
    if (!wins) return 0;
    return us == kWhite ? kRaceWin : -kRaceWin;
  }
  return 0;
}

// Passers that the bare defending king cannot catch, and the race between them.
int unstoppable_passers(const Position& p, const PawnStructure& ps, int stm) {
  constexpr int kNone = 99;
  int best_moves[2] = {kNone, kNone};
  int best_square[2] = {0, 0};
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    // A defender with any piece might stop the pawn by other means than its king, so only a bare
    // king is raced.
    if (p.piece_units[them]) continue;
    const Bitboard own = p.pieces[us][kPawn];
    const std::uint8_t files = passed_files_of(ps, us);
    for (int f = 0; f < 8; ++f) {
      if (!(files & file_bit(f))) continue;
      const int sq = most_advanced(us, own & M.file[f]);
      if (sq == 64) continue;
      int moves = moves_to_promote(us, sq);
      // The own king on the pawn's path must spend a move stepping aside.
      if (bit_of(p.king_square[us]) & M.front[us][sq]) ++moves;
      const int promo = promotion_square(us, sq);
      // Having the move is worth one step to the defender. A white pawn on a5 needs 3 moves and a
      // black king on e5 is 4 from a8: black to move has reach 3 and catches it, white to move
      // leaves reach 4 and the pawn runs.
      const int reach = distance(p.king_square[them], promo) - (stm == them ? 1 : 0);
      if (reach <= moves) continue;
      // On equal counts the pawn on the lower file stays; its square later decides the queen
      // checks.
      if (moves < best_moves[us]) best_moves[us] = moves, best_square[us] = sq;
    }
  }
  const int mw = best_moves[kWhite], mb = best_moves[kBlack];
  auto win = [&](int side) {
    const int v = kRaceWin + kRacePerMove * best_moves[side];
    return side == kWhite ? v : -v;
  };
  if (mw == kNone && mb == kNone) return 0;
  if (mb == kNone) return win(kWhite);
  if (mw == kNone) return win(kBlack);
  // Both run: count plies until each queens; the side to move goes first.
  const int white_ply = 2 * mw - (stm == kWhite ? 1 : 0);
  const int black_ply = 2 * mb - (stm == kBlack ? 1 : 0);
  const int first = white_ply < black_ply ? kWhite : kBlack, second = opponent(first);
  // One count is odd and the other even, so the gap is odd and never 0. With white to move and 3
  // moves each, white queens at ply 5 and black at 6, a gap of 1.
  const int gap = abs_int(white_ply - black_ply);
  if (gap >= 5) return win(first);
  const int first_promo = promotion_square(first, best_square[first]);
  const int second_promo = promotion_square(second, best_square[second]);
  // Both runners have left their squares by the time the queens appear, so neither may block a
  // line.
  const Bitboard occupied = p.occupied() & ~bit_of(best_square[kWhite]) & ~bit_of(best_square[kBlack]);
  // The first queen gets a move before the second appears, but a second queen that arrives
  // attacking the first promotion square leaves the race undecided.
  if (gap == 3) return queen_sees(second_promo, first_promo, occupied) ? 0 : win(first);
  // With a gap of 1 the second side queens at once, so the first wins only if its new queen
  // already bears on that square.
  return queen_sees(first_promo, second_promo, occupied) ? win(first) : 0;
}

}  // namespace

// Unlike unstoppable_passers this grants the defender no extra step for having the move, which
// makes it the stricter test.
bool king_in_square(const Position& p, int side, int pawn_square) {
  return distance(p.king_square[opponent(side)], promotion_square(side, pawn_square)) <=
         moves_to_promote(side, pawn_square);
}

int passed_pawns(const Position& p, const PawnStructure& ps) {
  int total = 0;
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    const std::uint8_t files = passed_files_of(ps, us);
    if (!files) continue;
    const Bitboard own = p.pieces[us][kPawn];
    const int opp_units = p.piece_units[them];
    const int king = p.king_square[us];
    int side_score = 0;
    for (int f = 0; f < 8; ++f) {
      if (!(files & file_bit(f))) continue;
      // The mask holds files only, so the square is looked up again; 64 means no pawn was found.
      const int sq = most_advanced(us, own & M.file[f]);
      if (sq == 64) continue;
      const int r = relative_rank(us, sq);
      const int stop = sq + forward(us);
      // The comparison also keeps opp_units inside the range the scale table is read with.
      if (opp_units < kPassedScaleUnits) side_score += r * kPassedScale[opp_units];
      const bool king_supports = kVersion.passer_support_by_distance ? distance(king, sq) <= 1
                                     : file_distance(king, sq) == 1 && relative_rank(us, king) >= r;
      if (king_supports) side_score += kPassedKingSupport[r];
      // Takes back half of the base value that the cached structure score already gave this
      // passer.
      if (p.men[them] & bit_of(stop)) side_score -= kPassedBase[r] / 2;

      // Looking only at the next higher file counts each connected pair once; three in a row make
      // two pairs.
      if (f < 7 && (files & file_bit(f + 1))) {
        const int sq2 = most_advanced(us, own & M.file[f + 1]);
        if (sq2 < 64 && r >= 5 && relative_rank(us, sq2) >= 5) {
          const bool blocked = p.men[them] & (bit_of(stop) | bit_of(sq2 + forward(us)));
          if (opp_units > kConnectedBlockedUnits || blocked) side_score += kConnectedBlocked;
          else if (opp_units > kConnectedHeldUnits || (king_in_square(p, us, sq) && king_in_square(p, us, sq2)))
            side_score += kConnectedHeld;
          else side_score += kConnectedFree;
        }
      }
    }
    total += us == kWhite ? side_score : -side_score;
  }

  // Rook ending with a single pawn: no passer score unless the attacking king
  // leads the pawn and the defending king is not in front of it.
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    if (p.pawns[us] != 1 || p.pawns[them] != 0) continue;
    if (p.piece_units[us] != 5 || p.piece_units[them] != 5 || !p.pieces[us][kRook] || !p.pieces[them][kRook]) continue;
    const int sq = most_advanced(us, p.pieces[us][kPawn]);
    const int r = relative_rank(us, sq);
    const int defender = p.king_square[them], attacker = p.king_square[us];
    // Returning 0 drops only this function's total; the base values inside ps.score stay.
    if (file_distance(defender, sq) <= 1 && relative_rank(us, defender) > r) return 0;
    if (!(file_distance(attacker, sq) <= 1 && relative_rank(us, attacker) >= r)) return 0;
  }
  return total;
}

int outside_passer_bonus(const Position& p, const PawnStructure& ps) {
  int total = 0;
  for (int us = 0; us < 2; ++us) {
    if (!(ps.outside_passers & (us == kWhite ? 1 : 2))) continue;
    const int them = opponent(us);
    const Bitboard own = p.pieces[us][kPawn];
    // The structure stores just a flag per side, so the file is worked out again with the same
    // function that set the flag.
    const int f = outside_passer_file(passed_files_of(ps, us), p.pieces[them][kPawn]);
    if (f < 0) continue;
    const int sq = most_advanced(us, own & M.file[f]);
    if (distance(p.king_square[them], sq) <= 1 && !passer_guarded(us, f, own)) continue;
    const int v = kOutsidePasser[unit_index(p.piece_units[them])];
    total += us == kWhite ? v : -v;
  }
  return total;
}

int pawn_race(const Position& p, const PawnStructure& ps, int side_to_move) {
  // The order matters when both tests find a win, because their values differ: the first nonzero
  // result is returned, and 0 falls through to the other test.
  if constexpr (kVersion.race_passers_first) {
    if (int v = unstoppable_passers(p, ps, side_to_move)) return v;
    return king_and_pawns(p, side_to_move);
  } else {
    if (int v = king_and_pawns(p, side_to_move)) return v;
    return unstoppable_passers(p, ps, side_to_move);
  }
}

QUORRIN_NAMESPACE_END
