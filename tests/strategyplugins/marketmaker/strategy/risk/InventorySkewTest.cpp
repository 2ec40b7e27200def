// Inventory skew: both quotes move against the net position by the set
// share of the maximum spread, in whole ticks, at most the set share.
#include <gtest/gtest.h>

#include "risk/InventorySkew.h"

namespace risk {
namespace {

RiskSettings Skew(double share, int step, double maxShare) {
  RiskSettings s;
  s.skewShare = share;
  s.skewStep = step;
  s.skewMaxShare = maxShare;
  return s;
}

TEST(InventorySkew, ShiftByShareOfTheMaximumSpread) {
  struct Case {
    const char* name;
    int net;
    double expected;
  };
  // A quarter of the cap (0.04, tick 0.001) for every 10 contracts, at most
  // three quarters.
  const RiskSettings s = Skew(0.25, 10, 0.75);
  const Case cases[] = {
      {"flat", 0, 0.0},
      {"10 long: a quarter down", 10, -0.010},
      {"20 long: a half down", 20, -0.020},
      {"5 long: an eighth, whole ticks", 5, -0.005},
      {"10 short: a quarter up", -10, 0.010},
      {"100 long: capped at three quarters", 100, -0.030},
      {"100 short: capped", -100, 0.030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.expected, SkewShift(s, c.net, 0.04, 0.001), 1e-12);
  }
}

TEST(InventorySkew, ShiftIsAWholeNumberOfTicks) {
  // 7 long, a tenth per contract of 0.05 at tick 0.01: 0.035 rounds to 4 ticks.
  const double shift = SkewShift(Skew(0.1, 1, 1.0), 7, 0.05, 0.01);
  EXPECT_NEAR(-0.04, shift, 1e-12);
}

TEST(InventorySkew, NothingWithoutSkewCapOrTick) {
  EXPECT_EQ(0.0, SkewShift(RiskSettings(), 50, 0.04, 0.001));
  EXPECT_EQ(0.0, SkewShift(Skew(0.25, 10, 1.0), 50, 0.0, 0.001));
  EXPECT_EQ(0.0, SkewShift(Skew(0.25, 10, 1.0), 50, 0.04, 0.0));
}

TEST(InventorySkew, LongLowersBothQuotesAndKeepsTheSpread) {
  double buy = 0.200;
  double sale = 0.230;
  SkewQuotes(Skew(0.25, 10, 1.0), 20, 0.04, 0.001, &buy, &sale);
  EXPECT_NEAR(0.180, buy, 1e-12);
  EXPECT_NEAR(0.210, sale, 1e-12);
}

TEST(InventorySkew, AMissingSideStaysMissing) {
  double buy = -1.0;
  double sale = 0.230;
  SkewQuotes(Skew(0.25, 10, 1.0), -20, 0.04, 0.001, &buy, &sale);
  EXPECT_EQ(-1.0, buy);
  EXPECT_NEAR(0.250, sale, 1e-12);
}

}  // namespace
}  // namespace risk
