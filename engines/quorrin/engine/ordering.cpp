// Staged move selection and static exchange evaluation.
#include "quorrin/engine/ordering.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "quorrin/engine/board.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/tables.h"

// Serves a node's moves one at a time and generates each batch only when the candidates before it
// are used up. start_moves must open the ply first; after that next_move or next_evasion resumes
// from the phase, cursor and list bounds kept in the ply's PlyData. Captures are ranked by
// capture_key, which falls back on static_exchange, and quiet moves by the counters that
// record_killer_and_history raises. A zero in the move list marks an entry already served, and
// both selectors skip it.
QUORRIN_NAMESPACE_BEGIN

namespace {

constexpr int kAttackerOrder[6] = {kPawn, kKnight, kBishop, kRook, kQueen, kKing};

// The square of the side's least valuable man in `attackers` (lowest square
// within a kind, the king last), 64 when there is none.
int least_valuable(const Position& p, Bitboard attackers, int side, int& code) {
  for (int c : kAttackerOrder) {
    Bitboard b = attackers & p.pieces[side][c];
    if (b) {
      code = c;
      return first_one(b);
    }
  }
  return 64;
}

// Material gain of a capture for the side making it, judged by the values of
// the mover and the victim alone or by the exchange.
int capture_key(const Position& p, Move m, int side, bool& good) {
  const int victim = kExchangeValue[move_captured(m)];
  const int mover = kExchangeValue[move_piece(m)];
  // Taking a dearer man gains at least the difference even if the mover is lost at once, so no
  // exchange is played out: a mover worth 3 taking a victim worth 5 gets 2. Either way `good`
  // holds exactly when the key is not negative, which next_move relies on.
  if (victim > mover) {
    good = true;
    return victim - mover;
  }
  int v = static_exchange(p, move_from(m), move_to(m), side);
  good = v >= 0;
  return v;
}

}  // namespace

Bitboard add_xray(const Position& p, Bitboard attackers, int square, int direction) {
  const Tables& tb = tables;
  const int k = direction_index(direction);
  if (k < 0) return attackers;
  Bitboard beyond = tb.ray[k][square] & p.occupied();
  if (!beyond) return attackers;
  // The nearest man has the lowest square number on a ray of positive step and the highest on a
  // negative one. It joins only if it slides along this kind of line; otherwise it blocks and the
  // set stays as it was.
  int s = direction > 0 ? first_one(beyond) : last_one(beyond);
  Bitboard kind = is_straight(direction) ? p.rooks_queens : p.bishops_queens;
  return attackers | (kind & tb.set_mask[s]);
}

int static_exchange(const Position& p, int from, int to, int side) {
  const Tables& tb = tables;
  int gain[40];
  // The first capturer leaves its square, so it drops out of the attackers and a slider behind it
  // may come in.
  Bitboard attackers = attackers_of(p, to) & tb.clear_mask[from];
  if (int d = tb.direction[to][from]) attackers = add_xray(p, attackers, from, d);
  gain[0] = kExchangeValue[std::abs(p.board[to])];
  if (gain[0] == 0 && std::abs(p.board[from]) == kPawn && file_of(from) != file_of(to)) {
    // En passant: the pawn beside the empty target goes, and the file behind
    // it opens.
    const int captured = square_of(file_of(to), rank_of(from));
    gain[0] = kExchangeValue[kPawn];
    attackers = add_xray(p, attackers, captured, tb.direction[to][captured]);
  }
  int on_square = kExchangeValue[std::abs(p.board[from])];
  int mover = opponent(side);
  int n = 0;
  // The bound keeps n inside gain[40].
  while (n < 39) {
    int code = 0;
    int s = least_valuable(p, attackers & p.men[mover], mover, code);
    if (s == 64) break;
    ++n;
    // gain[n] is the first side's balance if the exchange stops after reply n. Odd replies are the
    // opponent's and cost the man now on the square; even ones win it back.
    gain[n] = (n & 1) ? gain[n - 1] - on_square : gain[n - 1] + on_square;
    on_square = kExchangeValue[code];
    attackers ^= tb.set_mask[s];
    if (int d = tb.direction[to][s]) attackers = add_xray(p, attackers, s, d);
    mover = opponent(mover);
  }
  // Folds back from the last reply, since either side may decline to go on: the opponent takes the
  // lower balance, the first side the higher. With a victim worth 3, a mover worth 5 and one
  // defender, gain is 3, -2, and the fold answers -2.
  for (int i = n; i > 0; --i) {
    if (i & 1) {
      if (gain[i] < gain[i - 1]) gain[i - 1] = gain[i];
    } else {
      if (gain[i] > gain[i - 1]) gain[i - 1] = gain[i];
    }
  }
  return gain[0];
}

