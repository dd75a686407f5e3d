// Every named constant of the Tarvik engine, in one place: board and slot
// layout, piece values, score bands, search margins, table sizes and the
// learn file's format.  The engine has one version, so there is no version
// record; the constants below are the whole of its configuration.
#pragma once

#include <cstdint>

namespace tarvik {

// ---- Sides and squares -------------------------------------------------------

constexpr int White = 0;
constexpr int Black = 1;

// 0x88 squares: rank * 16 + file, a1 = 0, h8 = 119.
constexpr int BoardSize = 128;
constexpr std::uint8_t NoSquare = 255;

constexpr bool off_board(int s) { return (s & 0x88) != 0; }

// A side's step towards the opponent's first rank, and the sign of its
// scores in White's view.
template <int S>
constexpr int Up = S == White ? 16 : -16;
template <int S>
constexpr int Sign = S == White ? 1 : -1;
constexpr int rank_of(int s) { return s >> 4; }
constexpr int file_of(int s) { return s & 7; }
constexpr int make_square(int file, int rank) { return rank * 16 + file; }

// ---- Piece slots and types ----------------------------------------------------

// One byte per piece; bit 7 is Black.  Each type owns a range of slots after
// its base; a king has the fixed slot 1 (129).
constexpr int BlackBit = 0x80;
constexpr int KingSlot = 1;
constexpr int PawnBase = 7;     // pawns 8..15
constexpr int KnightBase = 16;  // knights 17..31
constexpr int BishopBase = 32;  // bishops 33..47
constexpr int RookBase = 64;    // rooks 65..79
constexpr int QueenBase = 96;   // queens 97..111
constexpr int SlotCount = 256;

// Slot bits that name the line kinds a piece moves along.
constexpr int StraightBit = 0x40;  // rooks and queens
constexpr int DiagonalBit = 0x20;  // bishops and queens

// Types: White 0..5, Black 6..11.
constexpr int King = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5;
constexpr int TypeCount = 12;
constexpr int BlackTypes = 6;
constexpr std::uint8_t NoType = 255;

constexpr int type_of_colour(int type, int side) { return type + (side == Black ? BlackTypes : 0); }

// The last slot a type can use: the first slot past its range is never a
// piece of the type, so its list entry stays 255 and ends every walk.
constexpr int type_base(int type) {
  constexpr int bases[6] = {0, PawnBase, KnightBase, BishopBase, RookBase, QueenBase};
  return bases[type % 6] + (type >= BlackTypes ? BlackBit : 0);
}
constexpr int type_capacity(int type) {
  constexpr int capacity[6] = {1, 8, 15, 15, 15, 15};
  return capacity[type % 6];
}

// Fixed values of the square-value board and the material counters.
constexpr int PawnValue = 110;
constexpr int KnightValue = 420;
constexpr int BishopValue = 440;
constexpr int RookValue = 700;
constexpr int QueenValue = 1320;
constexpr int fixed_value(int type) {
  constexpr int values[6] = {0, PawnValue, KnightValue, BishopValue, RookValue, QueenValue};
  return values[type % 6];
}

// Material code increments (knights in bits 0-1, bishops 2-3, rooks 4-5,
// queens 6-7).
constexpr int material_increment(int type) {
  constexpr int inc[6] = {0, 0, 1, 4, 16, 64};
  return inc[type % 6];
}

// ---- Moves ---------------------------------------------------------------------

// Move word: byte 0 from, byte 1 to, byte 2 flags, byte 3 ordering marks.
using Move = std::uint32_t;
constexpr int FlagPromotion = 0x08;  // promoted type (2..5) in the low three bits
constexpr int FlagCastling = 0x20;
constexpr int FlagEnPassant = 0x40;
constexpr int FlagNull = 0x80;
constexpr Move NoMove = 0;
constexpr std::uint32_t MoveMask = 0xff7777;  // a stored move: flags and squares only

constexpr int move_from(Move m) { return static_cast<int>(m & 0xff); }
constexpr int move_to(Move m) { return static_cast<int>((m >> 8) & 0xff); }
constexpr int move_flags(Move m) { return static_cast<int>((m >> 16) & 0xff); }
constexpr int promoted_type(Move m) { return move_flags(m) & 7; }
constexpr Move make_move(int from, int to, int flags = 0) {
  return static_cast<Move>(from) | (static_cast<Move>(to) << 8) | (static_cast<Move>(flags) << 16);
}

// ---- Scores --------------------------------------------------------------------

constexpr int MateScore = 10001;     // window bound; mated at ply p: -(MateScore - p)
constexpr int OpenBound = 10002;     // a bound beyond every score
constexpr int MateBand = 9900;       // beyond this a score is a mate
constexpr int MateKillerScore = 9800;

// ---- Stacks ---------------------------------------------------------------------

constexpr int MaxPly = 126;             // ply records 0..125
constexpr int KeyHistorySize = 646;
// Game moves that MakeMove accepts: the rest of the key history stays free
// for a search's plies.
constexpr int MaxGameHistory = KeyHistorySize - MaxPly - 1;
// Entries of the shared move stack: room for the most moves any position
// has (and the two sentinels) at every ply, so no generation can overrun it.
constexpr int MovesPerPly = 260;
constexpr int MoveStackSize = MaxPly * MovesPerPly;
constexpr int SentinelScore = 0x7fffffff;

// ---- Ordering bonuses ---------------------------------------------------------

constexpr int BonusHashMove = 1100;
constexpr int BonusMateKiller = 700;
constexpr int BonusKiller1 = 350;
constexpr int BonusKiller2 = 300;  // also the refutation move
constexpr int BonusKiller3 = 250;
constexpr int BonusInheritedMateKiller = 150;
constexpr int QuietToTopScore = 110;   // a move without bonus scoring this much goes to the top list
constexpr int EvasionCaptureBonus = 300;
constexpr int RecaptureBonus = 300;
constexpr int PromotionQueenBase = 1210;
constexpr int PromotionKnightBase = 420;
constexpr int PromotionOtherBase = 0;
constexpr int EnPassantBase = 110;
constexpr int QuiescencePromotionBase = 1320;
constexpr int TrappedBishopUnit = 1024;

// Attack-count map weights per piece.
constexpr int AttackKnight = 0x10;
constexpr int AttackBishop = 0x10;
constexpr int AttackRook = 4;
constexpr int AttackQueen = 2;
constexpr int AttackKing = 1;

// ---- Clock -----------------------------------------------------------------------

constexpr int ModeMovesToGo = 8;
constexpr int ModeWholeGame = 1;
constexpr int ModeFixedDepth = 2;
constexpr int ModeUnlimited = 4;

constexpr int StateIdle = 0;
constexpr int StateTimed = 1;
constexpr int StatePondering = 2;

constexpr int DepthCap = 32;
constexpr int UnlimitedSeconds = 99999999;
constexpr int UnlimitedMoves = 499;
constexpr std::uint32_t ClockPeriodMs = 1000;  // node reports and the time test
constexpr std::uint32_t ClockSliceMs = 20;     // how often the clock thread looks

// ---- Hash tables -----------------------------------------------------------------

constexpr int MainSpare = 8;
constexpr int QuiesceSpare = 7;
constexpr int PawnSpare = 11;
constexpr int BucketSize = 4;
constexpr std::int64_t MinHashKilobytes = 1;
// Half the address space of a 32-bit process: more can never be had.
constexpr std::int64_t MaxHashKilobytes = 1 << 20;

constexpr int HashHasMove = 0x20;
constexpr int HashLower = 0x40;
constexpr int HashUpper = 0x80;
constexpr int HashLearned = 0x01;

// ---- Learn file ---------------------------------------------------------------------

constexpr const char* LearnFileName = "vxtarvik.lrn";
constexpr std::uint32_t LearnMagic = 0x19750501;
constexpr int LearnRecords = 4096;
constexpr int LearnRecordSize = 14;
constexpr int LearnHeaderSize = 8;
constexpr int LearnFileSize = LearnHeaderSize + LearnRecords * LearnRecordSize;  // 57352
constexpr int LearnDrop = 64;
constexpr int LearnPathSize = 260;  // the joined name and its terminating zero
constexpr int LearnMinDepth = 7;    // results of shallower searches are not stored

// ---- Options ----------------------------------------------------------------------

constexpr int OptionCount = 15;
constexpr int OptionThreatBit = 0x01;
constexpr int OptionSingleReplyBit = 0x04;
constexpr int OptionFutility1Bit = 0x08;
constexpr int OptionFutility2Bit = 0x10;

}  // namespace tarvik
