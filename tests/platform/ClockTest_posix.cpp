/*
 * Checks that local time conversion follows the TZ variable as it stands at each call. The fixture
 * saves TZ before a test and puts it back after it, so the tests are free to rewrite it. Seconds
 * since 1970 go in, and the broken-down fields are compared one by one.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/environment.h"

namespace {

using platform::ToLocalTime;

// Sets TZ through the platform for one test and puts it back afterwards.
class PlatformLocalTime : public testing::Test {
 protected:
  void SetUp() override {
    had_tz_ = platform::ReadEnvironmentVariable("TZ", &saved_tz_);
  }
  // Runs even when an ASSERT ends the test early. A TZ that was unset is removed again, not
  // written back as an empty string.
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
  // So many seconds give a year too large for the int in tm_year.
  EXPECT_FALSE(ToLocalTime(std::numeric_limits<int64_t>::max(), &tm));
  EXPECT_FALSE(ToLocalTime(0, nullptr));
}

}  // namespace
