// The version record and every named constant of the Ostrel engine.
//
// One source builds two engines: OSTREL_VERSION 4 (Ostrel 4) and 3 (Ostrel 3).
// Everything that differs between them is a field of `kVersion` below, read
// with `if constexpr` where a behaviour differs.  Each build lives in its own
// inline namespace, so both can be linked into one program (the perft tool).
#pragma once

#include <cstdint>

#if !defined(OSTREL_VERSION)
#error "OSTREL_VERSION must be defined (4 or 3)"
#elif OSTREL_VERSION == 4
#define OSTREL_ABI v4
#elif OSTREL_VERSION == 3
#define OSTREL_ABI v3
#else
#error "OSTREL_VERSION must be 4 or 3"
#endif

#define OSTREL_NAMESPACE_BEGIN \
  namespace ostrel {           \
  inline namespace OSTREL_ABI {
#define OSTREL_NAMESPACE_END \
  }                          \
  }

OSTREL_NAMESPACE_BEGIN

// What differs between the two versions.
struct VersionRecord {
  int number;
  const char* engine_name;
  bool writes_memory_figure;  // Eng1 writes the memory figure
  bool seconds_clock;         // time budget and elapsed time in whole seconds (else centiseconds)
  bool check_filter;          // the generator drops non-evasions while in check
  bool exchange_ordering;     // captures of cheaper victims ordered by static exchange
  bool reduced_make;          // quiescence uses the reduced make (else the full make)
  bool capture_threshold;     // quiescence captures filtered by the threshold when generated
  bool extra_extensions;      // single-reply, mate-threat and pawn-square extensions
  int root_units;             // extension units the root starts with
  int futility_margin[4];     // by game stage
  double draw_cap;            // largest value the key generator returns
  bool tt_keeps_bounds;       // store keeps alpha/beta for bounds, compares bounds on replacement
  int null_hint_slack;        // entry depth may lack this much (quarter plies) for the null-move hint
  // Evaluation weights.
  int bishop_colour;
  int passed_pawn;
  int shelter_side;         // missing pawn beside the king
  int shelter_two_ahead;    // no pawn in front, one two squares ahead
  int shelter_none;         // no pawn in front or two ahead
  int bishop_pair_early;    // stages 0, 1
  int bishop_pair_late;     // stages 2, 3
  int connected_passers;
  bool bishop_blocks_pawn;  // the bishop-in-front-of-centre-pawn term
  bool runaway_terms;
};

#if OSTREL_VERSION == 4
inline constexpr VersionRecord kVersion{
    .number = 4,
    .engine_name = "Ostrel 4.2",
    .writes_memory_figure = true,
    .seconds_clock = false,
    .check_filter = true,
    .exchange_ordering = true,
    .reduced_make = true,
    .capture_threshold = true,
    .extra_extensions = true,
    .root_units = 0,
    .futility_margin = {75, 150, 350, 700},
    .draw_cap = 1.0 - 1.2e-7,
    .tt_keeps_bounds = false,
    .null_hint_slack = 8,
    .bishop_colour = 3,
    .passed_pawn = 7,
    .shelter_side = 10,
    .shelter_two_ahead = 20,
    .shelter_none = 30,
    .bishop_pair_early = 12,
    .bishop_pair_late = 24,
    .connected_passers = 200,
    .bishop_blocks_pawn = true,
    .runaway_terms = true,
};
#else
inline constexpr VersionRecord kVersion{
    .number = 3,
    .engine_name = "Ostrel 3.9",
    .writes_memory_figure = false,
    .seconds_clock = true,
    .check_filter = false,
    .exchange_ordering = false,
    .reduced_make = false,
    .capture_threshold = false,
    .extra_extensions = false,
    .root_units = 3,
    .futility_margin = {150, 300, 600, 1000},
    .draw_cap = 0.9999999,
    .tt_keeps_bounds = true,
    .null_hint_slack = 2,
    .bishop_colour = 6,
    .passed_pawn = 10,
    .shelter_side = 14,
    .shelter_two_ahead = 28,
    .shelter_none = 42,
    .bishop_pair_early = 15,
    .bishop_pair_late = 30,
    .connected_passers = 400,
    .bishop_blocks_pawn = false,
    .runaway_terms = false,
};
#endif

