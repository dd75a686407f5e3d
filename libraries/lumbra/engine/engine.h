// One Lumbra engine: its tables, position, search state, hash tables, clock,
// files and the listener it reports through; and the operations the library
// exports, each on an engine record (the library keeps one, tests make
// their own).
#pragma once

#include <atomic>
#include <cstdint>

#include "lumbra/engine/board.h"
#include "lumbra/engine/clock.h"
#include "lumbra/engine/evaluate.h"
#include "lumbra/engine/hash.h"
#include "lumbra/engine/learn.h"
#include "lumbra/engine/movegen.h"
#include "lumbra/engine/tables.h"

namespace lumbra {

// What the search reports.  Lines are move words ending at the first 0 or
// at `limit` moves; every pointer is valid during the call only.  The
// engine relies on nothing the functions do.
struct SearchListener {
  void* ctx = nullptr;
  void (*show_depth)(void* ctx, int depth, int deepest) = nullptr;
  void (*show_nodes)(void* ctx, std::uint32_t nodes, int high) = nullptr;
  void (*show_move)(void* ctx, std::uint32_t move, int index, int total) = nullptr;
  void (*show_mainline)(void* ctx, const std::uint32_t* line, int limit, int score) = nullptr;
};

// The moves of every ply on one stack, with a guard text behind it.
struct MoveStack {
  StackEntry entries[MoveStackEntries];
  char guard[16];
  int first[PlyArray + 1];
  int last[PlyArray + 1];
};
constexpr char StackGuard[] = "STACK OKAY";

struct RootMove {
  std::uint32_t move;
  int score;  // ordering score, then the move's search score
  int slot;   // its stored line (the first RootLineSlots moves), -1 none
};

struct Killers {
  std::uint32_t cut[2];   // two cut-off killers
  std::uint32_t best;     // the best move when it did not cut off
  std::uint32_t mate;     // a move that gave a mate score
};

struct Engine {
  StaticTables tables;
  PositionKeys keys;
  Position pos;
  Position scratch;  // a position text is parsed here and committed when accepted
  bool position_valid = false;

  // Search.
  MoveStack stack;
  Killers killers[PlyArray + 1];
  std::uint8_t history[2][7][64];
  std::uint32_t pv[PlyArray + 2][PlyArray + 2];  // line of each ply, ended by 0
  int positional[PlyArray + 2];                  // evaluation minus material, side to move's view
  RootMove root[RootMovesMax];
  int root_count = 0;
  std::uint32_t root_lines[RootLineSlots][RootLineLength];
  std::uint32_t best_line[BestLineLength + 1];
  RootTables root_tables;
  std::uint32_t nodes = 0;
  int deepest = 0;
  int iteration_depth = 0;
  int budget = 0;       // the extension budget in plies
  int root_best = -Mate;
  int root_side = White;
  int root_age = 0;
  bool root_move_irreversible = false;
  bool learning = false;
  bool store_flag = false;
  bool stop_at_ponder_hit = false;
  bool cut_short[PlyArray + 2] = {};  // the node returned a repetition or a mate-distance cut: its parent is not stored
  int last_score = 0;   // the best score of the last search
  int average = 0;      // the running average of the iterations' scores
  int width = InitialHalfWidth;  // the half-width of the aspiration window
  int previous = 0;     // the score of the last iteration
  int depth_cap = DefaultDepthCap;

  TranspositionTables tt;
  EvalCache cache;
  Clock clock;
  LearnFile learn;
  LogFile log;
  SearchListener listener;

  // Written by the exports that may run during a search, on any thread.
  std::atomic<int> stop{1};
  std::atomic<int> ponder{0};
  std::atomic<int> selector{1};
};

// The exported operations (the library's functions of the same meaning).
int lumbra_init(Engine& e, int hash_kb, const char* folder);
int lumbra_exit(Engine& e);
int lumbra_set_position(Engine& e, const char* text);
void lumbra_set_start_position(Engine& e);
int lumbra_enter_move(Engine& e, int from, int to, int letter);
void lumbra_set_time(Engine& e, int moves_to_go, int seconds);
void lumbra_set_blitz(Engine& e, int seconds, int increment);
void lumbra_set_infinite(Engine& e);
int lumbra_set_depth(Engine& e, int depth);
int lumbra_analyse(Engine& e, int lines, int ponder);
void lumbra_stop_analyse(Engine& e);
int lumbra_pondering_off(Engine& e);
void lumbra_next_best(Engine& e);

// A new game: record, killers, history and the hash tables cleared, keys
// drawn from seed 1, the initial position, depth cap 27, the clock restarted.
void lumbra_new_game(Engine& e);

// The legal move of the side to move with these squares and promotion kind
// (0 none), or 0.
std::uint32_t lumbra_find_legal(Engine& e, int from, int to, int promotion);

// " PNBRQK": the letter of a promotion kind.
constexpr char PromotionLetters[] = " PNBRQK";

}  // namespace lumbra
