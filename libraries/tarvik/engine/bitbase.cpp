// Retrograde solutions of the two king-and-pawn endings.  Positions are
// indexed as file * 8 + rank squares (a1 = 0, a2 = 1, b1 = 8) with the pawn
// on files a to d: index = strong (White) king * 2048 + pawn * 64 + weak
// (Black) king.  The king-and-pawn table keeps one bit a position, the
// blocked table two (1 White wins, 2 Black wins, 0 draw), per side to move.
#include "tarvik/engine/bitbase.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "tarvik/engine/config.h"

namespace tarvik {
namespace {

constexpr int Positions = 64 * 2048;  // index range of both tables

std::uint8_t g_kpk[2][Positions / 8];   // [strong side to move ? 0 : 1]
std::uint8_t g_kpkp[2][Positions / 4];  // [side to move]
std::once_flag g_built;

constexpr int file64(int s) { return s >> 3; }
constexpr int rank64(int s) { return s & 7; }
constexpr int sq64(int file, int rank) { return file * 8 + rank; }
constexpr int to64(int s) { return sq64(file_of(s), rank_of(s)); }
int dist64(int a, int b) {
  const int df = std::abs(file64(a) - file64(b)), dr = std::abs(rank64(a) - rank64(b));
  return df > dr ? df : dr;
}
// The squares around s, off-board ones left out.
int neighbours(int s, int (&out)[8]) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const int f = file64(s) + df, r = rank64(s) + dr;
      if (f >= 0 && f < 8 && r >= 0 && r < 8) out[n++] = sq64(f, r);
    }
  return n;
}
// A White pawn on p attacks s; a Black pawn on p attacks s.
bool white_pawn_attacks(int p, int s) { return rank64(s) == rank64(p) + 1 && std::abs(file64(s) - file64(p)) == 1; }
bool black_pawn_attacks(int p, int s) { return rank64(s) == rank64(p) - 1 && std::abs(file64(s) - file64(p)) == 1; }
int index_of(int white_king, int pawn, int black_king) { return white_king * 2048 + pawn * 64 + black_king; }

enum : std::uint8_t { Unknown = 0, Invalid = 1, Draw = 2, Win = 3, BlackWin = 4 };

// ---- King and pawn against king --------------------------------------------------

// res[0]: White (the pawn's side) to move; res[1]: Black to move.
void solve_kpk(std::vector<std::uint8_t> (&res)[2]) {
  for (auto& r : res) r.assign(Positions, Invalid);
  for (int wk = 0; wk < 64; ++wk)
    for (int p = 0; p < 32; ++p)
      for (int bk = 0; bk < 64; ++bk) {
        const int i = index_of(wk, p, bk);
        if (rank64(p) == 0 || rank64(p) == 7 || wk == p || bk == p || wk == bk || dist64(wk, bk) <= 1) continue;
        // White to move: Black must not stand in check.
        if (!white_pawn_attacks(p, bk)) {
          res[0][i] = Unknown;
          const int q = p + 1;
          if (rank64(p) == 6 && q != wk && q != bk && (dist64(bk, q) > 1 || dist64(wk, q) == 1)) res[0][i] = Win;
        }
        res[1][i] = Unknown;
      }
  bool changed = true;
  while (changed) {
    changed = false;
    for (int wk = 0; wk < 64; ++wk)
      for (int p = 0; p < 32; ++p)
        for (int bk = 0; bk < 64; ++bk) {
          const int i = index_of(wk, p, bk);
          int around[8];
          if (res[0][i] == Unknown) {
            bool all_known = true, win = false;
            const int n = neighbours(wk, around);
            for (int k = 0; k < n && !win; ++k) {
              const int t = around[k];
              if (t == p || dist64(t, bk) <= 1) continue;
              const std::uint8_t r = res[1][index_of(t, p, bk)];
              if (r == Win) win = true;
              if (r == Unknown) all_known = false;
            }
            const int one = p + 1;
            if (!win && one != wk && one != bk && rank64(p) < 6) {
              const std::uint8_t r = res[1][index_of(wk, one, bk)];
              if (r == Win) win = true;
              if (r == Unknown) all_known = false;
              const int two = p + 2;
              if (!win && rank64(p) == 1 && two != wk && two != bk) {
                const std::uint8_t r2 = res[1][index_of(wk, two, bk)];
                if (r2 == Win) win = true;
                if (r2 == Unknown) all_known = false;
              }
            }
            if (win || all_known) {
              res[0][i] = win ? Win : Draw;
              changed = true;
            }
          }
          if (res[1][i] == Unknown) {
            bool all_win = true, draw = false;
            int legal = 0;
            const int n = neighbours(bk, around);
            for (int k = 0; k < n && !draw; ++k) {
              const int t = around[k];
              if (dist64(t, wk) <= 1 || white_pawn_attacks(p, t)) continue;
              ++legal;
              if (t == p) {
                draw = true;  // the pawn falls: its king does not guard it
                break;
              }
              const std::uint8_t r = res[0][index_of(wk, p, t)];
              if (r == Draw) draw = true;
              if (r != Win) all_win = false;
            }
            if (legal == 0) {
              res[1][i] = white_pawn_attacks(p, bk) ? Win : Draw;  // mate or stalemate
              changed = true;
            } else if (draw || all_win) {
              res[1][i] = draw ? Draw : Win;
              changed = true;
            }
          }
        }
  }
}

