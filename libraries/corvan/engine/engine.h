// The one state record of a Corvan engine: the position with its keys, the
// evaluation tables, the node records of the search, the hash table, the
// game record, parameters, time controls, the flags other threads write,
// and the record of report functions the engine reports through.
#pragma once

#include <atomic>
#include <cstdint>

#include "corvan/engine/board.h"
#include "corvan/engine/config.h"

CORVAN_NAMESPACE_BEGIN

// The eleven engine parameters (fields of ENGINEPARAMS).
enum ParamField {
  ParamSacrifices = 0,
  ParamRandom = 1,
  ParamInsufficient = 2,
  ParamKingSafety = 3,
  ParamPawnStructure = 4,
  ParamCentre = 5,
  ParamDevelopment = 6,
  ParamContempt = 7,
  ParamThreshold = 8,
  ParamRandomOffset = 9,
  ParamCastlingBonus = 10,
  ParamCount = 11,
};
inline constexpr std::int32_t kDefaultParams[ParamCount] = {0, 0, 1, 1, 1, 1, 1, 0, -9999, 0, 18};

// The functions the engine reports through; the glue fills them.  A null
// function is not called.  `ctx` is handed back to each.
struct Reports {
  void* ctx = nullptr;
  void (*poll)(void* ctx) = nullptr;                          // per-node hook
  int (*timeout)(void* ctx, std::uint32_t ms) = nullptr;       // arm (ms > 0) or disarm (0)
  void (*mainline)(void* ctx, int line, int depth, int score, std::uint32_t ms,
                   const Move* pv) = nullptr;                  // PvMax moves, NoMove-ended
  void (*current_move)(void* ctx, int depth, Move move) = nullptr;
  void (*nodes)(void* ctx, std::uint32_t nodes) = nullptr;
};

// The time models.
enum TimeModel {
  TmFixedDepth = 0,
  TmSecondsPerMove = 1,
  TmSuddenDeath = 2,
  TmIncrement = 3,
  TmFixedTime = 4,
  TmClassical = 5,
  TmMovesToGo = 6,
};

// What a search plans to use, in milliseconds.
struct Budget {
  std::int32_t target;
  std::int32_t soft;
  std::int32_t hard;
};

// What the make-move needs to take a move back.
struct Undo {
  int man = EmptyMan;
  int from = NoSquare;
  int to = NoSquare;
  int old_type = EmptyType;
  int captured = EmptyMan;
  int captured_square = NoSquare;
  int rook = EmptyMan;
  int rook_from = NoSquare;
  int rook_to = NoSquare;
};

inline constexpr int CandidateMax = 16;
inline constexpr int GeneratedMax = 32;  // moves of one man (a queen has at most 27)
inline constexpr int TriedMax = 16;

// The per-ply node record.
struct Node {
  // Moves queued before the generator's, the last queued tried first.
  Move candidates[CandidateMax];
  int candidate_count;
  // Candidates already tried, skipped when the generator yields them again.
  Move tried[TriedMax];
  int tried_count;
  // The lazy generator: the moves of one man at a time.
  Move generated[GeneratedMax];
  int generated_count;
  int gen_step;       // next man in list order (16 + 1 steps: the threatened man first)
  bool gen_captures;  // captures only

  // The state block.
  std::uint32_t pflags;  // position flags
  std::uint32_t sflags;  // search flags
  int eval;              // side to move's view
  int moved_value;
  int futility;
  int mated;             // the mated score of this ply
  int captured;          // man captured by the move that led here
  int threatened;        // man under threat
  std::uint32_t key;
  std::uint16_t check;
  int ep;
  int side;
  int shuffle;
  int halfmove;
  Move threat;           // attacker square, target square
  Move first_try;
  Move last_move;        // the move that led here
  Move prev_move;        // the move before it (by this node's side to move)
  int threat_class;
  int legal;
  Move killers[2];
  int terminal_score;
  int file_terms[2];     // the pawn and rook file terms of each side
  int lower_bound;       // draw bound set by the parent (-9999: none)
  Undo undo;
  int ply;
  Node* parent;
  Move line[PvMax + 1];
};

