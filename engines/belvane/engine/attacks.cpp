// The attack, check, legality and exchange tests: each scans one side's
// slots with one table lookup per piece and walks a line only for sliders.
#include "belvane/engine/attacks.h"

// Decides whether a cell is attacked, whether a move is playable, whether it gives check and
// whether it risks material, all from the slot tables and the cell board of one Engine. The
// difference of two cells yields move bits, attack bits and a line step, and a line is walked only
// after a piece's own bits match. Records k and k - 1 supply the two sides, their slot ranges and
// the king cells. The validations do not test the mover's own king; that belongs after do_move.
// The check detectors write to record k, while exchange_filter changes the board briefly and
// restores it.
BELVANE_NAMESPACE_BEGIN
namespace {

// The range test comes first, so that a from or to value from elsewhere is refused before it
// indexes the board. Bit 8 of the index then rejects the unused half of each row.
inline bool on_board(int c) { return c >= kCellBase && c < kCellBase + 128 && (cell_index88(c) & 8) == 0; }

inline std::uint8_t short_bit(int side) { return side == kWhiteBit ? kCastleWS : kCastleBS; }
inline std::uint8_t long_bit(int side) { return side == kWhiteBit ? kCastleWL : kCastleBL; }

// The first cell from `from` by `step` that is not empty, skipping `skip`.
inline int first_occupied(const Engine& e, int from, int step, int skip) {
  // There is no bounds test: the walk ends at a guard cell at the latest, so guard cells must
  // never hold 0. Callers without a cell to skip pass 0, which is no board cell.
  int c = from + step;
  while (c == skip || e.board[c] == 0) c += step;
  return c;
}

// Castling of the king on F to T (two files away) at node k.
bool castling_valid(const Engine& e, int k, int f, int t) {
  const int side = e.rec(k).side;
  const std::uint8_t rights = e.rec(k - 1).castling;
  // The parent's check byte says whether the king stands in check now. The passed cell is tested
  // below, but the landing cell is not: that is left to the king test after the move.
  if (e.rec(k - 1).check != 0) return false;
  auto rook = [&](int c) { return e.board[c] > 0 && e.slot_attr[e.board[c]].attack_bits == kAttStraight; };
  if (t > f)
    return (rights & short_bit(side)) && e.board[f + 1] == 0 && e.board[f + 2] == 0 && rook(f + 3) &&
           !is_attacked(e, k, f + 1);
  // The long side needs three empty cells, since the rook also crosses f - 3, yet only f - 1 is
  // tested for attack.
  return (rights & long_bit(side)) && e.board[f - 1] == 0 && e.board[f - 2] == 0 && e.board[f - 3] == 0 &&
         rook(f - 4) && !is_attacked(e, k, f - 1);
}

// The en-passant case of both validations: a pawn's capture onto the empty
// passed cell of the parent's double step.
bool en_passant_valid(const Engine& e, int k, int t) {
  const Ply& parent = e.rec(k - 1);
  // The passed cell is the midpoint of the double step: after e2e4 it is e3. Set-up stores an
  // en-passant target as such a parent move, so the test also holds at the root.
  return (parent.flags & kKindMask) == kKindDouble && t == (parent.from + parent.to) / 2;
}

// Steps 1 and 2 of both validations.  Answers -1 to go on with an empty target.
int validate_start(const Engine& e, int k, int f, int t, std::uint8_t& flags) {
  // The kind bits are cleared before any test, so a refused move never keeps a stale kind.
  flags &= static_cast<std::uint8_t>(~kKindMask);
  if (!on_board(f) || !on_board(t) || f == t) return kInvalid;
  const int m = e.board[f];
  if (!holds_own(m, e.rec(k).side)) return kInvalid;
  const int v = e.board[t];
  if (v == 0) return -1;
  if (!holds_enemy(v, e.rec(k).side)) return kInvalid;
  // Captures are settled here for both validations, pawn captures included, because a pawn's
  // diagonal is among its attack bits.
  return piece_attacks(e, f, e.slot_attr[m].attack_bits, t) ? kTacticalMove : kInvalid;
}

}  // namespace

bool is_attacked(const Engine& e, int k, int t) {
  const Ply& enemy = e.rec(k - 1);
  const int first = first_slot(enemy.side);
  // Slots of captured pieces hold cell 0 and are skipped. The king has the first slot of its side,
  // so it is tried last.
  for (int s = enemy.slot_end - 1; s >= first; --s) {
    const int x = e.slot_cell[s];
    if (x && piece_attacks(e, x, e.slot_attr[s].attack_bits, t)) return true;
  }
  return false;
}

