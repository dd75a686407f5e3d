// The full evaluation: terms per side over both attack maps, then the
// difference from the side to move's view, the winning bonus, the scaling of
// opposite bishops and the draw rules.
#include "lumbra/engine/evaluate.h"

#include <cstdlib>

#include "lumbra/engine/movegen.h"

namespace lumbra {
namespace {

// The low MapCount bits of a map word say how many men attack a square and the other bits flag
// which kinds do, so the mask gives a plain number to compare and cap.
int attackers(std::uint16_t word) { return word & MapCount; }

// Everything the per-side terms read.
struct Context {
  // The references must outlive the Context, which lumbra_evaluate holds on its stack for a single
  // call.
  const Position& p;
  const StaticTables& t;
  const RootTables& root;
  const AttackMaps& maps;
  const Phase& ph;
  int total_pawns;
  std::uint64_t pawns[2];  // the squares of each side's pawns
  // A threatened man adds 1 if it can escape and 2 if not; the sums are complete only once
  // side_terms has run for that side.
  int threatened[2] = {};
  // Bit set of the square colours a side's bishops stand on; 3 means both and earns the pair
  // bonus.
  int bishop_colours[2] = {};

  bool passed(int side, int sq) const {
    // The second test looks at own pawns ahead, so of two own pawns on one file only the foremost
    // can be passed.
    return !(t.pawns.passage[side][sq] & pawns[opponent(side)]) && !(t.pawns.front[side][sq] & pawns[side]);
  }
};

std::uint64_t pawn_squares(const Position& p, int side) {
  std::uint64_t set = 0;
  // Bit sq stands for square sq, the layout of the pawn masks this set is ANDed with; a side
  // without pawns gives 0.
  for (int i = 0; i < p.count[side]; ++i)
    if (p.kind[p.list[side][i]] == Pawn) set |= std::uint64_t{1} << p.list[side][i];
  return set;
}

bool rook_behind(const Position& p, int side, int sq) {
  // Steps back from the pawn rank by rank. The first occupied square decides, so a rook hidden
  // behind another man does not count, while a queen counts like a rook.
  for (int s = sq - forward(side); s >= 0 && s < 64; s -= forward(side)) {
    if (p.colour[s] == NoColour) continue;
    return p.colour[s] == side && (p.kind[s] == Rook || p.kind[s] == Queen);
  }
  return false;
}

// A man can step to a square the opponent does not attack.
bool can_escape(const Context& c, int side, int sq) {
  const MoveTables& mt = c.t.moves;
  const int kind = c.p.kind[sq];
  const int table = table_of(kind, side);
  const std::uint16_t* theirs = c.maps.of[opponent(side)];
  if (kind == Pawn) {
    // For a pawn only the single step ahead is tried, neither captures nor the double step.
    const int ahead = sq + forward(side);
    return ahead >= 0 && ahead < 64 && c.p.colour[ahead] == NoColour && attackers(theirs[ahead]) == 0;
  }
  const bool slides = kind == Bishop || kind == Rook || kind == Queen;
  // The targets form a ring that ends back at sq. A slider follows next_square over empty squares
  // and leaves the ray at the first man; knight and king go from target to target by next_ray.
  // Capturing an opposing man on an unattacked square counts as an escape.
  for (int to = mt.first[table][sq]; to != sq;) {
    if (c.p.colour[to] != side && attackers(theirs[to]) == 0) return true;
    to = slides && c.p.colour[to] == NoColour ? mt.next_square[table][sq][to] : mt.next_ray[table][sq][to];
  }
  return false;
}

// The threatened-piece rule with each kind's thresholds.
int threat_terms(Context& c, int side, int sq) {
  const int kind = c.p.kind[sq];
  const std::uint16_t theirs = c.maps.of[opponent(side)][sq];
  const int count = attackers(theirs);
  if (count == 0) return 0;
  const std::uint16_t ours = c.maps.of[side][sq];
  bool threatened = false;
  bool lower = false;
  switch (kind) {
    case Pawn:
      // An attacked pawn is threatened when nothing guards it, or when a pawn and at least one
      // more man attack it.
      threatened = attackers(ours) == 0 || ((theirs & MapPawn) && count > 1);
      lower = false;
      break;
    case Knight:
    case Bishop:
      threatened = attackers(ours) == 0 || (theirs & MapPawn) || ((theirs & MapMinor) && count > 1);
      lower = theirs & MapPawn;
      break;
    case Rook:
      // A guard does not help a rook against a pawn or minor piece, which takes it at a profit;
      // any other attack needs a second attacker.
      threatened = (theirs & (MapPawn | MapMinor)) || count > 1;
      lower = theirs & (MapPawn | MapMinor);
      break;
    case Queen:
      // A king as the lone attacker matters only if the queen is unguarded, since a king cannot
      // capture a guarded man.
      threatened = (theirs & (MapPawn | MapMinor | MapRook)) || count > 1 ||
                   ((theirs & MapKing) && attackers(ours) == 0);
      lower = theirs & (MapPawn | MapMinor | MapRook);
      break;
    case King:
      threatened = true;
      break;
    default:
      break;
  }
  if (threatened) {
    // The weight of 2 lets one man without escape pass the "more than 1" test for
    // ManyThreatsPenalty, just as two men with an escape do.
    c.threatened[side] += can_escape(c, side, sq) ? 1 : 2;
    return -ThreatenedPenalty;
  }
  // An attacked but not threatened man pays nothing when a pawn guards it. A pawn lacking such a
  // guard pays only when attackers outnumber guards, such as 2 against 1.
  if (lower || !(ours & MapPawn)) {
    if (kind != Pawn || count > attackers(ours)) return -AttackedPenalty;
  }
  return 0;
}

int pawn_terms(Context& c, int side, int sq) {
  const Position& p = c.p;
  const int opp = opponent(side);
  const int f = file_of(sq);
  const int r = own_rank(side, sq);
  const int d = c.ph.stage;
  const int ahead = sq + forward(side);
  int v = c.root.pawn[side][sq];

  const bool centre_start = side == White ? (sq == D1 + 8 || sq == E1 + 8) : (sq == D8 - 8 || sq == E8 - 8);
  // A man of either side on the square ahead counts as a block.
  if (centre_start && p.colour[ahead] != NoColour) v -= BlockedCentrePawnPenalty;

  // An own pawn anywhere on a neighbouring file, even far ahead, prevents isolation. The file
  // tests keep the index within 0..7 for edge pawns.
  const bool left = f > 0 && p.pawns_on_file[side][f - 1];
  const bool right = f < 7 && p.pawns_on_file[side][f + 1];
  if (!left && !right) {
    v += IsolatedByFile[f];
    if (p.pawns_on_file[opp][f] == 0) {
      const int n = attackers(c.maps.of[opp][sq]);
      // The table is indexed by attacker count, with five or more sharing the last entry used.
      v += HalfOpenByAttackers[n > 5 ? 5 : n];
    }
  }
  // Only a pawn with an own pawn in front pays, so a doubled pair is charged once and a tripled
  // one twice. At stage 4 the cost is 8 with an opposing pawn on the file and 12 without.
  if (p.pawns_on_file[side][f] > 1 && (c.t.pawns.front[side][sq] & c.pawns[side])) v -= p.pawns_on_file[opp][f] ? d + 4 : d + 8;

  if (c.passed(side, sq)) {
    int value;
    // Against bare pawns and king the table value counts in full. Otherwise it is scaled in
    // eighths: with passed_scale at max(0, d - 2), stage 10 gives all of it, stage 6 half, and
    // stage 2 or less nothing.
    if (p.nonpawn[opp] == 0)
      value = PassedNoPieces[r];
    else
      value = (p.colour[ahead] == NoColour ? PassedFree[r] : PassedBlocked[r]) * c.ph.passed_scale / 8;
    if (c.maps.of[side][sq] & MapPawn) value += PassedSupport[r];
    if (rook_behind(p, side, sq)) value += PassedRookBehind[r];
    if (p.colour[ahead] == opp) value += PassedStopped[r];
    const int their_king = king_square(p, opp);
    const int own_king = king_square(p, side);
    // King distances are measured to the square ahead of the pawn, not to the pawn: a far opposing
    // king raises the value, a far own king lowers it. An opposing king 5 steps away at stage 6
    // adds 5 * 6 / 3 = 10.
    if (their_king >= 0) value += c.t.distance.king[ahead][their_king] * d / 3;
    if (own_king >= 0) value -= c.t.distance.king[ahead][own_king] * c.ph.passed_scale / 4;
    // Counts the unbroken run of squares ahead that the own king stands on or touches. With a
    // White pawn on d5 and king on e6, d6 and d7 count and d8 ends the run, giving 4 * d.
    for (int s = ahead; s >= 0 && s < 64 && own_king >= 0 && c.t.distance.king[s][own_king] <= 1; s += forward(side))
      value += 2 * d;
    v += value;
  }
  if (r == 7 && p.colour[ahead] == NoColour && attackers(c.maps.of[opp][ahead]) == 0) v += SeventhRankPawnBonus;
  return v + threat_terms(c, side, sq);
}

int knight_terms(Context& c, int side, int sq) {
  const Position& p = c.p;
  const int d = c.ph.stage;
  int v = c.root.knight[side][sq];
  const int home = side == White ? C1 + 16 : C8 - 16;  // c3 / c6
  const int own_pawn_rank = side == White ? 8 : -8;
  auto own_pawn = [&](int s) { return p.kind[s] == Pawn && p.colour[s] == side; };
  // A knight on c3 (c6 for Black) in front of its own c-pawn, with the e-pawn on its second or
  // third rank, gets this term instead of the open-file and outpost terms: -20 at stage 0, rising
  // to 0 at stage 10.
  if (sq == home && own_pawn(home - own_pawn_rank) &&
      (own_pawn(home - own_pawn_rank + 2) || own_pawn(home + 2))) {
    v = c.root.knight[side][sq] + 2 * d - 20;
  } else {
    // Knights lose worth as files open: +4 with none open, -1 with five.
    if (d > 1) v += 4 - c.ph.open_files;
    const int r = own_rank(side, sq);
    const int f = file_of(sq);
    // An outpost is a pawn-guarded square on files c to f, on the fifth or sixth rank from the
    // knight's own side.
    if ((r == 5 || r == 6) && f >= 2 && f <= 5 && (c.maps.of[side][sq] & MapPawn)) v += 8;
  }
  return v + threat_terms(c, side, sq);
}

// Free squares along a slider's rays, and the bonus for a ray that runs
// through one opposing man onto a more valuable or undefended one.
int slider_rays(Context& c, int side, int sq, int table, int& free) {
  const Position& p = c.p;
  const MoveTables& mt = c.t.moves;
  const int opp = opponent(side);
  int bonus = 0;
  free = 0;
  for (int to = mt.first[table][sq]; to != sq;) {
    if (p.colour[to] == NoColour) {
      // Only empty squares before the first man count as mobility; capture squares do not.
      ++free;
      to = mt.next_square[table][sq][to];
      continue;
    }
    const int next_ray = mt.next_ray[table][sq][to];
    if (p.colour[to] == opp) {
      // Looks past the opposing man for the next man on the same ray. next_square runs into
      // next_ray at the edge of the board, which ends the loop; the first man found settles the
      // bonus, whichever side owns it.
      for (int y = mt.next_square[table][sq][to]; y != next_ray; y = mt.next_square[table][sq][y]) {
        if (p.colour[y] == NoColour) continue;
        if (p.colour[y] == opp && p.kind[y] != King) {
          if (Values[p.kind[y]] > Values[p.kind[to]])
            bonus += 10;
          else if (attackers(c.maps.of[opp][y]) == 0)
            bonus += 8;
        } else if (p.colour[y] == opp && p.kind[y] == King && p.kind[to] != Pawn) {
          // A man pinned against its king earns the bonus; a pawn in that place does not.
          bonus += 10;
        }
        break;
      }
    }
    to = next_ray;
  }
  return bonus;
}

int bishop_terms(Context& c, int side, int sq) {
  int free = 0;
  // Bishops gain as pawns leave the board: 16 pawns give -8, none gives +8. The call also fills
  // `free`, which the mobility lookup below needs.
  int v = 8 - c.total_pawns + c.root.bishop[side][sq] + slider_rays(c, side, sq, TableBishop, free);
  v += BishopMobility[free > 13 ? 13 : free];
  c.bishop_colours[side] |= 1 << c.t.distance.square_colour[sq];
  return v + threat_terms(c, side, sq);
}

int rook_terms(Context& c, int side, int sq) {
  const Position& p = c.p;
  const int opp = opponent(side);
  const int f = file_of(sq);
  int free = 0;
  int v = c.ph.rook_mobility_base + slider_rays(c, side, sq, TableRook, free);
  v += RookMobility[free > 14 ? 14 : free];
  const int ahead = sq + forward(side);
  // The rank test must come first: for a rook on its last rank `ahead` lies off the board and may
  // not be used as an index.
  if (own_rank(side, sq) == 1 && p.kind[ahead] == Pawn && p.colour[ahead] == side) v -= 8;
  if (p.pawns_on_file[side][f] == 0) {
    v += 8;
    if (p.pawns_on_file[opp][f] == 0) v += c.ph.rook_open;
  }
  // The seventh-rank square of the rook's file, rank 2 for Black. The smaller bonus asks only
  // whether some own rook attacks that square, so it need not be this one.
  const int seventh = side == White ? 48 + f : 8 + f;
  if (own_rank(side, sq) == 7 && p.pawn_material[opp] > Values[Pawn])
    v += 12;
  else if (c.maps.of[side][seventh] & MapRook)
    v += 9;
  // The own map flags a rook attack on the rook's own square when another rook guards it.
  if (c.maps.of[side][sq] & MapRook) v += 2;
  const int their_king = king_square(p, opp);
  // 14 is the largest Manhattan distance on the board, so the term never turns negative; a
  // distance of 3 gives 11.
  if (c.ph.stage > 2 && their_king >= 0) v += 14 - c.t.distance.manhattan[sq][their_king];
  return v + threat_terms(c, side, sq);
}

int queen_terms(Context& c, int side, int sq) {
  int v = 0;
  const int their_king = king_square(c.p, opponent(side));
  if (c.ph.stage > 2 && their_king >= 0) {
    v += 14 - c.t.distance.manhattan[sq][their_king];
    if (c.t.distance.king[sq][their_king] <= 2) v += 12;
  }
  return v + threat_terms(c, side, sq);
}

int king_terms(Context& c, int side, int sq) {
  const Position& p = c.p;
  const MoveTables& mt = c.t.moves;
  const int opp = opponent(side);
  const Phase& ph = c.ph;
  const int d = ph.stage;
  const std::uint16_t* ours = c.maps.of[side];
  const std::uint16_t* theirs = c.maps.of[opp];
  int v = c.root.king[side][sq];

  if (ph.king_attack_weight > 0) {
    int attacked = 0;
    int defended = 0;
    int outnumbered = 0;
    int flights = 0;
    bool queen_contact = false;
    // Each neighbouring square is its own ray in the king table, so next_ray alone visits them
    // all.
    for (int to = mt.first[TableKing][sq]; to != sq; to = mt.next_ray[TableKing][sq][to]) {
      const std::uint16_t a = theirs[to];
      const int n = attackers(a);
      if (a & (MapMinor | MapRook | MapQueen)) {
        // A square hit by a piece counts as defended only if it has a guard and a single attacker;
        // a second attacker, even a pawn, makes it attacked.
        if (attackers(ours[to]) > 0 && n < 2)
          ++defended;
        else
          ++attacked;
      }
      if (n > 0 && n > attackers(ours[to]) - 1) ++outnumbered;  // the king's own guard aside
      // A flight square is unattacked and not taken by an own man; capturing an opposing man there
      // is allowed.
      if (p.colour[to] != side && n == 0) ++flights;
      if (p.kind[to] == Queen && p.colour[to] == opp) queen_contact = true;
    }
    int pawns_near = 0;
    for (int to = mt.first[TableKing][sq]; to != sq; to = mt.next_ray[TableKing][sq][to])
      if (p.kind[to] == Pawn && p.colour[to] == side) ++pawns_near;
    int danger = attacked ? KingAttackTable[attacked > 7 ? 7 : attacked] : 0;
    danger -= 3 * defended;
    if (pawns_near < 2) danger -= 8;
    if (outnumbered > 1) danger -= 10;
    if (flights < 2) danger -= 8;
    if (queen_contact) danger -= 20;
    // Danger is a signed score, negative being bad for the king. One defended square, one pawn
    // near and one flight square give -3 - 8 - 8 = -19, applied in full at weight 16.
    v += danger * ph.king_attack_weight / 16;
  }

  // Castled: a bonus; not castled: a penalty, also for a king that has left
  // its home square (and with it the right to castle).
  if (p.castled[side])
    v += ph.castled_bonus;
  else
    v += -40 / (d + 1);

  // Open files near the king matter only while the opponent still has a rook or queen.
  const bool heavy = p.count[opp] > 0 && [&] {
    for (int i = 0; i < p.count[opp]; ++i) {
      const int k = p.kind[p.list[opp][i]];
      if (k == Rook || k == Queen) return true;
    }
    return false;
  }();
  if (heavy && ph.king_file != 0) {
    const int f = file_of(sq);
    // The king's file, its neighbour towards the centre and, for files 2 and 5, the edge file of
    // that wing: file 2 gives 2, 3 and 0. The -1 marks an unused place.
    int files[3] = {f, f < 4 ? f + 1 : f - 1, -1};
    if (f == 2) files[2] = 0;
    if (f == 5) files[2] = 7;
    for (int kf : files) {
      if (kf < 0) continue;
      if (p.pawns_on_file[side][kf]) {
        if (!p.pawns_on_file[opp][kf]) v += ph.king_file_half;
      } else {
        // A file without own pawns takes king_file, and king_file_half on top when the opponent
        // has no pawn there either.
        v += ph.king_file;
        if (!p.pawns_on_file[opp][kf]) v += ph.king_file_half;
      }
    }
  }
  const int f = file_of(sq);
  // An advanced, central king is rewarded late in the game: 3 at stage 6, 15 at stage 10.
  if (d > 5 && own_rank(side, sq) >= 5 && f >= 2 && f <= 5) v += 3 * d - 15;
  return v + threat_terms(c, side, sq);
}

int side_terms(Context& c, int side) {
  const Position& p = c.p;
  int v = 0;
  for (int i = 0; i < p.count[side]; ++i) {
    const int sq = p.list[side][i];
    switch (p.kind[sq]) {
      case Pawn:
        v += pawn_terms(c, side, sq);
        break;
      case Knight:
        v += knight_terms(c, side, sq);
        break;
      case Bishop:
        v += bishop_terms(c, side, sq);
        break;
      case Rook:
        v += rook_terms(c, side, sq);
        break;
      case Queen:
        v += queen_terms(c, side, sq);
        break;
      case King:
        v += king_terms(c, side, sq);
        break;
      default:
        break;
    }
  }
  return v;
}

// A passed pawn on an outer file while the pawn material is level.
bool distant_passer(const Context& c, int side) {
  const Position& p = c.p;
  for (int i = 0; i < p.count[side]; ++i) {
    const int sq = p.list[side][i];
    const int f = file_of(sq);
    // The level pawn material is not tested here; lumbra_evaluate checks it before calling.
    if (p.kind[sq] == Pawn && (f <= 1 || f >= 6) && c.passed(side, sq)) return true;
  }
  return false;
}

int count_kind(const Position& p, int side, int kind) {
  int n = 0;
  for (int i = 0; i < p.count[side]; ++i) n += p.kind[p.list[side][i]] == kind;
  return n;
}

int first_of_kind(const Position& p, int side, int kind) {
  for (int i = 0; i < p.count[side]; ++i)
    if (p.kind[p.list[side][i]] == kind) return p.list[side][i];
  // -1 is no valid square, so callers must test for it unless they have counted the kind first.
  return -1;
}

// Scaling and draw rules on the score from White's view.
int scale_white_score(const Position& p, const StaticTables& t, const Phase& ph, int score) {
  // Opposite bishops.
  if (ph.endgame_weight > 3 && count_kind(p, White, Bishop) == 1 && count_kind(p, Black, Bishop) == 1) {
    const int wb = first_of_kind(p, White, Bishop);
    const int bb = first_of_kind(p, Black, Bishop);
    if (t.distance.square_colour[wb] != t.distance.square_colour[bb]) {
      // With nothing but the two bishops the score is halved; with more pieces, but less than a
      // queen's worth on both sides, it keeps three quarters.
      if (p.nonpawn[White] == Values[Bishop] && p.nonpawn[Black] == Values[Bishop])
        score /= 2;
      else if (p.nonpawn[White] < Values[Queen] && p.nonpawn[Black] < Values[Queen])
        score = score * 3 / 4;
    }
  }
  // Bishop and rook pawn whose promotion square the bishop does not control.
  for (int strong = 0; strong < 2; ++strong) {
    const int weak = opponent(strong);
    if (p.pawn_material[strong] != Values[Pawn] || p.nonpawn[strong] != Values[Bishop] || p.nonpawn[weak] != 0)
      continue;
    const int pawn = first_of_kind(p, strong, Pawn);
    const int bishop = first_of_kind(p, strong, Bishop);
    // Material equal to a bishop's does not prove that the piece is one, so the lookup has to
    // confirm it.
    if (pawn < 0 || bishop < 0) continue;
    const int f = file_of(pawn);
    if (f != 0 && f != 7) continue;
    const int promotion = strong == White ? 56 + f : f;
    if (t.distance.square_colour[promotion] == t.distance.square_colour[bishop]) continue;
    const int wk = king_square(p, weak);
    if (wk >= 0 && t.distance.king[wk][promotion] <= 1 && file_of(wk) != (f == 0 ? 2 : 5) &&
        own_rank(strong, wk) >= 7) {
      // Only an advantage of the side with the pawn is cancelled; a score already favouring the
      // defender stays.
      if ((strong == White && score > 0) || (strong == Black && score < 0)) score = 0;
    }
  }
  // Rook and pawn against rook with the defending king in front of the pawn.
  for (int strong = 0; strong < 2; ++strong) {
    const int weak = opponent(strong);
    if (p.pawn_material[strong] != Values[Pawn] || p.nonpawn[strong] != Values[Rook] ||
        p.nonpawn[weak] != Values[Rook] || p.pawn_material[weak] != 0 || count_kind(p, weak, Rook) != 1)
      continue;
    const int pawn = first_of_kind(p, strong, Pawn);
    const int wk = king_square(p, weak);
    if (pawn < 0 || wk < 0) continue;
    // The king must be on the pawn's file or next to it, and further up the board. Against a White
    // pawn on e5, a Black king on d7 halves the score.
    if (std::abs(file_of(wk) - file_of(pawn)) <= 1 && own_rank(strong, wk) > own_rank(strong, pawn)) score /= 2;
  }
  return score;
}

}  // namespace

bool lumbra_passed_pawn(const Position& p, const StaticTables& t, int side, int sq) {
  // The same test as Context::passed, but it rebuilds both pawn sets on each call, so it needs no
  // Context.
  return !(t.pawns.passage[side][sq] & pawn_squares(p, opponent(side))) && !(t.pawns.front[side][sq] & pawn_squares(p, side));
}

bool lumbra_minor_draw(const Position& p) {
  if (p.pawn_material[White] || p.pawn_material[Black]) return false;
  // The limit holds for each side separately, not for the sum of both.
  if (p.nonpawn[White] >= Values[Rook] || p.nonpawn[Black] >= Values[Rook]) return false;
  for (int side = 0; side < 2; ++side) {
    const int k = king_square(p, side);
    if (k == A1 || k == H1 || k == A8 || k == H8) return false;
  }
  return true;
}

int lumbra_evaluate(const Position& p, const StaticTables& t, const RootTables& root, const AttackMaps& maps,
                    EvalNotes& notes) {
  const Phase ph = lumbra_phase(p);
  Context c{p, t, root, maps, ph, (p.pawn_material[White] + p.pawn_material[Black]) / Values[Pawn],
            {pawn_squares(p, White), pawn_squares(p, Black)}};
  int terms[2];
  // Both sides must be finished before the next loop, which reads the threat counts and bishop
  // colours gathered here.
  for (int side = 0; side < 2; ++side) terms[side] = side_terms(c, side);
  for (int side = 0; side < 2; ++side) {
    if (c.bishop_colours[side] == 3) terms[side] += ph.bishop_pair;
    if (c.threatened[side] > 1) terms[side] -= ManyThreatsPenalty;
    if (ph.endgame_weight > 2 && p.pawn_material[White] == p.pawn_material[Black] && distant_passer(c, side))
      terms[side] += ph.distant_pawn;
  }
  int white = terms[White] + p.material[White] - terms[Black] - p.material[Black];
  // The bonus widens a lead inside the band, by 20 at stage 5, and mirrors it for Black. It comes
  // before the scaling, so a drawish ending shrinks it too.
  if (white >= WinningBonusLow && white <= WinningBonusHigh) white += 4 * ph.stage;
  if (white <= -WinningBonusLow && white >= -WinningBonusHigh) white -= 4 * ph.stage;
  white = scale_white_score(p, t, ph, white);
  notes.threatened[White] = c.threatened[White];
  notes.threatened[Black] = c.threatened[Black];
  notes.draw = false;
  // All sums so far are from White's view; the sign flips here for Black to move.
  return clamp_evaluation(p.side == White ? white : -white);
}

}  // namespace lumbra
