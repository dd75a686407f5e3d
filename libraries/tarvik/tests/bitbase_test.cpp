// The king-and-pawn bitbases against an independent retrograde solution
// built on the host's own move generator: every position of both endings,
// for both sides to move, must carry the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/position.h"
#include "tarvik/engine/bitbase.h"
#include "tarvik/engine/config.h"

namespace tarvik::test {
namespace {

// Solves two pawn endings by brute force and compares the engine's bitbase answers with the
// solutions position by position. Each solver lists the legal positions, records where every kept
// move leads, then raises results from the finished games until nothing changes. The blocked-pawn
// solver needs the king-and-pawn solution first, because a captured pawn leads into that ending.
// Host squares count file * 8 + rank while the engine uses rank * 16 + file, so sq88 converts at
// each query: e2 is 33 for the host and 0x14 for the engine.
constexpr int sq88(int host) { return (host % 8) * 16 + host / 8; }

hostchess::Position board_of(int wk, int bk, int wp, int bp, int side) {
  hostchess::Position p;
  for (auto& c : p.board) c = 0;
  p.board[wk] = hostchess::make_piece(host::PieceKing, hostchess::White);
  p.board[bk] = hostchess::make_piece(host::PieceKing, hostchess::Black);
  // A negative pawn square leaves that pawn off the board.
  if (wp >= 0) p.board[wp] = hostchess::make_piece(host::PiecePawn, hostchess::White);
  if (bp >= 0) p.board[bp] = hostchess::make_piece(host::PiecePawn, hostchess::Black);
  p.side = side;
  p.castling = 0;
  p.ep_square = hostchess::NoSquare;
  return p;
}

bool legal(const hostchess::Position& p) {
  const int wk = hostchess::king_square(p, hostchess::White), bk = hostchess::king_square(p, hostchess::Black);
  if (wk < 0 || bk < 0) return false;
  // The side that has just moved may not stand in check; the side to move may.
  return !hostchess::in_check(p, p.side ^ 1);
}

// After a promotion with the lone king to move: a win unless the new piece
// falls or the lone king is stalemated (king and queen or rook win).
bool promotion_wins(const hostchess::Position& q) {
  hostchess::MoveList replies;
  hostchess::generate_legal(q, replies);
  // No reply means mate or stalemate, and only mate wins.
  if (replies.count == 0) return hostchess::in_check(q, q.side);
  // The board holds just the two kings and the new piece, so a reply onto an occupied square
  // captures that piece.
  for (const hostchess::Move& r : replies)
    if (q.board[r.to] != 0) return false;
  return true;
}

// King and pawn against king, White the pawn's side, the pawn on files a
// to d: win[side][index] by a least fixed point over the host's moves.
struct KpkOracle {
  std::vector<std::int8_t> win[2];  // -1 not a position, 0 draw, 1 win
  // The pawn takes 32 squares, files a to d, which gives the king a stride of 32 * 64 = 2048. For
  // example wk 32, p 1, bk 39 gives 65536 + 64 + 39 = 65639.
  static int index(int wk, int p, int bk) { return wk * 2048 + p * 64 + bk; }

