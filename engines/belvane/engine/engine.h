// The engine record: the board of cells and slots with its per-slot tables
// and occupancy maps, the ply records the whole search runs on, the game
// history, the root-prepared evaluation tables and the search state.  One
// instance per loaded module; tests make their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "belvane/engine/config.h"
#include "belvane/engine/tables.h"

BELVANE_NAMESPACE_BEGIN

// A move as it enters and leaves the engine: squares rank * 8 + file, the
// moving piece's code (+0x80 for a capture; 0 from outside) and the flags.
struct BelvaneMove {
  std::uint8_t from;
  std::uint8_t to;
  std::uint8_t piece;
  std::uint8_t flags;
};
static_assert(sizeof(BelvaneMove) == 4);

// The exchange format of positions: 64 piece codes by square rank * 8 +
// file, side to move (0 white, 1 black), en-passant target square (0 none),
// castling bits, 0.
struct BelvanePosition {
  std::uint8_t squares[64];
  std::uint8_t side;
  std::uint8_t ep_target;
  std::uint8_t castling;
  std::uint8_t zero;
};
static_assert(sizeof(BelvanePosition) == 68);

// Which generator runs at a node and where it resumes.
enum class Gen : std::uint8_t { None, Captures, EnPassant, Quiet, Checks, Capturers, Blocks, KingSteps };

struct GenState {
  Gen kind = Gen::None;
  std::uint8_t stage = 0;  // direction index, or phase within the piece's routine
  std::int8_t pos = 0;     // slot (capture, check, target generators) or order position (quiet)
  std::uint8_t mask = 0;   // check mask of the piece now worked on (check-giving generator)
  int piece_cell = 0;      // cell of the piece now worked on
  int ray_cell = 0;        // last target on the ray now walked, 0 at a ray's start
  int target = 0;          // target cell (capturers, blocks)
};

// One transposition-table entry (8 bytes).  The first word holds the key's
// check bits, the side bit and the depth byte (the low byte); the rest holds
// the score (its bound in the low three bits) and the best move's squares as
// rank * 16 + file, in the order of the version.
struct HashEntryScoreFirst {
  std::uint32_t word;
  std::int16_t score;
  std::uint8_t from;
  std::uint8_t to;
};
struct HashEntryMoveFirst {
  std::uint32_t word;
  std::uint8_t from;
  std::uint8_t to;
  std::int16_t score;
};
using HashEntry = std::conditional_t<kVersion.hash_move_first, HashEntryMoveFirst, HashEntryScoreFirst>;
static_assert(sizeof(HashEntry) == 8);

// One ply of the search: the move tried at this record's node and the state
// of the position after it (much of each node's work lives here; nothing is
// undone but the board).
struct Ply {
  int from = 0;             // cell the move starts from; nonzero once the ply is visited
  int to = 0;
  int captured = 0;         // slot taken, 0 none
  std::uint8_t check = 0;   // check given by the move: 0 none, 0xff double, else attack bits
  std::uint8_t flags = 0;   // move kind (0xe0) and search marks
  std::int8_t child_depth = 0;
  std::uint8_t castling = 0;  // rights after the move (bit 0x01 the endgame mark)
  Score score = 0;          // evaluation after the move, mover's view
  Score search_score = 0;   // what make answered: the score for the search (endgame evaluator applied)
  std::int32_t material = 0;
  int checker = 0;          // cell of the checking piece
  int best_from = 0, best_to = 0;
  Score node_value = 0;
  int slot_end = 0;         // slot bound of the side that moves at this record
  GenState gen;
  Score alpha = 0;
  Score best = 0;
  int hash_from = 0, hash_to = 0;
  int killer_from = 0, killer_to = 0;
  std::int8_t pawn_files[8] = {};
  HashEntry* hash_entry = nullptr;  // the entry this node claimed
  std::int8_t hash_depth = 0;       // that entry's depth byte before the claim
  std::uint32_t key = 0;
  BelvaneMove best_packed{};
  int king = 0;             // king cell of the side that moves at this record
  std::uint8_t side = 0;    // colour bit of the side that moves at this record
};

// Piece attributes of a slot, copied from its piece kind.
struct SlotAttr {
  std::uint8_t move_bits;
  std::uint8_t attack_bits;
  std::uint8_t check_bits;
  std::uint8_t value;  // exchange value
};

// Root-prepared evaluation (board-shaped tables: index rank * 16 + file,
// black's value eight words to the right).
struct EvalTables {
  std::int32_t piece[6][128];
  std::int32_t left_diag[128];
  std::int32_t right_diag[128];
  std::int8_t rammed[8][8];           // [rank][file], white's view
  std::int8_t pawn_file[2][8];        // raw units, [0] white [1] black
  std::int8_t no_pawn_file[2][8];     // units of 8
  std::int8_t rook_file[2][8];        // units of 8
  Score null_margin;
  Score null_step;
  int null_reduction;
  Score king_move_term;   // M2
  Score queen_file_term;  // M3
  std::uint8_t flags;     // 0x01 endgame, 0x02 no pawns and pieces on both sides, king wings
  std::uint8_t white_material, black_material;  // in pawns
};
inline constexpr std::uint8_t kPrepEndgame = 0x01;
inline constexpr std::uint8_t kPrepBare = 0x02;
inline constexpr std::uint8_t kPrepWhiteQueenSide = 0x10;
inline constexpr std::uint8_t kPrepBlackQueenSide = 0x20;
inline constexpr std::uint8_t kPrepWhiteKingSide = 0x40;
inline constexpr std::uint8_t kPrepBlackKingSide = 0x80;

