// The static tables built once at start: the move tables that generation,
// attack tests and attack maps walk ray by ray, the distance and square
// colour tables, and the position keys with their generator.
#pragma once

#include <cstdint>

#include "lumbra/engine/config.h"

namespace lumbra {

// Move table numbers: the kinds, with the pawns by colour.
constexpr int TableWhitePawn = 1;
constexpr int TableKnight = 2;
constexpr int TableBishop = 3;
constexpr int TableRook = 4;
constexpr int TableQueen = 5;
constexpr int TableKing = 6;
constexpr int TableBlackPawn = 7;
constexpr int TableCount = 8;

constexpr int table_of(int kind, int colour) {
  return kind == Pawn ? (colour == White ? TableWhitePawn : TableBlackPawn) : kind;
}

// For a table and a from square: the first target, and for every target
// the next square along its ray and the first square of the next ray.  A
// walk ends when the next square is the from square.  A pawn's table holds
// the forward square and the double step (from its second rank only) as
// one ray, then each capture square as a ray of its own.
struct MoveTables {
  std::uint8_t first[TableCount][64];
  std::uint8_t next_square[TableCount][64][64];
  std::uint8_t next_ray[TableCount][64][64];
};

// Distances, with a 65th column for "no square" that gives 64.
struct DistanceTables {
  std::uint8_t manhattan[64][65];  // file distance + rank distance
  std::uint8_t king[64][65];       // the larger of the two
  std::uint8_t square_colour[64];  // 0 dark (a1), 1 light
  std::uint8_t aligned[64][64];    // 1 when two squares share a rank, file or diagonal
};

// Position keys: two independent 32-bit halves per colour, kind 0..6 and
// square; the kind-0 keys of White are the en-passant keys.
struct PositionKeys {
  std::uint32_t a[2][7][64];
  std::uint32_t b[2][7][64];
};

// Pawn masks, as sets of squares (bit = square): the squares in front of a
// square on its file, and on its file and the neighbouring files.
struct PawnMasks {
  std::uint64_t front[2][64];
  std::uint64_t passage[2][64];
};

struct StaticTables {
  MoveTables moves;
  DistanceTables distance;
  PawnMasks pawns;
};

// Builds the move, distance and colour tables.
void lumbra_build_tables(StaticTables& tables);

// The key generator: seed := seed * 1103515245 + 12345, the result is the
// upper 16 bits.
struct KeyGenerator {
  std::uint32_t seed = 1;
  int next() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 16);
  }
};

// Restarts the generator at seed 1 and draws every key: for White then
// Black, kind 0 to 6, square 0 to 63: B from two draws, then A from two.
void lumbra_draw_keys(PositionKeys& keys);

}  // namespace lumbra