// ---- King and pawn against king and pawn, blocked --------------------------------

// res[side to move]; positions with the White pawn on p and the Black pawn on p + 1.
void solve_kpkp(std::vector<std::uint8_t> (&res)[2]) {
  for (auto& r : res) r.assign(Positions, Invalid);
  for (int wk = 0; wk < 64; ++wk)
    for (int p = 0; p < 32; ++p)
      for (int bk = 0; bk < 64; ++bk) {
        const int b = p + 1;
        if (rank64(p) < 1 || rank64(p) > 5) continue;
        if (wk == p || wk == b || bk == p || bk == b || wk == bk || dist64(wk, bk) <= 1) continue;
        const int i = index_of(wk, p, bk);
        if (!white_pawn_attacks(p, bk)) res[White][i] = Unknown;
        if (!black_pawn_attacks(b, wk)) res[Black][i] = Unknown;
      }
  bool changed = true;
  while (changed) {
    changed = false;
    for (int wk = 0; wk < 64; ++wk)
      for (int p = 0; p < 32; ++p)
        for (int bk = 0; bk < 64; ++bk) {
          const int i = index_of(wk, p, bk);
          const int b = p + 1;
          for (int side = White; side <= Black; ++side) {
            if (res[side][i] != Unknown) continue;
            const int own = side == White ? wk : bk, other = side == White ? bk : wk;
            const int own_pawn = side == White ? p : b, their_pawn = side == White ? b : p;
            const std::uint8_t mine = side == White ? Win : BlackWin, theirs = side == White ? BlackWin : Win;
            int around[8];
            const int n = neighbours(own, around);
            int legal = 0;
            bool win = false, all_lost = true, all_known = true;
            for (int k = 0; k < n && !win; ++k) {
              const int t = around[k];
              if (t == own_pawn || dist64(t, other) <= 1) continue;
              if (side == White ? black_pawn_attacks(b, t) : white_pawn_attacks(p, t)) continue;
              ++legal;
              std::uint8_t r;
              if (t == their_pawn) {
                // The capture leaves the capturer's pawn alone, the other side to move.
                auto to88 = [](int s) { return rank64(s) * 16 + file64(s); };
                const bool pawn_wins = side == White ? tarvik_kpk_wins(to88(t), to88(p), to88(bk), White, Black)
                                                     : tarvik_kpk_wins(to88(t), to88(b), to88(wk), Black, White);
                r = pawn_wins ? mine : Draw;
              } else {
                r = res[side ^ 1][side == White ? index_of(t, p, bk) : index_of(wk, p, t)];
              }
              if (r == mine) win = true;
              if (r == Unknown) all_known = false;
              if (r != theirs) all_lost = false;
            }
            if (legal == 0) {
              const bool in_check = side == White ? black_pawn_attacks(b, wk) : white_pawn_attacks(p, bk);
              res[side][i] = in_check ? theirs : Draw;
              changed = true;
            } else if (win) {
              res[side][i] = mine;
              changed = true;
            } else if (all_known) {
              res[side][i] = all_lost ? theirs : Draw;
              changed = true;
            }
          }
        }
  }
}

void build() {
  {
    std::vector<std::uint8_t> res[2];
    solve_kpk(res);
    for (int stm = 0; stm < 2; ++stm)
      for (int i = 0; i < Positions; ++i)
        if (res[stm][i] == Win) g_kpk[stm][i >> 3] = static_cast<std::uint8_t>(g_kpk[stm][i >> 3] | (1 << (i & 7)));
  }
  std::vector<std::uint8_t> res[2];
  solve_kpkp(res);
  for (int stm = 0; stm < 2; ++stm)
    for (int i = 0; i < Positions; ++i) {
      const int v = res[stm][i] == Win ? 1 : res[stm][i] == BlackWin ? 2 : 0;
      g_kpkp[stm][i >> 2] = static_cast<std::uint8_t>(g_kpkp[stm][i >> 2] | (v << (2 * (i & 3))));
    }
}

// The three squares of a position as the tables hold them: the pawn's
// side as White (ranks reversed for Black), the pawn on files a to d.
void normalise(int& a, int& b, int& c, bool flip_ranks) {
  if (flip_ranks) {
    a ^= 0x70;
    b ^= 0x70;
    c ^= 0x70;
  }
  if (file_of(b) >= 4) {
    a ^= 7;
    b ^= 7;
    c ^= 7;
  }
}

}  // namespace

void tarvik_build_bitbases() { std::call_once(g_built, build); }

bool tarvik_kpk_wins(int strong_king, int pawn, int weak_king, int pawn_side, int side_to_move) {
  int sk = strong_king, p = pawn, wk = weak_king;
  normalise(sk, p, wk, pawn_side == Black);
  const int i = index_of(to64(sk), to64(p), to64(wk));
  const int copy = side_to_move == pawn_side ? 0 : 1;
  return (g_kpk[copy][i >> 3] >> (i & 7)) & 1;
}

int tarvik_kpkp_result(int white_king, int white_pawn, int black_king, int side_to_move) {
  int wk = white_king, p = white_pawn, bk = black_king;
  normalise(wk, p, bk, false);
  const int i = index_of(to64(wk), to64(p), to64(bk));
  return (g_kpkp[side_to_move][i >> 2] >> (2 * (i & 3))) & 3;
}

}  // namespace tarvik
