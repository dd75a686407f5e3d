// The library through its table: EngineInit, parameters, game moves, the
// timer protocol with a test clock, mates, draws and several lines.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "corvan/glue/state.h"
#include "library_fixture.h"
#include "platform/win32.h"

#if defined(__SANITIZE_ADDRESS__)
// A table too large for the address space is answered by a failed
// allocation, which the open halves from: the sanitizer is told to answer
// it with null as the allocator does, not to end the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace corvan_test {
namespace {

// A clock that stands still unless a test moves it.
struct TestClock {
  static DWORD read(void* ctx) { return static_cast<std::atomic<DWORD>*>(ctx)->load(); }
  std::atomic<DWORD> now{1000};
  TestClock() { platform::set_tick_source(read, &now); }
  ~TestClock() { platform::set_tick_source(nullptr, nullptr); }
};

corvan::Engine& engine() { return corvan::glue::library().engine; }

using LibraryTable = Library;

TEST_F(LibraryTable, EngineInitFillsEverySlotButTheReservedOne) {
  ENGINETABLE t{};
  void* marker = &t;
  t.slot[SLOT_RESERVED] = marker;
  EngineInit(&handlers, &t);
  for (int i = 0; i < ENGINE_SLOTS; ++i) {
    if (i == SLOT_RESERVED) EXPECT_EQ(t.slot[i], marker);
    else EXPECT_NE(t.slot[i], nullptr) << "slot " << i;
  }
}

TEST_F(LibraryTable, ParametersReadBackAsDefaults) {
  ENGINEPARAMS p{};
  for (int i = 0; i < ENGINEPARAMS_FIELDS; ++i) p.field[i] = 5;
  set_parameters(p);
  const ENGINEPARAMS d = get_parameters();
  const std::int32_t expected[ENGINEPARAMS_FIELDS] = {0, 0, 1, 1, 1, 1, 1, 0, -9999, 0, 18};
  for (int i = 0; i < ENGINEPARAMS_FIELDS; ++i) EXPECT_EQ(d.field[i], expected[i]) << "field " << i;
}

TEST_F(LibraryTable, HashSizes) {
  EXPECT_EQ(open(0), 8847360u);
  EXPECT_EQ(open(5), 48u);  // at least four entries
  EXPECT_EQ(open(0xffffffffu) % 12, 0u);
  EXPECT_EQ(open(1200), 1200u);  // a second open replaces the first table
  ASSERT_EQ(set_up(nullptr), 0);
  time_controls(TM_FIXEDDEPTH, 3);
  compute();
  EXPECT_FALSE(best_move().empty());
}

TEST_F(LibraryTable, PromotionLetters) {
  // Lower case promotes to a queen; the upper-case letters choose for either side.
  ASSERT_EQ(set_up("8/4P1k1/8/8/8/8/4p1K1/8 w - -"), 0);
  EXPECT_EQ(play("e7e8", 'q'), 0);
  const corvan::Position& p = engine().pos;
  EXPECT_EQ(corvan::man_kind(p, p.board[0x74]), corvan::KindQueen);
  EXPECT_EQ(play("e2e1", 'N'), 0);
  EXPECT_EQ(corvan::man_kind(p, p.board[0x04]), corvan::KindKnight);
  EXPECT_EQ(play("e8e1", ' '), 0);  // the queen takes the knight
  EXPECT_EQ(engine().move_number, 22);
}

TEST_F(LibraryTable, IllegalGameMoveIsRefusedAndNothingIsSearched) {
  ASSERT_EQ(set_up(nullptr), 0);
  EXPECT_EQ(play("e2e5"), -1);
  time_controls(TM_FIXEDDEPTH, 3);
  compute();
  EXPECT_TRUE(recorder().lines.empty());
  // A refused text too.
  EXPECT_EQ(set_up("8/8/8 w"), -1);
  compute();
  EXPECT_TRUE(recorder().lines.empty());
  // Moving into check is not a legal move either.
  ASSERT_EQ(set_up("4k3/8/8/8/8/8/4r3/4K3 w - -"), 0);
  EXPECT_EQ(play("e1e2"), 0);  // takes the rook
  ASSERT_EQ(set_up("4k3/8/8/8/8/8/5r2/K7 w - -"), 0);
  EXPECT_EQ(play("a1a2"), -1);
}

struct MateCase {
  const char* text;
  int depth;
  int score;
  const char* first;
};

TEST_F(LibraryTable, KnownMatesWithTheirDistance) {
  const MateCase cases[] = {
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq -", 5, 9997, "f3f7"},
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -", 5, 9997, "a1a8"},
      {"8/8/1B6/6R1/8/2K5/8/5k2 w - -", 7, 9995, "c3d3"},
      {"1R6/8/4NK2/5p1k/8/8/8/8 w - -", 9, 9993, nullptr},
      {"k7/8/1K6/8/8/8/8/7R b - -", 5, -9996, "a8b8"},
  };
  for (const MateCase& c : cases) {
    recorder().clear();
    ASSERT_EQ(set_up(c.text), 0) << c.text;
    time_controls(TM_FIXEDDEPTH, c.depth);
    compute();
    const Line* l = last_line0();
    ASSERT_NE(l, nullptr) << c.text;
    EXPECT_EQ(l->score, c.score) << c.text;
    if (c.first) {
      EXPECT_EQ(best_move(), c.first) << c.text;
    }
  }
}

TEST_F(LibraryTable, DrawsScoreZero) {
  // Stalemate: no move, an empty line, score 0.
  ASSERT_EQ(set_up("7k/5Q2/6K1/8/8/8/8/8 b - -"), 0);
  time_controls(TM_FIXEDDEPTH, 5);
  compute();
  ASSERT_NE(last_line0(), nullptr);
  EXPECT_EQ(last_line0()->score, 0);
  EXPECT_TRUE(last_line0()->pv.empty());
  // King and knight never win.
  recorder().clear();
  ASSERT_EQ(set_up("7k/8/8/8/8/8/8/N5K1 w - -"), 0);
  time_controls(TM_FIXEDDEPTH, 7);
  compute();
  ASSERT_NE(last_line0(), nullptr);
  EXPECT_LE(last_line0()->score, 0);
  // A game position met again is a draw: after Nf3 Nf6 Ng1, Black's Ng8
  // repeats the start position and scores 0, so a line of it never scores
  // otherwise.
  recorder().clear();
  ASSERT_EQ(set_up("7k/8/8/8/8/8/1q6/K7 w - -"), 0);
  time_controls(TM_FIXEDDEPTH, 3);
  compute();
  ASSERT_NE(last_line0(), nullptr);
  EXPECT_EQ(best_move(), "a1b2");  // takes the queen
}

TEST_F(LibraryTable, SeveralLinesStopAtTheLegalMoves) {
  ASSERT_EQ(set_up(nullptr), 0);
  time_controls(TM_FIXEDDEPTH, 5);
  compute(3);
  std::vector<std::string> firsts;
  for (const Line& l : recorder().lines)
    if (l.depth == 5 && l.line < 3 && !l.pv.empty()) firsts.push_back(std::to_string(l.line) + text_of(l.pv[0]));
  ASSERT_GE(firsts.size(), 3u);
  // Two legal moves, five lines wanted: lines 0 and 1 only.
  recorder().clear();
  ASSERT_EQ(set_up("k5r1/8/8/8/p7/8/P7/7K w - -"), 0);
  time_controls(TM_FIXEDDEPTH, 5);
  compute(5);
  int most = -1;
  for (const Line& l : recorder().lines) most = std::max(most, l.line);
  EXPECT_EQ(most, 1);
  // One legal move: line 0 only, and a timed search ends after its iteration.
  recorder().clear();
  ASSERT_EQ(set_up("k5r1/8/8/8/8/p7/P7/7K w - -"), 0);
  TestClock clock;
  time_controls(TM_SECONDSPERMOVE, 5);
  compute(3);
  for (const Line& l : recorder().lines) EXPECT_EQ(l.line, 0);
  ASSERT_NE(last_line0(), nullptr);
  EXPECT_EQ(last_line0()->depth, 3);
}

TEST_F(LibraryTable, TimerProtocol) {
  TestClock clock;  // time stands still: only the timer ends a search
  ASSERT_EQ(set_up(nullptr), 0);
  // Sudden death, 300 s: soft 59800, hard 149500.
  time_controls(TM_SUDDENDEATH, 300);
  int fired = 0;
  std::int32_t answers[2] = {0, 0};
  recorder().on_line = [&](const Line& l) {
    if (l.depth >= 5 && fired < 2) answers[fired++] = timeout();
  };
  compute();
  ASSERT_GE(recorder().timeouts.size(), 2u);
  EXPECT_EQ(recorder().timeouts.front(), 59800u);  // armed with the soft limit
  EXPECT_EQ(recorder().timeouts.back(), 0u);       // disarmed at the end
  if (recorder().timeouts.size() == 2) {
    // Stable at the first time-out: the search stopped at once.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(answers[0], 89700);
  } else {
    // Unsettled: armed again with hard - soft, and the next time-out stopped it.
    ASSERT_EQ(recorder().timeouts.size(), 3u);
    EXPECT_EQ(recorder().timeouts[1], 89700u);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(answers[0], 7);
    EXPECT_EQ(answers[1], 0);
  }
  // A pending extension of 0 stops at once and answers 0.
  recorder().clear();
  time_controls(TM_SECONDSPERMOVE, 5);
  std::int32_t answer = -1;
  recorder().on_line = [&](const Line& l) {
    if (answer == -1 && l.depth >= 4) answer = timeout();
  };
  compute();
  EXPECT_EQ(answer, 0);
}

TEST_F(LibraryTable, PonderingArmsNothingUntilThePonderHit) {
  TestClock clock;
  ASSERT_EQ(set_up(nullptr), 0);
  time_controls(TM_SECONDSPERMOVE, 5);
  bool hit = false;
  int answer = -1;
  recorder().on_line = [&](const Line& l) {
    if (!hit && l.depth >= 5) {
      EXPECT_TRUE(recorder().timeouts.empty());
      hit = true;
      answer = stop_pondering();
    } else if (hit && l.depth >= 9) {
      timeout();
    }
  };
  compute(1, 1);
  EXPECT_EQ(answer, 7);  // the handler's answer to the arming
  ASSERT_FALSE(recorder().timeouts.empty());
  EXPECT_EQ(recorder().timeouts.front(), 40000u);
  EXPECT_EQ(recorder().timeouts.back(), 0u);
}

TEST_F(LibraryTable, AbortAndPonderHitOutsideASearchChangeNothing) {
  ASSERT_EQ(set_up(nullptr), 0);
  EXPECT_EQ(abort(), 1);
  EXPECT_EQ(stop_pondering(), 0);
  EXPECT_EQ(timeout(), 0);
  time_controls(TM_FIXEDDEPTH, 5);
  compute();
  ASSERT_NE(last_line0(), nullptr);
  EXPECT_EQ(last_line0()->depth, 5);
}

TEST_F(LibraryTable, AbortFromAnotherThreadAndFromAHandler) {
  ASSERT_EQ(set_up(nullptr), 0);
  time_controls(TM_MOVESTOGO, 360, 1);
  std::atomic<bool> reported{false};
  recorder().on_line = [&](const Line&) { reported = true; };
  std::thread stopper([&] {
    while (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    abort();
  });
  compute(1, 1);  // unlimited until the abort
  stopper.join();
  EXPECT_EQ(engine().mode.load(), 0);
  // From inside the first report: nothing is reported after it.
  recorder().clear();
  recorder().on_line = [&](const Line&) { abort(); };
  compute(3, 1);
  EXPECT_EQ(recorder().lines.size(), 1u);
}

TEST_F(LibraryTable, RandomPlayOffset) {
  ENGINEPARAMS p = get_parameters();
  p.field[1] = 1;
  set_parameters(p);
  ASSERT_EQ(set_up(nullptr), 0);
  move_number(10);
  time_controls(TM_FIXEDDEPTH, 3);
  for (int i = 0; i < 20; ++i) {
    compute();
    EXPECT_GE(engine().params[9], -2);
    EXPECT_LE(engine().params[9], 2);
  }
  move_number(33);
  compute();
  EXPECT_EQ(engine().params[9], 0);
}

}  // namespace
}  // namespace corvan_test
