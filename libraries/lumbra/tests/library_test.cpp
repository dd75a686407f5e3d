// The shipped library through its thirteen exports, with the stand-in
// module whose callbacks it binds by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers.h"
#include "platform/win32.h"
#include "standin/standin.h"

namespace lumbra_test {
namespace {

const std::string LibraryPath = std::string(ENG_OUTPUT_DIR) + "/lumbra k2.dll";

// Without the module of its callbacks the library does not load.
TEST(Library, DoesNotLoadWithoutItsCallbacks) {
  ScratchFolder dir("alone");
  std::filesystem::copy_file(LibraryPath, dir.file("lumbra k2.dll"));
  HMODULE module = LoadLibraryA(dir.file("lumbra k2.dll").string().c_str());
  EXPECT_EQ(module, nullptr);
  // Reached only when the expectation failed; the library must not stay loaded for the tests that
  // follow.
  if (module) FreeLibrary(module);
}

// The stand-in, then the library; both unloaded afterwards.
class LoadedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    standin_ = LoadLibraryA(STANDIN_MODULE);
    ASSERT_NE(standin_, nullptr) << platform::last_load_error();
    library_ = LoadLibraryA(LibraryPath.c_str());
    ASSERT_NE(library_, nullptr) << platform::last_load_error();
    calls_ = function<StandInCallsFn>(standin_, "StandInCalls");
    clear_ = function<StandInClearFn>(standin_, "StandInClear");
    set_hook_ = function<StandInSetHookFn>(standin_, "StandInSetHook");
    ASSERT_TRUE(calls_ && clear_ && set_hook_);
    for (const char* name : {"LumbraInit", "LumbraExit", "LumbraSetPosition", "LumbraSetStartPosition",
                             "LumbraEnterMove", "LumbraSetTime", "LumbraSetBlitz", "LumbraSetInfinite",
                             "LumbraSetDepth", "LumbraAnalyse", "LumbraStopAnalyse", "LumbraPonderingOff",
                             "LumbraNextBest"})
      ASSERT_NE(GetProcAddress(library_, name), nullptr) << name;
    // Each test starts with no recorded calls and no hook, whatever loading the modules or an
    // earlier test left behind.
    clear_();
    set_hook_(nullptr);
  }
  void TearDown() override {
    if (library_) FreeLibrary(library_);
    if (standin_) FreeLibrary(standin_);
  }
  template <typename F>
  static F function(HMODULE module, const char* name) {
    // The step through void (*)() is the usual way to convert between function pointer types
    // without a compiler warning. A missing export stays null. Nothing checks that F matches the
    // real signature, so the caller must name the right type.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }
  template <typename F>
  F fn(const char* name) {
    return function<F>(library_, name);
  }
  std::vector<StandInCall> calls() {
    int n = 0;
    const StandInCall* c = calls_(&n);
    return {c, c + n};
  }

  HMODULE standin_ = nullptr;
  HMODULE library_ = nullptr;
  StandInCallsFn calls_ = nullptr;
  StandInClearFn clear_ = nullptr;
  StandInSetHookFn set_hook_ = nullptr;
};

TEST_F(LoadedLibrary, SearchReportsThroughTheCallbacks) {
  ScratchFolder dir("library");
  EXPECT_EQ(fn<lumbra_api::InitFn>("LumbraInit")(1024, dir.folder().c_str()), 735);
  fn<lumbra_api::IntFn>("LumbraSetStartPosition")();
  const LumbraMove e4{12, 28, 0};
  EXPECT_EQ(fn<lumbra_api::MoveFn>("LumbraEnterMove")(&e4), 0);
  EXPECT_EQ(fn<lumbra_api::OneIntFn>("LumbraSetDepth")(4), 4);
  // Drops what the setup calls may have reported, so that index 0 below is the first report of the
  // analysis.
  clear_();
  EXPECT_EQ(fn<lumbra_api::TwoIntFn>("LumbraAnalyse")(1, 0), 1) << "Black is to move";
  const auto c = calls();
  ASSERT_GT(c.size(), 4u);
  EXPECT_EQ(c[0].kind, 'D');
  EXPECT_EQ(c[0].a, 1);
  EXPECT_EQ(c[0].b, 1);
  // Each iteration: its depth, the root moves (index from 1 of 20), then
  // the node count and the best line.
  int depth = 0;
  // Starts at 1 because the first report is checked above and the loop looks back at c[i - 1].
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i].kind == 'M') {
      // Black has 20 replies to e2e4, and all of them start from the seventh or eighth rank,
      // squares 48 to 63.
      EXPECT_EQ(c[i].b, 20);
      EXPECT_GE(c[i].a, 1);
      EXPECT_LE(c[i].a, 20);
      EXPECT_GE(c[i].moves[0].from, 48);
    }
    // A depth report straight after a node count is passed over; of the others the greatest is
    // kept, and it must reach the depth set, 4.
    if (c[i].kind == 'D' && c[i - 1].kind != 'N' && c[i].a > depth) depth = c[i].a;
    if (c[i].kind == 'L') {
      EXPECT_GT(c[i].a, 0);
      EXPECT_LE(c[i].a, 32);
      EXPECT_EQ(c[i].moves[0].promotion, 0);
    }
  }
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(c.back().kind, 'L');
  EXPECT_EQ(c[c.size() - 2].kind, 'N');
  EXPECT_EQ(fn<lumbra_api::IntFn>("LumbraExit")(), 0);
  EXPECT_EQ(std::filesystem::file_size(dir.file("Lumbra.Learn")), static_cast<std::uintmax_t>(lumbra::LearnFileBytes));
}

