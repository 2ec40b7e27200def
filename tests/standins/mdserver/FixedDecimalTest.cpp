// The reply's number texts: byte for byte what printf writes.
#include "format/FixedDecimal.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// The reference text. The buffer must hold the longest value tested: DBL_MAX has 309 digits before
// the point, so nine decimals make 319 characters and the terminator comes on top.
std::string Printf(double value, int decimals) {
  char text[mdserver::kMaxFixedText];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[mdserver::kMaxFixedText];
  const int length = mdserver::FormatFixed(value, decimals, text);
  // Built from the returned length, so a wrong length shows up as a mismatch and no terminator is
  // relied on.
  return std::string(text, static_cast<std::size_t>(length));
}

// The list covers ties, signs and extremes. With no decimals 1.5 and 2.5 both give "2", as exact
// ties go to the even digit; 2.675 with two decimals gives "2.67", because the stored double lies
// just below the tie. Negative zero keeps its sign.
TEST(MdServerFixedDecimalTest, EdgesAreWrittenAsPrintfWritesThem) {
  const double values[] = {
      0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 0.00005, 0.00015, 0.99995,
      -0.00001, 1e-300, DBL_MIN, 4.9e-324, 0.1, 0.7, 2.675, 1.005, 123456.78905,
      8589934591.99995, 8589934592.0, -8589934592.0, 1e15, 1e300, DBL_MAX,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), 10461.92, 11690.0, 0.8949, 999.99995};
  for (double value : values) {
    for (int decimals : {0, 1, 2, 3, 4, 9}) {
      EXPECT_EQ(Printf(value, decimals), Fixed(value, decimals)) << value << " " << decimals;
    }
  }
}

TEST(MdServerFixedDecimalTest, RandomPricesAndTiesMatchPrintf) {
  // The fixed seed repeats the same values in each run, so a mismatch can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> price(-20000.0, 20000.0);
  for (int i = 0; i < 300000; ++i) {
    // Prices, prices on the grid of four decimals and exact binary halves
    // of the last decimal (the ties printf rounds to even).
    double value = price(random);
    if (i % 3 == 1) value = std::round(value * 1e4) / 1e4;
    // Rounds to a multiple of 1/1024, which a double holds exactly. For example 0.125 is 128/1024
    // and a true tie at two decimals, which a random price would hardly ever hit.
    if (i % 3 == 2) value = std::ldexp(std::round(std::ldexp(value, 10)), -10);
    const int decimals = static_cast<int>(random() % 5);
    ASSERT_EQ(Printf(value, decimals), Fixed(value, decimals)) << value << " " << decimals;
  }
}

TEST(MdServerFixedDecimalTest, IntegersAreWrittenAsPercentD) {
  // The smallest value is written as a subtraction because 2147483648 does not fit an int. It is
  // also the one value whose negation overflows, so a formatter cannot simply flip the sign.
  const std::int32_t values[] = {0, 7, -7, 10, 99, 100, 12345, -120, 2147483647,
                                 -2147483647 - 1};
  for (std::int32_t value : values) {
    // The longest text, "-2147483648", takes 11 characters.
    char text[16];
    const int length = mdserver::FormatInt(value, text);
    EXPECT_EQ(std::to_string(value), std::string(text, static_cast<std::size_t>(length)));
  }
}

}  // namespace
