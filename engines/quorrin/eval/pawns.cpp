// Pawn structure, passed pawns, outside passers and pawn races.
#include "eval/pawns.h"

#include <bit>

#include "core/tables.h"
#include "eval/eval_masks.h"

namespace quorrin::inline QUORRIN_NS {

namespace {

const EvalMasks& M = kEvalMasks;

// Per-side results of the pawn loop.
struct SidePawns {
  int score = 0;
  int isolated = 0;
  int weak_count = 0;
  int mobile = 0;
  std::uint8_t weak_files = 0;
  std::uint8_t passed_files = 0;
  std::uint8_t supported = 0;
};

// Whether an own pawn on a neighbour file behind the pawn can step up beside
// it in one move (two from its start square) to guard the stop square.
bool support_can_come(int us, int sq, Bitboard own, Bitboard all_pawns) {
  const int r = relative_rank(us, sq), f = file_of(sq), fw = forward(us);
  for (int df = -1; df <= 1; df += 2) {
    if (f + df < 0 || f + df > 7) continue;
    const int beside = sq + df;
    if (all_pawns & bit_of(beside)) continue;
    const int one_back = beside - fw;
    if (r >= 2 && (own & bit_of(one_back))) return true;
    if (r == 3 && !(all_pawns & bit_of(one_back)) && (own & bit_of(one_back - fw))) return true;
  }
  return false;
}

// A pawn on its sixth rank blocked by an enemy pawn that an own neighbour can
// break free: it attacks the blocker or can step up beside the pawn, and no
// other enemy pawn guards that square.
bool hidden_passer(int us, int sq, Bitboard own, Bitboard enemy) {
  const int fw = forward(us), f = file_of(sq);
  const int blocker = sq + fw;
  for (int df = -1; df <= 1; df += 2) {
    if (f + df < 0 || f + df > 7) continue;
    const int beside = sq + df;
    if (enemy & tables.pawn_attacks[us][beside] & ~bit_of(blocker)) continue;
    if (own & bit_of(beside)) return true;
    if (!((own | enemy) & bit_of(beside)) && (own & bit_of(beside - fw))) return true;
  }
  return false;
}

// Whether the pawn's way to promotion is open and no square of it is
// attacked by more enemy pawns than own pawns guard it.
bool pawn_is_mobile(int us, int sq, Bitboard own, Bitboard enemy) {
  Bitboard path = M.front[us][sq];
  if ((own | enemy) & path) return false;
  const int them = opponent(us);
  for (; path; path &= path - 1) {
    const int s = 63 - std::countr_zero(path);
    if (std::popcount(enemy & tables.pawn_attacks[us][s]) > std::popcount(own & tables.pawn_attacks[them][s]))
      return false;
  }
  return true;
}

// The loop over one side's pawns (steps of the structure that concern each pawn).
SidePawns side_pawns(int us, Bitboard own, Bitboard enemy, const EvalState& e) {
  SidePawns out;
  const int them = opponent(us), fw = forward(us);
  const Bitboard all_pawns = own | enemy;
  Bitboard rest = own;
  while (rest) {
    const int sq = us == kWhite ? pop_square<kWhite>(rest) : pop_square<kBlack>(rest);
    const int f = file_of(sq), r = relative_rank(us, sq);
    const int stop = sq + fw;
    bool weak = false;
    out.score += e.pawn_table[us][sq];

    if (own & M.adjacent_files[f]) {
      if (own & M.adjacent_files[f] & M.rank[rank_of(sq)]) out.score += kDuo;
      const int attackers = std::popcount(enemy & tables.pawn_attacks[us][stop]);
      const int defenders = std::popcount(own & tables.pawn_attacks[them][stop]);
      if (!(enemy & M.front[us][sq]) && attackers > 0 && attackers >= defenders &&
          !support_can_come(us, sq, own, all_pawns)) {
        out.score -= defenders == 0 ? kBackwardControlled : kBackward;
        weak = true;
      }
    } else {
      ++out.isolated;
      weak = true;
    }
    if (weak && !(enemy & M.front[us][sq])) {
      ++out.weak_count;
      out.weak_files |= file_bit(f);
    }
    if (std::popcount(own & M.file[f]) > 1) out.score -= kDoubled;
    if (!(enemy & M.passed[us][sq]) && (!weak || !(all_pawns & bit_of(stop)))) {
      out.score += kPassedBase[r];
      out.passed_files |= file_bit(f);
      if (own & tables.pawn_attacks[them][sq]) out.supported = 1;
    }
    if (r >= 5 && (enemy & bit_of(stop)) && hidden_passer(us, sq, own, enemy)) out.score += kPassedBase[r];
    if (pawn_is_mobile(us, sq, own, enemy)) ++out.mobile;
  }
  return out;
}

// Shelter defects of one wing for the side (king side: files f-h; queen side: c-a).
int shelter(int us, bool king_side, Bitboard own, Bitboard enemy, bool root_side) {
  const int rook_file = king_side ? 7 : 0, knight_file = king_side ? 6 : 1, bishop_file = king_side ? 5 : 2;
  auto file_defects = [&](int f, const int* values, int open) {
    const Bitboard o = own & M.file[f];
    int v = values[3];
    if (o) {
      const int r = relative_rank(us, rearmost(us, o));
      v = values[r <= 1 ? 0 : r == 2 ? 1 : 2];
    }
    if (!(enemy & M.file[f])) v += open;
    return v;
  };
  int v = file_defects(rook_file, kShelterWingFile, kShelterOpenWingFile) +
          file_defects(knight_file, kShelterWingFile, kShelterOpenWingFile) +
          file_defects(bishop_file, kShelterBishopFile, kShelterOpenBishopFile);
  const Bitboard second = M.rank[us == kWhite ? 1 : 6];
  if (!(own & second & M.file[rook_file]) && !(own & second & M.file[bishop_file])) v += kShelterBothMoved;

  const Bitboard wing = M.file[rook_file] | M.file[knight_file] | M.file[bishop_file];
  auto ranks = [&](int from, int to) {
    Bitboard b = 0;
    for (int r = from; r <= to; ++r) b |= M.rank[us == kWhite ? r : 7 - r];
    return b & wing;
  };
  v += kShelterStormPawn * std::popcount(enemy & ranks(2, 4));
  if (root_side) {
    if (std::popcount(enemy & ranks(2, 3)) >= 3) v += kShelterStormDeep;
    if (std::popcount(enemy & ranks(3, 4)) >= 3) v += kShelterStormWide;
  }
  return v;
}

std::uint8_t to_byte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// File of the side's outside passed pawn (-1 for none): a passed pawn at
// least two files beyond every enemy pawn, so that the enemy king must leave
// its own pawns to stop it.  The farthest such passer is taken.
int outside_passer_file(std::uint8_t passed_files, Bitboard enemy_pawns) {
  const std::uint8_t enemy_files = files_of(enemy_pawns);
  if (!enemy_files || !passed_files) return -1;
  const int left = std::countl_zero(enemy_files);   // a-file = 0
  const int right = 7 - std::countr_zero(enemy_files);
  int best = -1, best_gap = 1;
  for (int f = 0; f < 8; ++f) {
    if (!(passed_files & file_bit(f))) continue;
    const int gap = f <= left - 2 ? left - f : f >= right + 2 ? f - right : 0;
    if (gap > best_gap) best = f, best_gap = gap;
  }
  return best;
}

// Whether the side's most advanced pawn on the file is guarded by an own pawn.
bool passer_guarded(int us, int file, Bitboard own) {
  const int sq = most_advanced(us, own & M.file[file]);
  return sq < 64 && (own & tables.pawn_attacks[opponent(us)][sq]);
}

// The side's passed files from the structure.
std::uint8_t passed_files_of(const PawnStructure& ps, int us) {
  return us == kWhite ? ps.white_passed_files : ps.black_passed_files;
}

// Promotion square of a pawn of the side on the square.
int promotion_square(int us, int sq) { return relative_square(us, square_of(file_of(sq), 7)); }

// Moves a pawn of the side needs to promote (a double step from its start square).
int moves_to_promote(int us, int sq) {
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
    if (file_distance(king, pawn) > 1 || king_rank <= pawn_rank) return 0;
    const int f = file_of(pawn);
    bool wins;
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
    if (p.piece_units[them]) continue;
    const Bitboard own = p.pieces[us][kPawn];
    const std::uint8_t files = passed_files_of(ps, us);
    for (int f = 0; f < 8; ++f) {
      if (!(files & file_bit(f))) continue;
      const int sq = most_advanced(us, own & M.file[f]);
      if (sq == 64) continue;
      int moves = moves_to_promote(us, sq);
      if (bit_of(p.king_square[us]) & M.front[us][sq]) ++moves;
      const int promo = promotion_square(us, sq);
      const int reach = distance(p.king_square[them], promo) - (stm == them ? 1 : 0);
      if (reach <= moves) continue;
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
  const int gap = abs_int(white_ply - black_ply);
  if (gap >= 5) return win(first);
  const int first_promo = promotion_square(first, best_square[first]);
  const int second_promo = promotion_square(second, best_square[second]);
  const Bitboard occupied = p.occupied() & ~bit_of(best_square[kWhite]) & ~bit_of(best_square[kBlack]);
  if (gap == 3) return queen_sees(second_promo, first_promo, occupied) ? 0 : win(first);
  return queen_sees(first_promo, second_promo, occupied) ? win(first) : 0;
}

}  // namespace

void build_pawn_tables(EvalState& e) {
  const RankTable& w = e.opening ? kPawnWeightOpening : e.endgame ? kPawnWeightEndgame : kPawnWeightMiddlegame;
  for (int s = 0; s < 64; ++s) {
    const int f = file_of(s), r = rank_of(s);
    int v = 0;
    switch (r) {
      case 1: v = -2 * w[f]; break;
      case 2: v = -w[f]; break;
      case 4: v = w[f]; break;
      case 5:
      case 6: v = kPawnAdvanced; break;
      default: break;
    }
    if (!e.endgame && (f == 3 || f == 4) && r >= 3 && r <= 5) v += kPawnCentre;
    e.pawn_table[kWhite][s] = static_cast<std::int16_t>(v);
    e.pawn_table[kBlack][s ^ 56] = static_cast<std::int16_t>(v);
  }
}

PawnStructure compute_pawn_structure(const Position& p, const EvalState& e) {
  PawnStructure ps{};
  ps.key = p.pawn_key;
  const Bitboard wp = p.pieces[kWhite][kPawn], bp = p.pieces[kBlack][kPawn];
  int score = 0;
  if (e.root_side == kWhite && p.pawns[kWhite] == 8) score -= kAllEightPawns;
  if (e.root_side == kBlack && p.pawns[kBlack] == 8) score += kAllEightPawns;

  const SidePawns w = side_pawns(kWhite, wp, bp, e);
  const SidePawns b = side_pawns(kBlack, bp, wp, e);
  score += w.score - b.score;

  const int isolated = w.isolated - b.isolated;
  if (isolated > 0) score += kIsolatedDifference[isolated > 8 ? 8 : isolated];
  if (isolated < 0) score -= kIsolatedDifference[-isolated > 8 ? 8 : -isolated];

  const int rams = std::popcount(wp & shift_south(bp));
  score += (e.root_side == kWhite ? -kRam : kRam) * rams;

  ps.score = static_cast<std::int16_t>(score);
  ps.white_weak_files = w.weak_files;
  ps.white_passed_files = w.passed_files;
  ps.white_weak_count = to_byte(w.weak_count);
  ps.white_passer_supported = w.supported;
  ps.black_weak_files = b.weak_files;
  ps.black_passed_files = b.passed_files;
  ps.black_weak_count = to_byte(b.weak_count);
  ps.black_passer_supported = b.supported;
  ps.white_king_shelter = to_byte(shelter(kWhite, true, wp, bp, e.root_side == kWhite));
  ps.white_queen_shelter = to_byte(shelter(kWhite, false, wp, bp, e.root_side == kWhite));
  ps.black_king_shelter = to_byte(shelter(kBlack, true, bp, wp, e.root_side == kBlack));
  ps.black_queen_shelter = to_byte(shelter(kBlack, false, bp, wp, e.root_side == kBlack));

  const int white_outside = outside_passer_file(w.passed_files, bp);
  const int black_outside = outside_passer_file(b.passed_files, wp);
  const bool both = white_outside >= 0 && black_outside >= 0;
  if (!both || passer_guarded(kWhite, white_outside, wp) || passer_guarded(kBlack, black_outside, bp)) {
    if (white_outside >= 0) ps.outside_passers |= 1;
    if (black_outside >= 0) ps.outside_passers |= 2;
  }
  ps.spare = static_cast<std::uint8_t>((w.mobile & 15) | (b.mobile & 15) << 4);
  return ps;
}

const PawnStructure& pawn_structure(Tree& t, EvalState& e) {
  if (e.pawn_result_valid && t.pawn_result.key == t.pawn_key) return t.pawn_result;
  // A position without pawns has key 0, which every cleared entry matches:
  // it is computed afresh (there is little to compute) and never stored.
  const bool use_table = t.pawn_key != 0 && t.hash.pawn_entries != 0;
  const PawnStructure* hit = use_table ? probe_pawn_hash(t) : nullptr;
  if (hit) {
    t.pawn_result = *hit;
  } else {
    t.pawn_result = compute_pawn_structure(t, e);
    if (use_table) store_pawn_hash(t, t.pawn_result);
  }
  e.pawn_result_valid = true;
  return t.pawn_result;
}

int mobile_majority(const Position& p, const PawnStructure& ps) {
  if (p.pawns[kWhite] <= kMajorityPawns || p.pawns[kBlack] <= kMajorityPawns) return 0;
  const int white = p.piece_units[kBlack] <= kMobileUnits ? ps.spare & 15 : 0;
  const int black = p.piece_units[kWhite] <= kMobileUnits ? ps.spare >> 4 : 0;
  return kMobileMajority[white > 8 ? 8 : white] - kMobileMajority[black > 8 ? 8 : black];
}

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
      const int sq = most_advanced(us, own & M.file[f]);
      if (sq == 64) continue;
      const int r = relative_rank(us, sq);
      const int stop = sq + forward(us);
      if (opp_units < kPassedScaleUnits) side_score += r * kPassedScale[opp_units];
      const bool king_supports = kQ1 ? distance(king, sq) <= 1
                                     : file_distance(king, sq) == 1 && relative_rank(us, king) >= r;
      if (king_supports) side_score += kPassedKingSupport[r];
      if (p.men[them] & bit_of(stop)) side_score -= kPassedBase[r] / 2;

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
  if constexpr (kQ1) {
    if (int v = unstoppable_passers(p, ps, side_to_move)) return v;
    return king_and_pawns(p, side_to_move);
  } else {
    if (int v = king_and_pawns(p, side_to_move)) return v;
    return unstoppable_passers(p, ps, side_to_move);
  }
}

}  // namespace quorrin::inline QUORRIN_NS
