/*
 * Pins the tolerance of the price comparisons and of the guarded division from both sides: a
 * difference or divisor of 5e-10 counts as zero, one of 2e-9 does not.
 */
#include "strategy/PriceCompare.h"

#include <gtest/gtest.h>

namespace {

// Exactly one of the three flags is true in each row; the expected "or equal" results are derived
// from them.
struct CompareCase {
  double a;
  double b;
  bool equal;
  bool less;
  bool greater;
};

TEST(StrategyPriceCompareTest, ComparesWithinOneBillionth) {
  // In binary 0.1 + 0.2 comes out slightly above 0.3, so an exact comparison would fail the first
  // two rows.
  const CompareCase cases[] = {
      {0.1 + 0.2, 0.3, true, false, false},
      {0.3, 0.1 + 0.2, true, false, false},
      {1.0, 1.0 + 5e-10, true, false, false},
      {1.0, 1.0 + 2e-9, false, true, false},
      {1.0 + 2e-9, 1.0, false, false, true},
      {0.0, 5e-10, true, false, false},
      {-0.0001, 0.0, false, true, false},
      {0.1235, 0.1240, false, true, false},
      {3.1, 3.0, false, false, true},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(c.equal, PriceEqual(c.a, c.b));
    EXPECT_EQ(c.less, PriceLess(c.a, c.b));
    EXPECT_EQ(c.greater, PriceGreater(c.a, c.b));
    EXPECT_EQ(c.equal || c.less, PriceLessOrEqual(c.a, c.b));
    EXPECT_EQ(c.equal || c.greater, PriceGreaterOrEqual(c.a, c.b));
  }
}

TEST(StrategyPriceCompareTest, GuardedDivisionIsZeroForANearZeroDivisor) {
  EXPECT_DOUBLE_EQ(2.5, GuardedDivide(1.0, 0.4));
  EXPECT_DOUBLE_EQ(0.0, GuardedDivide(1.0, 0.0));
  EXPECT_DOUBLE_EQ(0.0, GuardedDivide(1.0, 5e-10));
  // The sign of a tiny divisor must not matter, so a plain "less than" test without the absolute
  // value would not do.
  EXPECT_DOUBLE_EQ(0.0, GuardedDivide(1.0, -5e-10));
  EXPECT_DOUBLE_EQ(1.0 / 2e-9, GuardedDivide(1.0, 2e-9));
}

}  // namespace