bool exposes_own_king(const Engine& e, int k) {
  const Ply& p = e.rec(k);
  const int q = p.king;
  if (q == p.to) return is_attacked(e, k, q);
  // An en-passant capture empties two cells: test the king in full.
  if ((p.flags & kKindMask) == kKindEnPassant) return is_attacked(e, k, q);
  // With the king at rest, the move can only open the line through the cell it left. A check that
  // stood before the move on another line is not noticed here; is_attacked covers that.
  const int step = diff_step(p.from - q);
  if (!step) return false;
  const int y = first_occupied(e, q, step, 0);
  const int v = e.board[y];
  if (!holds_enemy(v, p.side)) return false;
  // The kAttLines mask leaves only sliders: a knight or pawn first on the opened line attacks
  // nothing along it.
  return (e.slot_attr[v].attack_bits & diff_attacks(y - q) & kAttLines) != 0;
}

int validate_move(const Engine& e, int k, int f, int t, std::uint8_t& flags) {
  const int start = validate_start(e, k, f, t, flags);
  if (start >= 0) return start;
  const SlotAttr& a = e.slot_attr[e.board[f]];
  const std::uint8_t moves = diff_moves(f - t);
  const std::uint8_t mb = a.move_bits & moves;
  const std::uint8_t ab = a.attack_bits & diff_attacks(f - t);
  if (!mb && !ab) return kInvalid;
  if (moves & kMoveNear) {
    // The target is known to be empty here, so a single push needs no further test; reaching the
    // last rank makes it tactical.
    if (mb & (kMoveWhitePush | kMoveBlackPush)) {
      const int r = cell_rank(t);
      return r == 7 || r == 0 ? kTacticalMove : kQuietMove;
    }
    if (ab & (kAttWhitePawn | kAttBlackPawn)) {
      if (!en_passant_valid(e, k, t)) return kInvalid;
      flags |= kKindEnPassant;
      return kTacticalMove;
    }
    return kQuietMove;
  }
  // Without these move bits it is a slider's quiet move, walked from T back to F. Double steps and
  // castling follow below.
  if (!(mb & 0x70)) {
    const int step = diff_step(f - t);
    if (!step) return kInvalid;
    return first_occupied(e, t, step, 0) == f ? kQuietMove : kInvalid;
  }
  if (mb & (kMoveWhiteDouble | kMoveBlackDouble)) {
    const int r = cell_rank(f);
    // Pawns never stand on ranks 0 and 7, so the test leaves the two home ranks. For e2e4 the
    // midpoint e3 must be empty as well.
    if (!(r <= 1 || r >= 6) || e.board[(f + t) / 2] != 0) return kInvalid;
    flags |= kKindDouble;
    return kQuietMove;
  }
  if (!castling_valid(e, k, f, t)) return kInvalid;
  flags |= kKindCastle;
  return kQuietMove;
}

int validate_tactical_move(const Engine& e, int k, int f, int t, std::uint8_t& flags) {
  const int start = validate_start(e, k, f, t, flags);
  if (start >= 0) return start;
  const SlotAttr& a = e.slot_attr[e.board[f]];
  const std::uint8_t mb = a.move_bits & diff_moves(f - t);
  const std::uint8_t ab = a.attack_bits & diff_attacks(f - t);
  // On an empty target only a push to the last rank or an en-passant capture is tactical;
  // everything else falls through to kInvalid.
  if (mb & kMoveWhitePush) return cell_rank(t) == 7 ? kTacticalMove : kInvalid;
  if (mb & kMoveBlackPush) return cell_rank(t) == 0 ? kTacticalMove : kInvalid;
  if (ab & (kAttWhitePawn | kAttBlackPawn)) {
    if (!en_passant_valid(e, k, t)) return kInvalid;
    flags |= kKindEnPassant;
    return kTacticalMove;
  }
  return kInvalid;
}

bool gives_check(const Engine& e, int k, int f, int t) {
  const int kc = e.rec(k - 1).king;
  const int own = e.rec(k).side;
  // These are the bits of the piece as it stands on F, before the move.
  const std::uint8_t bits = e.slot_attr[e.board[f]].attack_bits;
  if (bits & diff_attacks(t - kc)) {
    if (diff_moves(t - kc) & kMoveNear) return true;
    const int step = diff_step(kc - t);
    // F counts as empty in both walks, because the mover will have left it.
    int c = t + step;
    while (c != kc && (c == f || e.board[c] == 0)) c += step;
    if (c == kc) return true;
  }
  const int step = diff_step(f - kc);
  if (!step) return false;
  int c = kc + step;
  while (c != t && (c == f || e.board[c] == 0)) c += step;
  // Reaching T first means the mover itself blocks the line from the king, so nothing is
  // discovered.
  if (c == t) return false;
  const int v = e.board[c];
  return holds_own(v, own) && (e.slot_attr[v].attack_bits & diff_attacks(c - kc)) != 0;
}

