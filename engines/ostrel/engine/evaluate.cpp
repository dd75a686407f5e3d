// Material, piece-square values, bishop and rook terms, pawn structure and
// king shelter, trade-down, the bare-minor draw rule and runaway pawns.
//
// Every term is written once for "a side" in that side's own coordinates
// (relative rank 0 is its first rank) and added with the side's sign, so a
// colour-mirrored position gets the mirrored score.  Black's men are visited
// in the mirrored square order.
#include "ostrel/engine/evaluate.h"

#include <cstdlib>

#include "ostrel/engine/pst.h"

OSTREL_NAMESPACE_BEGIN

namespace {

constexpr int mirror(int sq) { return square_of(file_of(sq), 7 - rank_of(sq)); }
constexpr int relative_rank(int sq, int side) { return side == White ? rank_of(sq) : 7 - rank_of(sq); }
constexpr int relative_square(int file, int rank, int side) { return square_of(file, side == White ? rank : 7 - rank); }
constexpr int sign_of(int side) { return side == White ? 1 : -1; }

// The men of one side that the terms look at, in the side's own order.
struct SideMen {
  std::uint8_t pawn[64];
  int pawns = 0;
  std::uint8_t heavy[64];  // rooks and queens
  int heavies = 0;
  int light_pawns = 0, dark_pawns = 0;
  bool light_bishop = false, dark_bishop = false;
};

// Pawns on each file, both colours counted.
struct Files {
  int pawns[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int open(int file) const { return kOpenFile[pawns[file] < 2 ? pawns[file] : 2]; }
};

bool holds(const OstrelPosition& p, int sq, int piece, int side) {
  return p.board[sq].piece == piece && p.board[sq].side == side;
}

// A pawn of `owner` on (file, rank) given in `view`'s coordinates.
bool pawn_at(const OstrelPosition& p, int file, int rank, int view, int owner) {
  if (file < 0 || file > 7 || rank < 0 || rank > 7) return false;
  return holds(p, relative_square(file, rank, view), Pawn, owner);
}

void collect(const OstrelPosition& p, SideMen men[2], Files& files) {
  for (int i = 0; i < 64; ++i)
    for (int side = White; side >= Black; --side) {
      const int sq = side == White ? i : mirror(i);
      const OstrelSquare s = p.board[sq];
      if (s.side != side) continue;
      SideMen& m = men[side];
      if (s.piece == Pawn) {
        m.pawn[m.pawns++] = static_cast<std::uint8_t>(sq);
        ++files.pawns[file_of(sq)];
        ++(light_square(sq) ? m.light_pawns : m.dark_pawns);
      } else if (s.piece == Bishop) {
        (light_square(sq) ? m.light_bishop : m.dark_bishop) = true;
      } else if (s.piece == Rook || s.piece == Queen) {
        m.heavy[m.heavies++] = static_cast<std::uint8_t>(sq);
      }
    }
}

// Piece-square values and the per-man terms of one side, from its own view.
int man_terms(const OstrelPosition& p, int side, int stage) {
  const auto& pst = kPst[stage];
  const int opponent = side ^ 1;
  const int king_file = file_of(p.king[side]);
  int v = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const OstrelSquare s = p.board[sq];
    if (s.side != side) continue;
    const int rr = relative_rank(sq, side), f = file_of(sq);
    v += (*pst[s.piece - 1])[(7 - rr) * 8 + f];
    if (s.piece == Pawn && stage <= 2 && p.castled[side] && std::abs(f - king_file) > 2)
      v += kCastledPawnAdvance * (rr - 1);
    if (s.piece != Bishop) continue;
    // A bishop on a7 (h7) shut in by pawns on b6 and c7 (g6 and f7).
    if (rr == 6 && (f == 0 || f == 7)) {
      const int in = f == 0 ? 1 : 6, beside = f == 0 ? 2 : 5;
      if (pawn_at(p, in, 5, side, opponent) && pawn_at(p, beside, 6, side, opponent))
        v -= side == White ? kTrappedWhiteBishop : kTrappedBlackBishop;
    }
    // A bishop on d3 or e3 in front of its own centre pawn.
    if constexpr (kVersion.bishop_blocks_pawn)
      if (rr == 2 && (f == 3 || f == 4) && pawn_at(p, f, 1, side, side)) v -= kBishopBlocksPawn;
  }
  return v;
}

// Bishop colour against pawn colour, and the bishop pair.
int bishop_terms(const SideMen& m, int stage) {
  int v = 0;
  const int surplus = m.light_pawns - m.dark_pawns;
  if (m.light_bishop && surplus > 0)
    v -= kVersion.bishop_colour * surplus;
  else if (m.dark_bishop)
    v += kVersion.bishop_colour * surplus;
  if (m.light_bishop && m.dark_bishop) v += stage <= 1 ? kVersion.bishop_pair_early : kVersion.bishop_pair_late;
  return v;
}

// Open files, rooks shut in by their own king, doubled rooks and queens.
int heavy_terms(const OstrelPosition& p, const SideMen& m, const Files& files, int side, int stage) {
  const int enemy_king_file = file_of(p.king[side ^ 1]);
  const int king = p.king[side];
  const int king_file = file_of(king);
  const bool king_home = relative_rank(king, side) == 0;
  int v = 0;
  for (int i = 0; i < m.heavies; ++i) {
    const int sq = m.heavy[i], f = file_of(sq), rr = relative_rank(sq, side);
    const int open = files.open(f);
    v += stage <= 2 && std::abs(f - enemy_king_file) <= 1 ? kKingFileFactor * open : open;
    if (stage <= 2 && rr <= 1 && king_home &&
        ((f > 4 && king_file > 4 && king_file < f) || (f < 3 && king_file < 3 && king_file > f)))
      v -= kRookShutIn;
    for (int j = i + 1; j < m.heavies; ++j) {
      const int other = m.heavy[j];
      if (file_of(other) == f || (rank_of(other) == rank_of(sq) && rr != 0)) v += kHeavyPairBonus;
    }
  }
  return v;
}

// Pawn structure of one side from its own view; counts its runaway pawns.
int pawn_terms(const OstrelPosition& p, const SideMen& m, int side, int stage, int& runaways) {
  const int opponent = side ^ 1;
  const int enemy_king_file = file_of(p.king[opponent]);
  int v = 0;
  int previous_advanced = -10;  // file of the last passed pawn on the sixth or seventh rank
  for (int i = 0; i < m.pawns; ++i) {
    const int sq = m.pawn[i], f = file_of(sq), rr = relative_rank(sq, side);
    for (int j = i + 1; j < m.pawns; ++j)
      if (file_of(m.pawn[j]) == f) v -= kDoubledPawn;
    bool right = false;
    for (int j = i + 1; j < m.pawns && f < 7; ++j)
      if (file_of(m.pawn[j]) == f + 1) right = true;
    if (!right) v -= kNoRightNeighbour;
    bool supported = false;
    for (int j = 0; j < m.pawns; ++j)
      if (j != i && std::abs(file_of(m.pawn[j]) - f) == 1 && relative_rank(m.pawn[j], side) <= rr) supported = true;
    if (!supported) {
      v -= kBackwardPawn;
      if (rr < 6 && p.board[relative_square(f, rr + 1, side)].piece != Pawn) {
        const int attackers = pawn_at(p, f - 1, rr + 2, side, opponent) + pawn_at(p, f + 1, rr + 2, side, opponent);
        v -= kAttackedAdvance * attackers;
      }
    }
    bool passed = true;
    for (int ahead = rr + 1; ahead < 8 && passed; ++ahead)
      for (int ff = f - 1; ff <= f + 1; ++ff)
        if (pawn_at(p, ff, ahead, side, opponent)) passed = false;
    if (!passed) continue;
    const int bonus = (rr - 1) * stage * kVersion.passed_pawn;
    v += bonus;
    if (stage >= 2) {
      if (rr == 5 || rr == 6) {
        if (std::abs(previous_advanced - f) == 1) v += kVersion.connected_passers;
        previous_advanced = f;
      }
      if (std::abs(enemy_king_file - f) > 3) v += bonus / 2;
    }
    if (kVersion.runaway_terms && stage == 3 && rr == 6 && p.side == opponent) ++runaways;
  }
  return v;
}

// King shelter of one side from its own view (stages 0 and 1, king on its
// first two ranks).
int shelter_terms(const OstrelPosition& p, const Files& files, int side) {
  const int king = p.king[side];
  const int rr = relative_rank(king, side), f = file_of(king);
  if (rr > 1) return 0;
  int v = 0;
  if (!pawn_at(p, f, rr + 1, side, side))
    v -= pawn_at(p, f, rr + 2, side, side) ? kVersion.shelter_two_ahead : kVersion.shelter_none;
  v -= 2 * files.open(f);
  for (int ff = f - 1; ff <= f + 1; ff += 2) {
    if (ff < 0 || ff > 7) continue;
    if (!pawn_at(p, ff, rr + 1, side, side)) {
      v -= kVersion.shelter_side;
      if (!pawn_at(p, ff, rr + 2, side, side)) v -= kVersion.shelter_side;
    }
    v -= 2 * files.open(ff);
  }
  return v;
}

PawnValue pawn_structure(const OstrelPosition& p, const SideMen men[2], const Files& files, int stage) {
  int runaways[2] = {0, 0};
  int s = 0;
  for (int side = White; side >= Black; --side) {
    int v = pawn_terms(p, men[side], side, stage, runaways[side]);
    if (stage <= 1) v += shelter_terms(p, files, side);
    s += sign_of(side) * v;
  }
  return {s, runaways[White] * kRunawayValue, -runaways[Black] * kRunawayValue};
}

}  // namespace

