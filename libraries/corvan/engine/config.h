// The version record and every named constant of the Corvan engine.
//
// One source builds two engines: CORVAN_VERSION 30 (the 32-bit library) and
// 26 (the 16-bit library).  Everything that differs between them is a field
// of `kVersion` below, read with `if constexpr` where a behaviour differs.
// Each build lives in its own inline namespace, so both can be linked into
// one program.
#pragma once

#include <cstdint>

#if !defined(CORVAN_VERSION)
#error "CORVAN_VERSION must be defined (30 or 26)"
#elif CORVAN_VERSION == 30
#define CORVAN_ABI v30
#elif CORVAN_VERSION == 26
#define CORVAN_ABI v26
#else
#error "CORVAN_VERSION must be 30 or 26"
#endif

#define CORVAN_NAMESPACE_BEGIN \
  namespace corvan {           \
  inline namespace CORVAN_ABI {
#define CORVAN_NAMESPACE_END \
  }                          \
  }

CORVAN_NAMESPACE_BEGIN

// What differs between the two versions.
struct VersionRecord {
  int table_slots;              // ENGINETABLE slots the library fills (0..table_slots-1, 5 empty)
  bool has_parameters;          // ENGINEPARAMS exchanged; otherwise the fixed values below
  int fixed_contempt;           // contempt without parameters
  int fixed_one_move_threshold; // one-move threshold without parameters
  std::uint32_t default_hash_bytes;  // DLLENGINEOPEN(0)
  bool budget_reserve;          // the 1000 ms reserve taken off the allowance
  int budget_divisor;           // sudden death beyond move 30, no moves to go
  bool soft_plus_increment;     // 4 x increment added to the soft limit
  int min_target_ms;            // smallest target
  int last_depth;               // the deepening ends when the depth passes this
  bool current_move_at_iteration;  // CURRENTMOVEHANDLER(NO_MOVE) at each iteration start
  bool threshold_window;        // the root window starts at "Threshold" (else -9999)
  int bishop_value;
  int knight_value;
  int lone_king_penalty;        // a side with only king and pawns
  bool lone_king_any_phase;     // that penalty also in the middlegame
  bool trapped_pieces;          // the -35 trapped-bishop squares
  bool captured_queen_rule;     // a queen just captured left out of the preparation
  bool gain_scan_tempo;         // tempo from two gain scans instead of 10 / 4
  bool poll_hook;               // INPUTHANDLER every 2000 nodes from nodes of depth 5 or more
  bool deeper_fail_low_recheck; // the best move that fails low at the root is re-checked
  bool exchange_x_uses_alpha;   // the exchange test's x also takes -alpha
  int reduced_reject_score;     // an exchange-test reject in a reduced node
  int weak_static_threat_class; // class of a static threat that gains too little
  bool counter_extension_needs_flag;  // the counter-threat extension needs flag 2 on the first search
  int quiet_rule_eval_slack;    // quiet-move rule: child evaluation at least -alpha - slack
  int quiet_rule_l_no_threat;   // L when no threat stands
  bool exempt_rule_needs_pieces;  // the exempt-move reduction only with pieces on the board
  bool single_pawn_rule_any;    // the single-pawn rule whenever a side has one pawn (else one pawn in all)
};