int threat_on_square(const Position& p, int square, int side) {
  int code = 0;
  int s = least_valuable(p, attackers_of(p, square) & p.men[side], side, code);
  return s == 64 ? 0 : static_exchange(p, s, square, side);
}

void sort_moves(Tree& t, int first, int last) {
  Move* moves = t.moves;
  std::int32_t* keys = t.sort_keys;
  for (int i = first + 1; i < last; ++i) {
    Move m = moves[i];
    std::int32_t k = keys[i];
    int j = i;
    // The strict comparison leaves equal keys in their generated order; moves and keys shift
    // together so that they stay paired.
    for (; j > first && keys[j - 1] < k; --j) {
      moves[j] = moves[j - 1];
      keys[j] = keys[j - 1];
    }
    moves[j] = m;
    keys[j] = k;
  }
}

void start_moves(Tree& t, int ply) {
  PlyData& d = t.ply[ply];
  // The child's list starts where the parent's ends now. The parent may later append its quiet
  // moves over that space, so a ply must be opened again for each new node. The hash move and
  // killers are not reset here.
  const int begin = ply > 0 ? t.ply[ply - 1].last : 0;
  d.first = d.last = d.cursor = begin;
  d.phase = kPhaseStart;
  d.good_captures = 0;
  d.history_picks = 0;
}

int next_move(Tree& t, int ply, int side) {
  PlyData& d = t.ply[ply];
  switch (d.phase) {
    case kPhaseStart:
      // The hash move is played before anything is generated, so a cut-off by it saves the
      // generation.
      d.phase = kPhaseHash;
      if (d.hash_move && move_is_valid(t, ply, side, d.hash_move)) {
        d.move = d.hash_move;
        return kPhaseHash;
      }
      [[fallthrough]];
    case kPhaseHash: {
      Move* begin = t.moves + d.first;
      d.last = static_cast<int>(generate_captures(t, ply, side, begin) - t.moves);
      int good = 0;
      for (int i = d.first; i < d.last; ++i) {
        // The hash move was already served. Its blanked entry gets the lowest key and sinks behind
        // the captures; clearing hash_move is harmless, as it cannot turn up among the quiet moves
        // too.
        if (t.moves[i] == d.hash_move) {
          t.sort_keys[i] = kHashMoveKey;
          t.moves[i] = 0;
          d.hash_move = 0;
          continue;
        }
        bool is_good = false;
        t.sort_keys[i] = capture_key(t, t.moves[i], side, is_good);
        good += is_good;
      }
      sort_moves(t, d.first, d.last);
      // Good captures are the ones with keys of 0 or more, so after sorting they fill the front:
      // keys 200, -100, 0 become 200, 0, -100 with a count of 2. The cursor then stops at the
      // first losing capture.
      d.good_captures = good;
      d.cursor = d.first;
      d.phase = kPhaseGoodCaptures;
      [[fallthrough]];
    }
    case kPhaseGoodCaptures:
      if (d.good_captures > 0) {
        --d.good_captures;
        d.move = t.moves[d.cursor++];
        return kPhaseGoodCaptures;
      }
      d.phase = kPhaseKiller1;
      [[fallthrough]];
    case kPhaseKiller1:
      // The phase moves on before the test, so a killer is tried once whether it is served or
      // rejected.
      d.phase = kPhaseKiller2;
      if (d.killer1 && d.killer1 != d.hash_move && move_is_valid(t, ply, side, d.killer1)) {
        d.move = d.killer1;
        return kPhaseKiller1;
      }
      [[fallthrough]];
    case kPhaseKiller2:
      d.phase = kPhaseGenerateQuiet;
      if (d.killer2 && d.killer2 != d.hash_move && move_is_valid(t, ply, side, d.killer2)) {
        d.move = d.killer2;
        return kPhaseKiller2;
      }
      [[fallthrough]];
    case kPhaseGenerateQuiet: {
      // Quiet moves are appended behind the losing captures, which still wait at the cursor.
      d.last = static_cast<int>(generate_noncaptures(t, ply, side, t.moves + d.last) - t.moves);
      for (int i = d.cursor; i < d.last; ++i) {
        Move m = t.moves[i];
        if (m && (m == d.hash_move || m == d.killer1 || m == d.killer2)) t.moves[i] = 0;
      }
      d.history_picks = 0;
      d.phase = kPhaseHistory;
      [[fallthrough]];
    }
    case kPhaseHistory:
      if (d.history_picks < kHistoryPicks) {
        const std::int32_t* history = t.history[side];
        int best = -1;
        // Starting from 0 means that only moves with a positive counter are picked; without one
        // the phase ends early.
        std::int32_t best_score = 0;
        for (int i = d.cursor; i < d.last; ++i) {
          Move m = t.moves[i];
          if (!m) continue;
          std::int32_t h = history[m & 4095];
          if (h > best_score) {
            best_score = h;
            best = i;
          }
        }
        if (best >= 0) {
          ++d.history_picks;
          d.move = t.moves[best];
          t.moves[best] = 0;
          return kPhaseHistory;
        }
      }
      d.phase = kPhaseRemaining;
      [[fallthrough]];
    case kPhaseRemaining:
      // Losing captures come first here, then the leftover quiet moves in generated order.
      while (d.cursor < d.last) {
        Move m = t.moves[d.cursor++];
        if (m) {
          d.move = m;
          return kPhaseRemaining;
        }
      }
      return 0;
    default:
      return 0;
  }
}