void detect_discovered(Engine& e, int k, int through, int u) {
  Ply& p = e.rec(k);
  const int kc = e.rec(k - 1).king;
  const int step = diff_step(through - kc);
  if (!step) return;
  int c = kc + step;
  while (c != u && e.board[c] == 0) c += step;
  if (c == u) return;
  const int v = e.board[c];
  if (!holds_own(v, p.side)) return;
  const std::uint8_t bits = e.slot_attr[v].check_bits;
  if (!(bits & diff_attacks(c - kc))) return;
  if (p.check != 0 && p.checker == c) return;  // the same slider found through another cell
  // 0xff marks a double check; a single discovered check stores the slider's own check bits
  // instead.
  p.check = p.check != 0 ? 0xff : bits;
  p.checker = c;
}

void detect_check(Engine& e, int k, int u) {
  Ply& p = e.rec(k);
  const int kc = e.rec(k - 1).king;
  p.check = 0;
  p.checker = 0;
  const std::uint8_t a = e.slot_attr[e.board[u]].attack_bits;
  const std::uint8_t b = diff_attacks(u - kc);
  if (a & b) {
    bool direct = (b & kAttContact) != 0;
    if (!direct) {
      const int step = diff_step(u - kc);
      // The walk runs from the king outwards, and the check is direct only if the first occupied
      // cell is U.
      int c = kc + step;
      while (c != u && e.board[c] == 0) c += step;
      direct = c == u;
    }
    if (direct) {
      p.check = b;
      p.checker = u;
    }
  }
  // This runs even after a direct check, so that a second checker can turn the byte into 0xff.
  detect_discovered(e, k, p.from, u);
}

bool exchange_filter(Engine& e, int k, int f, int t) {
  const int mover = e.board[f];
  const int victim = e.board[t];
  const int v = victim > 0 ? e.slot_attr[victim].value : 0;
  const int m = e.slot_attr[mover].value;
  if (v >= m) return true;
  // What is lost if the mover is taken back: a rook (5) taking a knight (3) risks 2.
  const int risk = m - v;
  e.board[f] = 0;  // lift the mover for the test

  // Counts the attackers of T among one side's slots: direct ones and those
  // behind a battery; `first_value` gets the value of the first direct one.
  auto scan = [&](int side_rec, int& first_value) {
    const Ply& r = e.rec(side_rec);
    int count = 0;
    first_value = -1;
    for (int s = r.slot_end - 1; s >= first_slot(r.side); --s) {
      const int x = e.slot_cell[s];
      // The lifted mover still has its cell in slot_cell, so it must be skipped here or it would
      // count as a defender of T.
      if (!x || x == f) continue;
      const SlotAttr& a = e.slot_attr[s];
      const std::uint8_t match = diff_attacks(x - t) & a.attack_bits;
      if (!match) continue;
      bool direct = (match & (kAttContact | kAttWhitePawn | kAttBlackPawn)) != 0;
      bool counted = direct;
      if (!direct) {
        const int step = diff_step(x - t);
        int c = t + step;
        bool battery = false;
        for (; c != x; c += step) {
          const int y = e.board[c];
          if (y == 0) continue;
          if (y < 0) break;
          const SlotAttr& ya = e.slot_attr[y];
          const bool next_to_t = c == t + step;
          // Next to T the check bits apply, and a king has none, so no battery forms behind a
          // king. Colour is not tested: a matching piece of either side lets the line continue.
          const std::uint8_t ybits = next_to_t ? ya.check_bits : ya.attack_bits;
          if (!(diff_attacks(c - t) & ybits)) break;
          battery = true;
        }
        if (c == x) {
          direct = !battery;
          counted = true;
        }
      }
      if (!counted) continue;
      ++count;
      // build_board numbers slots from king down to pawns, so scanning from the end meets cheap
      // pieces first and this is normally the least valuable direct attacker.
      if (direct && first_value < 0) first_value = a.value;
    }
    return count;
  };

  bool play;
  int attacker_value;
  const int attackers = scan(k - 1, attacker_value);
  if (attacker_value < 0) {
    play = true;
  } else if (attacker_value < risk) {
    play = false;
  } else {
    // When the rook above risks 2 and a bishop (3) retakes, the margin is 1: a pawn defender (1)
    // covers it, a knight (3) does not.
    const int margin = attacker_value - risk;
    int defender_value;
    const int defenders = scan(k, defender_value);
    // The first direct defender that covers the margin decides; otherwise
    // enough defenders do.
    play = (defender_value >= 0 && margin >= defender_value) || defenders >= attackers;
  }
  // The lift must be undone on every path past it; the early return above happens before the lift.
  e.board[f] = mover;
  return play;
}

BELVANE_NAMESPACE_END
