// Time to expiry from the trading database's yyyymmdd dates: calendar days
// over 365.
#include <cstdint>
#include <ostream>

#include <gtest/gtest.h>

#include "pricing/CalendarDays.h"

namespace {

// Checks the conversion of yyyymmdd numbers into day counts and years. A Span holds two such dates
// and the calendar days between them; the parameterized test passes the dates to YearsToExpiry and
// compares the result with those days over 365. Two plain tests pin DaysFromDateNumber to fixed
// days around 1970 and give both functions numbers they must refuse.
struct Span {
  std::int64_t from;
  std::int64_t to;
  double days;
};

void PrintTo(const Span& span, std::ostream* os) { *os << span.from << "-" << span.to; }

class HostPricingCalendarTest : public ::testing::TestWithParam<Span> {};

TEST_P(HostPricingCalendarTest, CountsCalendarDays) {
  // -99 lies outside the expected results, which run from -9/365 to 1, so a call that returns true
  // without storing a value still fails.
  double years = -99.0;
  ASSERT_TRUE(host::YearsToExpiry(GetParam().from, GetParam().to, &years));
  EXPECT_DOUBLE_EQ(GetParam().days / 365.0, years);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, HostPricingCalendarTest,
    ::testing::Values(Span{20251201, 20251201, 0},     // the exercise day itself
                      Span{20251201, 20251202, 1},
                      Span{20251226, 20260123, 28},    // over the year's end
                      Span{20240228, 20240301, 2},     // leap day
                      Span{20230228, 20230301, 1},
                      Span{21000228, 21000301, 1},     // 2100 is no leap year
                      Span{20000228, 20000301, 2},     // 2000 is one
                      Span{20250101, 20260101, 365},
                      Span{20251210, 20251201, -9}));  // already past

TEST(HostPricingCalendarTest, DaysCountFromTheUnixEpoch) {
  std::int64_t days = -1;
  ASSERT_TRUE(host::DaysFromDateNumber(19700101, &days));
  EXPECT_EQ(0, days);
  ASSERT_TRUE(host::DaysFromDateNumber(20000301, &days));
  EXPECT_EQ(11017, days);
  ASSERT_TRUE(host::DaysFromDateNumber(19000101, &days));
  EXPECT_EQ(-25567, days);
}

TEST(HostPricingCalendarTest, RefusesWhatIsNoDate) {
  // 20250229 fails just because 2025 is a common year. 18991231 is a real day, but lies right
  // below 19000101, which the test above accepts; 100000101 has a five-digit year.
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-20251201}, std::int64_t{20251301},
                           std::int64_t{20251200}, std::int64_t{20251232},
                           std::int64_t{20250229}, std::int64_t{21000229},
                           std::int64_t{18991231}, std::int64_t{100000101},
                           std::int64_t{2025121}, INT64_MAX}) {
    // A refused call must leave the caller's value alone, so both start at 7 and are compared
    // again afterwards.
    std::int64_t days = 7;
    double years = 7.0;
    EXPECT_FALSE(host::DaysFromDateNumber(bad, &days)) << bad;
    EXPECT_EQ(7, days);
    EXPECT_FALSE(host::YearsToExpiry(20251201, bad, &years)) << bad;
    EXPECT_FALSE(host::YearsToExpiry(bad, 20251201, &years)) << bad;
    EXPECT_EQ(7.0, years);
  }
}

}  // namespace
