// The evaluation driver: material, drawn material, mop-up, the order of the
// terms, the lazy cut-off and the final scaling; and the phase set-up.
#include "quorrin/engine/eval/evaluate.h"

#include <algorithm>
#include <bit>

#include "quorrin/engine/hash.h"
#include "quorrin/engine/eval/eval_masks.h"
#include "quorrin/engine/eval/king_safety.h"
#include "quorrin/engine/eval/passers.h"
#include "quorrin/engine/eval/pawns.h"
#include "quorrin/engine/eval/pieces.h"

// Adds up a position's score from white's view and turns it to the side to move for the window
// test and the result. prepare_evaluation runs before a search and leaves in EvalState the phase
// flags, root side and pawn tables that the node evaluations work from. evaluate settles drawn
// material first, then sums the cheap terms, may stop at a window bound, and otherwise adds the
// piece terms. Order matters: the pawn structure and KingInfo filled early feed the later terms,
// and lazy_margin carries over between calls.
QUORRIN_NAMESPACE_BEGIN

namespace {

const EvalMasks& M = kEvalMasks;

// Material terms beyond the balance: minor pieces against majors or pawns.
int material_imbalance(const Position& p) {
  if constexpr (kVersion.piece_balance_imbalance) {
    // Takes the pawns out at 100 each, leaving the piece balance: material 200 with white a pawn
    // down gives 300, which earns the bonus. Other balances than exactly 100 or 300 score nothing.
    const int pieces = p.material - 100 * (p.pawns[kWhite] - p.pawns[kBlack]);
    if (pieces == 100 || pieces == 300) return kPieceBalanceImbalance;
    if (pieces == -100 || pieces == -300) return -kPieceBalanceImbalance;
    return 0;
  } else {
    const int minors = p.minors[kWhite] - p.minors[kBlack];
    if (minors == 0) return 0;
    // A single extra minor counts only with equal majors; two or more count whatever the majors.
    if (p.majors[kWhite] == p.majors[kBlack] || abs_int(minors) >= 2) {
      return minors > 0 ? kMinorImbalance : -kMinorImbalance;
    }
    return 0;
  }
}

}  // namespace

int scale_opposite_bishops(const Position& p, int score) {
  const Bitboard wb = p.pieces[kWhite][kBishop], bb = p.pieces[kBlack][kBishop];
  if (p.piece_units[kWhite] > kOppositeBishopUnits || p.piece_units[kBlack] > kOppositeBishopUnits) return score;
  if (std::popcount(wb) != 1 || std::popcount(bb) != 1) return score;
  // Both bishops on the same colour: no scaling.
  if (((wb & M.dark_squares) != 0) == ((bb & M.dark_squares) != 0)) return score;
  if (p.piece_units[kWhite] < kOppositeBishopHalveAll || p.piece_units[kBlack] < kOppositeBishopHalveAll)
    return score / 2;
  // Material stays whole and the rest is halved: material 100 and score 180 give 140, where the
  // branch above would give 90.
  return p.material + (score - p.material) / 2;
}

int draw_material(const Position& p) {
  // A rook pawn (or several on one rook file) with at most the wrong bishop,
  // the bare defending king in front of it.  A defender with pawns of its
  // own is not held to a draw: its pawns may still run.
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    const Bitboard pawns = p.pieces[us][kPawn];
    // An empty pawn set must stop here, since it would pass both file tests below.
    if (p.piece_units[them] != 0 || p.pieces[them][kPawn] || !pawns) continue;
    const bool a_file = !(pawns & ~M.file[0]), h_file = !(pawns & ~M.file[7]);
    if (!a_file && !h_file) continue;
    const int f = a_file ? 0 : 7;
    const int queening = relative_square(us, square_of(f, 7));
    const Bitboard bishops = p.pieces[us][kBishop];
    // White a-pawns queen on a8, a light square, so a lone dark bishop cannot help. Testing
    // bishops as well as the units rules out another piece of equal worth.
    const bool helpless = p.piece_units[us] == 0 ||
                          (p.piece_units[us] == kPieceUnits[kBishop] && bishops &&
                           ((bishops & M.dark_squares) != 0) != is_dark_square(queening));
    if (!helpless) continue;
    const int king = p.king_square[them];
    if (abs_int(file_of(king) - f) <= 1 &&
        relative_rank(us, king) >= relative_rank(us, most_advanced(us, pawns)))
      return 1;
  }
  if (!p.pieces[kWhite][kPawn] && !p.pieces[kBlack][kPawn]) return 1;
  // One side still has pawns here, so at most one of these two results can apply.
  if (!p.pieces[kWhite][kPawn] && p.piece_units[kWhite] < 4) return -1;
  if (!p.pieces[kBlack][kPawn] && p.piece_units[kBlack] < 4) return -2;
  return 0;
}

