// The Ostrel plug-in glue: request loading, time budget, reports and the
// entry points' behaviour.  Only this part converts between host values and
// the engine's own squares, pieces, moves and scores.
#pragma once

#include <atomic>
#include <cstdint>

#include "hash.h"
#include "interface/host_records.h"
#include "interface/report.h"
#include "position.h"
#include "search.h"

OSTREL_NAMESPACE_BEGIN

// Limits of one request: iterations, target time (centiseconds; Ostrel 3
// whole seconds), pondering.
struct SearchLimits {
  int depth_limit;
  std::int32_t target;
  bool ponder;
};

SearchLimits ostrel_time_budget(const host::AnalyseRequest& request);

// The position of a request and the keys of the game positions (the start
// position and the one after each game move).
struct LoadedRequest {
  OstrelPosition position;
  std::uint64_t keys[kMaxGameMoves + 1];
  int key_count = 0;
};

// Sets up the request's position and replays its game moves.  Answers the
// reason the request is refused (board without one king a side, pawn on a
// back rank, side not to move in check, move count out of range, illegal game
// move), or null.
const char* ostrel_load_request(const host::AnalyseRequest& request, LoadedRequest& out);

// A game move as an engine move word, flags decoded from `MoveFlags` and the
// board (pawn move).
OstrelMove ostrel_game_move(const host::HostMove& move, const OstrelPosition& p);

// The legal move of `p` with the squares and promotion piece of `move`, or 0.
OstrelMove ostrel_match_legal(const OstrelPosition& p, OstrelMove move);

host::HostMove ostrel_move_to_host(OstrelMove m);
host::HostScore ostrel_score_to_host(int score);

// One loaded plug-in: flags, borrowed display records, tables and search.
class OstrelPlugin final : public SearchListener {
 public:
  OstrelPlugin() : searcher_(tables_, flags_, *this) {}

  int eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current, host::DepthDisplay* depth,
           host::NodesDisplay* nodes, host::MemoryDisplay* memory, int memory_kb);
  int eng2();
  void eng3() { flags_.stop.store(1, std::memory_order_relaxed); }
  int eng4() const { return busy_.load(std::memory_order_relaxed); }
  int eng5() const { return initialised_.load(std::memory_order_relaxed); }
  int eng9(const host::AnalyseRequest* request);
  int eng10() {
    flags_.ponder.store(0, std::memory_order_relaxed);
    return 0;
  }

  Searcher& searcher() { return searcher_; }
  const HashTables& tables() const { return tables_; }

  void on_depth(int depth) override;
  void on_root_move(OstrelMove move, int number) override;
  void on_line(const OstrelMove* line, int score) override;

 private:
  bool stopped() const { return flags_.stop.load(std::memory_order_relaxed) != 0; }
  void send_nodes();

  HashTables tables_;
  SearchFlags flags_;
  Searcher searcher_;
  std::atomic<int> initialised_{0};
  std::atomic<int> busy_{0};
  host::MainlineDisplay* mainline_ = nullptr;
  host::CurrentMoveDisplay* current_ = nullptr;
  host::DepthDisplay* depth_ = nullptr;
  host::NodesDisplay* nodes_ = nullptr;
  host::MemoryDisplay* memory_ = nullptr;
  SearchLimits limits_{kDefaultDepthLimit, kUnlimited, false};
  int last_depth_ = 0;
  LoadedRequest request_;
};

OSTREL_NAMESPACE_END
