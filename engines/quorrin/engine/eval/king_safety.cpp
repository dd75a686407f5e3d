// King safety and development.
#include "quorrin/engine/eval/king_safety.h"

#include <bit>

#include "quorrin/engine/tables.h"
#include "quorrin/engine/eval/eval_masks.h"

QUORRIN_NAMESPACE_BEGIN

namespace {

const EvalMasks& M = kEvalMasks;

// The side's square seen from white (square given as white's), as a bit.
Bitboard rel_bit(int side, int white_square) { return bit_of(relative_square(side, white_square)); }

int shelter_of(const PawnStructure& ps, int side, bool king_side) {
  if (side == kWhite) return king_side ? ps.white_king_shelter : ps.white_queen_shelter;
  return king_side ? ps.black_king_shelter : ps.black_queen_shelter;
}

// Danger counter of the side's king: its square, the shelter of the wing it
// stands on or may castle to, a fianchetto, an enemy wedge on the third rank
// and open centre files.
int danger_counter(const Position& p, const PawnStructure& ps, int us, int castling) {
  const int them = opponent(us);
  const int king = p.king_square[us];
  int c = kKingDangerTable[relative_square(us, king)];
  if (castling > 0) {
    if (castling & kCastleShort) c += shelter_of(ps, us, true);
    else if (castling & kCastleLong) c += shelter_of(ps, us, false);
  } else {
    const int f = file_of(king);
    const bool king_side = f >= 4;
    int sh = shelter_of(ps, us, king_side);
    if (f == 3 || f == 4) sh /= 2;
    c += sh;
    // Squares of the wing, as white's: the knight-file pawn's home, its step
    // up, the wedge square and the fianchetto bishop's squares.
    const int home = king_side ? G2 : B2, step = king_side ? G3 : B3, wedge = king_side ? F3 : C3;
    const Bitboard bishop_squares = king_side ? rel_bit(us, F1) | rel_bit(us, G2) | rel_bit(us, H1)
                                              : rel_bit(us, A1) | rel_bit(us, B2) | rel_bit(us, C1);
    if (!(p.pieces[us][kPawn] & rel_bit(us, home))) {
      if ((tables.king_attacks[relative_square(us, home)] & bit_of(king)) &&
          (p.pieces[us][kPawn] & rel_bit(us, step)) && (p.pieces[us][kBishop] & bishop_squares))
        c -= kFianchettoRelief;
      if (((p.pieces[them][kPawn] | p.pieces[them][kBishop]) & rel_bit(us, wedge)) && p.pieces[them][kQueen])
        c += kEnemyOnF3;
    }
    if (f == 3 || f == 4) {
      const Bitboard pawns = p.pieces[kWhite][kPawn] | p.pieces[kBlack][kPawn];
      if (!(pawns & M.file[3])) c += kOpenCentreFile;
      if (!(pawns & M.file[4])) c += kOpenCentreFile;
    }
  }
  return c < 0 ? 0 : c > kKingDangerMax ? kKingDangerMax : c;
}

// Opening penalty of a side that held a castling right at the root: lost
// rights, castling to or keeping the worse-sheltered wing, not castled yet.
int castling_penalty(const Position& p, const EvalState& e, const PawnStructure& ps, int us, int castling) {
  const int them = opponent(us);
  const int opp_units = p.piece_units[them];
  if (castling == 0) {
    if constexpr (kVersion.castling_penalty_by_units) {
      return (us == e.root_side ? kUnitsLostCastlingRoot : kUnitsLostCastlingOther) * opp_units / kUnitsLostCastlingDivisor;
    }
    const int weight = p.pieces[them][kQueen] ? kLostCastlingWeight : kLostCastlingWeightNoQueen;
    return (us == e.root_side ? kLostCastlingRoot : kLostCastlingOther) * weight;
  }
  int penalty = 0;
  int wing = -1;  // 1 king side, 0 queen side
  if (castling < 0) {
    const int f = file_of(p.king_square[us]);
    if (f >= 5) wing = 1;
    else if (f <= 2) wing = 0;
  } else if (e.root_castling[us] == (kCastleShort | kCastleLong) && castling != (kCastleShort | kCastleLong)) {
    wing = (castling & kCastleShort) ? 1 : 0;
  }
  if (wing >= 0) {
    const int own = shelter_of(ps, us, wing == 1), other = shelter_of(ps, us, wing == 0);
    if (other < own) penalty += (own - other) * kScale1[unit_index(opp_units)];
  }
  if (castling > 0) penalty += kVersion.castling_penalty_by_units ? kUnitsNotCastled * opp_units / kUnitsNotCastledDivisor : kNotCastled;
  return penalty;
}

}  // namespace