// Stage from the men of the root position.
int ostrel_set_stage(const OstrelPosition& root) {
  int pawns = 0, others = 0;
  for (const OstrelSquare& s : root.board) {
    if (s.piece == Pawn) ++pawns;
    else if (s.piece != NoPiece) ++others;
  }
  if (pawns >= 14 && others >= 14) return 0;
  if (pawns < 9 || others < 9) return pawns > 6 && others > 6 ? 2 : 3;
  return 1;
}

std::uint64_t ostrel_pawn_key(const OstrelPosition& p, int stage) {
  std::uint64_t key = kKeys.stage[stage & 3] ^ kKeys.king[White][p.king[White]] ^ kKeys.king[Black][p.king[Black]];
  for (int sq = 0; sq < 64; ++sq)
    if (p.board[sq].piece == Pawn) key ^= square_key(p.board[sq], sq);
  if (stage == 3) key ^= kKeys.side[p.side];
  return key;
}

PawnValue ostrel_pawn_structure(const OstrelPosition& p, int stage) {
  SideMen men[2];
  Files files;
  collect(p, men, files);
  return pawn_structure(p, men, files, stage);
}

// Sum of every term from White's view, returned for the side to move.
int ostrel_evaluate(const OstrelPosition& p, int stage, HashTables* tables) {
  stage &= 3;
  SideMen men[2];
  Files files;
  collect(p, men, files);

  int t = 0;
  if (stage <= 1) t += kCastledBonus * (p.castled[White] - p.castled[Black]);
  t += p.side == White ? p.balance : -p.balance;
  for (int side = White; side >= Black; --side) {
    const int v = man_terms(p, side, stage) + bishop_terms(men[side], stage) +
                  heavy_terms(p, men[side], files, side, stage);
    t += sign_of(side) * v;
  }

  PawnValue pawns;
  const std::uint64_t key = tables ? ostrel_pawn_key(p, stage) : 0;
  if (!tables || !tables->pawn_probe(key, pawns)) {
    pawns = pawn_structure(p, men, files, stage);
    if (tables) tables->pawn_store(key, pawns);
  }

  int total = t + pawns.score;
  if (stage >= 2) {
    const int white_pieces = p.pieces[White], black_pieces = p.pieces[Black];
    auto square = [](int n) { return (8 - n) * (8 - n); };
    if (total > kTradeDownThreshold)
      total += kTradeDownWeight * square(black_pieces) - kTradeDownWeight * square(men[White].pawns);
    else if (total < -kTradeDownThreshold)
      total += kTradeDownWeight * square(men[Black].pawns) - kTradeDownWeight * square(white_pieces);
  }
  for (int side = White; side >= Black; --side) {
    bool heavy = men[side].heavies > 0;
    if (p.pieces[side] <= 2 && !heavy && men[side].pawns == 0 && sign_of(side) * total > 0) return 0;
  }
  if (p.pieces[White] == 1) total += pawns.white_term;
  if (p.pieces[Black] == 1) total += pawns.black_term;
  return p.side == White ? total : -total;
}

OSTREL_NAMESPACE_END
