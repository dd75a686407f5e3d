// tarvik07 loaded as its adapter loads it, after the stand-in for its
// callback module: the fifteen functions bound by name, the recorded calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "standin/recording.h"
#include "tarvik/glue/api.h"

namespace tarvik::test {

struct LibraryFunctions {
  InitEngineFn init = nullptr;
  IntFn quit = nullptr;
  SetPositionFn set_position = nullptr;
  IntFn set_start = nullptr;
  MakeMoveFn make_move = nullptr;
  SetTimeFn set_time = nullptr;
  IntArgFn set_blitz = nullptr;
  IntArgFn set_depth = nullptr;
  IntFn set_infinite = nullptr;
  AnalyseFn analyse = nullptr;
  VoidFn stop = nullptr;
  VoidFn pondering_off = nullptr;
  VoidFn next_best = nullptr;
  SetParameterFn set_parameter = nullptr;
  GetParameterFn get_parameter = nullptr;
};

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in_ = LoadLibraryA(TARVIK_STANDIN);
    ASSERT_NE(stand_in_, nullptr) << TARVIK_STANDIN;
    // A fatal assertion inside load() returns only from load(); the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(load());
    reset_ = proc<StandInResetFn>(stand_in_, "StandInReset");
    count_ = proc<StandInCountFn>(stand_in_, "StandInCount");
    get_ = proc<StandInGetFn>(stand_in_, "StandInGet");
    set_hook_ = proc<StandInSetHookFn>(stand_in_, "StandInSetHook");
    ASSERT_TRUE(reset_ && count_ && get_ && set_hook_);
    reset_();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so each handle may still be
    // null here. The hook goes first, while both modules are still loaded.
    if (set_hook_) set_hook_(nullptr, nullptr);
    if (library_) FreeLibrary(library_);
    if (stand_in_) FreeLibrary(stand_in_);
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Loads the library (again) and binds its fifteen functions.
  void load() {
    // Freeing the library can leave the pointers in f dangling until the binds below replace them,
    // so a copy taken before a reload must not be called.
    if (library_) FreeLibrary(library_);
    library_ = LoadLibraryA((std::string(ENG_OUTPUT_DIR) + "/tarvik07.dll").c_str());
    ASSERT_NE(library_, nullptr);
    bind(f.init, "InitEngine");
    bind(f.quit, "QuitEngine");
    bind(f.set_position, "SetPosition");
    bind(f.set_start, "SetStartPosition");
    bind(f.make_move, "MakeMove");
    bind(f.set_time, "SetTime");
    bind(f.set_blitz, "SetBlitz");
    bind(f.set_depth, "SetDepth");
    bind(f.set_infinite, "SetInfinite");
    bind(f.analyse, "Analyse");
    bind(f.stop, "StopAnalyse");
    bind(f.pondering_off, "PonderingOff");
    bind(f.next_best, "NextBest");
    bind(f.set_parameter, "SetParameter");
    bind(f.get_parameter, "GetParameter");
  }

  template <class Fn>
  static Fn proc(HMODULE module, const char* name) {
    // A name that is not found stays null through both casts, which is what SetUp and bind() test
    // for.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  template <class Fn>
  void bind(Fn& fn, const char* name) {
    fn = proc<Fn>(library_, name);
    // Not fatal, so one run names every export that is absent.
    EXPECT_NE(fn, nullptr) << name;
  }

  std::vector<StandInCall> calls() const {
    // The count is read once: calls recorded during the copying are left out of this snapshot.
    std::vector<StandInCall> out(static_cast<std::size_t>(count_()));
    for (std::size_t i = 0; i < out.size(); ++i) get_(static_cast<int>(i), &out[i]);
    return out;
  }
  int count(StandInKind kind) const {
    int n = 0;
    for (const StandInCall& c : calls()) n += c.kind == kind;
    return n;
  }

  // A fresh folder of its own, as the plug-in's folder would be.
  std::string folder() {
    // The directory is made on first use and the same one is returned afterwards; a test that
    // never asks leaves dir_ empty and TearDown removes nothing.
    if (dir_.empty()) {
      std::random_device random;
      const auto base = std::filesystem::canonical(std::filesystem::temp_directory_path());
      do {
        dir_ = base / ("tarvik library " + std::to_string(random()));
      } while (!std::filesystem::create_directory(dir_));
    }
    return dir_.string() + "/";
  }

  LibraryFunctions f;
  HMODULE stand_in_ = nullptr;
  HMODULE library_ = nullptr;
  StandInResetFn reset_ = nullptr;
  StandInCountFn count_ = nullptr;
  StandInGetFn get_ = nullptr;
  StandInSetHookFn set_hook_ = nullptr;
  std::filesystem::path dir_;
};

}  // namespace tarvik::test
