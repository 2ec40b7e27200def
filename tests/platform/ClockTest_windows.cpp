/*
 * Compares the platform's local time conversion with what Windows itself reports, and checks that
 * it refuses bad input. The clock is read between two calls of GetLocalTime, so the comparison
 * holds only when both calls fall in the same second.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>

#include <windows.h>

namespace {

using platform::SystemClock;
using platform::ToLocalTime;

// Milliseconds are left out, since the two reads may differ in them and still bracket one value of
// NowSeconds.
bool SameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// Log records carry local time: the system's zone, as GetLocalTime has it.
TEST(PlatformClockWindows, LocalTimeIsTheSystems) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    SYSTEMTIME before;
    SYSTEMTIME after;
    ::GetLocalTime(&before);
    const int64_t now = SystemClock()->NowSeconds();
    ::GetLocalTime(&after);
    // With reads of 12:00:00 and 12:00:01, the clock's value could belong to either, so the
    // attempt is repeated.
    if (!SameSecond(before, after)) continue;  // A second ended in between.
    std::tm tm = {};
    ASSERT_TRUE(ToLocalTime(now, &tm));
    EXPECT_EQ(before.wYear, tm.tm_year + 1900);
    EXPECT_EQ(before.wMonth, tm.tm_mon + 1);
    EXPECT_EQ(before.wDay, tm.tm_mday);
    EXPECT_EQ(before.wHour, tm.tm_hour);
    EXPECT_EQ(before.wMinute, tm.tm_min);
    EXPECT_EQ(before.wSecond, tm.tm_sec);
    return;
  }
  FAIL() << "no two reads of the local time within one second";
}

TEST(PlatformClockWindows, RejectsWhatCannotBeConverted) {
  std::tm tm = {};
  EXPECT_FALSE(ToLocalTime(std::numeric_limits<int64_t>::max(), &tm));
  EXPECT_FALSE(ToLocalTime(0, nullptr));
}

}  // namespace
