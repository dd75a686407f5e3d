// Threads: start, wait with and without time-out, waits after the end, and
// _endthread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace {

// _beginthread reports failure with -1, which as an unsigned value is the largest one.
constexpr std::uintptr_t kNoThread = static_cast<std::uintptr_t>(-1);

HANDLE as_handle(std::uintptr_t thread) { return reinterpret_cast<HANDLE>(thread); }

// Starts a thread; a failure to start fails the test.
HANDLE start(void (*body)(void*), void* arg, unsigned stack_size = 0) {
  // The check is an EXPECT, since an ASSERT cannot stand in a function that returns a value. After
  // a failure the caller still gets the -1 handle, and a wait on it has to fail.
  std::uintptr_t thread = _beginthread(body, stack_size, arg);
  EXPECT_NE(thread, kNoThread) << "stack size " << stack_size;
  return as_handle(thread);
}

// The wait has no limit, so a thread that never ends hangs the test.
bool ends(HANDLE thread) { return WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0; }

// A thread body that runs until the test lets it go.
struct Gate {
  // The flags are atomic because the test and its threads use them at once. A Gate lives on the
  // test's stack, so the test must see its threads finish with it before it returns.
  std::atomic<bool> started{false};
  std::atomic<bool> open{false};
  std::atomic<int> runs{0};
};

void wait_at_gate(void* raw) {
  auto* gate = static_cast<Gate*>(raw);
  // This is set before the loop, so a test that sees it knows the thread is running and has not
  // yet passed the gate.
  gate->started.store(true);
  while (!gate->open.load()) Sleep(1);
  gate->runs.fetch_add(1);
}

void run_once(void* raw) { static_cast<Gate*>(raw)->runs.fetch_add(1); }

// Uses a few kilobytes of stack, so a rounded-up small stack must hold it.
void use_stack(void* raw) {
  // volatile keeps the writes from being dropped, so the 4096 bytes of stack are really touched.
  // Byte 100 must read back as 100 for the run to count.
  volatile char buffer[4096];
  for (std::size_t i = 0; i < sizeof buffer; ++i) buffer[i] = static_cast<char>(i);
  static_cast<Gate*>(raw)->runs.fetch_add(buffer[100] == 100 ? 1 : 0);
}

struct EndFlags {
  std::atomic<bool> unwound{false};
  std::atomic<bool> went_on{false};
};

struct SetOnUnwind {
  EndFlags* flags;
  // The flag is set only by this destructor, so it shows that the stack was unwound and not just
  // abandoned.
  ~SetOnUnwind() { flags->unwound.store(true); }
};

void end_from_inside(EndFlags* flags) {
  SetOnUnwind guard{flags};
  // The call must not return: it leaves this frame and that of ends_early, so neither store to
  // went_on may run.
  _endthread();
  flags->went_on.store(true);
}

void ends_early(void* raw) {
  auto* flags = static_cast<EndFlags*>(raw);
  end_from_inside(flags);
  flags->went_on.store(true);
}

}  // namespace

TEST(Threads, WaitTimesOutWhileRunningAndSucceedsOnceEnded) {
  Gate gate;
  HANDLE thread = start(wait_at_gate, &gate);
  while (!gate.started.load()) Sleep(1);
  // A time-out of 0 only asks for the state, while 10 waits a little; with the gate closed both
  // must time out.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
  gate.open.store(true);
  EXPECT_TRUE(ends(thread));
  EXPECT_EQ(gate.runs.load(), 1);
  // The thread is gone and its resources reclaimed; the handle still answers.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ends(thread));
}

TEST(Threads, WaitOnThreadReapedByLaterStartSucceeds) {
  Gate first;
  HANDLE early = start(run_once, &first);
  while (first.runs.load() == 0) Sleep(1);
  // The count shows that the body ran, not that the thread has ended, so it gets a few
  // milliseconds to finish.
  Sleep(5);
  // Starting threads reclaims those that ended without being waited on.
  Gate later;
  std::vector<HANDLE> threads;
  for (int i = 0; i < 8; ++i) threads.push_back(start(run_once, &later));
  // This is the first wait on the early thread, so its handle must still answer after the later
  // starts.
  EXPECT_EQ(WaitForSingleObject(early, 0), WAIT_OBJECT_0);
  for (HANDLE thread : threads) EXPECT_TRUE(ends(thread));
  EXPECT_EQ(later.runs.load(), 8);
}

TEST(Threads, SeveralWaitersAllSeeTheEnd) {
  Gate gate;
  HANDLE thread = start(wait_at_gate, &gate);
  std::atomic<int> ended{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] { ended.fetch_add(ends(thread) ? 1 : 0); });
  // The pause lets the waiters block before the gate opens. One that comes late still succeeds, as
  // a wait after the end answers at once.
  Sleep(5);
  gate.open.store(true);
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(ended.load(), 4);
}

TEST(Threads, SmallStackSizesAreRoundedUp) {
  Gate gate;
  // Each thread is waited for before the next starts. The first two sizes could not hold
  // use_stack's 4096-byte buffer and its frame without rounding up.
  for (unsigned size : {1u, 4096u, 8192u, 100000u}) EXPECT_TRUE(ends(start(use_stack, &gate, size)));
  EXPECT_EQ(gate.runs.load(), 4);
}

TEST(Threads, EndthreadUnwindsAndEndsTheThread) {
  EndFlags flags;
  // The wait comes before the flags are read, so the thread has made all its stores by then.
  EXPECT_TRUE(ends(start(ends_early, &flags)));
  EXPECT_TRUE(flags.unwound.load());
  EXPECT_FALSE(flags.went_on.load());
}

TEST(Threads, BadRequestsFail) {
  EXPECT_EQ(_beginthread(nullptr, 0, nullptr), kNoThread);
  // Null, -1 and a number that belongs to no thread must answer WAIT_FAILED, which a caller can
  // tell from a time-out.
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(-1), 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7fffffff), 0), WAIT_FAILED);
}
