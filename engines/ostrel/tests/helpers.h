// Shared fixtures of the Ostrel tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interface/fen.h"
#include "interface/move_text.h"
#include "ostrel/engine/hash.h"
#include "ostrel/engine/search.h"
#include "ostrel/glue/reports.h"
#include "ostrel/glue/request.h"

namespace ostrel_test {

using namespace ostrel;

// Why the position of a FEN text is refused, through the shared FEN reader
// and the plug-in's request path, or "" when it is set up into `out`.
inline std::string setup_error(const char* fen, OstrelPosition& out) {
  host::AnalyseRequest request{};
  std::string error;
  if (!host::read_fen(fen, request, error)) return error;
  LoadedRequest loaded;
  if (const char* why = ostrel_load_request(request, loaded)) return why;
  out = loaded.position;
  return "";
}

// A position from FEN; fails the test when it is refused.
inline OstrelPosition position(const char* fen) {
  OstrelPosition p{};
  const std::string error = setup_error(fen, p);
  EXPECT_EQ(error, "") << fen;
  return p;
}

inline std::string move_text(OstrelMove m) { return host::move_text(ostrel_move_to_host(m)); }

// A listener that records what the search reports and stops it past a depth.
struct RecordingListener : SearchListener {
  SearchFlags* flags = nullptr;
  int depth_limit = 100;
  std::vector<int> depths;
  std::vector<std::vector<OstrelMove>> lines;
  std::vector<int> scores;
  int root_moves = 0;

  void on_depth(int depth) override {
    if (flags->stop) return;
    if (depth > depth_limit) {
      flags->stop = 1;
      return;
    }
    depths.push_back(depth);
  }
  void on_root_move(OstrelMove, int) override { ++root_moves; }
  void on_line(const OstrelMove* line, int score) override {
    if (flags->stop) return;
    std::vector<OstrelMove> moves;
    for (int i = 0; line[i]; ++i) moves.push_back(line[i]);
    lines.push_back(moves);
    scores.push_back(score);
  }
};

// Hash tables, flags, listener and a searcher on the heap.
struct SearchRig {
  HashTables tables;
  SearchFlags flags;
  RecordingListener listener;
  std::unique_ptr<Searcher> searcher;

  explicit SearchRig(int megabytes = 1) {
    EXPECT_TRUE(tables.size_hash(megabytes));
    listener.flags = &flags;
    searcher = std::make_unique<Searcher>(tables, flags, listener);
  }

  // A fixed-depth search of `p` with the given game keys (the root's last).
  OstrelMove search(const OstrelPosition& p, int depth, std::vector<std::uint64_t> keys = {}) {
    if (keys.empty()) keys.push_back(p.key);
    listener.depth_limit = depth;
    flags.stop = 0;
    return searcher->deepen(p, kUnlimited, keys.data(), static_cast<int>(keys.size()));
  }
};

}  // namespace ostrel_test