int mop_up(const Position& p) {
  for (int us = 0; us < 2; ++us) {
    const int them = opponent(us);
    const Bitboard bishops = p.pieces[us][kBishop];
    if (p.piece_units[us] == kPieceUnits[kBishop] + kPieceUnits[kKnight] && bishops && p.piece_units[them] == 0) {
      const SquareTable& table = (bishops & M.dark_squares) ? kBishopKnightDark : kBishopKnightLight;
      const int v = table[p.king_square[them]];
      return us == kWhite ? v : -v;
    }
  }
  const int kings_apart = distance(p.king_square[kWhite], p.king_square[kBlack]);
  // Kings two squares apart earn one step, seven apart lose four, so the stronger side is drawn
  // towards the enemy king.
  if (p.material >= kMopUpBalance) return kMopUpKingStep * (3 - kings_apart) + kEdgeTable[p.king_square[kBlack]];
  if (p.material <= -kMopUpBalance) return -(kMopUpKingStep * (3 - kings_apart) + kEdgeTable[p.king_square[kWhite]]);
  return 0;
}

void prepare_evaluation(Tree& t, EvalState& e, int root_side, int move_number) {
  const Position& p = t;
  const PlyState& root = t.state[kRootPly];
  if (e.opening) {
    const Bitboard home_minors = (p.pieces[root_side][kKnight] | p.pieces[root_side][kBishop]) &
                                 M.rank[root_side == kWhite ? 0 : 7];
    if (move_number > kOpeningLastMove || (root.castling[root_side] <= 0 && !home_minors))
      e.opening = 0, e.middlegame = 1, e.endgame = 0;
  }
  // Tested after the opening check so that low material overrides either earlier phase.
  if (p.piece_units[kWhite] <= kEndgameUnits && p.piece_units[kBlack] <= kEndgameUnits)
    e.opening = 0, e.middlegame = 0, e.endgame = 1;
  build_pawn_tables(e);
  const int phase = e.opening | e.middlegame << 1 | e.endgame << 2;

  // Scores stored under another root side, phase or king-safety setting no
  // longer hold: keep the moves, drop the bounds.  Pawn entries carry the
  // root side and the phase in their score, so they go too.
  const bool pawn_terms_changed = !e.prepared || e.last_root_side != root_side || e.last_phase != phase;
  // A changed no_tricks alone drops the bounds but keeps the pawn table, because that setting
  // enters through king_safety, outside the pawn entries.
  if ((pawn_terms_changed || e.last_no_tricks != e.no_tricks) && t.hash.entries) forget_bounds(t.hash);
  if (pawn_terms_changed && t.hash.pawn_entries) std::fill_n(t.hash.pawn.get(), t.hash.pawn_entries, PawnStructure{});
  e.prepared = true;
  e.last_root_side = root_side;
  e.last_phase = phase;
  e.last_no_tricks = e.no_tricks;

  e.root_side = root_side;
  e.root_castling[kWhite] = root.castling[kWhite];
  e.root_castling[kBlack] = root.castling[kBlack];
  // Forces the pawn structure to be computed afresh, as the one held in the tree may stem from the
  // previous search's tables.
  e.pawn_result_valid = false;
}

int evaluate(Tree& t, EvalState& e, int ply, int side, int alpha, int beta) {
  const Position& p = t;
  const int white_units = p.piece_units[kWhite], black_units = p.piece_units[kBlack];
  // root_draw is the root side's view, so -20 there reads as +20 when the opponent is to move.
  const int draw = side == e.root_side ? e.root_draw : -e.root_draw;

  int drawn = 0;
  if (white_units <= kDrawMaterialUnits && black_units <= kDrawMaterialUnits) {
    drawn = draw_material(p);
    if (drawn == 1) return draw;
  }

  int s = p.material + material_imbalance(p);
  if (!p.pieces[kWhite][kPawn] && !p.pieces[kBlack][kPawn]) {
    s += mop_up(p);
    if constexpr (kVersion.pawnless_score_is_mop_up) return side == kWhite ? s : -s;
  }

  const PawnStructure& ps = pawn_structure(t, e);
  s += ps.score + mobile_majority(p, ps);
  if (ps.white_passed_files | ps.black_passed_files) {
    s += passed_pawns(p, ps) + outside_passer_bonus(p, ps);
    if ((ps.white_passed_files && black_units == 0) || (ps.black_passed_files && white_units == 0))
      s += pawn_race(p, ps, side);
  }
  s += trapped_bishops(p);
  if (e.opening) s += development(t, e, ps, ply);
  KingInfo kings;
  s += king_safety(t, e, ps, ply, kings);

  // With one side unable to win, the score may still be replaced by the draw value below, so a
  // bound taken from the cheap sum could be wrong.
  if (drawn == 0) {
    const int cheap = side == kWhite ? s : -s;
    // With cheap 500, margin 150 and beta 300, 350 still reaches beta and the piece terms are
    // skipped.
    if (cheap - e.lazy_margin >= beta) return beta;
    if (alpha >= cheap + e.lazy_margin) return alpha;
  }

  int score = s + piece_terms(p, ps, kings);
  // The margin widens to the largest swing the piece terms have shown, making later cut-offs more
  // cautious; nothing here narrows it.
  e.lazy_margin = std::max(e.lazy_margin, abs_int(score - s));
  score = scale_opposite_bishops(p, score);
  // Only a score favouring the side that cannot win becomes a draw; one against it stands.
  if ((drawn == -1 && score > 0) || (drawn == -2 && score < 0)) return draw;
  return side == kWhite ? score : -score;
}

QUORRIN_NAMESPACE_END