#if CORVAN_VERSION == 30
inline constexpr VersionRecord kVersion{
    .table_slots = 13,
    .has_parameters = true,
    .fixed_contempt = 0,
    .fixed_one_move_threshold = -9999,
    .default_hash_bytes = 0x870000u,
    .budget_reserve = true,
    .budget_divisor = 32,
    .soft_plus_increment = true,
    .min_target_ms = 150,
    .last_depth = 60,
    .current_move_at_iteration = true,
    .threshold_window = true,
    .bishop_value = 325,
    .knight_value = 315,
    .lone_king_penalty = 60,
    .lone_king_any_phase = false,
    .trapped_pieces = true,
    .captured_queen_rule = true,
    .gain_scan_tempo = false,
    .poll_hook = false,
    .deeper_fail_low_recheck = true,
    .exchange_x_uses_alpha = false,
    .reduced_reject_score = -9998,
    .weak_static_threat_class = 4,
    .counter_extension_needs_flag = true,
    .quiet_rule_eval_slack = 10,
    .quiet_rule_l_no_threat = 40,
    .exempt_rule_needs_pieces = true,
    .single_pawn_rule_any = true,
};
#else
inline constexpr VersionRecord kVersion{
    .table_slots = 11,
    .has_parameters = false,
    .fixed_contempt = 0,
    .fixed_one_move_threshold = -750,
    .default_hash_bytes = 20480u,
    .budget_reserve = false,
    .budget_divisor = 30,
    .soft_plus_increment = false,
    .min_target_ms = 250,
    .last_depth = 48,
    .current_move_at_iteration = false,
    .threshold_window = false,
    .bishop_value = 320,
    .knight_value = 310,
    .lone_king_penalty = 50,
    .lone_king_any_phase = true,
    .trapped_pieces = false,
    .captured_queen_rule = false,
    .gain_scan_tempo = true,
    .poll_hook = true,
    .deeper_fail_low_recheck = false,
    .exchange_x_uses_alpha = true,
    .reduced_reject_score = -9999,
    .weak_static_threat_class = 3,
    .counter_extension_needs_flag = false,
    .quiet_rule_eval_slack = 0,
    .quiet_rule_l_no_threat = 30,
    .exempt_rule_needs_pieces = false,
    .single_pawn_rule_any = false,
};
#endif

// Squares, moves and scores.
inline constexpr int NoSquare = 0x0c;
inline constexpr std::uint16_t NoMove = 0x0c0c;
inline constexpr int PvMax = 19;         // moves a reported line holds
inline constexpr int ScoreInfinite = 9999;
inline constexpr int MatedAtRoot = -9998;  // the mated score of ply 0
inline constexpr int MateBand = 9900;
inline constexpr int KingCaptured = -9999;

// Piece-type records, in list order: k q r b n p, empty, P N B R Q K.
inline constexpr int TypeCount = 13;
inline constexpr int EmptyType = 6;
// Kinds (the "type" field): 7 pawn .. 12 king, 6 empty.
inline constexpr int KindPawn = 7, KindKnight = 8, KindBishop = 9, KindRook = 10, KindQueen = 11,
                     KindKing = 12;
inline constexpr int ValueKing = 14000, ValueQueen = 930, ValueRook = 500, ValuePawn = 89;
inline constexpr int PawnEndingPawnBonus = 100;  // every pawn's value with no piece on the board

// Men: 16 records a side, K Q R R B B N N P*8; the side lists run from the
// last record (forward) to the first (backward).
inline constexpr int MenPerSide = 16;
inline constexpr int EmptyMan = 32;

// Position flags.
inline constexpr std::uint32_t CastleWhiteShort = 2, CastleWhiteLong = 8, CastleBlackShort = 4,
                               CastleBlackLong = 16, CastleAll = 30;
inline constexpr std::uint32_t WhiteCannotWin = 0x20, BlackCannotWin = 0x40;
inline constexpr std::uint32_t PullActive = 0x400;
inline constexpr std::uint32_t Terminal = 0x800;
inline constexpr std::uint32_t ProbeWhite = 0x1000, ProbeBlack = 0x2000, ProbeMarkA = 0x80,
                               ProbeMarkB = 0x100;
inline constexpr std::uint32_t WhiteCastled = 0x10000, BlackCastled = 0x20000;  // castling bonus taken

// Search flags.
inline constexpr std::uint32_t SfFullUpdate = 1, SfCounter = 2, SfEpValid = 4, SfThreat = 8,
                               SfProbe = 0x40, SfMateThreat = 0x80, SfQuietProbe = 0x100,
                               SfReduced = 0x200, SfExtended = 0x400, SfNoThreat = 0x800,
                               SfPawnEnding = 0x1000, SfTables = 0x4000, SfFilled = 0x8000;

// Hash entry flags.
inline constexpr std::uint8_t HashUpper = 0x40, HashLower = 0x80, HashExact = 0xc0,
                              HashBoundMask = 0xc0, HashOnPath = 0x08, HashDraw = 0x10,
                              HashWhiteGame = 0x20;
