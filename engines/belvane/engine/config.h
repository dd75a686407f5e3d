// The version record and every named constant of the Belvane engine.
//
// One source serves two engines: BELVANE_BITS 32 (the Belvane 3 plug-in) and
// 16 (the 16-bit library, whose search and glue come later).  Everything the
// two versions encode or weigh differently is a field of `kVersion` below,
// read with `if constexpr` where a behaviour differs; each build lives in its
// own inline namespace so that both can link into one program.
//
// Inside the engine both versions use one representation: a board cell is
// an index (rank * 16 + file above a guard area), a slot is a small index
// 16..47 (white 16..31, black 32..47), a piece is its position-record code.
// The record says how those map onto each version's own codes where they
// leave the engine (cells and slots in records, move flags, castling bits,
// scores), and which evaluation constants differ.
#pragma once

#include <cstdint>

#if !defined(BELVANE_BITS)
#error "BELVANE_BITS must be defined (32 or 16)"
#elif BELVANE_BITS == 32
#define BELVANE_NS b32
#elif BELVANE_BITS == 16
#define BELVANE_NS b16
#else
#error "BELVANE_BITS must be 32 or 16"
#endif

#define BELVANE_NAMESPACE_BEGIN \
  namespace belvane {           \
  inline namespace BELVANE_NS {
#define BELVANE_NAMESPACE_END \
  }                           \
  }

BELVANE_NAMESPACE_BEGIN

struct VersionRecord {
  int bits;               // 32 or 16
  int cell_bytes;         // bytes a board cell takes in the version's own board
  int slot_step;          // distance between two slot codes (white codes start at 16 * step)
  int type_scale;         // type code = (piece code + 7) * scale
  std::uint8_t castle_white_long, castle_white_short, castle_black_long, castle_black_short;
  std::uint8_t kind_castle;  // move-kind bits of a castling
  std::uint8_t kind_double;  // move-kind bits of a pawn double step
  int mate_step;          // score a mated side gains per ply from the root
  int ply_records;        // ply records 0 .. ply_records - 1
  int node_counter_bits;  // width of the node count
  int evaluator_count;    // endgame evaluators indexed by the piece index
  // Hash table: the key's top `hash_chunk_bits` bits choose one of
  // 2^bits chunk pointers (chunks of `hash_chunk_bytes`); an entry's first
  // word holds the key bits of `hash_check_mask`, the side bit and the depth
  // byte; `hash_side_white` says whether the side bit is set for white.
  int hash_chunk_bits;
  std::uint32_t hash_chunk_bytes;
  std::uint32_t hash_check_mask;
  std::uint32_t hash_side_bit;
  bool hash_side_white;
  bool hash_move_first;       // entry bytes 4..5 the move (else the score)
  bool mate_usable_anywhere;  // a probed mate score counts at every depth
  int game_probe_depth;       // depth with which the game positions are probed
  // Search.
  bool null_threat_mark;      // a null move refuted by a mate marks a threat (extends)
  bool perpetual_check_draw;  // a check that completes a back-and-forth of both sides scores 0
  int poll_interval;          // full-width node ends between two clock reads
};

#if BELVANE_BITS == 32
inline constexpr VersionRecord kVersion{
    .bits = 32,
    .cell_bytes = 4,
    .slot_step = 4,
    .type_scale = 4,
    .castle_white_long = 0x20,
    .castle_white_short = 0x80,
    .castle_black_long = 0x10,
    .castle_black_short = 0x40,
    .kind_castle = 0x20,
    .kind_double = 0x40,
    .mate_step = 96,
    .ply_records = 81,
    .node_counter_bits = 64,
    .evaluator_count = 44,
    .hash_chunk_bits = 9,
    .hash_chunk_bytes = 262144,
    .hash_check_mask = 0xfffffc00u,
    .hash_side_bit = 0x200,
    .hash_side_white = true,
    .hash_move_first = false,
    .mate_usable_anywhere = true,
    .game_probe_depth = 124,
    .null_threat_mark = true,
    .perpetual_check_draw = false,
    .poll_interval = 5000,
};
using Score = std::int32_t;
#else
inline constexpr VersionRecord kVersion{
    .bits = 16,
    .cell_bytes = 2,
    .slot_step = 2,
    .type_scale = 2,
    .castle_white_long = 0x10,
    .castle_white_short = 0x40,
    .castle_black_long = 0x08,
    .castle_black_short = 0x20,
    .kind_castle = 0x40,
    .kind_double = 0x20,
    .mate_step = 64,
    .ply_records = 70,
    .node_counter_bits = 32,
    .evaluator_count = 44,
    .hash_chunk_bits = 11,
    .hash_chunk_bytes = 65536,
    .hash_check_mask = 0xfffffe00u,
    .hash_side_bit = 0x100,
    .hash_side_white = false,
    .hash_move_first = true,
    .mate_usable_anywhere = false,
    .game_probe_depth = 1,
    .null_threat_mark = false,
    .perpetual_check_draw = true,
    .poll_interval = 0,
};
// Kept as a signed value with 0 even; the version's biased word is this
// value plus 0x8000 modulo 65536.
using Score = std::int32_t;
#endif

