// Far pointers, the 16-bit lock, and calls through thunk tables: a call down
// holds the lock, a call up gives it up, and a thread waiting for the lock
// gets it whenever the 16-bit side calls up.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thunk.h"

namespace {

using platform::FarPtr;
using platform::Win16Lock;

TEST(FarPointers, MapToTheAddressHalvesAndBack) {
  static int object;
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&object));
  FarPtr mapped = platform::MapLS(&object);
  EXPECT_EQ(mapped.offset, address & 0xffffu);
  EXPECT_EQ(mapped.segment, address >> 16);
  EXPECT_EQ(platform::MapSL(mapped), &object);
  EXPECT_TRUE(platform::is_null(platform::MapLS(nullptr)));
  EXPECT_EQ(platform::MapSL(FarPtr{0, 0}), nullptr);
}

TEST(Win16Lock, IsTakenAgainByItsHolderAndFreedByTheLastLeave) {
  Win16Lock lock;
  EXPECT_FALSE(lock.held_by_caller());
  lock.enter();
  lock.enter();
  EXPECT_TRUE(lock.held_by_caller());
  lock.leave();
  EXPECT_TRUE(lock.held_by_caller());
  lock.leave();
  EXPECT_FALSE(lock.held_by_caller());
  // Leaving or releasing a lock one does not hold changes nothing.
  lock.leave();
  EXPECT_EQ(lock.release_all(), 0);
  lock.restore(0);
  EXPECT_FALSE(lock.held_by_caller());
}

// The holder gives the lock up for a call up and asks for it again: a
// thread that was waiting gets it in between, however briefly it was free.
TEST(Win16Lock, AWaitingThreadGetsInWhileTheHolderCallsUp) {
  Win16Lock lock;
  lock.enter();
  lock.enter();
  std::atomic<bool> other_inside{false};
  std::thread other([&] {
    lock.enter();
    other_inside = true;
    lock.leave();
  });
  while (lock.waiters() == 0) std::this_thread::yield();
  EXPECT_FALSE(other_inside.load()) << "the other thread got in while the lock was held";
  const int levels = lock.release_all();
  EXPECT_EQ(levels, 2);
  lock.restore(levels);
  EXPECT_TRUE(other_inside.load()) << "the holder took the lock back before the waiting thread had it";
  EXPECT_TRUE(lock.held_by_caller());
  lock.leave();
  EXPECT_TRUE(lock.held_by_caller()) << "restore gives back every level";
  lock.leave();
  EXPECT_FALSE(lock.held_by_caller());
  other.join();
}

// Slot functions of two hand-connected tables: the 16-bit one calls up.
platform::ThunkData16* g_up16 = nullptr;
bool g_held_down = false;
bool g_held_up = true;

int WINAPI up_slot(int value) {
  g_held_up = platform::win16_lock().held_by_caller();
  return value + 1;
}

std::int16_t FAR_PASCAL down_slot(std::int16_t value) {
  g_held_down = platform::win16_lock().held_by_caller();
  return static_cast<std::int16_t>(10 * platform::call32<int(WINAPI*)(int)>(*g_up16, 0, static_cast<int>(value)));
}

TEST(ThunkCalls, DownHoldsTheLockAndUpGivesItUp) {
  const platform::ThunkSlot down_slots[] = {platform::thunk_slot(&down_slot)};
  const platform::ThunkSlot up_slots[] = {platform::thunk_slot(&up_slot)};
  platform::ThunkData32 down32 = platform::thunk_half32(1, "down16");
  platform::ThunkData16 down16 = platform::thunk_half16(1, "down32", down_slots);
  platform::ThunkData32 up32 = platform::thunk_half32(1, "up16", up_slots);
  platform::ThunkData16 up16 = platform::thunk_half16(1, "up32");
  using DownFn = std::int16_t(FAR_PASCAL*)(std::int16_t);

  // Not connected: nothing is called, the answer is zero.
  EXPECT_EQ(platform::call16<DownFn>(down32, 0, std::int16_t{4}), 0);
  EXPECT_EQ((platform::call32<int(WINAPI*)(int)>(up16, 0, 4)), 0);

  down32.peer = &down16;
  down32.lock = &platform::win16_lock();
  up16.peer = &up32;
  up32.lock = &platform::win16_lock();
  g_up16 = &up16;
  EXPECT_EQ(platform::call16<DownFn>(down32, 0, std::int16_t{4}), 50);
  EXPECT_TRUE(g_held_down) << "a call down runs under the lock";
  EXPECT_FALSE(g_held_up) << "a call up runs without it";
  EXPECT_FALSE(platform::win16_lock().held_by_caller());
  // A slot beyond the table is no call.
  EXPECT_EQ(platform::call16<DownFn>(down32, 1, std::int16_t{4}), 0);
}

TEST(ThunkConnect, FailsCleanlyWithoutTheOtherSide) {
  platform::ThunkData32 half32 = platform::thunk_half32(2, "NO_SUCH_HALF");
  platform::ThunkData16 half16 = platform::thunk_half16(2, "no_such_half");
  EXPECT_FALSE(ThunkConnect32(&half32, "no such folder/no such library.dll", "self.eng", nullptr, DLL_PROCESS_ATTACH));
  EXPECT_EQ(half32.peer, nullptr);
  EXPECT_FALSE(ThunkConnect16(&half16, "no such folder/no such module.eng", "self.dll", nullptr, DLL_PROCESS_ATTACH));
  EXPECT_EQ(half16.peer, nullptr);
  EXPECT_FALSE(ThunkConnect32(nullptr, "a", "b", nullptr, DLL_PROCESS_ATTACH));
  // Thread reasons and releasing what is not connected change nothing.
  for (DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    EXPECT_TRUE(ThunkConnect32(&half32, "a", "b", nullptr, reason));
    EXPECT_TRUE(ThunkConnect16(&half16, "a", "b", nullptr, reason));
  }
}

}  // namespace
