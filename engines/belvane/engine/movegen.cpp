// The resumable generators: one routine per piece kind for each generator,
// each continuing from the stage (direction) after the move it delivered.
#include "belvane/engine/movegen.h"

#include "belvane/engine/attacks.h"

// Delivers moves one at a time, so a node that stops early does no work for the rest of its list.
// gen_start sets up the GenState in the node's record, and each gen_next call resumes the routine
// for its kind, which saves its place before it hands out a move. The routines read the live
// board, so a move that was played has to be undone before the next call. Apart from the cell the
// king crosses in castling, nothing is tested for attack, so a delivered move may leave the
// mover's king attacked.
BELVANE_NAMESPACE_BEGIN
namespace {

// A stage beyond the direction loops; it tells a routine to fetch the next slot first.
constexpr std::uint8_t kNextPiece = 0xff;

// Direction orders.
constexpr int kKnightCapture[8] = {14, 18, 31, 33, -14, -18, -31, -33};
constexpr int kKnightCheck[8] = {18, 33, 14, 31, -18, -33, -14, -31};
constexpr int kDiagonal[4] = {15, 17, -15, -17};
constexpr int kStraightCapture[4] = {1, -1, 16, -16};
constexpr int kStraightCheck[4] = {16, -16, 1, -1};
constexpr int kKingCapture[8] = {1, -1, 16, -16, 15, 17, -15, -17};
constexpr int kKingQuiet[8] = {1, 15, 16, 17, -1, -15, -16, -17};
constexpr int kKingCheck[8] = {1, 17, 16, 15, -1, -17, -16, -15};
// Entry i belongs to direction i of kKingCheck, so both tables must keep the same order. Opposite
// directions share a bit: 16 and -16 both have 0x80.
constexpr std::uint8_t kKingCheckBit[8] = {0x40, 0x10, 0x80, 0x20, 0x40, 0x10, 0x80, 0x20};
constexpr int kKingEvasion[8] = {15, 17, -15, -17, 1, -1, 16, -16};
// Discovery masks by the line code of diff_moves.
constexpr std::uint8_t kDiscovery[4] = {0x70, 0xb0, 0xd0, 0xe0};

inline bool deliver(GenMove& m, int from, int to, std::uint8_t kind = 0) {
  m.from = from;
  m.to = to;
  m.kind = kind;
  return true;
}

inline int rank_of_cell(int c) { return cell_rank(c); }

// Castling rights of the side to move at node k, read from the parent's rights.
inline bool short_right(const Engine& e, int k) {
  return e.rec(k - 1).castling & (e.rec(k).side == kWhiteBit ? kCastleWS : kCastleBS);
}
inline bool long_right(const Engine& e, int k) {
  return e.rec(k - 1).castling & (e.rec(k).side == kWhiteBit ? kCastleWL : kCastleBL);
}
inline bool rook_on(const Engine& e, int c) {
  const int v = e.board[c];
  // The v > 0 test keeps empty and negative board values from indexing slot_attr. The colour is
  // not compared; rights_after drops the right when something is captured on the corner.
  return v > 0 && e.slot_attr[v].attack_bits == kAttStraight;
}
// s is the king's cell. From e1, f1 and g1 must be empty, a rook must stand on h1 and f1 must not
// be attacked; e1 and g1 are not tested for attack here.
bool can_castle_short(const Engine& e, int k, int s) {
  return short_right(e, k) && e.board[s + 1] == 0 && e.board[s + 2] == 0 && rook_on(e, s + 3) &&
         !is_attacked(e, k, s + 1);
}
// From e1 this needs d1, c1 and b1 empty, but only d1, the crossed cell, free of attack.
bool can_castle_long(const Engine& e, int k, int s) {
  return long_right(e, k) && e.board[s - 1] == 0 && e.board[s - 2] == 0 && e.board[s - 3] == 0 &&
         rook_on(e, s - 4) && !is_attacked(e, k, s - 1);
}

// Steps `g.pos` down to the next present slot; false below the side's king.
inline bool next_slot(const Engine& e, GenState& g, int first) {
  do {
    if (g.pos <= first) return false;
    // pos drops before it is read, so it starts one above the last slot. do_move sets a captured
    // slot's cell to 0, which is why such slots are skipped.
    --g.pos;
  } while (e.slot_cell[g.pos] == 0);
  g.piece_cell = e.slot_cell[g.pos];
  g.stage = 0;
  g.ray_cell = 0;
  return true;
}

// Needs a parent move that was a double pawn step. The target is the midpoint of that step: e7 to
// e5, 100 and 68 before the cell base is added, gives 84, e6. The two stages try the cells on
// either side of the pawn that moved.
bool next_en_passant(Engine& e, int k, GenState& g, GenMove& m) {
  const Ply& parent = e.rec(k - 1);
  const int p = parent.to;
  const int passed = (parent.from + p) / 2;
  const int own = e.rec(k).side;
  while (g.stage < 2) {
    const int c = g.stage++ == 0 ? p - 1 : p + 1;
    const int v = e.board[c];
    if (holds_own(v, own) && (e.slot_piece[v] & 7) == kPawn) return deliver(m, c, passed, kKindEnPassant);
  }
  return false;
}

// Walks the rays of a slider from stage `first` to `last` (exclusive) of
// `dirs`, delivering the capture at the end of each ray.
inline bool slider_captures(const Engine& e, GenState& g, const int* dirs, int base, int count, int own,
                            GenMove& m) {
  // base shifts the stages, so a queen uses 0 to 3 for diagonals and 4 to 7 for straight lines;
  // once the stage is 4, the diagonal call falls through at once.
  while (g.stage < base + count) {
    const int d = dirs[g.stage - base];
    ++g.stage;
    // The walk has no bounds test, so cells outside the board must not hold 0.
    int c = g.piece_cell + d;
    while (e.board[c] == 0) c += d;
    if (holds_enemy(e.board[c], own)) return deliver(m, g.piece_cell, c);
  }
  return false;
}

// Delivers captures and also pawn steps onto the last rank, which next_quiet leaves out, so the
// two lists do not overlap. When a piece has used up its stages, kNextPiece brings in the slot
// below it.
bool next_capture(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  for (;;) {
    if (g.stage == kNextPiece && !next_slot(e, g, first_slot(own))) return false;
    const int x = g.piece_cell;
    const int piece = e.slot_piece[g.pos];
    switch (piece) {
      case kPawn:
        while (g.stage < 2) {
          const int t = x + (g.stage++ == 0 ? 15 : 17);
          if (holds_enemy(e.board[t], own)) return deliver(m, x, t);
        }
        if (g.stage == 2) {
          g.stage = 3;
          if (rank_of_cell(x) == 6 && e.board[x + 16] == 0) return deliver(m, x, x + 16);
        }
        break;
      case kPawn + kBlackPiece:
        while (g.stage < 2) {
          const int t = x - (g.stage++ == 0 ? 15 : 17);
          if (holds_enemy(e.board[t], own)) return deliver(m, x, t);
        }
        if (g.stage == 2) {
          g.stage = 3;
          if (rank_of_cell(x) == 1 && e.board[x - 16] == 0) return deliver(m, x, x - 16);
        }
        break;
      case kKnight:
      case kKnight + kBlackPiece:
        while (g.stage < 8) {
          const int t = x + kKnightCapture[g.stage++];
          if (holds_enemy(e.board[t], own)) return deliver(m, x, t);
        }
        break;
      case kBishop:
      case kBishop + kBlackPiece:
        if (slider_captures(e, g, kDiagonal, 0, 4, own, m)) return true;
        break;
      case kQueen:
      case kQueen + kBlackPiece:
        if (slider_captures(e, g, kDiagonal, 0, 4, own, m)) return true;
        if (slider_captures(e, g, kStraightCapture, 4, 4, own, m)) return true;
        break;
      case kRook:
      case kRook + kBlackPiece:
        if (slider_captures(e, g, kStraightCapture, 0, 4, own, m)) return true;
        break;
      default:  // the king, the side's last slot
        while (g.stage < 8) {
          const int t = x + kKingCapture[g.stage++];
          if (holds_enemy(e.board[t], own)) return deliver(m, x, t);
        }
        // En passant follows the other captures. Changing g.kind sends later gen_next calls
        // straight to next_en_passant.
        if ((e.rec(k - 1).flags & kKindMask) != kKindDouble) return false;
        g.kind = Gen::EnPassant;
        g.stage = 0;
        return next_en_passant(e, k, g, m);
    }
    g.stage = kNextPiece;
  }
}

// Quiet moves along the rays of a slider, nearest first.
inline bool slider_quiet(const Engine& e, GenState& g, const int* dirs, int base, int count, GenMove& m) {
  while (g.stage < base + count) {
    const int d = dirs[g.stage - base];
    // ray_cell is the last cell delivered on this ray, 0 for none yet, and the stage moves on only
    // when the ray is blocked. A rook on a1 with a piece on a4 gives a2, then a3, then leaves that
    // ray.
    const int c = (g.ray_cell ? g.ray_cell : g.piece_cell) + d;
    if (e.board[c] == 0) {
      g.ray_cell = c;
      return deliver(m, g.piece_cell, c);
    }
    ++g.stage;
    g.ray_cell = 0;
  }
  return false;
}

// Here pos indexes slot_order rather than the slots themselves, so pieces can come in another
// order than in next_capture and the king need not be last.
bool next_quiet(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  for (;;) {
    if (g.stage == kNextPiece) {
      int slot;
      do {
        if (g.pos <= first_slot(own)) return false;
        --g.pos;
        slot = e.slot_order[g.pos];
      } while (e.slot_cell[slot] == 0);
      g.piece_cell = e.slot_cell[slot];
      g.stage = 0;
      g.ray_cell = 0;
    }
    const int x = g.piece_cell;
    const int piece = e.slot_piece[e.slot_order[g.pos]];
    switch (piece) {
      case kPawn:
        // The break skips the double step when the single one is blocked or would promote. Stage 1
        // is reached only after x + 16 was delivered, so testing x + 32 there is enough.
        if (g.stage == 0) {
          g.stage = 1;
          if (rank_of_cell(x) < 6 && e.board[x + 16] == 0) return deliver(m, x, x + 16);
          break;
        }
        if (g.stage == 1) {
          g.stage = 2;
          if (rank_of_cell(x) == 1 && e.board[x + 32] == 0) return deliver(m, x, x + 32, kKindDouble);
        }
        break;
      case kPawn + kBlackPiece:
        if (g.stage == 0) {
          g.stage = 1;
          if (rank_of_cell(x) > 1 && e.board[x - 16] == 0) return deliver(m, x, x - 16);
          break;
        }
        if (g.stage == 1) {
          g.stage = 2;
          if (rank_of_cell(x) == 6 && e.board[x - 32] == 0) return deliver(m, x, x - 32, kKindDouble);
        }
        break;
      case kKnight:
      case kKnight + kBlackPiece:
        while (g.stage < 8) {
          const int t = x + kKnightCapture[g.stage++];
          if (e.board[t] == 0) return deliver(m, x, t);
        }
        break;
      case kBishop:
      case kBishop + kBlackPiece:
        if (slider_quiet(e, g, kDiagonal, 0, 4, m)) return true;
        break;
      case kQueen:
      case kQueen + kBlackPiece:
        if (slider_quiet(e, g, kDiagonal, 0, 4, m)) return true;
        if (slider_quiet(e, g, kStraightCapture, 4, 4, m)) return true;
        break;
      case kRook:
      case kRook + kBlackPiece:
        if (slider_quiet(e, g, kStraightCapture, 0, 4, m)) return true;
        break;
      default:  // king: short castling, long castling, then its steps
        if (g.stage == 0) {
          g.stage = 1;
          if (can_castle_short(e, k, x)) return deliver(m, x, x + 2, kKindCastle);
        }
        if (g.stage == 1) {
          g.stage = 2;
          if (can_castle_long(e, k, x)) return deliver(m, x, x - 2, kKindCastle);
        }
        while (g.stage < 10) {
          const int t = x + kKingQuiet[g.stage++ - 2];
          if (e.board[t] == 0) return deliver(m, x, t);
        }
        break;
    }
    g.stage = kNextPiece;
  }
}

// Check mask of the piece on x against the enemy king kc.
std::uint8_t check_mask(const Engine& e, int x, int kc, int own) {
  std::uint8_t mask = e.slot_attr[e.board[x]].check_bits;
  const int step = diff_step(x - kc);
  if (step) {
    int c = kc + step;
    while (c == x || e.board[c] == 0) c += step;
    const int v = e.board[c];
    // Each discovery mask lacks one of the four high bits, picked by the line code. With 0x70,
    // king steps of 16 and -16, whose bit is 0x80, do not count as opening the line.
    if (holds_own(v, own) && (e.slot_attr[v].attack_bits & diff_attacks(c - kc) & kAttLines))
      mask |= kDiscovery[diff_moves(c - kc) & 3];
  }
  return mask;
}

inline bool gives_check_at(std::uint8_t mask, int t, int kc) { return (diff_attacks(t - kc) & mask) != 0; }

// Slider rays of the check-giving generator.
bool slider_checks(const Engine& e, GenState& g, const int* dirs, int base, int count, int own, int kc,
                   GenMove& m) {
  while (g.stage < base + count) {
    const int d = dirs[g.stage - base];
    int c = (g.ray_cell ? g.ray_cell : g.piece_cell) + d;
    for (; e.board[c] == 0; c += d) {
      const std::uint8_t a = diff_attacks(c - kc) & g.mask;
      if (!a) continue;
      bool direct = (a & 0xf0) != 0;
      // With only low bits matching, the geometry fits but something may stand between, so the
      // cells from c to the king must be empty. A high bit, the kind kDiscovery adds, needs no
      // walk.
      if (!direct) {
        const int step = diff_step(kc - c);
        int w = c + step;
        while (w != kc && e.board[w] == 0 && w != g.piece_cell) w += step;
        direct = w == kc;
      }
      if (direct) {
        g.ray_cell = c;
        return deliver(m, g.piece_cell, c);
      }
    }
    ++g.stage;
    g.ray_cell = 0;
    if (holds_enemy(e.board[c], own)) return deliver(m, g.piece_cell, c);
  }
  return false;
}

// Delivers more than checks: ordinary captures and steps onto the last rank come too, but not en
// passant. The mask is worked out once per piece, when its slot is fetched.
bool next_check(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  const int kc = e.rec(k - 1).king;
  for (;;) {
    if (g.stage == kNextPiece) {
      if (!next_slot(e, g, first_slot(own))) return false;
      g.mask = check_mask(e, g.piece_cell, kc, own);
    }
    const int x = g.piece_cell;
    const int piece = e.slot_piece[g.pos];
    switch (piece) {
      case kPawn:
      case kPawn + kBlackPiece: {
        const int up = piece == kPawn ? 16 : -16;
        const int seventh = piece == kPawn ? 6 : 1;
        const int second = piece == kPawn ? 1 : 6;
        while (g.stage < 2) {
          const int t = x + up + (g.stage++ == 0 ? (piece == kPawn ? -1 : 1) : (piece == kPawn ? 1 : -1));
          if (holds_enemy(e.board[t], own)) return deliver(m, x, t);
        }
        if (g.stage == 2) {
          g.stage = 3;
          if (gives_check_at(g.mask, x + up, kc) || rank_of_cell(x) == seventh) {
            if (e.board[x + up] != 0) break;
            return deliver(m, x, x + up);
          }
        }
        if (g.stage == 3) {
          g.stage = 4;
          // Stage 2 gets here without looking at x + up when the single step gives no check, so
          // both cells are tested.
          if (rank_of_cell(x) == second && gives_check_at(g.mask, x + 2 * up, kc) && e.board[x + up] == 0 &&
              e.board[x + 2 * up] == 0)
            return deliver(m, x, x + 2 * up, kKindDouble);
        }
        break;
      }
      case kKnight:
      case kKnight + kBlackPiece:
        while (g.stage < 8) {
          const int t = x + kKnightCheck[g.stage++];
          const int v = e.board[t];
          if (holds_enemy(v, own) || (v == 0 && gives_check_at(g.mask, t, kc))) return deliver(m, x, t);
        }
        break;
      case kBishop:
      case kBishop + kBlackPiece:
        if (slider_checks(e, g, kDiagonal, 0, 4, own, kc, m)) return true;
        break;
      case kQueen:
      case kQueen + kBlackPiece:
        if (slider_checks(e, g, kDiagonal, 0, 4, own, kc, m)) return true;
        if (slider_checks(e, g, kStraightCheck, 4, 4, own, kc, m)) return true;
        break;
      case kRook:
      case kRook + kBlackPiece:
        if (slider_checks(e, g, kStraightCheck, 0, 4, own, kc, m)) return true;
        break;
      default: {  // king: castling, then its steps; the last slot of the side
        // Stage 0: short castling; 1: long after a delivered short; 2: long
        // after a short that was tried and failed; 3: long after no short.
        if (g.stage == 0) {
          // After castling short the rook stands on file 5, after long on file 3, so an enemy king
          // on that file may be in check. The cells between them are not looked at, so the move
          // need not give check.
          if (g.mask || cell_file(kc) == 5) {
            g.stage = 2;
            if (can_castle_short(e, k, x)) {
              g.stage = 1;
              return deliver(m, x, x + 2, kKindCastle);
            }
          } else {
            g.stage = 3;
          }
        }
        if (g.stage <= 3) {
          const bool try_long = g.mask || cell_file(kc) == 3 || g.stage == 2;
          g.stage = 4;
          if (try_long && can_castle_long(e, k, x)) return deliver(m, x, x - 2, kKindCastle);
        }
        while (g.stage < 12) {
          const int i = g.stage++ - 4;
          const int t = x + kKingCheck[i];
          const int v = e.board[t];
          if (holds_enemy(v, own) || (v == 0 && (g.mask & kKingCheckBit[i]))) return deliver(m, x, t);
        }
        return false;
      }
    }
    g.stage = kNextPiece;
  }
}

// The king is included, since pos runs down to the side's first slot. kind stays 0 even for a pawn
// that reaches its last rank.
bool next_capturer(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  const int t = g.target;
  while (g.pos > first_slot(own)) {
    const int s = --g.pos;
    const int x = e.slot_cell[s];
    if (x && piece_attacks(e, x, e.slot_attr[s].attack_bits, t)) return deliver(m, x, t);
  }
  return false;
}

// Finds quiet moves onto the target, which has to be empty. The loop stops one slot earlier than
// next_capturer and so leaves out the king, which cannot block a check on itself.
bool next_block(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  const int t = g.target;
  while (g.pos > first_slot(own) + 1) {
    const int s = --g.pos;
    const int x = e.slot_cell[s];
    if (!x) continue;
    const SlotAttr& a = e.slot_attr[s];
    const std::uint8_t mb = a.move_bits & diff_moves(x - t);
    const std::uint8_t ab = a.attack_bits & diff_attacks(x - t);
    if (!mb && !ab) continue;
    // Near moves have no cells between to test. A pawn cannot step diagonally onto an empty cell,
    // so its attack bits are dropped.
    if (diff_moves(x - t) & kMoveNear) {
      if (ab & (kAttWhitePawn | kAttBlackPawn)) continue;
      return deliver(m, x, t);
    }
    const int step = diff_step(x - t);
    if (!step) continue;
    int c = t + step;
    while (c != x && e.board[c] == 0) c += step;
    if (c != x) continue;
    if (mb & (kMoveWhiteDouble | kMoveBlackDouble)) {
      // The range test serves both colours, because a white double step from rank 6 and a black
      // one from rank 1 would end off the board.
      const int r = cell_rank(x);
      if (r <= 1 || r >= 6) return deliver(m, x, t, kKindDouble);
      continue;
    }
    return deliver(m, x, t);
  }
  return false;
}

bool next_king_step(Engine& e, int k, GenState& g, GenMove& m) {
  const int own = e.rec(k).side;
  const int s = g.piece_cell;
  while (g.stage < 8) {
    const int t = s + kKingEvasion[g.stage++];
    const int v = e.board[t];
    if (v == 0 || holds_enemy(v, own)) return deliver(m, s, t);
  }
  return false;
}

}  // namespace