inline constexpr int kHashChunks = 1 << kVersion.hash_chunk_bits;
inline constexpr std::uint32_t kHashChunkBytes = kVersion.hash_chunk_bytes;
inline constexpr std::uint32_t kHashEmpty = 0x80;  // first word of an empty entry

struct HashTable {
  std::uint8_t* start = nullptr;  // 32-byte aligned
  std::uint32_t size = 0;         // bytes, a multiple of kHashChunkBytes
  std::uint8_t* chunk[kHashChunks] = {};
};

// What the search tells its caller while it runs.
struct SearchListener {
  void* ctx = nullptr;
  void (*current_move)(void* ctx) = nullptr;  // a root move is taken up (root_index)
  void (*best_line)(void* ctx) = nullptr;     // a new best root line is stored (line, root_score)
};

// Bits of the search-control byte, written by other threads.
inline constexpr std::uint8_t kControlStop = 0x80;
inline constexpr std::uint8_t kControlPondering = 0x01;
// Bits of the limit byte.
inline constexpr std::uint8_t kLimitNoTime = 0x08;
inline constexpr std::uint8_t kLimitAllMoves = 0x04;
inline constexpr std::uint8_t kLimitTimeUp = 0x80;

struct SearchState {
  BelvaneMove root_moves[kMaxRootMoves]{};
  Score root_scores[kMaxRootMoves]{};
  int root_count = 0;
  int root_index = 0;
  int best_root = 0;
  Score root_score = 0;
  Score start_score = 0;
  int time_shift = 0;
  std::uint32_t start_ms = 0;
  std::uint32_t target_ms = 0;
  std::uint32_t maximum_ms = 0;
  int poll = 0;
  std::atomic<std::uint8_t> control{0};
  std::uint8_t limit = 0;
  bool unwinding = false;
  // Principal variations by record 1..kPvPlies: line k is the best move of
  // record k and the line below it.
  BelvaneMove pv[kPvPlies + 2][kPvPlies + 1]{};
  int pv_length[kPvPlies + 2]{};
  // The reported line: at most kPvPlies moves.
  BelvaneMove line[kPvPlies + 1]{};
  int line_length = 0;
  bool line_held = false;  // stored, not yet reported
  // Several lines: how many, and the lowest and highest score shown.
  int lines_wanted = 1;
  Score lowest_shown = 0;
  Score highest_shown = 0;
  Score null_margin = 0;  // the null-move margin now in force
  HashTable hash;
  SearchListener listener;
};

struct Engine {
  // Board: slot index, 0 empty, kOffBoard outside.
  std::int32_t board[kBoardCells]{};
  // Per-slot tables.
  int slot_cell[kSlotCount]{};
  std::uint8_t slot_piece[kSlotCount]{};  // position-record code
  SlotAttr slot_attr[kSlotCount]{};
  std::uint8_t slot_order[kSlotCount]{};  // by position: the slot the quiet generator visits there
  std::uint32_t slot_history[kSlotCount]{};
  // Occupancy maps: [kind][colour][file + 2], rank bits; files -2, -1, 8 and 9 read 0.
  std::uint8_t maps[7][2][12]{};
  int piece_count[2]{};  // white, black (as set up)
  std::uint8_t dirty_files{};
  std::uint64_t nodes{};

  // Ply records -1 .. kPlyRecords - 1.
  Ply plies[kPlyRecords + 1]{};
  Ply& rec(int k) { return plies[k + 1]; }
  const Ply& rec(int k) const { return plies[k + 1]; }

  // Game history.
  BelvanePosition game_start{};
  std::uint32_t game_start_key{};
  BelvaneMove history[kMaxGameMoves + 2]{};
  int game_ply{};
  BelvanePosition current{};  // the position now set up, re-exported after every game move
  int root_side{};            // colour bit of the side to move at the root

  EvalTables eval{};
  SearchState search;
};

// Colour of a slot (kWhiteBit or kBlackBit), of a colour bit's index (0 white, 1 black).
constexpr int slot_colour(int slot) { return slot & (kWhiteBit | kBlackBit); }
constexpr int colour_index(int colour_bit) { return colour_bit == kWhiteBit ? 0 : 1; }
constexpr int other_colour(int colour_bit) { return colour_bit ^ (kWhiteBit | kBlackBit); }
// Cell contents: an enemy piece of `own`'s opponent, a piece of `own`, empty.
constexpr bool holds_enemy(int v, int own) { return v > 0 && (v & own) == 0; }
constexpr bool holds_own(int v, int own) { return v > 0 && (v & own) != 0; }

BELVANE_NAMESPACE_END