// Piece values, indexed by piece code (none, pawn, knight, bishop, rook, queen, king).
inline constexpr int kValue[7] = {0, 100, 330, 330, 550, 1000, 10000};

// Board and lists.
inline constexpr int kMaxMoves = 256;      // entries of one ply's move list
inline constexpr int kMaxPly = 64;         // bound of every per-ply array
inline constexpr int kMaxGameMoves = 512;  // game moves of a request

// Scores.
inline constexpr int kInfinity = 10000000;
inline constexpr int kMateBand = 5000000;      // beyond this either way a score is a mate
inline constexpr int kMateStored = 4999999;    // the hash table re-bases scores beyond this
inline constexpr int kTimedOut = -123456;      // passed up unchanged by every level
inline constexpr int kNoHashValue = -21000;    // the hash table has no usable value

// Search.
inline constexpr int kUnit = 12;                // extension units per ply
inline constexpr int kMaxIteration = 46;
inline constexpr int kExtensionCap = 44;        // no extension once the iteration depth reaches it
inline constexpr int kQuiesceMaxPly = 44;
inline constexpr int kAspiration = 25;
inline constexpr int kAspirationTries = 10;
inline constexpr int kNodeCheck = 12500;
inline constexpr int kNullReduction = 2;
inline constexpr int kSecondPlyMargin = 1000;   // queen value added to the futility margin at depth 2
inline constexpr int kSkipMargin = 550;         // rook value added to the frontier skip margin
inline constexpr int kScoreSwing = 50;          // score change that earns more time
inline constexpr std::int32_t kHistoryCap = 100000000;

// Move ordering.
inline constexpr int kCaptureBonus = 10000000;
inline constexpr int kHashMoveBonus = 50000000;
inline constexpr int kPromotionScore[6] = {0, 0, 10000030, 10000040, 10000050, 20000000};
inline constexpr int kHistoryWeight = kVersion.number == 4 ? 15 : 10;
inline constexpr int kQuietBase = 16;           // added to the history score of a quiet move
inline constexpr int kEnPassantScore = 10000900;
inline constexpr int kPromotionGain = 1000;     // quiescence gain of a queen promotion

// Time budget.
inline constexpr std::int32_t kUnlimited = 0x1000000;
inline constexpr int kDefaultDepthLimit = 100;
inline constexpr int kRestOfGameDivisor = 25;
inline constexpr int kMinMovesDivisor = 4;
inline constexpr int kMinTarget = kVersion.seconds_clock ? 1 : 35;
inline constexpr int kExtensionCapFactor = 4;
inline constexpr int kFailLowFactor = 3;

// Hash tables.
inline constexpr int kSearchNumberWrap = 1000;
inline constexpr std::uint64_t kPawnEntriesPerMegabyte = 31250;
inline constexpr std::uint64_t kPawnEntriesMax = 250000;
inline constexpr std::uint64_t kBytesPerMegabyte = 1000000;
inline constexpr int kRunawayValue = 210;

// Evaluation.
inline constexpr int kCastledBonus = 15;
inline constexpr int kCastledPawnAdvance = 3;
inline constexpr int kTrappedWhiteBishop = 430;
inline constexpr int kTrappedBlackBishop = 230;
inline constexpr int kBishopBlocksPawn = 7;
inline constexpr int kDoubledPawn = 8;
inline constexpr int kNoRightNeighbour = 8;
inline constexpr int kBackwardPawn = 5;
inline constexpr int kAttackedAdvance = 7;
inline constexpr int kHeavyPairBonus = 10;
inline constexpr int kRookShutIn = 15;
inline constexpr int kOpenFile[3] = {10, 5, 0};  // by pawns on the file: none, one, more
inline constexpr int kKingFileFactor = 3;        // open-file value near the enemy king
inline constexpr int kTradeDownWeight = 2;
inline constexpr int kTradeDownThreshold = 200;

OSTREL_NAMESPACE_END
