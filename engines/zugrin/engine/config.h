// Every fixed number of the Zugrin solver and its plug-in, in one place
// (the identity answers and the report limits are the glue's).
#pragma once

#include <cstdint>

namespace zugrin {

// Board: host square numbering (file * 8 + rank, a1 = 0) and host piece codes.
constexpr int kSquares = 64;
constexpr int kWhite = 0;
constexpr int kBlack = 8;
constexpr int kEmpty = 0;
constexpr int kKing = 1;
constexpr int kQueen = 2;
constexpr int kKnight = 3;
constexpr int kBishop = 4;
constexpr int kRook = 5;
constexpr int kPawn = 6;
constexpr int kPieceCodes = 16;
constexpr int kNoSquare = -1;
constexpr int kNoFile = -1;

// Castling rights bits (also the flag of the castling move that uses them).
constexpr int kWhiteLong = 1;
constexpr int kWhiteShort = 2;
constexpr int kBlackLong = 4;
constexpr int kBlackShort = 8;

// Solver move flags (they equal the host's move flags).
constexpr int kFlagCastleMask = 0x0f;
constexpr int kFlagEnPassant = 0x10;
constexpr int kFlagDoubleStep = 0x20;
constexpr int kFlagPromotion = 0x40;
constexpr int kFlagCapture = 0x80;

// The one move list that every ply shares, and the depth of the ply stack.
// A search of limit 64 reaches ply 65 (the king-capture test below the last
// move), the mate-threat test a few plies more; the stack leaves room.
constexpr int kMoveListSize = 2000;
constexpr int kMaxPly = 80;
constexpr int kMaxRootMoves = 256;

// Scores: taking the opposing king is 16000 - ply, being mated at ply p is
// p - 15999; "no result" and stalemate are 0.  Beyond +-15000 a score is a
// mate distance.
constexpr int kKingCapture = 16000;
constexpr int kMatedBase = 15999;
constexpr int kMateBand = 15000;
constexpr int kInfinity = 32000;

// Problem limits and heuristics.
constexpr int kMaxPlyLimit = 64;
constexpr int kTunedDepth = 100;  // depth of the parameter-driven mate search (capped to 64)
constexpr int kChecksFirstMate = 128;  // captures go first at the defender's plies
constexpr int kKingSquaresOff = 8;    // "King squares" of 8 or more disables the flight limit
constexpr int kTunedKingSquares = 1;
constexpr int kTunedThreatDepth = 2;
constexpr int kDefaultKingSquares = 2;
constexpr int kDefaultThreatDepth = 2;
constexpr int kDefaultHeuristic = 0;

}  // namespace zugrin
