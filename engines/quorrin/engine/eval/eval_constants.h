// Every number of the static evaluation in one place: piece-square tables,
// scale tables, bonuses and penalties.  Where the two versions weigh a term
// differently the value comes from the version record (config.h), so the
// evaluation code itself reads the same for both engines.
//
// Square tables are written from white's view, one row per rank from the
// first to the eighth, files a to h; index = square (a1 = 0).  Black reads
// them mirrored (square ^ 56).
#pragma once

#include <array>
#include <cstdint>

#include "quorrin/engine/types.h"

QUORRIN_NAMESPACE_BEGIN

using SquareTable = std::array<std::int16_t, 64>;
using UnitTable = std::array<std::int16_t, 32>;  // by piece units, clamped to 31

// ---- Phase and lazy evaluation ----------------------------------------------
constexpr int kLazyMarginStart = 100;     // at start-up
constexpr int kLazyMarginSetUp = 60;      // after every position set-up
constexpr int kOpeningLastMove = 25;      // the opening ends once the move number is above this
constexpr int kEndgameUnits = 13;         // both sides at most this many piece units
constexpr int kDrawMaterialUnits = 4;     // drawn-material tests when both sides have at most this

// ---- Material terms ---------------------------------------------------------
constexpr int kMinorImbalance = 80;       // the side with more minor pieces
constexpr int kPieceBalanceImbalance = 120;  // by the piece balance: +-100 or +-300

// ---- Scale tables by the opponent's piece units -----------------------------
// S12: a term x S12 / 12 grows as the opponent's material comes off.
inline constexpr UnitTable kScale12 = {12, 12, 12, 11, 11, 11, 10, 10, 10, 9, 9, 9, 8, 8, 8, 7,
                                       6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 6, 6, 6, 6, 6, 6};
// S1: 1 up to 13 units, then rising by one per unit to 12 at 24.
inline constexpr UnitTable kScale1 = {1, 1, 1, 1, 1, 1, 1,  1,  1,  1,  1,  1,  1,  1,  2,  3,
                                      4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12, 12, 12, 12};
constexpr int unit_index(int units) { return units > 31 ? 31 : units; }

// ---- Piece-square tables ----------------------------------------------------
inline constexpr SquareTable kKnightTable = {
    -15, -15, 5,  5,  5,  5,  -15, -15,  //
    -15, -15, 5,  5,  5,  5,  -15, -15,  //
    0,   5,   10, 10, 10, 10, 5,   0,    //
    0,   5,   10, 15, 15, 10, 5,   0,    //
    0,   5,   10, 15, 15, 10, 5,   0,    //
    0,   5,   10, 10, 10, 10, 5,   0,    //
    -25, -25, 5,  5,  5,  5,  -25, -25,  //
    -25, -25, 5,  5,  5,  5,  -25, -25};
inline constexpr SquareTable kBishopTable = {
    -5, 5,  5,  5,  5,  5,  5,  -5,  //
    5,  10, 10, 10, 10, 10, 10, 5,   //
    5,  10, 15, 15, 15, 15, 10, 5,   //
    5,  10, 15, 15, 15, 15, 10, 5,   //
    5,  10, 15, 15, 15, 15, 10, 5,   //
    5,  10, 15, 15, 15, 15, 10, 5,   //
    5,  10, 10, 10, 10, 10, 10, 5,   //
    -5, 5,  5,  5,  5,  5,  5,  -5};
inline constexpr SquareTable kRookTable = {
    0,  2, 3, 4, 4, 3, 2, 0,   //
    -8, 2, 3, 4, 4, 3, 2, -8,  //
    -8, 2, 3, 4, 4, 3, 2, -8,  //
    -8, 2, 3, 4, 4, 3, 2, -8,  //
    0,  2, 3, 4, 4, 3, 2, 0,   //
    0,  2, 3, 4, 4, 3, 2, 0,   //
    0,  2, 3, 4, 4, 3, 2, 0,   //
    0,  2, 3, 4, 4, 3, 2, 0};
inline constexpr SquareTable kQueenTable = {
    -10, -8,  0, 0, 0, 0, -8,  -10,  //
    -10, 2,   2, 2, 2, 2, 2,   -10,  //
    -10, -10, 4, 5, 5, 4, -10, -10,  //
    -10, 2,   4, 6, 6, 4, 2,   -10,  //
    0,   2,   4, 6, 6, 4, 2,   0,    //
    0,   2,   4, 6, 6, 4, 2,   0,    //
    0,   2,   4, 5, 5, 4, 2,   0,    //
    0,   0,   0, 0, 0, 0, 0,   0};
inline constexpr SquareTable kKingTable = {
    -50, -40, -30, -20, -20, -30, -40, -50,  //
    -30, -20, -10, 0,   0,   -10, -20, -30,  //
    -30, -10, 0,   10,  10,  0,   -10, -30,  //
    -30, -10, 10,  20,  20,  10,  -10, -30,  //
    -30, -10, 20,  30,  30,  20,  -10, -30,  //
    -30, -10, 20,  30,  30,  20,  -10, -30,  //
    -30, -30, -10, -10, -10, -10, -30, -30,  //
    -50, -30, -30, -30, -30, -30, -30, -50};
// Outposts of knights (counted twice) and bishops, where no enemy pawn can
// ever attack the square.
inline constexpr SquareTable kOutpostTable = {
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 2, 2, 0, 0, 0,  //
    0, 0, 4, 5, 5, 4, 0, 0,  //
    0, 0, 3, 6, 6, 3, 0, 0,  //
    0, 0, 0, 1, 1, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0};

// ---- Pieces -----------------------------------------------------------------
constexpr int kKingNoLuft = 3;                  // king on its first rank walled in by own pawns
constexpr int kRookTrapped = kVersion.rook_trapped; // own rook shut in between king and corner
constexpr int kOutpostProtected = 2;            // an own pawn guards the knight on its outpost
constexpr int kTropismBase = 8;                 // knights and bishops: 8 - 2 x distance
constexpr int kTropismStep = 2;
constexpr int kBishopPair = 40;                 // x S12 / 12
constexpr int kBishopColourPawn = 3;            // single bishop: per own pawn on its colour
constexpr int kBishopColourUnits = 14;          // ... while the opponent has at most this
constexpr int kBishopBothWings = 20;            // x S12 / 12
constexpr int kTrappedBishop = 150;
constexpr int kRookWeakFile = 8;                // half-open file with a weak enemy pawn
constexpr int kRookOpenFile = 10;               // open file away from the enemy king
constexpr int kRookOpenDoubled = 8;             // another own rook sees it on the open file
constexpr int kRookBehindPasser = 16;           // behind an own or an enemy passed pawn
constexpr int kRookBehindPasserDoubled = 8;     // ... less when doubled behind the own passer
constexpr int kRookPerWeakPawn = 3;
constexpr int kRookSeventh = 30;                // x S12 / 12
constexpr int kRookSeventhPasser = 20;
constexpr int kRookSeventhDoubled = 10;
constexpr int kQueenSeventh = 20;
constexpr int kQueenTropismBase = 12;

// ---- Opposite-coloured bishops ----------------------------------------------
constexpr int kOppositeBishopUnits = 11;        // both sides at most this
constexpr int kOppositeBishopHalveAll = 9;      // either side below this: halve everything

// ---- Mop-up without pawns ---------------------------------------------------
// Edge table for the lone king: 100 in the corners, 96 next to them, 90 at
// the middle of an edge, 40 in the centre.  Quorrin 1 runs from 28 to 12
// (12 + (v - 40) x 16 / 60 of the same shape).
constexpr std::int16_t narrow_edge(int v) { return static_cast<std::int16_t>(12 + (v - 40) * 16 / 60); }
constexpr SquareTable make_edge_table() {
  constexpr int quarter[4][4] = {{100, 96, 93, 90}, {96, 85, 78, 74}, {93, 78, 62, 56}, {90, 74, 56, 40}};
  SquareTable t{};
  for (int s = 0; s < 64; ++s) {
    int f = s & 7, r = s >> 3;
    int v = quarter[r < 4 ? r : 7 - r][f < 4 ? f : 7 - f];
    t[s] = kVersion.narrow_edge_table ? narrow_edge(v) : static_cast<std::int16_t>(v);
  }
  return t;
}
inline constexpr SquareTable kEdgeTable = make_edge_table();
constexpr int kMopUpBalance = 300;              // the stronger side needs this much material
constexpr int kMopUpKingStep = 15;              // 15 x (3 - distance between the kings)
// King, bishop and knight against king: by the bare king's square, highest in
// the corners of the bishop's colour, falling by the Manhattan distance to
// the nearer of them (100 down to 30; Quorrin 1: 20 down to -20).
inline constexpr std::array<std::int16_t, 8> kBishopKnightByDistance = kVersion.bishop_knight_by_distance;
constexpr SquareTable make_bishop_knight_table(bool dark) {
  SquareTable t{};
  for (int s = 0; s < 64; ++s) {
    int f = s & 7, r = s >> 3;
    // Dark corners a1 and h8, light corners h1 and a8.
    int d1 = dark ? f + r : (7 - f) + r;
    int d2 = dark ? (7 - f) + (7 - r) : f + (7 - r);
    int d = d1 < d2 ? d1 : d2;
    t[s] = kBishopKnightByDistance[d > 7 ? 7 : d];
  }
  return t;
}
inline constexpr SquareTable kBishopKnightDark = make_bishop_knight_table(true);
inline constexpr SquareTable kBishopKnightLight = make_bishop_knight_table(false);

// ---- King safety ------------------------------------------------------------
constexpr int kKingSafetyUnits = kVersion.king_safety_units;  // both sides need at least this
constexpr int kKingDangerMax = 24;
constexpr int kNoTricksPenalty = kVersion.no_tricks_penalty;
constexpr int kFianchettoRelief = 2;
constexpr int kEnemyOnF3 = 6;                    // enemy pawn or bishop in front of the shelter
constexpr int kOpenCentreFile = 4;               // king on the d- or e-file, per file without pawns
// Danger of the king's square (white's view; black mirrored).
inline constexpr SquareTable kKingDangerTable = kVersion.king_danger;

