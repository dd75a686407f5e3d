// The whole Tarvik engine as one record: the position, the hash tables,
// the learn file, the clock and its thread, the options and the record of
// report functions the engine calls.  The library keeps one instance; the
// operations below are the bodies of its exported functions.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "tarvik/engine/board.h"
#include "tarvik/engine/eval_state.h"
#include "tarvik/engine/hash.h"
#include "tarvik/engine/learn.h"
#include "tarvik/engine/search.h"
#include "tarvik/engine/timecontrol.h"

namespace tarvik {

// How the engine reports.  Lines are TarvikMoves in playing order, valid
// only during the call; scores are from the root side's view.  `nodes`
// comes from the clock thread, the others from the thread that runs
// Analyse.  A null member is not called.
struct TarvikListener {
  void (*mainline)(const TarvikMove* pv, int count, int score) = nullptr;
  void (*multiline)(const TarvikMove* pv, int count, int score) = nullptr;
  void (*current_move)(const TarvikMove* move, int index, int total) = nullptr;
  void (*search_depth)(int depth, int selective_depth) = nullptr;
  void (*nodes)(std::uint32_t low, std::uint32_t high) = nullptr;
};

// Option ids 1..15; values as SetParameter stores them.
struct Options {
  std::int32_t value[OptionCount + 1] = {};
  std::uint8_t bits = 0;  // options 10 to 13
};

constexpr std::int32_t OptionDefaults[OptionCount + 1] = {0,   32,  16,  8,    4, 110, 427, 433,
                                                          685, 1320, 1, 0, 0, 0, 1, 3};

// The node total of a search.  The search thread alone raises the counter
// in the position; a fold (on either thread) adds what the counter gained
// since the last fold to the 64-bit total, under one small lock, so no
// count is lost and no thread sees half a total.
class NodeTotal {
 public:
  // Folds and answers the total.
  std::uint64_t fold(const Position& pos);
  // Counter and total back to 0 (search thread, at the start of a search).
  void reset(Position& pos);
  // The lock under which the clock thread reports, so that the last report
  // of a search is never overtaken by an older one.
  std::mutex& lock() { return mutex_; }
  std::uint64_t fold_locked(const Position& pos);

 private:
  std::mutex mutex_;
  std::uint64_t total_ = 0;
  std::uint32_t mark_ = 0;
};

struct Engine {
  Position pos;
  HashTables hash;
  LearnFile learn;
  Options options;
  std::uint8_t search_flags = 0;      // the option bits as the running search applies them
  std::uint8_t extension_schedule[256] = {};
  TarvikListener listener;
  SearchState search;
  EvalTables eval;

  // Clock: the setting of the clock functions and the running search's values.
  ClockSetting clock_setting;
  SearchClock clock;
  NodeTotal nodes;

  // Shared with the clock thread and with StopAnalyse / PonderingOff.
  std::atomic<int> search_state{StateIdle};
  std::atomic<int> stop{0};
  // A ponder hit that came before the pondering search started: it starts
  // timed.  Cleared when a new position is set and when a search ends.
  std::atomic<int> ponder_hit{0};
  std::atomic<int> running{0};
  std::atomic<int> thread_release{0};
  std::uintptr_t clock_thread = 0;
  std::uint32_t clock_origin = 0;  // the tick the clock thread counts its seconds from
  bool thread_started = false;
};

// ---- Library operations ------------------------------------------------------

// InitEngine: 1 started, 0 failed (the caller then calls QuitEngine).
int tarvik_init_engine(Engine& e, int hash_kilobytes, const char* folder);
// QuitEngine: 1 when the learn file was written back.
int tarvik_quit_engine(Engine& e);

// SetPosition, SetStartPosition and MakeMove.
int tarvik_set_position(Engine& e, const std::uint8_t board[64], int side, int ep_file, int castling);
int tarvik_set_start_position(Engine& e);
int tarvik_make_game_move(Engine& e, const TarvikMove& move);

int tarvik_set_time(Engine& e, int seconds, int moves_to_go, int increment);
int tarvik_set_blitz(Engine& e, int seconds);
int tarvik_set_depth(Engine& e, int depth);
int tarvik_set_infinite(Engine& e);

// Analyse: the whole search on the caller's thread.
int tarvik_analyse(Engine& e, int lines, int ponder);
void tarvik_stop_analyse(Engine& e);
void tarvik_pondering_off(Engine& e);

void tarvik_set_parameter(Engine& e, int id, int value);
int tarvik_get_parameter(const Engine& e, int id, int want_default);
void tarvik_default_options(Options& options);

// The extension schedule and the search flags from the options.
void tarvik_build_schedule(Engine& e);

// Zeroes the three tables and loads the learned entries when learning is on.
void tarvik_clear_hash(Engine& e);

// The clock thread's step, for tests that drive it with a test clock:
// folds and reports the nodes and ends a timed search whose time is up.
void tarvik_clock_tick(Engine& e, std::uint32_t now_ms);

}  // namespace tarvik
