// The one loaded Ostrel plug-in: flags, the held display records, tables
// and search, and the behaviour of the entry points.  It is the search's
// listener; its reports are in reports.cpp.
#pragma once

#include <atomic>
#include <cstdint>

#include "interface/displays.h"
#include "interface/host_records.h"
#include "ostrel/engine/hash.h"
#include "ostrel/engine/search.h"
#include "ostrel/glue/request.h"

// Couples the entry points to one search through shared atomic flags: initialised_ and busy_ gate
// eng1, eng2 and eng9, while stop and ponder in flags_ are also given to the searcher. eng9
// returns only when the search does, so a stop must come from another thread or from inside a
// report.
OSTREL_NAMESPACE_BEGIN

class OstrelPlugin final : public SearchListener {
 public:
  OstrelPlugin() : searcher_(tables_, flags_, *this) {}

  int eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current, host::DepthDisplay* depth,
           host::NodesDisplay* nodes, host::MemoryDisplay* memory, int memory_kb);
  int eng2();
  // eng9 clears this flag at the start of a request, so a stop sent between requests does not
  // carry over.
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

  HashTables tables_;
  SearchFlags flags_;
  // Must stay below tables_ and flags_: members are constructed in declaration order.
  Searcher searcher_;
  std::atomic<int> initialised_{0};
  // 1 while eng9 is inside deepen.
  std::atomic<int> busy_{0};
  host::HeldDisplays displays_;
  SearchLimits limits_{kDefaultDepthLimit, kUnlimited, false};
  int last_depth_ = 0;
  LoadedRequest request_;
};

OSTREL_NAMESPACE_END
