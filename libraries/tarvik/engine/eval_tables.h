// Fixed evaluation data of the Tarvik engine: the base tables the root
// preparation builds its piece-square, mobility and king tables from, the
// per-square passed-pawn tables, the corner, edge and king tables of the
// endings, the king-shelter base rows, and the small tables by count or
// code.  Square tables are White's view, rank 1 first, files a to h; Black
// reads them with the ranks reversed.
#pragma once

#include <cstdint>

#include "tarvik/engine/config.h"

namespace tarvik {

using SquareTable = std::int8_t[8][8];  // [rank][file], White's view

// The entry of a table for a side on a 0x88 square.
inline int table_at(const SquareTable& t, int side, int s) {
  const int rank = side == White ? rank_of(s) : 7 - rank_of(s);
  return t[rank][file_of(s)];
}

// ---- Piece-square base tables ---------------------------------------------------

inline constexpr SquareTable PawnMiddlegame = {
    {0, 0, 0, 0, 0, 0, 0, 0},        {2, 4, 4, -6, -6, 4, 4, 2},     {2, 2, 6, 10, 10, 4, 2, 2},
    {0, 2, 10, 22, 22, 8, 0, 0},     {4, 6, 14, 26, 26, 12, 6, 4},   {12, 16, 22, 30, 30, 22, 16, 12},
    {30, 34, 38, 42, 42, 38, 34, 30}, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr SquareTable PawnEndgame = {
    {0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 0, 0, 0, 0, 0},       {4, 4, 4, 4, 4, 4, 4, 4},
    {10, 10, 10, 10, 10, 10, 10, 10}, {20, 20, 20, 20, 20, 20, 20, 20}, {34, 34, 34, 34, 34, 34, 34, 34},
    {56, 56, 56, 56, 56, 56, 56, 56}, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr SquareTable KnightTable = {
    {-40, -24, -16, -14, -14, -16, -24, -40}, {-26, -12, 0, 4, 4, 0, -12, -26},
    {-16, 2, 10, 12, 12, 10, 2, -16},         {-12, 4, 14, 20, 20, 14, 4, -12},
    {-10, 8, 18, 24, 24, 18, 8, -10},         {-10, 6, 18, 22, 22, 18, 6, -10},
    {-20, -6, 4, 8, 8, 4, -6, -20},           {-40, -24, -16, -14, -14, -16, -24, -40}};
inline constexpr SquareTable KnightLightEndgame = {
    {-30, -20, -14, -12, -12, -14, -20, -30}, {-20, -8, 0, 4, 4, 0, -8, -20},
    {-14, 0, 8, 12, 12, 8, 0, -14},           {-12, 4, 12, 16, 16, 12, 4, -12},
    {-12, 4, 12, 16, 16, 12, 4, -12},         {-14, 0, 8, 12, 12, 8, 0, -14},
    {-20, -8, 0, 4, 4, 0, -8, -20},           {-30, -20, -14, -12, -12, -14, -20, -30}};
inline constexpr SquareTable BishopTable = {
    {-12, -8, -10, -6, -6, -10, -8, -12}, {-6, 8, 2, 4, 4, 2, 8, -6},  {-4, 4, 8, 6, 6, 8, 4, -4},
    {-2, 4, 8, 12, 12, 8, 4, -2},         {-2, 6, 8, 12, 12, 8, 6, -2}, {-4, 4, 8, 8, 8, 8, 4, -4},
    {-6, 2, 2, 2, 2, 2, 2, -6},           {-10, -6, -6, -6, -6, -6, -6, -10}};
inline constexpr SquareTable RookTable = {
    {-2, 0, 4, 8, 8, 4, 0, -2}, {-6, 0, 0, 2, 2, 0, 0, -6}, {-6, 0, 0, 2, 2, 0, 0, -6}, {-6, 0, 0, 2, 2, 0, 0, -6},
    {-4, 0, 2, 4, 4, 2, 0, -4}, {-2, 2, 4, 6, 6, 4, 2, -2}, {10, 14, 14, 16, 16, 14, 14, 10},
    {4, 6, 6, 8, 8, 6, 6, 4}};

// ---- King tables ------------------------------------------------------------------

// Centralisation of the king in endings.
inline constexpr SquareTable KingCentralisation = {
    {-30, -20, -12, -8, -8, -12, -20, -30}, {-20, -8, 0, 4, 4, 0, -8, -20}, {-12, 0, 10, 16, 16, 10, 0, -12},
    {-8, 4, 16, 24, 24, 16, 4, -8},         {-8, 4, 16, 24, 24, 16, 4, -8}, {-12, 0, 10, 16, 16, 10, 0, -12},
    {-20, -8, 0, 4, 4, 0, -8, -20},         {-30, -20, -12, -8, -8, -12, -20, -30}};
// The king's place in the middlegame: behind its pawns, off the centre.
inline constexpr SquareTable KingMiddlegame = {
    {16, 24, 12, 0, 0, 8, 26, 18},         {8, 10, 0, -10, -10, 0, 10, 8},        {-12, -16, -20, -26, -26, -20, -16, -12},
    {-24, -30, -34, -40, -40, -34, -30, -24}, {-34, -40, -44, -50, -50, -44, -40, -34}, {-40, -46, -50, -56, -56, -50, -46, -40},
    {-44, -50, -54, -60, -60, -54, -50, -44}, {-48, -54, -58, -64, -64, -58, -54, -48}};

// Base king table of pawnless endings (rank 8 has 17 on b8).
inline constexpr SquareTable KingPawnless = {
    {0, 5, 10, 15, 15, 10, 5, 0},     {7, 14, 21, 28, 28, 21, 14, 7},   {14, 21, 28, 35, 35, 28, 21, 14},
    {21, 28, 35, 42, 42, 35, 28, 21}, {21, 28, 35, 42, 42, 35, 28, 21}, {20, 27, 34, 41, 41, 34, 27, 20},
    {19, 26, 33, 40, 40, 33, 26, 19}, {18, 17, 32, 39, 39, 32, 25, 18}};

// How near the edge a king stands (the same for both kings).
inline constexpr std::uint8_t EdgeTable[8][8] = {
    {0, 8, 16, 24, 24, 16, 8, 0},     {8, 32, 40, 48, 48, 40, 32, 8},   {16, 40, 56, 64, 64, 56, 40, 16},
    {24, 48, 64, 72, 72, 64, 48, 24}, {24, 48, 64, 72, 72, 64, 48, 24}, {16, 40, 56, 64, 64, 56, 40, 16},
    {8, 32, 40, 48, 48, 40, 32, 8},   {0, 8, 16, 24, 24, 16, 8, 0}};

// Where a lone king is mated by bishop and knight: the corners of a
// bishop on a dark square (a1, h8); the light bishop's table is this one
// with the files reversed.
inline constexpr std::uint8_t DarkCornerTable[8][8] = {
    {125, 113, 101, 89, 77, 65, 51, 42}, {113, 105, 93, 81, 69, 56, 45, 51}, {101, 93, 67, 57, 52, 44, 55, 64},
    {89, 81, 57, 40, 40, 52, 68, 76},    {77, 69, 52, 40, 40, 56, 80, 88},   {65, 56, 44, 52, 56, 64, 92, 100},
    {51, 45, 55, 68, 80, 92, 104, 112},  {42, 51, 64, 76, 88, 100, 112, 124}};

// King danger by the number of set bits of the enemy's attack byte on the king's square.
inline constexpr int KingDanger[9] = {0, 20, 35, 45, 45, 45, 45, 45, 45};

// ---- Passed pawns (White's view, by rank) -------------------------------------------

inline constexpr int PassedPawnValueWhite[8] = {0, 17, 21, 30, 66, 120, 160, 400};
inline constexpr int PassedPawnValueBlack[8] = {0, 17, 21, 38, 66, 120, 160, 400};
// The passed-pawn table t of the endgame evaluators.
inline constexpr int PassedPawnTable[8] = {0, 12, 20, 32, 52, 84, 130, 0};
inline constexpr int PassedPawnBonus[8] = {0, 4, 8, 16, 30, 52, 86, 0};
inline constexpr int UnstoppableTable[8] = {0, 20, 28, 40, 60, 90, 130, 0};
// Lost when an enemy piece stands in front of a passed pawn, and when an own one does.
inline constexpr int BlockadeTable[8] = {0, 4, 6, 10, 16, 24, 34, 0};
inline constexpr int OwnBlockerTable[8] = {0, 2, 4, 6, 10, 14, 20, 0};

// ---- King shelter base rows (by king file, 64 patterns each) -------------------------

// Pattern bits 0, 1, 2: a pawn one rank ahead of the king towards file a,
// straight ahead, towards file h; bits 3, 4, 5 the same two ranks ahead.
inline constexpr std::uint8_t ShelterFileA[64] = {
    0, 0, 12, 0, 6, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 16, 0, 36, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    4, 0, 22, 0, 8, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 44, 0, 48, 0, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr std::uint8_t ShelterFileB[64] = {
    0, 8, 12, 50, 6, 15, 32, 70, 4,  8,  22, 50, 8,  12, 66, 66, 4,  18, 12, 50, 16, 67, 42, 66,
    10, 22, 22, 54, 18, 48, 62, 66, 4, 8, 12, 52, 8,  12, 36, 66, 5,  10, 24, 52, 10, 12, 62, 66,
    10, 20, 16, 52, 16, 48, 32, 66, 24, 28, 0,  52, 28, 48, 32, 66};
inline constexpr std::uint8_t ShelterFilesCToF[64] = {
    0,  6,  12, 32, 6,  15, 32, 70, 4,  8,  12, 36, 6,  10, 36, 66, 4,  16, 12, 42, 12, 56, 42, 66,
    20, 36, 24, 32, 36, 48, 52, 66, 4,  6,  12, 36, 6,  10, 36, 66, 6,  12, 28, 44, 10, 12, 52, 66,
    20, 40, 24, 62, 24, 48, 54, 66, 40, 36, 0,  32, 28, 48, 52, 66};
inline constexpr std::uint8_t ShelterFileG[64] = {
    0,  6,  12, 32, 8,  15, 50, 70, 4,  8,  12, 36, 8,  12, 52, 66, 4,  16, 12, 42, 18, 67, 50, 66,
    10, 16, 16, 32, 20, 48, 52, 66, 4,  8,  22, 66, 8,  12, 50, 66, 5,  10, 24, 62, 10, 12, 52, 66,
    10, 18, 22, 62, 22, 48, 54, 66, 24, 28, 0,  32, 28, 48, 52, 66};
inline constexpr std::uint8_t ShelterFileH[64] = {
    0, 6, 12, 48, 0, 0, 0, 0, 4, 8, 22, 48, 0, 0, 0, 0, 4, 36, 16, 48, 0, 0, 0, 0, 32, 48, 44, 48, 0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0,  0,  0,  0, 0, 0, 0, 0,  0,  0,  0,  0, 0, 0, 0};

inline constexpr const std::uint8_t* ShelterBase[8] = {ShelterFileA,     ShelterFileB,     ShelterFilesCToF,
                                                       ShelterFilesCToF, ShelterFilesCToF, ShelterFilesCToF,
                                                       ShelterFileG,     ShelterFileH};

}  // namespace tarvik