  void solve() {
    for (auto& w : win) w.assign(64 * 2048, -1);
    std::vector<std::vector<int>> next[2];
    std::vector<int> immediate[2];
    for (auto& n : next) n.resize(64 * 2048);
    for (auto& i : immediate) i.assign(64 * 2048, 0);
    for (int wk = 0; wk < 64; ++wk)
      for (int p = 0; p < 32; ++p)
        for (int bk = 0; bk < 64; ++bk) {
          // Host rank is p % 8, so this drops pawns on the first and last rank as well as men
          // sharing a square; their entries stay at -1.
          if (p % 8 == 0 || p % 8 == 7 || wk == p || bk == p || wk == bk) continue;
          for (int side = 0; side < 2; ++side) {
            const hostchess::Position pos = board_of(wk, bk, p, -1, side);
            if (!legal(pos)) continue;
            const int i = index(wk, p, bk);
            // Starts as a draw and is raised only on proof of a win, so positions where play can
            // go round for ever remain draws.
            win[side][i] = 0;
            hostchess::MoveList list;
            hostchess::generate_legal(pos, list);
            if (list.count == 0) {
              immediate[side][i] = side == 1 && hostchess::in_check(pos, 1) ? 1 : 2;  // mate : stalemate
              continue;
            }
            for (const hostchess::Move& m : list) {
              const hostchess::Position q = hostchess::make_move(pos, m);
              if (side == 0 && m.promotion != 0) {
                // Only a queen or a rook wins against the bare king.
                if ((m.promotion == 2 || m.promotion == 5) && promotion_wins(q)) immediate[side][i] = 1;
                // A promotion gets no successor entry. Leaving out one that does not win is
                // harmless, as White needs only a single winning move.
                continue;
              }
              const int nwk = hostchess::king_square(q, 0), nbk = hostchess::king_square(q, 1);
              int np = -1;
              for (int s = 0; s < 64; ++s)
                if (q.board[s] == hostchess::make_piece(host::PiecePawn, 0)) np = s;
              if (np < 0) {
                // The -1 makes the all-moves test for Black fail, so a king that can take the pawn
                // holds the draw.
                next[side][i].push_back(-1);  // the pawn fell: a draw
                continue;
              }
              next[side][i].push_back(index(nwk, np, nbk));
            }
          }
        }
    for (int side = 0; side < 2; ++side)
      for (std::size_t i = 0; i < win[side].size(); ++i)
        if (immediate[side][i] == 1) win[side][i] = 1;
    // Entries only change from 0 to 1, so the loop must end. Using new wins within the same sweep
    // saves sweeps without changing the final result.
    for (bool changed = true; changed;) {
      changed = false;
      for (int side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < win[side].size(); ++i) {
          if (win[side][i] != 0 || immediate[side][i] != 0) continue;
          const auto& n = next[side][i];
          bool w;
          // White needs one move into a won position; Black is lost only if every move leads to
          // one.
          if (side == 0)
            w = std::any_of(n.begin(), n.end(), [&](int j) { return j >= 0 && win[1][j] == 1; });
          else
            w = !n.empty() && std::all_of(n.begin(), n.end(), [&](int j) { return j >= 0 && win[0][j] == 1; });
          if (w) {
            win[side][i] = 1;
            changed = true;
          }
        }
    }
  }
};

const KpkOracle& kpk_oracle() {
  // Solved on the first call and then shared by both tests, since the solution is costly to build.
  static const KpkOracle oracle = [] {
    KpkOracle o;
    o.solve();
    return o;
  }();
  return oracle;
}

TEST(Bitbase, KingAndPawnAgainstKingMatchesTheRetrogradeSolution) {
  tarvik_build_bitbases();
  const KpkOracle& o = kpk_oracle();
  int positions = 0, wins = 0;
  for (int wk = 0; wk < 64; ++wk)
    for (int p = 0; p < 32; ++p)
      for (int bk = 0; bk < 64; ++bk)
        for (int side = 0; side < 2; ++side) {
          const int w = o.win[side][KpkOracle::index(wk, p, bk)];
          // Entries of -1 are not positions, so they must be left out of the counts and of the
          // comparison.
          if (w < 0) continue;
          ++positions;
          wins += w;
          ASSERT_EQ(tarvik_kpk_wins(sq88(wk), sq88(p), sq88(bk), White, side), w == 1)
              << "wk " << wk << " p " << p << " bk " << bk << " side " << side;
          // The same position mirrored onto files e to h, and for Black.
          auto files = [](int s) { return (7 - s / 8) * 8 + s % 8; };
          auto ranks = [](int s) { return (s / 8) * 8 + 7 - s % 8; };
          ASSERT_EQ(tarvik_kpk_wins(sq88(files(wk)), sq88(files(p)), sq88(files(bk)), White, side), w == 1);
          // Flipping the ranks turns the pawn into a Black one moving down the board, so the side
          // to move flips as well. The pawn's own king is still passed first.
          ASSERT_EQ(tarvik_kpk_wins(sq88(ranks(wk)), sq88(ranks(p)), sq88(ranks(bk)), Black, side ^ 1), w == 1);
        }
  // Without these lower limits an enumeration that found no positions would pass unnoticed.
  EXPECT_GT(positions, 100000);
  EXPECT_GT(wins, positions / 2);
}

// King and pawn against king and pawn, the Black pawn directly in front of
// the White pawn: 1 White wins, 2 Black wins, 0 draw.
TEST(Bitbase, BlockedPawnsMatchTheRetrogradeSolution) {
  tarvik_build_bitbases();
  const KpkOracle& kpk = kpk_oracle();
  auto index = [](int wk, int p, int bk) { return wk * 2048 + p * 64 + bk; };
  // What a position left with one pawn is worth (1 White wins, 2 Black wins).
  auto after_capture = [&](const hostchess::Position& q) {
    int wp = -1, bp = -1;
    for (int s = 0; s < 64; ++s) {
      if (q.board[s] == hostchess::make_piece(host::PiecePawn, 0)) wp = s;
      if (q.board[s] == hostchess::make_piece(host::PiecePawn, 1)) bp = s;
    }
    const int wk = hostchess::king_square(q, 0), bk = hostchess::king_square(q, 1);
    auto files = [](int s) { return (7 - s / 8) * 8 + s % 8; };
    auto ranks = [](int s) { return (s / 8) * 8 + 7 - s % 8; };
    if (wp >= 0) {
      int a = wk, p = wp, b = bk;
      // The oracle covers only pawns on files a to d, so a pawn beyond them is mirrored together
      // with both kings.
      if (p / 8 >= 4) a = files(a), p = files(p), b = files(b);
      return kpk.win[q.side][index(a, p, b)] == 1 ? 1 : 0;
    }
    // A lone Black pawn is looked up as a White one: the ranks are flipped, the kings change
    // places and the side to move is inverted below. A pawn on b5, 12, becomes 8 + 7 - 4 = 11,
    // which is b4.
    int a = ranks(bk), p = ranks(bp), b = ranks(wk);
    if (p / 8 >= 4) a = files(a), p = files(p), b = files(b);
    return kpk.win[q.side ^ 1][index(a, p, b)] == 1 ? 2 : 0;
  };
  std::vector<std::int8_t> result[2];
  std::vector<std::vector<int>> next[2];
  std::vector<int> fixed[2];
  for (int s = 0; s < 2; ++s) {
    result[s].assign(64 * 2048, -1);
    next[s].resize(64 * 2048);
    fixed[s].assign(64 * 2048, -1);
  }
  for (int wk = 0; wk < 64; ++wk)
    for (int p = 0; p < 32; ++p)
      for (int bk = 0; bk < 64; ++bk) {
        // One higher is the next rank on the same file. The Black pawn's square follows from p, so
        // the index needs no room for it.
        const int b = p + 1;
        // The White pawn stands on ranks 2 to 6, which keeps the Black pawn on ranks 3 to 7.
        if (p % 8 < 1 || p % 8 > 5 || wk == p || wk == b || bk == p || bk == b || wk == bk) continue;
        for (int side = 0; side < 2; ++side) {
          const hostchess::Position pos = board_of(wk, bk, p, b, side);
          if (!legal(pos)) continue;
          const int i = index(wk, p, bk);
          result[side][i] = 0;
          hostchess::MoveList list;
          hostchess::generate_legal(pos, list);
          if (list.count == 0) {
            // Mate scores for the other side, 2 when White is mated and 1 when Black is; stalemate
            // is a settled draw.
            fixed[side][i] = hostchess::in_check(pos, side) ? (side == 0 ? 2 : 1) : 0;
            continue;
          }
          for (const hostchess::Move& m : list) {
            const hostchess::Position q = hostchess::make_move(pos, m);
            if (pos.board[m.to] != 0) {
              const int r = after_capture(q);
              // Captures carry their result instead of an index: -10 is a draw, -11 a White win,
              // -12 a Black win. Real indices are never negative, so the two cannot be confused.
              next[side][i].push_back(-10 - r);
            } else {
              // The pawns block each other, so a move that captures nothing is a king move and p
              // stays as it was.
              next[side][i].push_back(index(hostchess::king_square(q, 0), p, hostchess::king_square(q, 1)));
            }
          }
        }
      }
  // Least fixed point: a side wins when some move wins; loses when every move loses.
  auto value = [&](int side, int j) { return j <= -10 ? -10 - j : result[side ^ 1][j]; };
  // Needed beside result because a 0 there may be a proven draw or a position not yet settled.
  std::vector<std::int8_t> known[2] = {std::vector<std::int8_t>(64 * 2048, 0), std::vector<std::int8_t>(64 * 2048, 0)};
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 64 * 2048; ++i)
      if (fixed[s][i] >= 0) {
        result[s][i] = static_cast<std::int8_t>(fixed[s][i]);
        known[s][i] = 1;
      }
  for (bool changed = true; changed;) {
    changed = false;
    for (int side = 0; side < 2; ++side) {
      const int mine = side == 0 ? 1 : 2, theirs = side == 0 ? 2 : 1;
      for (int i = 0; i < 64 * 2048; ++i) {
        if (result[side][i] < 0 || known[side][i]) continue;
        // One proven win is enough to win, while a single move that is not a proven loss is enough
        // to avoid losing. Positions without moves were settled above, so an empty list cannot
        // count as lost here.
        bool win = false, lose = true;
        for (int j : next[side][i]) {
          const bool decided = j <= -10 || known[side ^ 1][j];
          const int v = value(side, j);
          if (decided && v == mine) win = true;
          if (!(decided && v == theirs)) lose = false;
        }
        if (win || lose) {
          result[side][i] = static_cast<std::int8_t>(win ? mine : theirs);
          known[side][i] = 1;
          changed = true;
        }
      }
    }
  }
  int positions = 0, decided = 0;
  for (int side = 0; side < 2; ++side)
    for (int wk = 0; wk < 64; ++wk)
      for (int p = 0; p < 32; ++p)
        for (int bk = 0; bk < 64; ++bk) {
          const int i = index(wk, p, bk);
          if (result[side][i] < 0) continue;
          ++positions;
          // Whatever the sweeps left unsettled is a draw, since neither side can force a win from
          // it.
          const int expected = known[side][i] ? result[side][i] : 0;
          decided += expected != 0;
          ASSERT_EQ(tarvik_kpkp_result(sq88(wk), sq88(p), sq88(bk), side), expected)
              << "wk " << wk << " p " << p << " bk " << bk << " side " << side;
        }
  EXPECT_GT(positions, 50000);
  EXPECT_GT(decided, 0);
}

}  // namespace
}  // namespace tarvik::test