// ---- Development (opening phase) --------------------------------------------
constexpr int kBlockedCPawn = 6;                 // knight or bishop in front of the c-pawn
constexpr int kBlockedCentrePawn = kVersion.blocked_centre_pawn;  // a man in front of the d2 or e2 pawn
constexpr int kUndevelopedMinor = 7;
constexpr int kEarlyQueen = 12;
constexpr int kLostCastlingRoot = 8;             // x 6 (x 3 without an enemy queen)
constexpr int kLostCastlingOther = 4;
constexpr int kLostCastlingWeight = 6;
constexpr int kLostCastlingWeightNoQueen = 3;
constexpr int kNotCastled = 20;
// With castling_penalty_by_units the record scales the lost-rights and not-castled penalties by the
// opponent's piece units instead: (16 or 8) x units / 10 and 10 x units / 15.
constexpr int kUnitsLostCastlingRoot = 16;
constexpr int kUnitsLostCastlingOther = 8;
constexpr int kUnitsLostCastlingDivisor = 10;
constexpr int kUnitsNotCastled = 10;
constexpr int kUnitsNotCastledDivisor = 15;

// ---- Pawn structure ---------------------------------------------------------
using RankTable = std::array<std::int16_t, 8>;  // by rank counted from the pawn's side
inline constexpr RankTable kPassedBase = {0, 8, 16, 24, 32, 48, 72, 0};
inline constexpr RankTable kPassedKingSupport = {0, 0, 0, 0, 12, 60, 100, 0};
// By the opponent's piece units; 0 from 20 units on.
inline constexpr UnitTable kPassedScale = {10, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3,
                                           2,  2,  1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int kPassedScaleUnits = 20;
// Outside passed pawn by the opponent's piece units.
inline constexpr UnitTable kOutsidePasser = {80, 50, 50, 50, 45, 42, 40, 40, 38, 36, 34, 32, 30, 28, 26, 24,
                                             22, 20, 18, 16, 14, 12, 10, 8,  6,  4,  2,  0,  0,  0,  0,  0};
// By how many more isolated pawns one side has.
inline constexpr std::array<std::int16_t, 9> kIsolatedDifference = {0, -10, -20, -40, -70, -100, -150, -200, -250};
// Mobile-pawn majority by the number of mobile pawns.
inline constexpr std::array<std::int16_t, 9> kMobileMajority = {-8, 0, 8, 12, 16, 16, 16, 16, 16};
constexpr int kMobileUnits = 14;                 // pawns count as mobile against at most this
constexpr int kMajorityPawns = 5;                // more than this many pawns on each side
constexpr int kAllEightPawns = 20;               // the root side still has all eight
constexpr int kDuo = 2;
constexpr int kBackwardControlled = kVersion.backward_controlled;  // stop square held by enemy pawns alone
constexpr int kBackward = kVersion.backward;
constexpr int kDoubled = 2;
constexpr int kRam = 6;                          // against the root side
// Pawn file weights by phase (a- to h-file) for the pawn piece-square tables.
inline constexpr RankTable kPawnWeightOpening = {-3, -3, 1, 1, 1, 1, -4, -4};
inline constexpr RankTable kPawnWeightMiddlegame = {-3, -3, 1, 1, 1, 1, -3, -3};
inline constexpr RankTable kPawnWeightEndgame = {3, 3, 3, 4, 4, 3, 3, 3};
constexpr int kPawnAdvanced = kVersion.pawn_advanced;     // sixth and seventh rank
constexpr int kPawnCentre = kVersion.pawn_centre;         // d4, e4, d5, e5, d6, e6 outside the endgame
// Shelter defects of a wing: rook and knight file, bishop file.
constexpr int kShelterWingFile[4] = {0, 1, 2, 5};   // pawn on 2nd, 3rd, further, none
constexpr int kShelterBishopFile[4] = {0, 1, 1, 3};
constexpr int kShelterOpenWingFile = 4;          // no enemy pawn on the file
constexpr int kShelterOpenBishopFile = 3;
constexpr int kShelterBothMoved = 2;             // rook- and bishop-file pawns left the 2nd rank
constexpr int kShelterStormPawn = 2;             // per enemy pawn in the storm zone
constexpr int kShelterStormDeep = 6;             // root side: three storm pawns on the 3rd-4th rank
constexpr int kShelterStormWide = 5;             // root side: three storm pawns on the 4th-5th rank

// ---- Passed pawns and races -------------------------------------------------
constexpr int kConnectedBlocked = kVersion.connected_blocked;
constexpr int kConnectedHeld = kVersion.connected_held;
constexpr int kConnectedFree = kVersion.connected_free;
constexpr int kConnectedBlockedUnits = 8;        // more than this: the low value
constexpr int kConnectedHeldUnits = 5;
constexpr int kRaceWin = kVersion.race_win;
constexpr int kRacePerMove = 10;

QUORRIN_NAMESPACE_END
