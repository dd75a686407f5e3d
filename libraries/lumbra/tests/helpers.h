// An engine for tests, a recording listener, and a scratch folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "lumbra/engine/engine.h"
#include "lumbra/engine/position_text.h"

namespace lumbra_test {

// Square from its name, "e4" -> 28.
constexpr int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// A move word's squares and promotion as coordinate text ("e7e8q").
inline std::string text(std::uint32_t m) {
  if (m == 0) return "-";
  std::string t;
  for (int s : {lumbra::move_from(m), lumbra::move_to(m)}) {
    t += static_cast<char>('a' + (s & 7));
    t += static_cast<char>('1' + (s >> 3));
  }
  const std::uint32_t flags = lumbra::move_flags(m);
  if (flags & lumbra::FlagPromotion) t += "  nbrq"[flags & lumbra::FlagPromotionKind];
  return t;
}

// What the engine reported, in order.
struct Report {
  char kind;  // 'D' depth, 'N' nodes, 'M' current move, 'L' line
  int a = 0;  // depth, nodes, move index, score
  int b = 0;  // deepest ply, high word, total
  std::uint32_t move = 0;
  std::vector<std::uint32_t> line;
};

class Recorder {
 public:
  explicit Recorder(lumbra::Engine& e) {
    e.listener.ctx = this;
    e.listener.show_depth = [](void* c, int depth, int deepest) { self(c).add(Report{'D', depth, deepest, 0, {}}); };
    e.listener.show_nodes = [](void* c, std::uint32_t nodes, int high) {
      self(c).add(Report{'N', static_cast<int>(nodes), high, 0, {}});
    };
    e.listener.show_move = [](void* c, std::uint32_t move, int index, int total) {
      self(c).add(Report{'M', index, total, move, {}});
    };
    e.listener.show_mainline = [](void* c, const std::uint32_t* line, int limit, int score) {
      Report r{'L', score, 0, 0, {}};
      for (int i = 0; i < limit && line[i] != 0; ++i) r.line.push_back(line[i]);
      self(c).add(r);
    };
  }
  // Runs after each report is recorded.
  std::function<void(const Report&)> hook;
  std::vector<Report> reports;

  const Report* last_line() const {
    for (auto it = reports.rbegin(); it != reports.rend(); ++it)
      if (it->kind == 'L') return &*it;
    return nullptr;
  }
  std::string best_move() const {
    const Report* r = last_line();
    return r && !r->line.empty() ? text(r->line[0]) : "(none)";
  }
  int count(char kind) const {
    int n = 0;
    for (const Report& r : reports) n += r.kind == kind;
    return n;
  }

 private:
  static Recorder& self(void* c) { return *static_cast<Recorder*>(c); }
  void add(const Report& r) {
    reports.push_back(r);
    if (hook) hook(reports.back());
  }
};

// A folder of its own for a test, removed afterwards; its path ends with a
// separator, as the library's folder argument does.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() / ("lumbra_test_" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string folder() const { return (path_ / "").string(); }
  std::filesystem::path file(const char* name) const { return path_ / name; }

 private:
  static std::atomic<int>& counter() {
    static std::atomic<int> n{0};
    return n;
  }
  std::filesystem::path path_;
};

// An engine started like the library's own (hash tables of `hash_kb`, files
// in `folder`, none when empty).
inline std::unique_ptr<lumbra::Engine> make_engine(int hash_kb = 1024, const std::string& folder = "") {
  auto e = std::make_unique<lumbra::Engine>();
  if (folder.empty()) {
    lumbra::lumbra_build_tables(e->tables);
    e->tt.allocate(hash_kb);
    e->cache.allocate();
    lumbra::lumbra_set_infinite(*e);
    lumbra::lumbra_new_game(*e);
  } else {
    lumbra::lumbra_init(*e, hash_kb, folder.c_str());
  }
  return e;
}

// Sets a position text; fails the test when it is refused.
inline bool set_fen(lumbra::Engine& e, const char* fen) {
  return lumbra::lumbra_set_position(e, fen) == 0 && e.position_valid;
}

// Plays moves given as coordinate text ("e2e4 e7e5"); false at the first
// that the engine refuses.
inline bool play(lumbra::Engine& e, const std::string& moves) {
  std::size_t i = 0;
  while (i + 4 <= moves.size()) {
    if (moves[i] == ' ') {
      ++i;
      continue;
    }
    const int from = (moves[i + 1] - '1') * 8 + (moves[i] - 'a');
    const int to = (moves[i + 3] - '1') * 8 + (moves[i + 2] - 'a');
    int letter = 0;
    i += 4;
    if (i < moves.size() && moves[i] != ' ') letter = moves[i++];
    const int before = e.pos.game_length;
    lumbra::lumbra_enter_move(e, from, to, letter);
    if (e.pos.game_length != before + 1) return false;
  }
  return true;
}

// A fixed-depth search from a position text (null: the initial position).
inline void search_depth(lumbra::Engine& e, const char* fen, int depth, int lines = 1) {
  if (fen)
    set_fen(e, fen);
  else
    lumbra::lumbra_set_start_position(e);
  lumbra::lumbra_set_depth(e, depth);
  lumbra::lumbra_analyse(e, lines, 0);
}

}  // namespace lumbra_test