// ---- Board -------------------------------------------------------------
// Cell of a square: kCellBase + rank * 16 + file.  The guard area below a1
// and above h8 holds every cell a knight's jump or a two-rank step reaches
// from the board, and keeps every on-board cell number above 0, so that a
// slot's cell 0 can mean "captured".
inline constexpr int kCellBase = 48;
inline constexpr int kBoardCells = kCellBase + 128 + 48;
constexpr int cell_of(int file, int rank) { return kCellBase + rank * 16 + file; }
constexpr int cell_of_square(int square) { return cell_of(square & 7, square >> 3); }
constexpr int cell_file(int cell) { return (cell - kCellBase) & 15; }
constexpr int cell_rank(int cell) { return (cell - kCellBase) >> 4; }
constexpr int cell_square(int cell) { return cell_rank(cell) * 8 + cell_file(cell); }
// Rank * 16 + file: the form the hash entries keep.
constexpr int cell_index88(int cell) { return cell - kCellBase; }
inline constexpr int kCellA1 = cell_of(0, 0);
inline constexpr int kOffBoard = -1;  // contents of every guard cell

// ---- Slots ---------------------------------------------------------------
// Slot indices: white 16..31, black 32..47 (bit 0x10 white, 0x20 black).  A
// board cell holds 0 (empty), a slot index, or kOffBoard.
inline constexpr int kWhiteBit = 0x10;
inline constexpr int kBlackBit = 0x20;
inline constexpr int kSlotCount = 48;
constexpr int first_slot(int colour_bit) { return colour_bit; }  // the king's slot
constexpr int slot_code(int slot) { return slot * kVersion.slot_step; }

// ---- Pieces ----------------------------------------------------------------
// Piece codes of the position record: pawn 1 .. king 6, black + 8.
enum PieceKind : int { kNone = 0, kPawn = 1, kKnight = 2, kBishop = 3, kRook = 4, kQueen = 5, kKing = 6 };
inline constexpr int kBlackPiece = 8;
constexpr int type_code(int piece) { return (piece + 7) * kVersion.type_scale; }

// ---- Move flags ------------------------------------------------------------
inline constexpr std::uint8_t kKindMask = 0xe0;
inline constexpr std::uint8_t kKindCastle = kVersion.kind_castle;
inline constexpr std::uint8_t kKindDouble = kVersion.kind_double;
inline constexpr std::uint8_t kKindEnPassant = 0x60;
inline constexpr std::uint8_t kPromoteQueen = 0x80;
inline constexpr std::uint8_t kPromoteRook = 0xa0;
inline constexpr std::uint8_t kPromoteBishop = 0xc0;
inline constexpr std::uint8_t kPromoteKnight = 0xe0;
// Marks carried in the low bits of a ply record's flags.
inline constexpr std::uint8_t kMarkEqualTrade = 0x01;  // captured a piece of the mover's value
inline constexpr std::uint8_t kMarkExact = 0x02;       // a move improved alpha without cut-off
inline constexpr std::uint8_t kMarkCutoff = 0x04;
inline constexpr std::uint8_t kMarkImproved = 0x08;
inline constexpr std::uint8_t kMarkThreat = 0x10;      // gives check, or a mate threat lies behind it
inline constexpr std::uint8_t kSearchMarks = kMarkExact | kMarkCutoff | kMarkImproved;

constexpr bool is_promotion(std::uint8_t flags) { return (flags & 0x80) != 0; }

// ---- Castling --------------------------------------------------------------
inline constexpr std::uint8_t kCastleWL = kVersion.castle_white_long;
inline constexpr std::uint8_t kCastleWS = kVersion.castle_white_short;
inline constexpr std::uint8_t kCastleBL = kVersion.castle_black_long;
inline constexpr std::uint8_t kCastleBS = kVersion.castle_black_short;
inline constexpr std::uint8_t kCastleAll = kCastleWL | kCastleWS | kCastleBL | kCastleBS;
inline constexpr std::uint8_t kEndgameMark = 0x01;

// ---- Scores ----------------------------------------------------------------
inline constexpr Score kPawnUnit = 256;
inline constexpr Score kScoreMin = -0x8000;  // no move found yet
inline constexpr Score kMateBand = 0x6000;   // beyond +-this a score is a mate
// Score of the side to move mated at ply record k (k >= 1).
constexpr Score mated_score(int record) { return kScoreMin + kVersion.mate_step * (record - 1); }
inline constexpr Score kTempo = 16;          // every move costs the mover this much
// Static scores stay below every mate score, also below the band in which
// the host is shown a mate distance (beyond +-20480).
inline constexpr Score kStaticLimit = 0x5000 - 8;

// ---- Ply records -----------------------------------------------------------
inline constexpr int kPlyRecords = kVersion.ply_records;
inline constexpr int kMaxGameMoves = 512;
inline constexpr int kMaxRootMoves = 256;
inline constexpr int kPvPlies = 10;

// ---- Exchange values (slot attribute byte) ---------------------------------
inline constexpr int kExchangeValue[7] = {0, 1, 3, 3, 5, 9, 20};

// ---- Material code ---------------------------------------------------------
// Contribution of each piece, by piece code (white 1..6, black 9..14).
inline constexpr int kMaterialCode[16] = {0, 256, 5, 11, 17, 29, 0, 0, 0, 4096, 7, 13, 19, 31, 0, 0};

BELVANE_NAMESPACE_END