inline constexpr int HashGameDepth = 127;
inline constexpr int HashProbeWidth = 4;
inline constexpr std::uint32_t MinHashEntries = 4;
inline constexpr std::uint32_t HashEntryBytes = 12;
inline constexpr std::uint32_t FallbackHashEntries = 4096;  // used when no table could be had

// Bounds of the records.
inline constexpr int MaxPly = 96;            // deeper nodes return their static value
inline constexpr int MaxGameMoves = 1024;    // game moves kept in the record
inline constexpr int HistorySize = 1024;     // position keys since the last capture or pawn move
inline constexpr int MaxLines = 64;          // lines of a multi-line search
inline constexpr int PositionTextMax = 83;   // characters of a position text
inline constexpr int MaxDepth = 60;          // deepest fixed depth

// Search constants.
inline constexpr int FullWidthDepth = 5;     // F is set from this child depth while alpha is -9999
inline constexpr int RootWindowInner = 30;   // guess + 30: inner bound of root windows
inline constexpr int RootWindowResearch = 50;
inline constexpr int CaptureProbeRaise = 30;
inline constexpr int ThreatProbeMargin = 70, ThreatProbeMarginEndgame = 60;
inline constexpr int ThreatBigGain = 150;
inline constexpr int FailLowDrop = 25;
inline constexpr int RecaptureLazyMargin = 40;
inline constexpr int DrawBoundShuffleLimit = 6;
inline constexpr int FiftyMoveLimit = 100;
inline constexpr int ReportDepth = 4;        // new best root moves reported from this depth
inline constexpr int CurrentMoveDepth = 7;   // current-move reports from this depth
inline constexpr int MultiLineStep = 10;
inline constexpr int EasyLow = 151, EasyHigh = 70;

// Evaluation constants.
inline constexpr int MiddlegameMaterial = 3300, EndgameStep = 2400, LateEndgame = 2000;
inline constexpr int TempoMiddlegame = 10, TempoEndgame = 4;
inline constexpr int RootBonusEndgame = -6;
inline constexpr int PullStart = 20;
inline constexpr int KingSafetyWeight = 18;  // the castling bonus, ENGINEPARAMS field 10
inline constexpr int BishopPair = 20;
inline constexpr int IsolatedMiddlegame[8] = {10, 10, 10, 15, 15, 10, 10, 10};
inline constexpr int IsolatedEndgame = 10;
inline constexpr int IsolatedPerPawnDoubled = 20;
inline constexpr int DoubledCentre = 14;
inline constexpr int BackwardPawn = 8, BackwardPawnActiveKing = 12;
inline constexpr int RookOpenFile = 15, RookHalfOpenFile = 6, RookOpenFileMany = 8,
                     RookHalfOpenFileMany = 0;
inline constexpr int RookSeventh = 15;
inline constexpr int PawnFileBonus[8] = {-4, -2, 0, 2, 2, 0, -2, -4};
inline constexpr int PassedMiddlegame[8] = {0, 10, 10, 20, 30, 45, 70, 0};
inline constexpr int PassedEndgame[8] = {0, 20, 20, 40, 60, 80, 110, 0};
inline constexpr int PassedOppositeBishops[8] = {0, 15, 15, 30, 45, 60, 85, 0};
inline constexpr int PassedLoneKing[8] = {0, 20, 20, 45, 70, 95, 130, 0};
inline constexpr int PassedPawnEnding[8] = {0, 40, 40, 65, 90, 115, 150, 0};
inline constexpr int PassedSupported = 8;
// Our own per-square terms (the pieces' tables).
inline constexpr int KnightCentre = 3;       // per step nearer the centre
inline constexpr int KnightOutpost = 8;
inline constexpr int BishopMobility = 2, BishopMobilityBase = 14;
inline constexpr int RookMobility = 1, RookMobilityBase = 7;
inline constexpr int QueenMobilityDiv = 2, QueenMobilityBase = 7;
inline constexpr int TrappedBishop = 35;
inline constexpr int CentreControl = 8;
inline constexpr int Development = 8;
inline constexpr int CastlingWing = 6;
inline constexpr int CastlingBlocked = 6;
inline constexpr int QueenCapturedNoRule = 0;

CORVAN_NAMESPACE_END
