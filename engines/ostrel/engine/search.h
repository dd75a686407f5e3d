// The Ostrel search: iterative deepening with aspiration windows and time
// extension, a principal-variation node with null move, internal deepening,
// futility reduction, fractional extensions, repetition and fifty-move draws,
// and a capture-only quiescence search.
#pragma once

#include <atomic>
#include <cstdint>

#include "ostrel/engine/hash.h"
#include "ostrel/engine/movegen.h"
#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

// Where the search sends what it finds (the plug-in's reports).
class SearchListener {
 public:
  virtual ~SearchListener() = default;
  // A new iteration depth; the listener may set the stop flag instead.
  virtual void on_depth(int depth) = 0;
  // A root move is taken up (number from 1).
  virtual void on_root_move(OstrelMove move, int number) = 0;
  // The best line so far, ended by a 0 word, with its score.
  virtual void on_line(const OstrelMove* line, int score) = 0;
};

// The time target of one search, in the clock's units, and how it grows.
// Every target stays within the cap set at the start (kExtensionCapFactor
// times the request's target), so a timed search always ends by the cap.
struct TimeTarget {
  std::int64_t target = 0;
  std::int64_t cap = 0;

  void start(std::int32_t request_target);
  // The time ran out while the root stood failed low: three times the target
  // (held to the cap) for searching the same depth again.  Answers false when
  // the target has reached the cap, so a search does this at most twice.
  bool extend_for_fail_low();
  // After an iteration: the target doubles (held to the cap) when half of it
  // or more is used and the score moved by more than kScoreSwing.
  void extend_for_swing(std::int64_t elapsed, int score_change);
};

// The flags other threads write.
struct SearchFlags {
  std::atomic<int> stop{0};
  std::atomic<int> ponder{0};
};

// Search state of one engine: per-ply positions and move lists, the principal
// variation rows, history and the repetition keys.  Large: keep it static or
// on the heap.
class Searcher {
 public:
  Searcher(HashTables& tables, SearchFlags& flags, SearchListener& listener)
      : tables_(tables), flags_(flags), listener_(listener) {}

  // One request's search from `root`, with the game positions before it
  // (`game_keys`, `game_count` keys, the last being the root's own) and the
  // target time in the clock's units.  Answers the best move word (0 when
  // there is none).
  OstrelMove deepen(const OstrelPosition& root, std::int32_t target, const std::uint64_t* game_keys,
                    int game_count);

  std::uint64_t nodes() const { return nodes_; }
  int stage() const { return stage_; }

  // For tests: check the incremental state after every full make of the
  // search; the first fault found is kept.
  void set_check_makes(bool on) { check_makes_ = on; }
  const char* make_fault() const { return make_fault_; }

  // Time elapsed since the search started, in the clock's units.
  std::uint32_t elapsed() const;
  // Tick count (milliseconds) at the start of the search.
  std::uint32_t start_ticks() const { return start_; }

 private:
  struct Ply {
    OstrelPosition pos;
    MoveList list;
    OstrelMove pv[kMaxPly + 1];  // this ply's principal variation, ended by 0
    int units;                   // accumulated extension units
    int iteration_depth;         // the iteration depth, raised by extensions on this path
    bool extended;               // the move into this node earned a ply
    bool after_null;             // the move into this node was a null move
    bool null_ok;                // the hash table did not advise against a null move
  };

  int search(int ply, int alpha, int beta, int depth);
  int quiesce(int ply, int alpha, int beta);
  void update_pv(OstrelMove move, int ply);
  bool repetition(int ply) const;
  bool out_of_time();
  void check_make(const OstrelPosition& p);
  int root_evaluation();

  HashTables& tables_;
  SearchFlags& flags_;
  SearchListener& listener_;

  Ply plies_[kMaxPly + 2];
  std::uint64_t keys_[kMaxGameMoves + 1 + kMaxPly + 2];
  int key_base_ = 0;  // index of the root's key in keys_
  HistoryTable history_ = {};

  std::uint64_t nodes_ = 0;
  int since_check_ = 0;
  std::uint32_t start_ = 0;  // tick count at the start (milliseconds)
  TimeTarget time_;
  int stage_ = 0;
  int stage_margin_ = 0;
  int root_alpha_ = 0, root_beta_ = 0;
  OstrelMove best_move_ = 0;  // best root move so far
  OstrelMove root_line_[kMaxPly + 1] = {};
  bool new_best_ = false;
  bool root_failed_low_ = false;
  bool check_makes_ = false;
  const char* make_fault_ = nullptr;
};

OSTREL_NAMESPACE_END