int king_safety(const Tree& t, const EvalState& e, const PawnStructure& ps, int ply, KingInfo& kings) {
  const Position& p = t;
  int v = 0;
  if (!e.no_tricks) {
    const int root = e.root_side, them = opponent(root);
    const Bitboard pawns = p.pieces[kWhite][kPawn] | p.pieces[kBlack][kPawn];
    if (file_of(p.king_square[root]) >= 4 && !(pawns & M.file[7]) && p.pieces[them][kRook] &&
        p.pieces[them][kQueen])
      v += root == kWhite ? -kNoTricksPenalty : kNoTricksPenalty;
  }
  for (int side = 0; side < 2; ++side) {
    const int k = p.king_square[side];
    kings.target[side] = file_of(k) == 7 ? k - 1 : file_of(k) == 0 ? k + 1 : k;
    kings.danger[side] = 0;
  }
  if (p.piece_units[kWhite] >= kKingSafetyUnits && p.piece_units[kBlack] >= kKingSafetyUnits) {
    for (int side = 0; side < 2; ++side)
      kings.danger[side] = danger_counter(p, ps, side, t.state[ply].castling[side]);
  }
  v += kScale1[unit_index(p.piece_units[kWhite])] * kings.danger[kBlack] -
       kScale1[unit_index(p.piece_units[kBlack])] * kings.danger[kWhite];
  return v;
}

int development(const Tree& t, const EvalState& e, const PawnStructure& ps, int ply) {
  const Position& p = t;
  const Bitboard occupied = p.occupied();
  const Bitboard pawns = p.pieces[kWhite][kPawn] | p.pieces[kBlack][kPawn];
  const Bitboard wp = p.pieces[kWhite][kPawn], bp = p.pieces[kBlack][kPawn];
  int v = 0;

  // Centre pawns: the c-pawn blocked in a queen's-pawn opening, a man in
  // front of an unmoved d- or e-pawn.  Counted for the root side only.
  if (e.root_side == kWhite) {
    const Bitboard minors = p.pieces[kWhite][kKnight] | p.pieces[kWhite][kBishop];
    if ((wp & bit_of(D4)) && (wp & bit_of(C2)) && (minors & bit_of(C3)) && !(pawns & bit_of(E4)))
      v -= kBlockedCPawn;
    if (((occupied & bit_of(D3)) && (wp & bit_of(D2))) || ((occupied & bit_of(E3)) && (wp & bit_of(E2))))
      v -= kBlockedCentrePawn;
  } else {
    const Bitboard minors = p.pieces[kBlack][kKnight] | p.pieces[kBlack][kBishop];
    if ((wp & bit_of(D4)) && !(pawns & bit_of(E4)) && (bp & bit_of(C7)) && (minors & bit_of(C6)))
      v += kBlockedCPawn;
    if (((occupied & bit_of(D6)) && (bp & bit_of(D7))) || ((occupied & bit_of(E6)) && (bp & bit_of(E7))))
      v += kBlockedCentrePawn;
  }

  for (int us = 0; us < 2; ++us) {
    const int castling = t.state[ply].castling[us];
    const int undeveloped = std::popcount(p.pieces[us][kKnight] & (rel_bit(us, B1) | rel_bit(us, G1))) +
                            std::popcount(p.pieces[us][kBishop] & (rel_bit(us, C1) | rel_bit(us, F1)));
    int penalty = kUndevelopedMinor * undeveloped;
    const Bitboard queens = p.pieces[us][kQueen];
    if (queens && !(queens & rel_bit(us, D1)) && (undeveloped > 1 || castling > 0)) penalty += kEarlyQueen;
    if (e.root_castling[us] > 0) penalty += castling_penalty(p, e, ps, us, castling);
    v += us == kWhite ? -penalty : penalty;
  }
  return v;
}

QUORRIN_NAMESPACE_END
