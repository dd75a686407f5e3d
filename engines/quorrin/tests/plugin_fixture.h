// A recording host around the plug-in's entry points, linked into the test:
// the five display records, every report with a copy of its record, requests
// built from a FEN and coordinate moves, and a test clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quorrin/glue/parameters.h"
#include "host/tamrik32.h"
#include "hostchess/request.h"
#include "interface/entry_points.h"
#include "platform/win32.h"

// One call of the host's sink. Only the record that belongs to the code is filled in; the others
// stay zeroed, so check the code before reading one.
struct Report {
  int code = 0;
  int word16 = 0;
  int word8 = 0;
  host::MainlineDisplay mainline{};  // copied for 340 and 341
  host::CurrentMoveDisplay current{};
  host::DepthDisplay depth{};
  host::NodesDisplay nodes{};
};

class PluginTest : public ::testing::Test {
 protected:
  // Eng1 gets the addresses of these five records and the plug-in rewrites them in place, which is
  // why each report needs its own copy.
  host::MainlineDisplay mainline{};
  host::CurrentMoveDisplay current{};
  host::DepthDisplay depth{};
  host::NodesDisplay nodes{};
  host::MemoryDisplay memory{};
  std::vector<Report> reports;
  std::function<void(const Report&)> on_report;  // runs inside Func3
  bool keep_mainline = true;

  void SetUp() override {
    Tamrik32SetSink(&PluginTest::receive, this);
    for (host::DisplayHeader* h : {&mainline.header, &current.header, &depth.header, &nodes.header,
                                   &memory.header}) {
      // Marker values that the plug-in has to carry into its reports, where the tests look for
      // them.
      h->word8 = 88;
      h->word16 = 1616;
    }
  }
  void TearDown() override {
    // The engine is freed while the sink is still set. Sink and tick source are then detached
    // because both hold pointers into this fixture, and the parameter list is reset because it
    // outlives the test.
    Eng2();
    Tamrik32SetSink(nullptr, nullptr);
    platform::set_tick_source(nullptr, nullptr);
    quorrin::reset_parameter_list();
  }

  // Answers 0 on success, 1 when the engine is already started and 2 when the tables cannot be
  // allocated.
  int start(int kb = 1024) { return Eng1(&mainline, &current, &depth, &nodes, &memory, kb, 0, 0); }

  static host::AnalyseRequest request(const char* fen, const char* moves,
                                      hostchess::SearchSettings s = {}) {
    host::AnalyseRequest r{};
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded and
    // the test goes on with whatever request was built.
    EXPECT_TRUE(hostchess::build_request(fen, moves, s, r, error)) << error;
    return r;
  }
  static hostchess::SearchSettings depth_settings(int d, int lines = 1) {
    hostchess::SearchSettings s;
    s.mode = host::ModeDepth;
    s.depth = static_cast<std::int16_t>(d);
    s.lines = static_cast<std::int16_t>(lines);
    return s;
  }
  int search(const char* fen, const char* moves, hostchess::SearchSettings s) {
    host::AnalyseRequest r = request(fen, moves, s);
    return Eng9(&r);
  }

  std::vector<int> codes() const {
    std::vector<int> c;
    for (const Report& r : reports) c.push_back(r.code);
    return c;
  }
  int count(int code) const {
    int n = 0;
    for (const Report& r : reports) n += r.code == code;
    return n;
  }
  // The last 340 report, or null.
  const Report* last_mainline() const {
    // The result points into `reports`, so it is good only until the vector is cleared or grows.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it)
      if (it->code == host::ReportMainline) return &*it;
    return nullptr;
  }

  // A test clock: every read advances it by `step` milliseconds.
  struct TestClock {
    DWORD now = 1000;
    DWORD step = 1;
  } clock_;
  void use_test_clock(DWORD step) {
    clock_.step = step;
    platform::set_tick_source(
        [](void* ctx) {
          auto* c = static_cast<TestClock*>(ctx);
          // The step is added before the value is returned: from 1000 with a step of 20, the first
          // read gives 1020. A step of 0 makes the clock stand still.
          c->now += c->step;
          return c->now;
        },
        &clock_);
  }

 private:
  static int receive(void* context, int code, int word16, int word8, void* record) {
    auto* self = static_cast<PluginTest*>(context);
    Report r;
    r.code = code;
    r.word16 = word16;
    r.word8 = word8;
    // The record arrives untyped and the code alone tells its type, so each cast must match its
    // case. A new analysis uses the same record as a main line.
    switch (code) {
      case host::ReportMainline:
      case host::ReportNewAnalysis:
        if (self->keep_mainline) r.mainline = *static_cast<host::MainlineDisplay*>(record);
        break;
      case host::ReportCurrentMove: r.current = *static_cast<host::CurrentMoveDisplay*>(record); break;
      case host::ReportDepth: r.depth = *static_cast<host::DepthDisplay*>(record); break;
      case host::ReportNodes: r.nodes = *static_cast<host::NodesDisplay*>(record); break;
      default: break;
    }
    self->reports.push_back(r);
    // The report is stored first, so a callback already finds it in `reports`. The reference
    // points into the vector: a callback that clears it or causes another report must not use its
    // argument afterwards.
    if (self->on_report) self->on_report(self->reports.back());
    return 0;
  }
};
