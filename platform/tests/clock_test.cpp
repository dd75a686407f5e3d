// The clock, its test source, and the small run-time services.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"

namespace {

// The context pointer is the address of the caller's variable, so a test moves the time by writing
// that variable, with no further call.
DWORD read_value(void* ctx) { return *static_cast<DWORD*>(ctx); }

// Restores the system clock however a test ends.
struct TestClock {
  DWORD now = 0;
  // The address of now is registered, not its value, so the source must be taken back before this
  // object dies; the destructor does that by passing null.
  TestClock() { platform::set_tick_source(read_value, &now); }
  ~TestClock() { platform::set_tick_source(nullptr, nullptr); }
};

}  // namespace

TEST(Clock, TestSourceDrivesTickCountAndWallClock) {
  {
    TestClock clock;
    // The last value lies 16 below the 32-bit wrap. The wall clock answers a long, so the cast
    // compares its low 32 bits whatever its sign or width.
    for (DWORD value : {0u, 1234u, 0xfffffff0u}) {
      clock.now = value;
      EXPECT_EQ(GetTickCount(), value);
      EXPECT_EQ(static_cast<DWORD>(platform::wall_clock_ms()), value);
    }
  }
  // Back on the system clock: time moves on from the real counter again.
  DWORD ticks = GetTickCount();
  long wall = platform::wall_clock_ms();
  Sleep(20);
  // Unsigned subtraction cut to DWORD stays right if the counter wraps between the two reads: from
  // 0xfffffff0 to 0x10 it gives 32.
  EXPECT_GE(static_cast<DWORD>(GetTickCount() - ticks), 20u);
  EXPECT_GE(platform::wall_clock_ms() - wall, 20);
  EXPECT_GE(wall, 0);
}

TEST(RunTime, CaseConversionTouchesOnlyAsciiLetters) {
  struct Case {
    const char* text;
    const char* lower;
    const char* upper;
  };
  // The third row holds the direct neighbours of A-Z and a-z, which a range test that is off by
  // one would change. The last row holds bytes above 0x7f, which must stay even where a code page
  // pairs them as letters.
  const Case cases[] = {
      {"C:\\Eng\\Tarvik 07.ENG", "c:\\eng\\tarvik 07.eng", "C:\\ENG\\TARVIK 07.ENG"},
      {"", "", ""},
      {"az@[`{AZ09", "az@[`{az09", "AZ@[`{AZ09"},
      {"\xc4\xe4x", "\xc4\xe4x", "\xc4\xe4X"},
  };
  for (const Case& c : cases) {
    std::string lower = c.text, upper = c.text;
    // The conversion works in place and answers its own argument, so the pointers are compared
    // before the text.
    EXPECT_EQ(_strlwr(lower.data()), lower.data());
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(_strupr(upper.data()), upper.data());
    EXPECT_EQ(upper, c.upper);
  }
  EXPECT_EQ(_strlwr(nullptr), nullptr);
  EXPECT_EQ(_strupr(nullptr), nullptr);
}

TEST(RunTime, InterlockedExchangeAnswersTheOldValue) {
  volatile LONG flag = 5;
  EXPECT_EQ(InterlockedExchange(&flag, -1), 5);
  EXPECT_EQ(InterlockedExchange(&flag, 0), -1);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(DisableThreadLibraryCalls(nullptr));
}
