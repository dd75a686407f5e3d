// The endgame evaluators by piece index and the two king-and-pawn tables.
#include "belvane/engine/endgame.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "belvane/engine/evaluate.h"

// Scores endgames whose piece index is listed in endgame_evaluate, from the view of the side that
// has just moved. That function drops other indices, makes sure the tables exist, gathers the men
// into a Men record and picks an evaluator, which replaces the score or shifts it through
// correct(). Two win/draw tables, king and pawn against king and one blocked pawn each, are built
// once; the first must be ready before the second, which looks up pawn captures in it. Table
// lookups use the global pointers unchecked, so outside entry points go through ensure_tables
// first. Positions are turned so that the pawn plays up on files a-d.
BELVANE_NAMESPACE_BEGIN
namespace {

// ---- Squares ---------------------------------------------------------------
inline int sq_file(int s) { return s & 7; }
// Ranks and files count from 0 here, so a pawn on its seventh rank has rank 6.
inline int sq_rank(int s) { return s >> 3; }
constexpr int sq(int f, int r) { return r * 8 + f; }
// Number of king moves between two squares on an empty board: the larger of the file and rank
// gaps. From a1 to c4 the gaps are 2 and 3, so the distance is 3.
inline int king_distance(int a, int b) {
  const int df = std::abs(sq_file(a) - sq_file(b)), dr = std::abs(sq_rank(a) - sq_rank(b));
  return df > dr ? df : dr;
}
// False for equal squares, so callers that must keep a king off another king's square test
// equality separately.
inline bool adjacent(int a, int b) { return a != b && king_distance(a, b) == 1; }
// Flips the rank bits: a2 is 8, and 8 ^ 56 = 48 is a7. The square's colour changes too, so colour
// tests must use the real square.
inline int mirror_rank(int s) { return s ^ 56; }
inline int mirror_file(int s) { return s ^ 7; }
inline bool dark_square(int s) { return ((sq_file(s) + sq_rank(s)) & 1) == 0; }
// Does a white pawn on p attack s?
inline bool white_pawn_attacks(int p, int s) {
  return sq_rank(s) == sq_rank(p) + 1 && std::abs(sq_file(s) - sq_file(p)) == 1;
}
inline bool black_pawn_attacks(int p, int s) {
  return sq_rank(s) == sq_rank(p) - 1 && std::abs(sq_file(s) - sq_file(p)) == 1;
}
constexpr int kKingSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
// Calls f for the on-board neighbours of s, with no test for occupied or attacked squares. A
// return inside f ends that one step, not the walk, which is why the callers guard with flags such
// as `!win` or `!all`.
template <class F>
void for_king_steps(int s, F&& f) {
  for (const auto& d : kKingSteps) {
    const int nf = sq_file(s) + d[0], nr = sq_rank(s) + d[1];
    if (nf >= 0 && nf < 8 && nr >= 0 && nr < 8) f(sq(nf, nr));
  }
}

// ---- King and pawn against king ---------------------------------------------
// Index: pawn square (files a-d, ranks 2-7), white king, black king, side.
// White has the pawn and plays up.
enum : std::uint8_t { kUnknown = 0, kWin = 1, kDraw = 2, kIllegal = 3 };
// One byte per state. Pawns on files e-h are stored as illegal, so a lookup must mirror the file
// first, as kpk_white_wins does.
struct KpkTable {
  std::uint8_t v[64][64][64][2];  // [pawn][white king][black king][0 white to move, 1 black]
};
struct BlockedTable {
  // [white pawn][white king][black king][side]: +1 white wins, -1 black wins, 0 draw; 2 illegal
  std::int8_t v[64][64][64][2];
};
// Static storage: nothing to allocate (or fail) at first use, nothing left
// behind when the module is unloaded.
KpkTable g_kpk_storage;
BlockedTable g_blocked_storage;
KpkTable* g_kpk = nullptr;
BlockedTable* g_blocked = nullptr;
std::once_flag g_tables_once;

// With black to move, a black king attacked by the pawn is an ordinary check and stays legal.
bool kpk_legal(int p, int wk, int bk, int side) {
  if (wk == bk || wk == p || bk == p || adjacent(wk, bk)) return false;
  if (side == 0 && white_pawn_attacks(p, bk)) return false;  // black left in check
  return true;
}

// Works backwards from decided positions: the first pass marks illegal states, promotions, mates,
// stalemates and pawn captures, and the later passes spread wins until nothing changes. What is
// still kUnknown at the end is a draw, and readers treat it so by testing for kWin alone.
void build_kpk(KpkTable& t) {
  std::memset(&t, 0, sizeof t);
  for (int p = 0; p < 64; ++p)
    for (int wk = 0; wk < 64; ++wk)
      for (int bk = 0; bk < 64; ++bk)
        for (int side = 0; side < 2; ++side) {
          std::uint8_t& v = t.v[p][wk][bk][side];
          if (sq_file(p) > 3 || sq_rank(p) < 1 || sq_rank(p) > 6 || !kpk_legal(p, wk, bk, side)) {
            v = kIllegal;
            continue;
          }
          if (side == 0) {
            // A safe promotion wins.
            const int q = p + 8;
            // The new queen must survive: either the black king does not touch the promotion
            // square or the white king guards it. A king of either colour standing on that square
            // blocks the push.
            if (sq_rank(p) == 6 && q != wk && q != bk && (!adjacent(bk, q) || adjacent(wk, q))) v = kWin;
          } else {
            bool any = false, escape = false;
            for_king_steps(bk, [&](int s) {
              if (s == wk || adjacent(s, wk) || white_pawn_attacks(p, s)) return;
              any = true;
              if (s == p) escape = true;  // takes the unprotected pawn
            });
            // Without a legal king move it is mate if the pawn gives check, else stalemate.
            // Deciding this here matters later: an open black-to-move entry then has at least one
            // move, so the "all moves lose" test below cannot succeed on an empty list.
            if (!any) v = white_pawn_attacks(p, bk) ? kWin : kDraw;
            else if (escape) v = kDraw;
          }
        }
  // Entries change only from unknown to win, so updating in place is sound and the loop must end.
  // The order of the squares affects the number of passes, not the result.
  for (bool changed = true; changed;) {
    changed = false;
    for (int p = 0; p < 64; ++p) {
      if (sq_file(p) > 3 || sq_rank(p) < 1 || sq_rank(p) > 6) continue;
      for (int wk = 0; wk < 64; ++wk)
        for (int bk = 0; bk < 64; ++bk) {
          // White to move: one move into a black-to-move win.
          std::uint8_t& w = t.v[p][wk][bk][0];
          if (w == kUnknown) {
            bool win = false;
            for_king_steps(wk, [&](int s) {
              if (!win && s != p && !adjacent(s, bk) && t.v[p][s][bk][1] == kWin) win = true;
            });
            // Pushes from the seventh rank are left out because the first pass has settled
            // promotions. The double step sits inside the test that the square in front is free,
            // so it cannot jump over a king.
            if (!win && sq_rank(p) < 6 && p + 8 != wk && p + 8 != bk) {
              if (t.v[p + 8][wk][bk][1] == kWin) win = true;
              if (!win && sq_rank(p) == 1 && p + 16 != wk && p + 16 != bk && t.v[p + 16][wk][bk][1] == kWin)
                win = true;
            }
            if (win) {
              w = kWin;
              changed = true;
            }
          }
          // Black to move: every move into a white-to-move win.
          std::uint8_t& b = t.v[p][wk][bk][1];
          if (b == kUnknown) {
            bool all = true;
            for_king_steps(bk, [&](int s) {
              if (!all || s == wk || adjacent(s, wk) || white_pawn_attacks(p, s)) return;
              // An unknown, drawn or illegal successor counts as an escape, so a loss is recorded
              // only once each legal move is a proven win for white.
              if (t.v[p][wk][s][0] != kWin) all = false;
            });
            if (all) {
              b = kWin;
              changed = true;
            }
          }
        }
    }
  }
}

// The KPK result for white's pawn with the side to move (true: white wins).
bool kpk_white_wins(int p, int wk, int bk, int side) {
  // All three squares must be mirrored together, or the kings would stand on the wrong side of the
  // pawn. Draws, unknown and illegal states all come back as false.
  if (sq_file(p) > 3) {
    p = mirror_file(p);
    wk = mirror_file(wk);
    bk = mirror_file(bk);
  }
  return g_kpk->v[p][wk][bk][side] == kWin;
}

// One pawn each, white's directly below black's, only the kings moving.
bool blocked_legal(int wp, int wk, int bk, int side) {
  // Needs wp below the eighth rank, since bp is the square in front of it; build_blocked tests
  // valid_pawn first for that reason.
  const int bp = wp + 8;
  if (wk == bk || adjacent(wk, bk) || wk == wp || wk == bp || bk == wp || bk == bp) return false;
  if (side == 0 && white_pawn_attacks(wp, bk)) return false;
  if (side == 1 && black_pawn_attacks(bp, wk)) return false;
  return true;
}

// Same backward method as build_kpk, but either side can win, so entries carry a sign. Needs g_kpk
// to be complete, because a king that takes the enemy pawn leaves a king and pawn ending.
void build_blocked(BlockedTable& t) {
  std::memset(&t, 0, sizeof t);
  // kOpen and kDrawn exist while building: an open entry may still become a win or loss, a drawn
  // one (stalemate) may not. The local kNone marks illegal states and hides the piece kind of the
  // same name.
  enum : std::int8_t { kOpen = 0, kWhiteWins = 1, kBlackWins = -1, kDrawn = 3, kNone = 2 };
  // White's pawn may stand on ranks 2 to 6, which puts black's, one square ahead, on ranks 3 to 7.
  auto valid_pawn = [](int wp) { return sq_file(wp) <= 3 && sq_rank(wp) >= 1 && sq_rank(wp) <= 5; };
  for (int wp = 0; wp < 64; ++wp)
    for (int wk = 0; wk < 64; ++wk)
      for (int bk = 0; bk < 64; ++bk)
        for (int side = 0; side < 2; ++side) {
          std::int8_t& v = t.v[wp][wk][bk][side];
          v = kOpen;
          if (!valid_pawn(wp) || !blocked_legal(wp, wk, bk, side)) {
            v = kNone;
            continue;
          }
          const int bp = wp + 8;
          // Captures end the blocked position; no legal move ends the game.
          bool any = false, win = false, draw = false;
          if (side == 0) {
            for_king_steps(wk, [&](int s) {
              if (s == wp || adjacent(s, bk) || black_pawn_attacks(bp, s)) return;
              any = true;
              if (s == bp) {
                // The white king now stands on the captured pawn's square in front of its own
                // pawn, with black to move, hence side 1.
                if (kpk_white_wins(wp, s, bk, 1)) win = true;
                else draw = true;
              }
            });
            if (!any) v = black_pawn_attacks(bp, wk) ? kBlackWins : kDrawn;
            else if (win) v = kWhiteWins;
            else if (draw) v = kOpen;  // at least a draw; decided below
          } else {
            for_king_steps(bk, [&](int s) {
              if (s == bp || adjacent(s, wk) || white_pawn_attacks(wp, s)) return;
              any = true;
              if (s == wp) {
                // Black's pawn alone: seen from black's side it is white's KPK.
                if (kpk_white_wins(mirror_rank(bp), mirror_rank(s), mirror_rank(wk), 1)) win = true;
              }
            });
            if (!any) v = white_pawn_attacks(wp, bk) ? kWhiteWins : kDrawn;
            else if (win) v = kBlackWins;
          }
        }
  for (bool changed = true; changed;) {
    changed = false;
    for (int wp = 0; wp < 64; ++wp) {
      if (!valid_pawn(wp)) continue;
      const int bp = wp + 8;
      for (int wk = 0; wk < 64; ++wk)
        for (int bk = 0; bk < 64; ++bk)
          for (int side = 0; side < 2; ++side) {
            std::int8_t& v = t.v[wp][wk][bk][side];
            if (v != kOpen) continue;
            // Wins are signed by colour, not by side to move, so -mine is the opponent's win and
            // one rule serves both sides.
            const int mine = side == 0 ? kWhiteWins : kBlackWins;
            bool win = false, all_lose = true;
            if (side == 0) {
              for_king_steps(wk, [&](int s) {
                if (s == wp || adjacent(s, bk) || black_pawn_attacks(bp, s)) return;
                if (s == bp) {  // the capture: a win was found at the start, else a draw
                  // Having a capture that at least draws means the side cannot be lost, so the
                  // all_lose rule must be switched off here.
                  all_lose = false;
                  return;
                }
                const std::int8_t r = t.v[wp][s][bk][1];
                if (r == mine) win = true;
                if (r != -mine) all_lose = false;
              });
            } else {
              for_king_steps(bk, [&](int s) {
                if (s == bp || adjacent(s, wk) || white_pawn_attacks(wp, s)) return;
                if (s == wp) {
                  all_lose = false;
                  return;
                }
                const std::int8_t r = t.v[wp][wk][s][0];
                if (r == mine) win = true;
                if (r != -mine) all_lose = false;
              });
            }
            if (win) v = static_cast<std::int8_t>(mine);
            else if (all_lose) v = static_cast<std::int8_t>(-mine);
            else continue;
            changed = true;
          }
    }
  }
  // Whatever stayed open can be forced by neither side and is a draw. Illegal entries keep the
  // value 2, so readers must test for 1 and -1 and take anything else as 0.
  for (auto& a : t.v)
    for (auto& b : a)
      for (auto& c : b)
        for (auto& d : c)
          if (d == kDrawn || d == kOpen) d = 0;
}

// The order is fixed: g_kpk must be set and filled before build_blocked runs, as its captures read
// that table through kpk_white_wins.
void build_all() {
  g_kpk = &g_kpk_storage;
  build_kpk(*g_kpk);
  g_blocked = &g_blocked_storage;
  build_blocked(*g_blocked);
}

// call_once lets several threads arrive together: one builds and the others wait until both tables
// are complete.
inline void ensure_tables() { std::call_once(g_tables_once, build_all); }

// ---- The position seen by the evaluators ------------------------------------
struct Men {
  // Indexed by colour (0 white, 1 black), then piece kind. A missing piece leaves square 0, the
  // same value as a1, so check the count before trusting first().
  int count[2][7] = {};
  int square[2][7][16] = {};
  bool white_moved = false;
  int pawns(int c) const { return count[c][kPawn]; }
  int first(int c, int kind) const { return square[c][kind][0]; }
  int king(int c) const { return square[c][kKing][0]; }
};

Men collect(const Engine& e, int k) {
  Men m;
  for (int s = kWhiteBit; s < kSlotCount; ++s) {
    const int cell = e.slot_cell[s];
    // Cell 0 means the piece has been captured; real board cells start at kCellBase.
    if (!cell) continue;
    const int piece = e.slot_piece[s];
    const int c = (piece & kBlackPiece) ? 1 : 0, kind = piece & 7;
    int& n = m.count[c][kind];
    if (n < 16) m.square[c][kind][n] = cell_square(cell);
    ++n;
  }
  // The record's side is the one that made the last move, so the opponent is to move. The signs of
  // all scores here follow from this.
  m.white_moved = e.rec(k).side == kWhiteBit;
  return m;
}

// Takes d from white's view and turns it to the view of the side that just moved: d = 256 adds 256
// after a white move and subtracts 256 after a black one.
inline Score correct(const Men& m, Score s, Score d) { return m.white_moved ? s + d : s - d; }

// ---- King and pawn endings ---------------------------------------------------
// Single pawn: the pawn's side (attacker) oriented to play up on files a-d.
Score single_pawn(const Men& m, Score s) {
  // The result replaces the incoming score s rather than adding to it. Exactly one pawn must be on
  // the board.
  const int attacker = m.pawns(0) ? 0 : 1;
  int p = m.first(attacker, kPawn), ak = m.king(attacker), dk = m.king(attacker ^ 1);
  if (attacker == 1) {
    p = mirror_rank(p);
    ak = mirror_rank(ak);
    dk = mirror_rank(dk);
  }
  if (sq_file(p) > 3) {
    p = mirror_file(p);
    ak = mirror_file(ak);
    dk = mirror_file(dk);
  }
  const int rank = sq_rank(p);
  // Decides the sign of the result: a win is positive if the attacker made the last move and
  // negative if the defender did.
  const bool attacker_moved = m.white_moved == (attacker == 0);
  if (attacker_moved) {
    // The defender to move: any legal king move out of the won positions
    // draws, and so does having none (stalemate).
    bool escape = false, any = false;
    for_king_steps(dk, [&](int t) {
      if (t == ak || adjacent(t, ak) || white_pawn_attacks(p, t)) return;
      any = true;
      if (t == p || g_kpk->v[p][ak][t][0] != kWin) escape = true;
    });
    // No legal move while the pawn gives check is mate, so that case must not count as a draw and
    // goes on to the winning score.
    if (escape || (!any && !white_pawn_attacks(p, dk))) return 0;
    if (rank == 6) {
      // Seventh-rank placements scored as draws. Bit n of the mask stands for file n: 0x3 covers
      // pawns on a and b, 0x4 a pawn on c, 0x8 a pawn on d.
      static constexpr struct {
        int file_mask;  // pawn files a..d as bits
        int dk, ak;
      } kDrawn[] = {
          {0x3, sq(0, 7), sq(0, 5)}, {0x3, sq(0, 7), sq(1, 5)}, {0x3, sq(1, 7), sq(1, 5)},
          {0x3, sq(2, 7), sq(2, 5)}, {0x3, sq(3, 7), sq(3, 5)}, {0x4, sq(0, 7), sq(0, 5)},
          {0x4, sq(0, 7), sq(1, 5)}, {0x4, sq(2, 7), sq(2, 5)}, {0x4, sq(3, 7), sq(3, 5)},
          {0x8, sq(3, 7), sq(3, 5)},
      };
      for (const auto& d : kDrawn)
        if ((d.file_mask >> sq_file(p) & 1) && d.dk == dk && d.ak == ak) return 0;
    }
    if (sq_file(p) == 1 && rank == 5 && dk == sq(0, 7) && (ak == sq(2, 7) || ak == sq(2, 6))) return 0;
    // The win is worth more as the pawn advances: a pawn on the fifth rank (rank 4) gives 1152 +
    // 512 = 1664. With the attacker to move, the same pawn gives the defender -(1280 + 192) =
    // -1472.
    return 1152 + 128 * rank;
  }
  // The attacker to move; the defender made the move.
  if (white_pawn_attacks(p, dk)) return 0;
  if (g_kpk->v[p][ak][dk][0] == kWin) return -(1280 + 64 * (rank - 1));
  return 0;
  (void)s;
}

// One pawn each on one file, white's directly below black's.
Score blocked_pawns(const Men& m) {
  int wp = m.first(0, kPawn), wk = m.king(0), bk = m.king(1);
  // After orientation this is 1 in both cases: a white move gives 1 directly, a black move gives
  // 0, which the flip below turns into 1.
  int side = m.white_moved ? 1 : 0;  // side to move
  // Orient so that the side that has just moved plays up the board.
  const int mover = m.white_moved ? 0 : 1;
  if (mover == 1) {
    const int bp = m.first(1, kPawn);
    // Black's pawn becomes the lower one once the ranks are flipped: with pawns on e4 and e5, e5
    // (36) turns into 36 ^ 56 = 28, e4. The kings trade roles as well.
    wp = mirror_rank(bp);
    const int nk = mirror_rank(bk);
    bk = mirror_rank(wk);
    wk = nk;
    side ^= 1;
  }
  if (sq_file(wp) > 3) {
    wp = mirror_file(wp);
    wk = mirror_file(wk);
    bk = mirror_file(bk);
  }
  const int r = g_blocked->v[wp][wk][bk][side];
  // The oriented white side is the mover; the opponent is to move.
  if (r == 1) return 1216;
  if (r == -1) return -1216;
  return 0;
}

// Several pawns: per-file terms and the pawn race.
Score pawn_race(const Engine& e, const Men& m, Score s) {
  Score terms[2] = {0, 0};
  int race[2] = {0, 0};
  for (int c = 0; c < 2; ++c) {
    const int en = c ^ 1;
    const bool to_move = m.white_moved == (c == 1);
    // One tempo for the side to move; it is added to the enemy king's distance in the comparisons
    // below.
    const int t = to_move ? 1 : 0;
    const int own_king = m.king(c), enemy_king = m.king(en);
    auto rel = [&](int s) { return c ? mirror_rank(s) : s; };
    // From here on squares and ranks are relative to colour c, so its pawns always move up.
    const int ok = rel(own_king), ek = rel(enemy_king);
    // Relative pawn bytes by file.
    std::uint8_t own[10] = {}, enemy[10] = {};
    for (int f = 0; f < 8; ++f)
      for (int r = 0; r < 8; ++r) {
        const int ar = c ? 7 - r : r;
        if (map_has(e, kPawn, c, f, ar)) own[f + 1] |= static_cast<std::uint8_t>(1 << r);
        if (map_has(e, kPawn, en, f, ar)) enemy[f + 1] |= static_cast<std::uint8_t>(1 << r);
      }
    auto has = [](std::uint8_t b, int r) { return r >= 0 && r < 8 && ((b >> r) & 1); };
    for (int f = 0; f < 8; ++f) {
      const std::uint8_t b = own[f + 1];
      if (!b) continue;
      // Highest set bit, the most advanced pawn. Only this pawn is judged, so doubled pawns earn
      // the file's 96 once.
      const int fr = 31 - __builtin_clz(b);
      const int F = sq(f, fr);
      terms[c] += 96;
      const std::uint8_t sides_en = enemy[f] | enemy[f + 2];
      // On the pawn's own file the ranks from fr + 1 count, on the neighbouring files those from
      // fr + 2. For fr = 3 the masks are 0xf0 and 0xe0, so an enemy pawn diagonally in front does
      // not cancel the passed status.
      const bool passed = (enemy[f + 1] & static_cast<std::uint8_t>(0xff << (fr + 1))) == 0 &&
                          (fr + 2 > 7 || (sides_en & static_cast<std::uint8_t>(0xff << (fr + 2))) == 0);
      const bool behind = has(own[f], fr - 1) || has(own[f + 2], fr - 1);
      if (!passed) {
        if (!behind && king_distance(ek, F) + t < king_distance(ok, F)) terms[c] -= 80;
        continue;
      }
      terms[c] += 96;
      const int g = 7 - fr;
      const int promo = sq(f, 7);
      // The square rule: from rank 4 the pawn needs g = 3 steps, so the enemy king must be more
      // than 3 moves from the promotion square if the pawn's side moves first, more than 4 if not.
      bool unstoppable = king_distance(ek, promo) > g + 1 - t;
      if (!unstoppable) {
        // True if the enemy king, after the tempo allowance, is nowhere nearer than the own king
        // on the squares from the pawn to promotion.
        auto walk = [&] {
          for (int r = fr + 1; r <= 7; ++r)
            if (king_distance(ek, sq(f, r)) + t < king_distance(ok, sq(f, r))) return false;
          return true;
        };
        if (has(own[f], fr) || has(own[f + 2], fr) || behind) {
          terms[c] += 96;
          unstoppable = walk();
        } else if (king_distance(ek, F) + t >= king_distance(ok, F)) {
          unstoppable = walk();
        } else {
          terms[c] -= 288;
        }
      }
      if (unstoppable) {
        const bool blocked = sq_file(ok) == f && sq_rank(ok) > fr;
        // Counted in half-moves: a pawn one rank further is worth 2 and having the move 1. With fr
        // = 5 and the move this is 23, without it 22; an own king in front of the pawn costs 2.
        const int value = 2 * (blocked ? fr - 1 : fr) + (to_move ? 13 : 12);
        if (value > race[c]) race[c] = value;
      }
    }
  }
  const int mover = m.white_moved ? 0 : 1;
  Score v = terms[mover] - terms[mover ^ 1];
  const int w = race[0], b = race[1];
  // If both sides have a runner, one value is odd and the other even, so they differ by an odd
  // number. At a difference of 1 both count: 23 against 22 leaves 64. From 3 on only the faster
  // side counts: 25 against 22 gives 1600.
  Score race_white = (w - b >= -2) ? 64 * w : 0;
  Score race_black = (w - b < 2) ? 64 * b : 0;
  v += mover == 0 ? race_white - race_black : race_black - race_white;
  return s + v;
}

Score king_and_pawns(const Engine& e, const Men& m, Score s) {
  const int pawns = m.pawns(0) + m.pawns(1);
  if (pawns == 0) return 0;
  if (pawns == 1) return single_pawn(m, s);
  // One pawn each that do not block each other head-on fall through to pawn_race.
  if (m.pawns(0) == 1 && m.pawns(1) == 1 && m.first(1, kPawn) == m.first(0, kPawn) + 8) return blocked_pawns(m);
  return pawn_race(e, m, s);
}

// ---- Bishops and rook pawns --------------------------------------------------
// White's bishop with only white pawns, all on a rook's file.
Score wrong_bishop(const Men& m, int c, Score s) {
  // Expects side c to own a bishop and at least one pawn and the opponent to have no pawns;
  // lone_bishop checks this. Returns 0 for the draw, else s unchanged.
  const int n = m.pawns(c);
  int file = -1, best = 0;
  for (int i = 0; i < n && i < 16; ++i) {
    const int p = c ? mirror_rank(m.square[c][kPawn][i]) : m.square[c][kPawn][i];
    if (file < 0) file = sq_file(p);
    if (sq_file(p) != file || (file != 0 && file != 7)) return s;
    if (sq_rank(p) > best) best = sq_rank(p);
  }
  // The wrong bishop does not cover the promotion corner.
  const int real_corner = c ? sq(file, 0) : sq(file, 7);
  // Uses the real corner and the real bishop square, since flipping ranks would swap the colours.
  if (dark_square(m.first(c, kBishop)) == dark_square(real_corner)) return s;
  const int corner = sq(file, 7);
  const bool side_moved = m.white_moved == (c == 0);
  // Pawn moves left to promotion, at most 5 because of the double step, plus one if the defender
  // is to move. Example: white has just moved, pawn a5, black king d6, white king e4. Then p = 4,
  // kb = 3 and kw = 4 + 1 = 5, so the defender reaches a8 first and the score is 0.
  int p = 7 - best;
  if (p > 5) p = 5;
  if (side_moved) ++p;
  const int dk = c ? mirror_rank(m.king(c ^ 1)) : m.king(c ^ 1);
  const int ak = c ? mirror_rank(m.king(c)) : m.king(c);
  const int kb = king_distance(dk, corner);
  if (p < kb) return s;
  const int kw = king_distance(ak, corner) + (side_moved ? 1 : 0);
  return kw > kb ? 0 : s;
}

// ---- Queen against a pawn on the seventh rank --------------------------------
struct QueenRow {
  // A row is a draw if the pawn and its king match, the queen side's king is outside no_king and
  // the queen is outside no_queen. Masks hold one bit per square, a1 lowest.
  int pawn;
  std::uint64_t king, no_king, no_queen;
};
struct QueenTables {
  QueenRow rows[4][10];
};

// Reads squares and rectangles separated by spaces or commas. A rectangle runs from its lower left
// to its upper right corner, so "a5-d8" sets 16 squares; corners in the other order would set
// none. The text is not checked for errors.
std::uint64_t parse_squares(const char* text) {
  std::uint64_t mask = 0;
  for (const char* p = text; *p;) {
    if (*p == ' ' || *p == ',') {
      ++p;
      continue;
    }
    const int f1 = p[0] - 'a', r1 = p[1] - '1';
    int f2 = f1, r2 = r1;
    p += 2;
    if (*p == '-') {
      f2 = p[1] - 'a';
      r2 = p[2] - '1';
      p += 3;
    }
    for (int f = f1; f <= f2; ++f)
      for (int r = r1; r <= r2; ++r) mask |= std::uint64_t{1} << sq(f, r);
  }
  return mask;
}

const QueenTables& queen_tables() {
  // Built on first use; the language makes the initialisation of a local static run once even with
  // several threads.
  static const QueenTables tables = [] {
    // pawn | pawn side's king on | queen side's king not on | queen not on
    static const char* const kText[4][10][4] = {
        {// white pawn, black queen, black to move
         {"a7", "b7 b8", "a5-d8", ""}, {"a7", "a8", "a5-d8", "c8"},
         {"c7", "b7 b8", "a6-c8 d7 d8", ""}, {"c7", "a8", "a6-c8 d7 d8", "c8"},
         {"c7", "c8 d7 d8", "a5-d8 e6-f8", ""}, {"f7", "g7 g8", "e6-h8", ""},
         {"f7", "h8", "e6-h8", "f8"}, {"f7", "e7 e8 f8", "c6-d8 e5-h8", ""},
         {"h7", "g7 g8", "e5-h8", ""}, {"h7", "h8", "e5-h8", "f8"}},
        {// white pawn, black queen, white to move
         {"a7", "b7 b8", "a4-d8 e5-e8", ""}, {"a7", "a8", "a4-d8 e5-e8", "a6 c1-c8 d7 e6 f5 g4 h3"},
         {"c7", "b7 b8", "a5-c8 d6-d8 e6-e8", ""}, {"c7", "a8", "a5-c8 d6-d8 e6-e8", "c8 d7 e6 f5 g4 h3"},
         {"c7", "c8 d7 d8", "a4-d8 f5-h8", ""}, {"f7", "g7 g8", "d6-d8 e5-h8", ""},
         {"f7", "h8", "d6-d8 e5-h8", "a3 b4 c5 d6 e7 f8"}, {"f7", "e7 e8 f8", "a5-c8 e4-h8", ""},
         {"h7", "g7 g8", "d5-d8 e4-h8", ""}, {"h7", "h8", "d5-d8 e4-h8", "a3 b4 c5 d6 e7 f1-f8 h6"}},
        {// black pawn, white queen, white to move
         {"a2", "b1 b2", "a1-d4", ""}, {"a2", "a1", "a1-d4", "c1"},
         {"c2", "b1 b2", "a1-c3 d1 d2", ""}, {"c2", "a1", "a1-c3 d1 d2", "c1"},
         {"c2", "c1 d1 d2", "a1-d5 e1-g4", ""}, {"f2", "g1 g2", "e1 e2 f1-h3", ""},
         {"f2", "h1", "e1 e2 f1-h3", "f1"}, {"f2", "e1 e2 f1", "c1-d3 e1-h4", ""},
         {"h2", "g1 g2", "e1-h4", ""}, {"h2", "h1", "e1-h4", "f1"}},
        {// black pawn, white queen, black to move
         {"a2", "b1 b2", "a1-d5 e1-e4", ""}, {"a2", "a1", "a1-d5 e1-e4", "a3 b2 c1 d2 e3 f4 g5 h6"},
         {"c2", "b1 b2", "a1-c4 d1-d3 e1-e3", ""}, {"c2", "a1", "a1-c4 d1-d3 e1-e3", "c1 d2 e3 f4 g5 h6"},
         {"c2", "c1 d1 d2", "a1-d5 e1-g4", ""}, {"f2", "g1 g2", "d1-d3 e1-e3 f1-h4", ""},
         {"f2", "h1", "d1-d3 e1-e3 f1-h4", "a6 b5 c4 d3 e2 f1"}, {"f2", "e1 e2 f1", "b1-d4 e1-h5", ""},
         {"h2", "g1 g2", "d1-d4 e1-h5", ""}, {"h2", "h1", "d1-d4 e1-h5", "a6 b5 c4 d3 e2 f1-f8 g2 h3"}},
    };
    QueenTables t{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 10; ++j) {
        QueenRow& r = t.rows[i][j];
        r.pawn = sq(kText[i][j][0][0] - 'a', kText[i][j][0][1] - '1');
        r.king = parse_squares(kText[i][j][1]);
        r.no_king = parse_squares(kText[i][j][2]);
        r.no_queen = parse_squares(kText[i][j][3]);
      }
    return t;
  }();
  return tables;
}

// The queen's side is `q`; the pawn's side has one pawn and nothing else.
Score queen_against_pawn(const Men& m, int q, Score s) {
  const int pc = q ^ 1;
  const bool white_to_move = !m.white_moved;
  // Must follow the order of kText: white pawn with black to move, white pawn with white to move,
  // black pawn with white to move, black pawn with black to move.
  const int table = pc == 0 ? (white_to_move ? 1 : 0) : (white_to_move ? 2 : 3);
  const int pawn = m.first(pc, kPawn), pawn_king = m.king(pc), queen_king = m.king(q), queen = m.first(q, kQueen);
  for (const QueenRow& r : queen_tables().rows[table]) {
    if (r.pawn != pawn) continue;
    // A pawn can have several rows, so a failed row does not end the search. Example, black to
    // move: pawn a7, white king a8, black king e4, queen e7 is a draw by the a8 row; with the
    // black king on d5, inside a5-d8, that row fails.
    if ((r.king >> pawn_king & 1) && !(r.no_king >> queen_king & 1) && !(r.no_queen >> queen & 1)) return 0;
  }
  return s;
}

// ---- Rook and pawn against rook ----------------------------------------------
Score rook_cut_off(const Men& m, Score s) {
  const int attacker = m.pawns(0) ? 0 : 1;
  int pf = sq_file(m.first(attacker, kPawn));
  int rf = sq_file(m.first(attacker, kRook));
  int akf = sq_file(m.king(attacker));
  int dkf = sq_file(m.king(attacker ^ 1));
  // Mirrors the files so that the defending king is to the right of the pawn and one comparison
  // covers both wings.
  if (dkf < pf) {
    pf = 7 - pf;
    rf = 7 - rf;
    akf = 7 - akf;
    dkf = 7 - dkf;
  }
  // Pawn d, rook e, defending king g and own king c give files 3, 4, 6 and 2: the rook separates
  // king and pawn, worth 256 to the attacker. If the defending king is on the pawn's file, no rook
  // file fits and s stands.
  if (rf > pf && rf < dkf && std::abs(akf - pf) <= 2) return correct(m, s, attacker == 0 ? 256 : -256);
  return s;
}

// ---- Opposite-coloured bishops -----------------------------------------------
Score bishops(const Engine& e, const Men& m, Score s) {
  const int wb = m.first(0, kBishop), bb = m.first(1, kBishop);
  if (dark_square(wb) == dark_square(bb)) return s;
  const int wp = m.pawns(0), bp = m.pawns(1);
  if (wp == bp) return s;
  // Takes 128 per extra pawn from the side with more pawns: 5 against 3 gives -256 from white's
  // view.
  Score v = (bp - wp) * 128;
  Score sign = wp > bp ? 16 : -16;
  if (dark_square(wb)) sign = -sign;
  for (int f = 0; f < 8; ++f) {
    // Ranks of the dark squares on this file. Since a1 is dark, even files have bits 0, 2, 4 and
    // 6, which is 0x55.
    const std::uint8_t dark = (f & 1) ? 0xaa : 0x55;
    const std::uint8_t w = map_file(e, kPawn, 0, f), b = map_file(e, kPawn, 1, f);
    // Counted per file and colour, not per pawn. With a white majority and a light-squared white
    // bishop, white pawns on dark squares gain 16 and those on light squares lose 16; the signs
    // are reversed for black's pawns.
    if (w & dark) v += sign;
    if (w & static_cast<std::uint8_t>(~dark)) v -= sign;
    if (b & dark) v -= sign;
    if (b & static_cast<std::uint8_t>(~dark)) v += sign;
  }
  return correct(m, s, v);
}

// A side with one minor piece (and pawns) against pawns at most.
inline Score sign_for(int c, Score white_value) { return c == 0 ? white_value : -white_value; }

Score lone_knight(const Men& m, int c, Score s) {
  if (!m.pawns(0) && !m.pawns(1)) return 0;
  // A knight with own pawns can still win by promotion, so the score stands; without them its side
  // is marked down by 560.
  if (m.pawns(c)) return s;
  return correct(m, s, sign_for(c, -560));
}

Score lone_bishop(const Men& m, int c, Score s) {
  if (!m.count[c][kBishop]) return s;
  if (!m.pawns(0) && !m.pawns(1)) return 0;
  if (!m.pawns(c)) return correct(m, s, sign_for(c, -560));
  if (m.pawns(c ^ 1)) return s;
  return wrong_bishop(m, c, s);
}

}  // namespace

