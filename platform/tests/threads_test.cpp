// Threads: start, wait with and without time-out, waits after the end, and
// _endthread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace {

HANDLE as_handle(std::uintptr_t thread) { return reinterpret_cast<HANDLE>(thread); }

// A thread body that runs until the test lets it go.
struct Gate {
  std::atomic<bool> started{false};
  std::atomic<bool> open{false};
  std::atomic<int> runs{0};
};

void wait_at_gate(void* raw) {
  auto* gate = static_cast<Gate*>(raw);
  gate->started.store(true);
  while (!gate->open.load()) Sleep(1);
  gate->runs.fetch_add(1);
}

void run_once(void* raw) { static_cast<Gate*>(raw)->runs.fetch_add(1); }

// Uses a few kilobytes of stack, so a rounded-up small stack must hold it.
void use_stack(void* raw) {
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
  ~SetOnUnwind() { flags->unwound.store(true); }
};

void end_from_inside(EndFlags* flags) {
  SetOnUnwind guard{flags};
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
  std::uintptr_t thread = _beginthread(wait_at_gate, 0, &gate);
  ASSERT_NE(thread, static_cast<std::uintptr_t>(-1));
  while (!gate.started.load()) Sleep(1);
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), 10), WAIT_TIMEOUT);
  gate.open.store(true);
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.runs.load(), 1);
  // The thread is gone and its resources reclaimed; the handle still answers.
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), INFINITE), WAIT_OBJECT_0);
}

TEST(Threads, WaitOnThreadReapedByLaterStartSucceeds) {
  Gate first;
  std::uintptr_t early = _beginthread(run_once, 0, &first);
  ASSERT_NE(early, static_cast<std::uintptr_t>(-1));
  while (first.runs.load() == 0) Sleep(1);
  Sleep(5);
  // Starting threads reclaims those that ended without being waited on.
  Gate later;
  std::vector<std::uintptr_t> threads;
  for (int i = 0; i < 8; ++i) threads.push_back(_beginthread(run_once, 0, &later));
  EXPECT_EQ(WaitForSingleObject(as_handle(early), 0), WAIT_OBJECT_0);
  for (std::uintptr_t thread : threads) {
    ASSERT_NE(thread, static_cast<std::uintptr_t>(-1));
    EXPECT_EQ(WaitForSingleObject(as_handle(thread), INFINITE), WAIT_OBJECT_0);
  }
  EXPECT_EQ(later.runs.load(), 8);
}

TEST(Threads, SeveralWaitersAllSeeTheEnd) {
  Gate gate;
  std::uintptr_t thread = _beginthread(wait_at_gate, 0, &gate);
  ASSERT_NE(thread, static_cast<std::uintptr_t>(-1));
  std::atomic<int> ended{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(as_handle(thread), INFINITE) == WAIT_OBJECT_0) ended.fetch_add(1);
    });
  Sleep(5);
  gate.open.store(true);
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(ended.load(), 4);
}

TEST(Threads, SmallStackSizesAreRoundedUp) {
  Gate gate;
  for (unsigned size : {1u, 4096u, 8192u, 100000u}) {
    std::uintptr_t thread = _beginthread(use_stack, size, &gate);
    ASSERT_NE(thread, static_cast<std::uintptr_t>(-1)) << size;
    EXPECT_EQ(WaitForSingleObject(as_handle(thread), INFINITE), WAIT_OBJECT_0);
  }
  EXPECT_EQ(gate.runs.load(), 4);
}

TEST(Threads, EndthreadUnwindsAndEndsTheThread) {
  EndFlags flags;
  std::uintptr_t thread = _beginthread(ends_early, 0, &flags);
  ASSERT_NE(thread, static_cast<std::uintptr_t>(-1));
  EXPECT_EQ(WaitForSingleObject(as_handle(thread), INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(flags.unwound.load());
  EXPECT_FALSE(flags.went_on.load());
}

TEST(Threads, BadRequestsFail) {
  EXPECT_EQ(_beginthread(nullptr, 0, nullptr), static_cast<std::uintptr_t>(-1));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(-1), 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7fffffff), 0), WAIT_FAILED);
}
