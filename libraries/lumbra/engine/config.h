// Every named constant of the Lumbra engine: units, limits, table sizes,
// margins and the evaluation's tables, in one place.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lumbra {

// Colours; a square's colour is NoColour when it is empty.
constexpr int White = 0;
constexpr int Black = 1;
constexpr int NoColour = 2;

// Piece kinds.
enum Kind : int { Empty = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };

// Material of each kind, king included.
constexpr int Values[7] = {0, 100, 348, 360, 550, 1090, 1200};
// Non-pawn material is material - pawn material - the king.
constexpr int KingValue = 1200;

// Scores, in centipawns for the side to move.  The root is ply 1.  A side
// that can take the opposing king at ply p scores KingCapture - p; a side
// without a legal move in check at ply p scores p - Mate.
constexpr int Mate = 10000;
constexpr int KingCapture = 10001;
constexpr int MateBand = 9000;      // scores of this size either way are mates
constexpr int MaxEvaluation = 8999;  // every evaluation stays inside the mate band
constexpr int DrawScore = 0;
constexpr int Infinity = 9999;  // the full window is (-Infinity, Infinity)

// Square names used by the rules.
constexpr int A1 = 0, B1 = 1, C1 = 2, D1 = 3, E1 = 4, F1 = 5, G1 = 6, H1 = 7;
constexpr int A8 = 56, B8 = 57, C8 = 58, D8 = 59, E8 = 60, F8 = 61, G8 = 62, H8 = 63;

constexpr int file_of(int sq) { return sq & 7; }
constexpr int rank_of(int sq) { return sq >> 3; }
// Rank 1..8 seen from the side's own first rank.
constexpr int own_rank(int side, int sq) { return side == White ? rank_of(sq) + 1 : 8 - rank_of(sq); }
// The square one rank forward for the side.
constexpr int forward(int side) { return side == White ? 8 : -8; }

// Move word: bits 0..7 to square, 8..15 from square, 16.. flags.
constexpr std::uint32_t FlagPromotionKind = 0x07;
constexpr std::uint32_t FlagPromotion = 0x08;
constexpr std::uint32_t FlagCastling = 0x10;
constexpr std::uint32_t FlagEnPassant = 0x20;
constexpr std::uint32_t FlagMate = 0x40;      // root list: the move was scored as a mate
constexpr std::uint32_t FlagAdvance = 0x80;   // a pawn advance worth an extension
constexpr std::uint32_t FlagCheck = 0x100;    // quiescence: the move gives check
constexpr std::uint32_t FlagCapture = 0x200;
constexpr std::uint32_t FlagDrawn = 0x1440;   // root list: the move was scored as a draw
constexpr std::uint32_t FlagDrawMark = 0x1000;
// The bits that name a move: squares, promotion kind and promotion mark.
constexpr std::uint32_t MoveIdentity = 0x000fffff;

constexpr std::uint32_t make_move_word(int from, int to, std::uint32_t flags) {
  return static_cast<std::uint32_t>(to) | (static_cast<std::uint32_t>(from) << 8) | (flags << 16);
}
constexpr int move_to(std::uint32_t m) { return static_cast<int>(m & 0xff); }
constexpr int move_from(std::uint32_t m) { return static_cast<int>((m >> 8) & 0xff); }
constexpr std::uint32_t move_flags(std::uint32_t m) { return m >> 16; }
constexpr bool same_move(std::uint32_t a, std::uint32_t b) {
  return a != 0 && (a & MoveIdentity) == (b & MoveIdentity);
}

// Search limits.
constexpr int DefaultDepthCap = 27;
constexpr int PonderDepthCap = 28;  // while pondering the iterations go on to this depth
constexpr int DeepestDepthCap = 28;  // a depth asked for is kept within 1..this
constexpr int MaxPly = 34;           // a node beyond this ply returns its evaluation
constexpr int PlyArray = MaxPly + 4;
constexpr int MoveStackEntries = PlyArray * 320;
constexpr int RootMovesMax = 320;
constexpr int RootLineSlots = 128;   // root moves with a stored line
constexpr int RootLineLength = 16;   // root move, 14 replies and a 0
constexpr int BestLineLength = 32;
constexpr int NodeCheckStart = 2048;
constexpr int NodeCheckMin = 256;
constexpr int NodeCheckMax = 1 << 20;
constexpr int FiftyMovePlies = 100;
constexpr int InitialHalfWidth = 20;
constexpr int FailLowRetries = 15;

