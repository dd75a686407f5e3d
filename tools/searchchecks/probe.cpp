// Driving a loaded plug-in for the search checks.
#include "probe.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "host/tamrik32.h"
#include "hostplugin/reports.h"
#include "testkit/session.h"

namespace searchchecks {
namespace {

// Bounds the memory of one search and also the linear scan that `add_claim` makes for each new
// claim.
constexpr std::size_t kMaxClaims = 4096;
constexpr int kGraceSeconds = 30;  // after Eng3, before the program is ended

bool same_line(const std::vector<host::HostMove>& a, const std::vector<host::HostMove>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const host::HostMove& x, const host::HostMove& y) { return host::same_move(x, y); });
}

// The length comes from the plug-in's record, so it is clamped before it is used as a pointer
// offset: -1 gives an empty line.
std::vector<host::HostMove> line_of(const host::HostMove* moves, int length) {
  length = std::clamp(length, 0, host::MaxLineMoves);
  return std::vector<host::HostMove>(moves, moves + length);
}

}  // namespace

// Each early return leaves `started_` false with the reason in `error_`. Eng10 is not required
// here, since `search` tests for it before use.
Probe::Probe(const std::string& path, int hash_kb) {
  if (!plugin_.load(path, error_)) return;
  const hostplugin::PluginEntries& e = plugin_.entries();
  if (!e.eng1 || !e.eng2 || !e.eng3 || !e.eng9) {
    error_ = path + " lacks one of Eng1, Eng2, Eng3 and Eng9";
    return;
  }
  // Set before Eng1, so that reports sent during the start already have a receiver.
  Tamrik32SetSink(&Probe::sink, this);
  const int answer = e.eng1(records_.mainline(), records_.current_move(), records_.depth(), records_.nodes(),
                            records_.memory(), hash_kb, 0, 0);
  if (answer != 0) {
    error_ = "Eng1 answered " + std::to_string(answer);
    return;
  }
  started_ = true;
}

// Eng2 goes only to a plug-in whose Eng1 succeeded. The sink is cleared after it, as reports may
// still come during Eng2, and also when the start failed.
Probe::~Probe() {
  if (started_) plugin_.entries().eng2();
  Tamrik32SetSink(nullptr, nullptr);
}

SearchOutcome Probe::search(const host::AnalyseRequest& request, int bound_seconds, std::optional<int> ponder_hit_ms) {
  {
    // The lock covers only the reset: held across Eng9 it would block `on_report`, which takes the
    // same mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = SearchOutcome{};
  }
  const hostplugin::PluginEntries& e = plugin_.entries();
  std::atomic<bool> stopped{false};
  // Eng9 is given a pointer to non-const, so it gets a copy and the caller's request stays as it
  // was.
  host::AnalyseRequest copy = request;
  testkit::run_watched(
      [&] {
        testkit::DelayedCall watchdog(
            [&] {
              // Set before Eng3, so that an Eng9 that returns because of Eng3 finds the flag
              // already true.
              stopped.store(true);
              e.eng3();
            },
            std::chrono::seconds(bound_seconds));
        std::optional<testkit::DelayedCall> hit;
        if (ponder_hit_ms && e.eng10)
          hit.emplace([&e] { e.eng10(); }, std::chrono::milliseconds(*ponder_hit_ms));
        e.eng9(&copy);
      },
      bound_seconds + kGraceSeconds, "Eng9 (after Eng3)");
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_.returned = !stopped.load();
  return outcome_;
}

int Probe::sink(void* context, int code, int, int, void* record) {
  static_cast<Probe*>(context)->on_report(code, record);
  return 0;
}

// Counts every report but a new-analysis one, even those it then ignores. The record is cast only
// when the report code and the kind found for its address agree.
void Probe::on_report(int code, const void* record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (code == host::ReportNewAnalysis) return;
  ++outcome_.reports;
  const hostplugin::RecordKind kind = records_.kind_of(record);
  if (code == host::ReportDepth && kind == hostplugin::RecordKind::Depth) {
    outcome_.deepest = std::max<int>(outcome_.deepest, static_cast<const host::DepthDisplay*>(record)->depth);
    return;
  }
  if (code != host::ReportMainline || kind != hostplugin::RecordKind::Mainline) return;
  const auto& m = *static_cast<const host::MainlineDisplay*>(record);
  host::HostMove best;
  // Cleared first, so a last mainline report without a move leaves no best move, even if an
  // earlier one had it.
  outcome_.best.reset();
  if (hostplugin::best_move(m, best)) outcome_.best = best;
  if ((m.flags & host::HasPV) && (m.flags & host::HasScore) && m.score_kind == host::ScoreMate)
    add_claim({ClaimSource::Line, line_of(m.pv, m.pv_length), m.score});
  if (m.flags & host::HasLines) {
    const int lines = std::clamp<int>(m.line_count, 0, host::MaxDisplayLines);
    for (int i = 0; i < lines; ++i)
      if (m.line_kind[i] == host::ScoreMate)
        add_claim({ClaimSource::Line, line_of(m.line_moves[i], m.line_length[i]), m.line_score[i]});
  }
  if (m.flags & host::HasMoveList) {
    // Counts from the record are clamped to the table sizes before they bound a loop.
    const int moves = std::clamp<int>(m.move_list_count, 0, host::MaxRootMoves);
    for (int i = 0; i < moves; ++i)
      if (m.move_kind[i] == host::ScoreMate)
        add_claim({ClaimSource::RootMove, line_of(&m.move_list[i], 1), m.move_value[i]});
  }
}

// Runs with `mutex_` already held by `on_report` and must not lock it again. A root move and a
// one-move line with the same value both stay, since their sources differ.
void Probe::add_claim(Claim claim) {
  for (const Claim& c : outcome_.claims)
    if (c.source == claim.source && c.value == claim.value && same_line(c.line, claim.line)) return;
  // Tested after the duplicate scan, so a repeat of a kept claim is not counted as cut when the
  // list is full.
  if (outcome_.claims.size() >= kMaxClaims) {
    ++outcome_.claims_cut;
    return;
  }
  outcome_.claims.push_back(std::move(claim));
}

}  // namespace searchchecks
