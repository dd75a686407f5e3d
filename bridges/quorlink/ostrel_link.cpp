// The stand-in's engine: the Ostrel 4 search through its engine interface
// (Searcher with a SearchListener, HashTables, SearchFlags) and its request
// loader and budget.  This is the one file that knows Ostrel.
#include <algorithm>
#include <atomic>
#include <new>

#include "ostrel/engine/hash.h"
#include "ostrel/engine/search.h"
#include "ostrel/glue/reports.h"
#include "ostrel/glue/request.h"
#include "quorlink/engine_link.h"

namespace quorlink {

struct EngineLink::Impl final : ostrel::SearchListener {
  ostrel::HashTables tables;
  ostrel::SearchFlags flags;
  ostrel::Searcher searcher{tables, flags, *this};
  ostrel::LoadedRequest loaded;
  ostrel::SearchLimits limits{};
  SearchReports* reports = nullptr;
  int last_depth = 0;
  std::atomic<int> stopped{0};

  void on_depth(int depth) override {
    if (depth > limits.depth_limit) {
      flags.stop.store(1, std::memory_order_relaxed);
      return;
    }
    last_depth = depth;
    reports->depth(depth);
  }
  void on_root_move(ostrel::OstrelMove move, int number) override {
    reports->root_move(ostrel::ostrel_move_to_host(move), number, last_depth);
  }
  void on_line(const ostrel::OstrelMove* line, int score) override {
    host::HostMove moves[host::MaxLineMoves];
    int count = 0;
    while (count < host::MaxLineMoves && line[count]) {
      moves[count] = ostrel::ostrel_move_to_host(line[count]);
      ++count;
    }
    host::HostScore s = ostrel::ostrel_score_to_host(score);
    // Ostrel counts a mate in plies; the old interface in moves.
    if (s.kind == host::ScoreMate) s.value = static_cast<std::int16_t>(s.value > 0 ? (s.value + 1) / 2 : -((1 - s.value) / 2));
    reports->line(moves, count, s);
  }
};

EngineLink::EngineLink() = default;
EngineLink::~EngineLink() = default;

bool EngineLink::start(std::uint32_t hash_kb) {
  auto impl = std::unique_ptr<Impl>(new (std::nothrow) Impl);
  if (!impl || !impl->tables.size_hash(static_cast<std::int64_t>(hash_kb / 1024))) return false;
  impl_ = std::move(impl);
  return true;
}

void EngineLink::finish() { impl_.reset(); }

bool EngineLink::load(const host::AnalyseRequest& request) {
  if (!impl_ || ostrel::ostrel_load_request(request, impl_->loaded)) return false;
  impl_->limits = ostrel::ostrel_time_budget(request);
  impl_->flags.ponder.store(impl_->limits.ponder ? 1 : 0, std::memory_order_relaxed);
  impl_->flags.stop.store(0, std::memory_order_relaxed);
  impl_->stopped.store(0, std::memory_order_relaxed);
  impl_->last_depth = 0;
  return true;
}

void EngineLink::search(SearchReports& reports) {
  if (!impl_) return;
  impl_->reports = &reports;
  const ostrel::OstrelPosition root = impl_->loaded.position;
  impl_->searcher.deepen(root, impl_->limits.target, impl_->loaded.keys, impl_->loaded.key_count);
  impl_->reports = nullptr;
}

void EngineLink::stop() {
  if (!impl_) return;
  impl_->stopped.store(1, std::memory_order_relaxed);
  impl_->flags.stop.store(1, std::memory_order_relaxed);
}

void EngineLink::ponder_hit() {
  if (impl_) impl_->flags.ponder.store(0, std::memory_order_relaxed);
}

bool EngineLink::stopped() const { return impl_ && impl_->stopped.load(std::memory_order_relaxed) != 0; }

std::uint32_t EngineLink::nodes() const { return impl_ ? static_cast<std::uint32_t>(impl_->searcher.nodes()) : 0; }

}  // namespace quorlink