// Node pruning margins.
constexpr int DepthOneMargin = 348;   // static score this far above beta at depth 1 cuts
constexpr int ReductionMargin = 900;  // static score this far below alpha at depth 2 reduces
constexpr int QuiescenceSlack = 15;
constexpr int NullMoveMaterial = 4000;
constexpr int MateThreatBound = -9800;

// Lazy evaluation margins.
constexpr int LazyAfterAdvance = 150;
constexpr int LazyDefault = 125;
constexpr int LazyQuietBase = 88;
constexpr int LazyDeep = 44;

// Clock.
constexpr int ClockInfinite = -1;
constexpr int ClockMovesToGo = 1;
constexpr int ClockBlitz = 2;
constexpr int InfiniteSeconds = 360000;
constexpr int BlitzMovesToGo = 50;
constexpr int NpsWithoutTime = 8192;
constexpr std::int64_t SecondsLimit = 100000000;  // clock values are kept within +-this

// Transposition tables: two, one per side to move, of 20-byte entries.
constexpr int TtEntryBytes = 20;
constexpr int TtBuckets = 5;  // index i owns slots i, i + m, ..., i + 4m
constexpr int TtMinimumKb = 1024;
constexpr std::int64_t TtMaximumEntries = 1 << 24;  // per table
constexpr std::int64_t TtFloorEntries = 1024;       // halving stops here and gives up
constexpr int EvalCacheEntries = 131072;             // per side

// Learn file "Lumbra.Learn": a run counter and two tables of records.
constexpr int LearnRecords = 16384;
constexpr int LearnRecordBytes = 20;
constexpr long LearnFileBytes = 2 + 2L * LearnRecords * LearnRecordBytes;
constexpr int LearnMaxRuns = 60000;
constexpr int LearnStoreProbes = 6;
constexpr int LearnReadProbes = 4;
constexpr int LearnMaxAge = 2048;  // runs after which a record may be replaced
constexpr int LearnMaxStage = 6;
constexpr int LearnMaxGamePlies = 70;
constexpr int LearnPlies = 4;      // the search stores and probes below this ply
constexpr int MateDepthBonus = 36;  // added to the depth of a stored mate score

// Position text and game record.
constexpr int PositionTextLimit = 4096;  // a text this long or longer is refused
constexpr int GameRecordCapacity = 1200;
constexpr int SearchRecordReserve = 100;  // entries kept free for the search's moves
constexpr int PathLimit = 1024;

// Phase parameters.
constexpr int StageOpening = 6601;
constexpr int StageEndgame = 1400;
constexpr int WeightEndgame = 3600;

// Evaluation tables, by rank 1 to 8 and file a to h from White's side (the
// knight, bishop and king tables are symmetric; the pawn table is read from
// each side's own point of view).
// clang-format off
constexpr int KnightBase[8][8] = {
    {-4, 0, 8, 10, 10, 8, 0, -4}, {4, 8, 16, 20, 20, 16, 8, 4},
    {8, 16, 24, 28, 28, 24, 16, 8}, {10, 20, 28, 32, 32, 28, 20, 10},
    {10, 20, 28, 32, 32, 28, 20, 10}, {8, 16, 24, 28, 28, 24, 16, 8},
    {4, 8, 16, 20, 20, 16, 8, 4}, {-4, 0, 8, 10, 10, 8, 0, -4}};
constexpr int BishopBase[8][8] = {
    {14, 14, 14, 14, 14, 14, 14, 14}, {14, 22, 18, 18, 18, 18, 22, 14},
    {14, 18, 22, 22, 22, 22, 18, 14}, {14, 18, 22, 22, 22, 22, 18, 14},
    {14, 18, 22, 22, 22, 22, 18, 14}, {14, 18, 22, 22, 22, 22, 18, 14},
    {14, 22, 18, 18, 18, 18, 22, 14}, {14, 14, 14, 14, 14, 14, 14, 14}};