struct HashEntry {
  std::uint32_t key;
  std::int32_t score;
  std::uint8_t flags;
  std::uint8_t depth;
  std::uint8_t from;
  std::uint8_t to;
};
static_assert(sizeof(HashEntry) == 12);

// The evaluation tables a preparation builds; a refresh in the search
// saves and restores them whole.
struct EvalTables {
  int square[6][128];          // by kind - 7 (pawn .. king); White at i, Black at i + 8
  int type_value[TypeCount];   // current values of the types
  std::uint8_t flags[2][128];  // square flags per side: 4 pawn analysis, 8 passed from rank 3
  int backward[2][8];          // backward-pawn amounts given per file
  int isolated[8];             // isolation value of a single pawn per file
  int rook_open;
  int rook_half_open;
  int material;                // M at the preparation
  int base;                    // base score, White's view
  bool endgame;                // both kings active
  bool pawn_structure;
};
inline constexpr int TableSnapshots = 24;

struct SideRecord {
  Move killers[128];  // recapture killer at square, threat-answer killer at square + 8
};

struct GameRecord {
  Move moves[MaxGameMoves];
  char letters[MaxGameMoves];
  std::int32_t used[MaxGameMoves];
  int count;
};

struct HistoryEntry {
  std::uint32_t key;
  std::uint16_t check;
};

struct Engine {
  // Position and keys.
  Position pos;
  KeyTable keys;
  std::uint32_t seed;  // the generator after the key draw, also for random play
  bool keys_drawn;
  bool position_valid;

  // The root: its state block, the node it came from and the one before it
  // (the last two game moves), and the saved root position.
  Node root_state;
  Position saved_pos;
  Node saved_root;
  int promotion_kind;  // the promotion of the game move being made

  // Game record and history.
  GameRecord game;
  HistoryEntry history[HistorySize];
  int move_number;
  long watch_start[2];
  bool watch_running[2];
  std::int32_t watch_total[2];

  // Parameters (32-bit library) and the one-move threshold.
  std::int32_t params[ParamCount];
  int one_move_threshold;

  // Time controls and budget.
  int model;
  std::int32_t tc[4];
  Budget budget;

  // Flags that other threads read or write.
  std::atomic<int> mode;
  std::atomic<int> stop;
  std::atomic<int> stable;
  std::atomic<int> time_up;
  std::atomic<std::int32_t> pending;
  std::atomic<std::int32_t> soft;
  std::atomic<std::int32_t> hard;
  std::atomic<int> searching;

  Reports reports;

  // Hash table.
  HashEntry* hash;
  std::uint32_t hash_entries;
  bool hash_owned;
  HashEntry fallback_hash[FallbackHashEntries];

  // Evaluation.
  EvalTables tables;
  EvalTables snapshots[TableSnapshots];
  int snapshot_count;
  int tempo;
  int root_bonus;
  int root_side;
  int pull;          // the pull q, root side's view
  int castle_bonus;  // field 10 at the search start

  // Search.
  Node nodes[MaxPly + 8];
  Node scratch[MaxPly + 8];
  SideRecord sides[2];
  std::uint32_t node_count;
  std::uint32_t poll_nodes;
  long search_start;
  int lines;
  int iteration_depth;
  int best_score;
  int previous_score;
  Move excluded[MaxLines + 1];
  int excluded_count;
  bool report_lines;  // MAINLINEHANDLER wanted (off for the easy-move re-check)
  int root_legal;
  Move root_best;
  int root_best_score;
  Move best_line[PvMax + 1];
};

// Fresh engine state: keys drawn, parameters at their defaults, no table.
void engine_reset(Engine& e);

CORVAN_NAMESPACE_END
