// The library's table in a test program: EngineInit linked in, the
// handlers recording what the engine reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corvan/glue/engine_library.h"

namespace corvan_test {

using namespace corvan_api;

struct Line {
  int line, depth, score;
  std::uint32_t ms;
  std::vector<MOVE> pv;
};

// What the handlers saw.
struct Recorder {
  std::vector<Line> lines;
  std::vector<std::uint32_t> timeouts;  // TIMEOUTHANDLER arguments
  std::vector<std::pair<int, int>> current_moves;
  std::vector<std::uint32_t> nodes;
  std::function<void(const Line&)> on_line;  // runs inside MAINLINEHANDLER
  void clear() { *this = Recorder{}; }
};

Recorder& recorder();

// A fresh table from EngineInit with the recording handlers, the engine
// opened with a small table.
class Library : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::uint32_t open(std::uint32_t bytes);
  int set_up(const char* text);
  int play(const char* coordinate_move, char letter = ' ');
  void time_controls(int model, int v1, int v2 = 0, int v3 = 0, int v4 = 0);
  int compute(int lines = 1, int ponder = 0);
  int stop_pondering();
  int abort();
  std::int32_t timeout();
  void set_parameters(const ENGINEPARAMS& p);
  ENGINEPARAMS get_parameters();
  void move_number(int n);

  // The last line 0, its first move as text ("" when none).
  const Line* last_line0() const;
  std::string best_move() const;

  ENGINETABLE table{};
  HANDLERTABLE handlers{};
};

MOVE move_of(const char* text);  // "e2e4" -> MOVE
std::string text_of(MOVE m);

}  // namespace corvan_test