constexpr int KingOpening[8][8] = {
    {-1, 0, -4, -10, -10, -4, 0, -1}, {-4, -4, -8, -12, -12, -8, -4, -4},
    {-12, -16, -20, -20, -20, -20, -16, -12}, {-16, -20, -24, -24, -24, -24, -20, -16},
    {-16, -20, -24, -24, -24, -24, -20, -16}, {-12, -16, -20, -20, -20, -20, -16, -12},
    {-4, -4, -8, -12, -12, -8, -4, -4}, {-1, 0, -4, -10, -10, -4, 0, -1}};
constexpr int KingEndgame[8][8] = {
    {0, 6, 12, 18, 18, 12, 6, 0}, {6, 12, 18, 24, 24, 18, 12, 6},
    {12, 18, 24, 30, 30, 24, 18, 12}, {18, 24, 30, 36, 36, 30, 24, 18},
    {18, 24, 30, 36, 36, 30, 24, 18}, {12, 18, 24, 30, 30, 24, 18, 12},
    {6, 12, 18, 24, 24, 18, 12, 6}, {0, 6, 12, 18, 18, 12, 6, 0}};
// Own ranks 1 to 8 (ranks 1 and 8 hold no pawn).
constexpr int PawnBase[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {4, 4, 4, 0, 0, 4, 4, 4}, {4, 6, 8, 12, 12, 8, 6, 4}, {6, 8, 14, 24, 24, 14, 8, 6},
    {8, 12, 16, 28, 28, 16, 12, 8}, {12, 16, 18, 32, 32, 18, 16, 12}, {12, 16, 24, 32, 32, 24, 16, 12},
    {0, 0, 0, 0, 0, 0, 0, 0}};
// The defender's centre value in the bare-king endings: 0 in the corners to 72 in the centre.
constexpr int CentreValue[8][8] = {
    {0, 8, 16, 24, 24, 16, 8, 0}, {8, 32, 40, 48, 48, 40, 32, 8},
    {16, 40, 56, 64, 64, 56, 40, 16}, {24, 48, 64, 72, 72, 64, 48, 24},
    {24, 48, 64, 72, 72, 64, 48, 24}, {16, 40, 56, 64, 64, 56, 40, 16},
    {8, 32, 40, 48, 48, 40, 32, 8}, {0, 8, 16, 24, 24, 16, 8, 0}};
// clang-format on

// Passed pawns by own rank 1 to 8.
constexpr int PassedNoPieces[9] = {0, 0, 70, 70, 150, 245, 355, 455, 720};
constexpr int PassedFree[9] = {0, 0, 30, 30, 59, 98, 135, 178, 600};
constexpr int PassedBlocked[9] = {0, 0, 22, 22, 55, 90, 115, 150, 600};
constexpr int PassedSupport[9] = {0, 0, 4, 6, 8, 13, 49, 72, 72};
constexpr int PassedRookBehind[9] = {0, 0, 0, 0, 6, 9, 13, 18, 0};
constexpr int PassedStopped[9] = {0, 0, 0, 0, 0, -3, -8, -15, 0};

constexpr int IsolatedByFile[8] = {-8, -12, -16, -20, -20, -16, -12, -8};
// Half-open-file penalty of an isolated pawn by the opposing attackers of its square.
constexpr int HalfOpenByAttackers[6] = {0, -8, -12, -18, -24, -28};
constexpr int KnightDevelopment[7] = {4, 4, 4, 4, 3, 2, 1};
constexpr int BishopMobility[14] = {-8, -4, 1, 4, 6, 8, 10, 12, 13, 14, 15, 16, 16, 16};
constexpr int RookMobility[15] = {-9, -2, 4, 7, 9, 10, 11, 12, 13, 14, 14, 14, 14, 14, 14};
constexpr int KingAttackTable[8] = {-5, -20, -36, -52, -68, -80, -80, -80};

constexpr int ThreatenedPenalty = 14;
constexpr int AttackedPenalty = 6;
constexpr int ManyThreatsPenalty = 16;
constexpr int SeventhRankPawnBonus = 48;
constexpr int BlockedCentrePawnPenalty = 15;
constexpr int WinningBonusLow = 176;
constexpr int WinningBonusHigh = 7999;

}  // namespace lumbra
