#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/environment.h"

namespace {

using platform::Clock;
using platform::CurrentClock;
using platform::ManualClock;
using platform::ScopedClock;
using platform::SystemClock;
using platform::ToLocalTime;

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

// Sets TZ through the platform for one test and puts it back afterwards.
class PlatformLocalTime : public testing::Test {
 protected:
  void SetUp() override {
    had_tz_ = platform::ReadEnvironmentVariable("TZ", &saved_tz_);
  }
  void TearDown() override {
    if (had_tz_) {
      platform::WriteEnvironmentVariable("TZ", saved_tz_);
    } else {
      platform::RemoveEnvironmentVariable("TZ");
    }
  }

 private:
  bool had_tz_ = false;
  std::string saved_tz_;
};

TEST_F(PlatformLocalTime, FollowsTheTimeZoneSetAtRunTime) {
  struct Case {
    const char* tz;
    int64_t seconds;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"UTC0", 0, 1970, 1, 1, 0, 0, 0},
      {"UTC0", 1700000000, 2023, 11, 14, 22, 13, 20},
      // The desk's zone, China standard time (UTC+8) without a zone file;
      // a change of TZ after the first conversion is followed.
      {"CST-8", 1700000000, 2023, 11, 15, 6, 13, 20},
      {"CST-8", 1704038400, 2024, 1, 1, 0, 0, 0},
      {"CST-8", 1704038399, 2023, 12, 31, 23, 59, 59},
      {"UTC0", 1704038400, 2023, 12, 31, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.seconds));
    ASSERT_TRUE(platform::WriteEnvironmentVariable("TZ", c.tz));
    std::tm tm = {};
    ASSERT_TRUE(ToLocalTime(c.seconds, &tm));
    EXPECT_EQ(c.year, tm.tm_year + 1900);
    EXPECT_EQ(c.month, tm.tm_mon + 1);
    EXPECT_EQ(c.day, tm.tm_mday);
    EXPECT_EQ(c.hour, tm.tm_hour);
    EXPECT_EQ(c.minute, tm.tm_min);
    EXPECT_EQ(c.second, tm.tm_sec);
  }
}

TEST_F(PlatformLocalTime, RejectsWhatCannotBeConverted) {
  ASSERT_TRUE(platform::WriteEnvironmentVariable("TZ", "UTC0"));
  std::tm tm = {};
  EXPECT_FALSE(ToLocalTime(std::numeric_limits<int64_t>::max(), &tm));
  EXPECT_FALSE(ToLocalTime(0, nullptr));
}

}  // namespace