TEST_F(LoadedLibrary, PositionWithTwoKingsGetsTheFirstDepthAndOneDrawnMove) {
  ScratchFolder dir("kings");
  fn<lumbra_api::InitFn>("LumbraInit")(1024, dir.folder().c_str());
  EXPECT_EQ(fn<lumbra_api::TextFn>("LumbraSetPosition")("8/8/4k3/8/8/8/8/4K3 w - -"), 0);
  fn<lumbra_api::OneIntFn>("LumbraSetDepth")(5);
  clear_();
  fn<lumbra_api::TwoIntFn>("LumbraAnalyse")(1, 0);
  const auto c = calls();
  // Exactly two reports: bare kings are a draw at once, so neither root moves nor a node count
  // appear. The line has one move and the score 0.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].kind, 'D');
  EXPECT_EQ(c[1].kind, 'L');
  EXPECT_EQ(c[1].a, 1);
  EXPECT_EQ(c[1].b, 0);
  fn<lumbra_api::IntFn>("LumbraExit")();
}

TEST_F(LoadedLibrary, MatesAndPromotionLettersReachTheCallbacks) {
  ScratchFolder dir("mates");
  fn<lumbra_api::InitFn>("LumbraInit")(1024, dir.folder().c_str());
  fn<lumbra_api::TextFn>("LumbraSetPosition")("k7/2P5/1K6/8/8/8/8/8 w - -");
  fn<lumbra_api::OneIntFn>("LumbraSetDepth")(6);
  clear_();
  fn<lumbra_api::TwoIntFn>("LumbraAnalyse")(1, 0);
  const auto c = calls();
  ASSERT_EQ(c.back().kind, 'L');
  EXPECT_EQ(c.back().b, 9998) << "mate in one";
  // The pawn goes from c7 to c8. A queen or a rook there mates along the back rank, as the king on
  // b6 covers a7 and b7, so either letter is right.
  EXPECT_EQ(c.back().moves[0].from, 50);
  EXPECT_EQ(c.back().moves[0].to, 58);
  EXPECT_TRUE(c.back().moves[0].promotion == 'Q' || c.back().moves[0].promotion == 'R');
  fn<lumbra_api::IntFn>("LumbraExit")();
}

// The hook runs inside a callback; it stops the search at depth 3.
lumbra_api::VoidFn g_stop = nullptr;
void LUMBRA_CALL stop_at_depth_three(const StandInCall* call) {
  if (call->kind == 'D' && call->a == 3 && g_stop) g_stop();
}

TEST_F(LoadedLibrary, StopFromInsideACallback) {
  ScratchFolder dir("stop");
  fn<lumbra_api::InitFn>("LumbraInit")(1024, dir.folder().c_str());
  fn<lumbra_api::IntFn>("LumbraSetStartPosition")();
  // With no depth or time limit set, the stop from the hook is what ends this search; if it were
  // ignored, LumbraAnalyse might not return.
  fn<lumbra_api::IntFn>("LumbraSetInfinite")();
  g_stop = fn<lumbra_api::VoidFn>("LumbraStopAnalyse");
  clear_();
  set_hook_(stop_at_depth_three);
  fn<lumbra_api::TwoIntFn>("LumbraAnalyse")(1, 0);
  // The hook is taken out before LumbraExit, so nothing the library reports later calls the stop
  // again.
  set_hook_(nullptr);
  for (const StandInCall& call : calls())
    if (call.kind == 'D') {
      EXPECT_LE(call.a, 3);
    }
  fn<lumbra_api::IntFn>("LumbraExit")();
}

}  // namespace
}  // namespace lumbra_test
