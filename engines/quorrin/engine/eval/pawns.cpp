// Pawn structure: the per-pawn terms, shelters and outside passers, cached
// in the pawn table; the pawn piece-square tables; the mobile majority.
#include "quorrin/engine/eval/pawns.h"

#include <bit>

#include "quorrin/engine/tables.h"
#include "quorrin/engine/eval/eval_masks.h"

QUORRIN_NAMESPACE_BEGIN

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

}  // namespace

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

QUORRIN_NAMESPACE_END