// Resets the walk kept in rec(k).gen, so other records keep theirs. Side and slot_end of record k
// and the king cells of k - 1 and k - 2 must be set where the kind reads them.
void gen_start(Engine& e, int k, Gen kind, int target) {
  GenState& g = e.rec(k).gen;
  g.kind = kind;
  g.stage = kNextPiece;
  g.ray_cell = 0;
  g.target = target;
  switch (kind) {
    case Gen::Captures:
    case Gen::Checks:
      g.pos = static_cast<std::int8_t>(e.rec(k).slot_end);
      break;
    case Gen::Quiet:
      g.pos = static_cast<std::int8_t>(e.rec(k).slot_end);
      break;
    case Gen::Capturers:
      // A king is never captured.
      g.pos = target == e.rec(k - 1).king ? static_cast<std::int8_t>(first_slot(e.rec(k).side))
                                         : static_cast<std::int8_t>(e.rec(k).slot_end);
      break;
    case Gen::Blocks:
      g.pos = static_cast<std::int8_t>(e.rec(k).slot_end);
      break;
    case Gen::EnPassant:
      // En passant and king steps walk no slots, so they start at stage 0 instead of kNextPiece.
      g.stage = 0;
      break;
    case Gen::KingSteps:
      g.stage = 0;
      g.piece_cell = e.rec(k - 2).king;
      break;
    case Gen::None:
      break;
  }
}

// Reads the stored kind at each call, because next_capture may have changed it. On false, m is
// left as it was.
bool gen_next(Engine& e, int k, GenMove& m) {
  GenState& g = e.rec(k).gen;
  switch (g.kind) {
    case Gen::Captures: return next_capture(e, k, g, m);
    case Gen::EnPassant: return next_en_passant(e, k, g, m);
    case Gen::Quiet: return next_quiet(e, k, g, m);
    case Gen::Checks: return next_check(e, k, g, m);
    case Gen::Capturers: return next_capturer(e, k, g, m);
    case Gen::Blocks: return next_block(e, k, g, m);
    case Gen::KingSteps: return next_king_step(e, k, g, m);
    case Gen::None: break;
  }
  return false;
}

BELVANE_NAMESPACE_END