void endgame_tables_init() { ensure_tables(); }

// The pawn must be given as if it played up the board, so a caller with a black pawn has to flip
// the ranks of all three squares. Any file is accepted.
bool kpk_won(int pawn, int attacker_king, int defender_king, bool attacker_to_move) {
  ensure_tables();
  return kpk_white_wins(pawn, attacker_king, defender_king, attacker_to_move ? 0 : 1);
}

int blocked_pawns_result(int white_pawn, int white_king, int black_king, bool white_to_move) {
  ensure_tables();
  if (sq_file(white_pawn) > 3) {
    white_pawn = mirror_file(white_pawn);
    white_king = mirror_file(white_king);
    black_king = mirror_file(black_king);
  }
  const int r = g_blocked->v[white_pawn][white_king][black_king][white_to_move ? 0 : 1];
  // The result is by colour, 1 for white and -1 for black, not by side to move. Illegal states,
  // stored as 2, come out as 0.
  return r == 1 || r == -1 ? r : 0;
}

Score endgame_evaluate(Engine& e, int k, int index, Score s) {
  switch (index) {
    // Spares other indices the table check and the walk over the slots. An index handled in the
    // second switch must be listed here too, or its case is never reached.
    case 0: case 5: case 7: case 11: case 13: case 17: case 19: case 24:
    case 29: case 30: case 31: case 36: case 41: case 43:
      break;
    default:
      return s;
  }
  ensure_tables();
  const Men m = collect(e, k);
  const int wp = m.pawns(0), bp = m.pawns(1);
  const bool white_rook = m.count[0][kRook] > 0, black_rook = m.count[1][kRook] > 0;
  switch (index) {
    case 0:
      return king_and_pawns(e, m, s);
    case 5:
    case 7:
      return lone_knight(m, index == 5 ? 0 : 1, s);
    case 11:
    case 13:
      return lone_bishop(m, index == 11 ? 0 : 1, s);
    case 17:
      // Different sets of men can share an index: by kMaterialCode a white rook is 17, but so are
      // two white knights against a black knight, 5 + 5 + 7. Hence the piece tests inside the
      // cases.
      if (white_rook) return s;
      return !wp && !bp ? 0 : s;
    case 19:
      if (black_rook) return s;
      return !wp && !bp ? 0 : s;
    case 24:
      // Index 24 arises from bishop against bishop (11 + 13), white rook against black knight (17
      // + 7) and white knight against black rook (5 + 19).
      if (m.count[0][kBishop] && m.count[1][kBishop]) return bishops(e, m, s);
      if (white_rook && m.count[1][kKnight]) return wp ? s : correct(m, s, -288);
      if (m.count[0][kKnight] && black_rook) return bp ? s : correct(m, s, 288);
      return s;
    case 29:
      if (m.count[0][kQueen] && wp == 0 && bp == 1) return queen_against_pawn(m, 0, s);
      if (m.count[0][kBishop] && !wp) return correct(m, s, -640);
      return s;
    case 30:
      // A rook against a bishop is worth slightly more with an own pawn; without one, 352 of its
      // advantage is taken back.
      if (white_rook) return correct(m, s, wp ? 32 : -352);
      if (black_rook) return correct(m, s, bp ? -32 : 352);
      return s;
    case 31:
      if (m.count[1][kQueen] && bp == 0 && wp == 1) return queen_against_pawn(m, 1, s);
      if (m.count[0][kBishop] && !bp) return correct(m, s, 640);
      return s;
    case 36:
      if (white_rook && black_rook && wp + bp == 1) return rook_cut_off(m, s);
      return s;
    case 41:
      // Rook and knight against rook without white pawns: 576 is taken from white, reduced by 128
      // per black pawn, so with four black pawns the correction is -64.
      if (white_rook && m.count[0][kKnight] && black_rook && !wp) return correct(m, s, -576 + 128 * bp);
      return s;
    case 43:
      if (white_rook && black_rook && m.count[1][kKnight] && !bp) return correct(m, s, 576 - 128 * wp);
      return s;
  }
  return s;
}

BELVANE_NAMESPACE_END
