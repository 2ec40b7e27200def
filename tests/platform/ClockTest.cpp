#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "SystemProbe.h"

namespace {

using platform::Clock;
using platform::CurrentClock;
using platform::ManualClock;
using platform::ScopedClock;
using platform::SystemClock;
using platform_test::SystemTickCount;

TEST(PlatformClock, ManualClockMovesOnlyWhenTold) {
  ManualClock clock(1700000000, 5000);
  EXPECT_EQ(1700000000, clock.NowSeconds());
  EXPECT_EQ(INT64_C(1700000000000000), clock.NowMicros());
  EXPECT_EQ(5000u, clock.TickCount());

  clock.AdvanceMilliseconds(1500);
  EXPECT_EQ(1700000001, clock.NowSeconds());
  EXPECT_EQ(INT64_C(1700000001500000), clock.NowMicros());
  EXPECT_EQ(6500u, clock.TickCount());

  clock.SleepMilliseconds(500);  // Sleeping is advancing.
  EXPECT_EQ(1700000002, clock.NowSeconds());
  EXPECT_EQ(7000u, clock.TickCount());

  clock.AdvanceSeconds(10);
  EXPECT_EQ(1700000012, clock.NowSeconds());
  EXPECT_EQ(17000u, clock.TickCount());

  clock.SetSeconds(1800000000);
  EXPECT_EQ(1800000000, clock.NowSeconds());
  EXPECT_EQ(17000u, clock.TickCount());  // The tick count is apart.
}

TEST(PlatformClock, ManualTickCountWrapsAt32Bits) {
  ManualClock clock;
  clock.SetTickCount(0xFFFFFFF0u);
  clock.AdvanceMilliseconds(0x20);
  EXPECT_EQ(0x10u, clock.TickCount());
  // Elapsed time by unsigned difference survives the wrap.
  EXPECT_EQ(0x20u, clock.TickCount() - 0xFFFFFFF0u);
}

TEST(PlatformClock, ScopedClockInstallsAndRestores) {
  Clock* system = SystemClock();
  ASSERT_EQ(system, CurrentClock());
  ManualClock outer_clock(100);
  ManualClock inner_clock(200);
  {
    ScopedClock outer(&outer_clock);
    EXPECT_EQ(&outer_clock, CurrentClock());
    EXPECT_EQ(100, CurrentClock()->NowSeconds());
    {
      ScopedClock inner(&inner_clock);
      EXPECT_EQ(&inner_clock, CurrentClock());
      CurrentClock()->SleepMilliseconds(2000);
      EXPECT_EQ(202, inner_clock.NowSeconds());
    }
    EXPECT_EQ(&outer_clock, CurrentClock());
  }
  EXPECT_EQ(system, CurrentClock());
  EXPECT_EQ(nullptr, platform::SetClockForTesting(nullptr));
  EXPECT_EQ(system, CurrentClock());
}

TEST(PlatformClock, SystemClockIsSane) {
  Clock* clock = SystemClock();
  const int64_t seconds = clock->NowSeconds();
  const int64_t micros = clock->NowMicros();
  const uint32_t first_tick = clock->TickCount();
  const uint32_t second_tick = clock->TickCount();
  EXPECT_GT(seconds, 1600000000);  // After September 2020.
  EXPECT_LE(seconds, micros / 1000000);
  EXPECT_LE(micros / 1000000 - seconds, 1);
  // The tick count goes forward (modulo 2^32) between two reads.
  EXPECT_LT(static_cast<uint32_t>(second_tick - first_tick), 1000u);
}

// The tick count is the system's millisecond counter itself, read at the
// moment of the call.
TEST(PlatformClock, TickCountIsTheSystemsCounter) {
  const uint32_t before = SystemTickCount();
  const uint32_t tick = SystemClock()->TickCount();
  const uint32_t after = SystemTickCount();
  // before <= tick <= after, modulo 2^32.
  EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before))
      << before << " " << tick << " " << after;
}

TEST(PlatformClock, TickCountMovesOnAcrossASleep) {
  Clock* clock = SystemClock();
  const uint32_t start = clock->TickCount();
  clock->SleepMilliseconds(100);
  const uint32_t elapsed = clock->TickCount() - start;
  // Windows' counter moves in steps of up to 16 ms.
  EXPECT_GE(elapsed, 100u - 16u);
  // Forward, not a step back read as a huge unsigned difference.
  EXPECT_LT(elapsed, 600000u);
}

}  // namespace