int next_evasion(Tree& t, int ply, int side) {
  PlyData& d = t.ply[ply];
  if (d.phase == kPhaseStart) {
    d.last = static_cast<int>(generate_evasions(t, ply, side, t.moves + d.first) - t.moves);
    d.cursor = d.first;
    // Set before the hash move is returned, so the next call goes straight on to scoring and
    // sorting.
    d.phase = kPhaseHash;
    // The hash move goes first only when it is one of the legal evasions.
    if (d.hash_move) {
      for (int i = d.first; i < d.last; ++i) {
        if (t.moves[i] == d.hash_move) {
          t.moves[i] = 0;
          d.move = d.hash_move;
          return kPhaseHash;
        }
      }
    }
  }
  if (d.phase == kPhaseHash) {
    for (int i = d.first; i < d.last; ++i) {
      Move m = t.moves[i];
      if (!m) {
        t.sort_keys[i] = kHashMoveKey;
        continue;
      }
      bool good = false;
      t.sort_keys[i] = capture_key(t, m, side, good);
    }
    sort_moves(t, d.first, d.last);
    d.phase = kPhaseEvasions;
  }
  while (d.cursor < d.last) {
    Move m = t.moves[d.cursor++];
    if (m) {
      d.move = m;
      return kPhaseEvasions;
    }
  }
  return 0;
}

void record_killer_and_history(Tree& t, int ply, int depth, int side, Move m) {
  if (move_captured(m) || move_promotion(m)) return;
  std::int32_t& h = t.history[side][m & 4095];
  // Summed in 64 bits so that the limit is tested before the value is narrowed. A cut-off at depth
  // 120 adds 14400.
  const std::int64_t sum = std::int64_t(h) + std::int64_t(depth) * depth;
  h = sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                       : static_cast<std::int32_t>(sum);
  PlyData& d = t.ply[ply];
  // A repeated killer changes nothing, which keeps the two slots different: after A, B the slots
  // hold B, A, and another B leaves them so.
  if (m != d.killer1) {
    d.killer2 = d.killer1;
    d.killer1 = m;
  }
}

QUORRIN_NAMESPACE_END
