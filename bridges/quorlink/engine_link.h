// The engine behind the quorlink stand-in, in host terms.  One file
// (ostrel_link.cpp) joins it to one of our engines through that engine's own
// interface; the rest of the stand-in knows no engine.
#pragma once

#include <cstdint>
#include <memory>

#include "interface/host_records.h"
#include "interface/report.h"

namespace quorlink {

// What a search reports while it runs.  Scores are centipawns for the side
// to move, or mates in moves (positive when the side to move mates).
class SearchReports {
 public:
  virtual ~SearchReports() = default;
  virtual void depth(int depth) = 0;
  virtual void root_move(const host::HostMove& move, int number, int depth) = 0;
  virtual void line(const host::HostMove* moves, int count, host::HostScore score) = 0;
};

class EngineLink {
 public:
  EngineLink();
  ~EngineLink();
  EngineLink(const EngineLink&) = delete;
  EngineLink& operator=(const EngineLink&) = delete;

  // Makes the tables for `hash_kb`; false when the memory cannot be had.
  bool start(std::uint32_t hash_kb);
  void finish();
  bool started() const { return impl_ != nullptr; }

  // Sets up the request's position, game moves and limits; false when the
  // position or a game move is refused.
  bool load(const host::AnalyseRequest& request);
  // Searches what load set up; returns when the search ends.
  void search(SearchReports& reports);

  // From another thread or from inside a report.
  void stop();
  void ponder_hit();
  // Whether stop() was called since the request was loaded (the search
  // also ends by itself at its depth limit, which is no stop).
  bool stopped() const;

  std::uint32_t nodes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorlink
