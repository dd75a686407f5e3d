// Building the static tables from a 10 x 12 mailbox and the direction lists
// of each kind, and drawing the position keys.
#include "lumbra/engine/tables.h"

#include <cstdlib>
#include <cstring>

namespace lumbra {
namespace {

// Square of a mailbox cell, or -1 off the board; cell of a square.
int mailbox_square(int cell) {
  // The board fills rows 2 to 9 and columns 1 to 8 of the mailbox; the rest is border. One border
  // column a side is enough, since a leap past the h-file lands on column 9, 0 or 8 of a
  // neighbouring row pair only where this test rejects it or the square is real. Example: e4 is
  // square 28 and cell 55, and 55 gives row 3, column 4, so 28 again.
  const int row = cell / 10 - 2;
  const int column = cell % 10 - 1;
  if (row < 0 || row > 7 || column < 0 || column > 7) return -1;
  return row * 8 + column;
}
int mailbox_cell(int sq) { return (rank_of(sq) + 2) * 10 + file_of(sq) + 1; }

struct Directions {
  int count;
  int step[8];
  bool slides;
};

constexpr Directions KnightSteps = {8, {-21, -19, -12, -8, 8, 12, 19, 21}, false};
constexpr Directions BishopSteps = {4, {-11, -9, 9, 11}, true};
constexpr Directions RookSteps = {4, {-10, -1, 1, 10}, true};
constexpr Directions QueenSteps = {8, {-11, -10, -9, -1, 1, 9, 10, 11}, true};
constexpr Directions KingSteps = {8, {-11, -10, -9, -1, 1, 9, 10, 11}, false};

// The rays of one from square, as square lists.
struct Rays {
  int count = 0;
  int length[10] = {};
  int square[10][8] = {};
  // Opens a ray; it must come before the first add, which writes to the ray at count - 1.
  void add_ray() { ++count; }
  void add(int sq) { square[count - 1][length[count - 1]++] = sq; }
};

void link_rays(MoveTables& t, int table, int from, const Rays& rays) {
  // Only rays that hold a square take part.
  int order[10];
  int used = 0;
  for (int r = 0; r < rays.count; ++r)
    if (rays.length[r] > 0) order[used++] = r;
  // With no target at all the first square is the from square itself, so a walk ends before it
  // starts, as for a white pawn on a8.
  t.first[table][from] = static_cast<std::uint8_t>(used ? rays.square[order[0]][0] : from);
  for (int u = 0; u < used; ++u) {
    const int r = order[u];
    // The last ray leads back to the from square, which is the end mark of the walk.
    const int next_ray_start = u + 1 < used ? rays.square[order[u + 1]][0] : from;
    for (int i = 0; i < rays.length[r]; ++i) {
      const int sq = rays.square[r][i];
      // The end of a ray runs on into the next one. Rook on a1 (0): the rays are 1 to 7 and 8 to
      // 56, so next_square of 1 is 2, next_ray of 1 is 8, next_square of 7 is 8 and next_square of
      // 56 is 0, the end.
      const int along = i + 1 < rays.length[r] ? rays.square[r][i + 1] : next_ray_start;
      t.next_square[table][from][sq] = static_cast<std::uint8_t>(along);
      t.next_ray[table][from][sq] = static_cast<std::uint8_t>(next_ray_start);
    }
  }
}

void build_piece_table(MoveTables& t, int table, const Directions& d) {
  for (int from = 0; from < 64; ++from) {
    Rays rays;
    for (int i = 0; i < d.count; ++i) {
      rays.add_ray();
      int cell = mailbox_cell(from);
      for (;;) {
        cell += d.step[i];
        const int sq = mailbox_square(cell);
        if (sq < 0) break;
        rays.add(sq);
        if (!d.slides) break;
      }
    }
    link_rays(t, table, from, rays);
  }
}

void build_pawn_table(MoveTables& t, int table, int colour) {
  const int ahead = colour == White ? 10 : -10;
  const int second_rank = colour == White ? 1 : 6;
  for (int from = 0; from < 64; ++from) {
    Rays rays;
    const int cell = mailbox_cell(from);
    rays.add_ray();
    const int one = mailbox_square(cell + ahead);
    if (one >= 0) {
      rays.add(one);
      // Sharing a ray with the single step lets a man on the first square rule out both: for a
      // white pawn on e2 (12), next_ray of 20 skips 28 and goes to the capture square 19.
      if (rank_of(from) == second_rank) rays.add(mailbox_square(cell + 2 * ahead));
    }
    for (int side_step : {-1, 1}) {
      rays.add_ray();
      const int capture = mailbox_square(cell + ahead + side_step);
      if (capture >= 0) rays.add(capture);
    }
    link_rays(t, table, from, rays);
  }
}

}  // namespace

void lumbra_build_tables(StaticTables& tables) {
  MoveTables& t = tables.moves;
  // Entries that are no target of their from square stay 0, so a walk may only index with squares
  // it got from the table.
  std::memset(&t, 0, sizeof t);
  build_pawn_table(t, TableWhitePawn, White);
  build_pawn_table(t, TableBlackPawn, Black);
  build_piece_table(t, TableKnight, KnightSteps);
  build_piece_table(t, TableBishop, BishopSteps);
  build_piece_table(t, TableRook, RookSteps);
  build_piece_table(t, TableQueen, QueenSteps);
  build_piece_table(t, TableKing, KingSteps);

  DistanceTables& d = tables.distance;
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      const int df = std::abs(file_of(a) - file_of(b));
      const int dr = std::abs(rank_of(a) - rank_of(b));
      d.manhattan[a][b] = static_cast<std::uint8_t>(df + dr);
      d.king[a][b] = static_cast<std::uint8_t>(df > dr ? df : dr);
      // A square is not aligned with itself; the search therefore tests king moves separately.
      d.aligned[a][b] = static_cast<std::uint8_t>(a != b && (df == 0 || dr == 0 || df == dr));
    }
    d.manhattan[a][64] = 64;
    d.king[a][64] = 64;
    d.square_colour[a] = static_cast<std::uint8_t>((file_of(a) + rank_of(a)) & 1);
  }

  PawnMasks& pm = tables.pawns;
  for (int side = 0; side < 2; ++side) {
    for (int sq = 0; sq < 64; ++sq) {
      // The masks are built by OR and lie outside the block zeroed above, so each is cleared here.
      pm.front[side][sq] = 0;
      pm.passage[side][sq] = 0;
      for (int s = sq + forward(side); s >= 0 && s < 64; s += forward(side)) {
        pm.front[side][sq] |= std::uint64_t{1} << s;
        for (int df = -1; df <= 1; ++df) {
          const int f = file_of(s) + df;
          // Without the file test a neighbour would wrap to the other edge: a3 (16) minus 1 is h2
          // (15).
          if (f >= 0 && f <= 7) pm.passage[side][sq] |= std::uint64_t{1} << (s + df);
        }
      }
    }
  }
}

void lumbra_draw_keys(PositionKeys& keys) {
  // Each run starts from the same seed, so the keys are the same every time; the order of the
  // loops and draws is part of their values.
  KeyGenerator g;
  for (int colour = 0; colour < 2; ++colour) {
    for (int kind = 0; kind < 7; ++kind) {
      for (int sq = 0; sq < 64; ++sq) {
        const std::uint32_t b1 = static_cast<std::uint32_t>(g.next());
        const std::uint32_t b2 = static_cast<std::uint32_t>(g.next());
        // The first draw fills the low 16 bits and the second the high 16. Separate statements fix
        // which draw comes first, which a single expression would leave open.
        keys.b[colour][kind][sq] = b1 + b2 * 65536u;
        const std::uint32_t a1 = static_cast<std::uint32_t>(g.next());
        const std::uint32_t a2 = static_cast<std::uint32_t>(g.next());
        keys.a[colour][kind][sq] = a1 + a2 * 65536u;
      }
    }
  }
}

}  // namespace lumbra
