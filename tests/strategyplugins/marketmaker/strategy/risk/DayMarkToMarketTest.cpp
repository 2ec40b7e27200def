// The day's mark-to-market result from positions, mids and the quotes sent.
#include <gtest/gtest.h>

#include "risk/DayMarkToMarket.h"

namespace risk {
namespace {

TEST(DayMarkToMarket, TheStartIsZeroAndItsPositionIsMarked) {
  DayMarkToMarket m;
  m.Observe("C1", 10, 0.20);
  EXPECT_DOUBLE_EQ(0.0, m.Result());
  m.Observe("C1", 10, 0.25);  // the start's 10 gained 0.05 each
  EXPECT_NEAR(0.5, m.Result(), 1e-12);
}

TEST(DayMarkToMarket, ATradeIsTakenAtTheLastQuoteOfItsSide) {
  DayMarkToMarket m;
  m.Observe("C1", 0, 0.20);
  m.RecordQuotes("C1", 0.19, 0.21);
  m.Observe("C1", 4, 0.20);  // bought 4 at 0.19: 0.01 each against the mid
  EXPECT_NEAR(0.04, m.Result(), 1e-12);
  m.RecordQuotes("C1", 0.17, 0.19);
  m.Observe("C1", 1, 0.18);  // sold 3 at 0.19; 1 left, marked at 0.18
  // cash -0.76 + 0.57, position 0.18
  EXPECT_NEAR(-0.76 + 0.57 + 0.18, m.Result(), 1e-12);
}

TEST(DayMarkToMarket, AMissingQuoteKeepsTheLastMark) {
  DayMarkToMarket m;
  m.Observe("C1", -5, 0.30);
  m.Observe("C1", -5, 0.0);
  EXPECT_DOUBLE_EQ(0.0, m.Result());
  m.Observe("C1", -5, 0.40);  // short 5 lost 0.10 each
  EXPECT_NEAR(-0.5, m.Result(), 1e-12);
}

TEST(DayMarkToMarket, OptionsAddUp) {
  DayMarkToMarket m;
  m.Observe("C1", 1, 1.0);
  m.Observe("P1", -1, 1.0);
  m.Observe("C1", 1, 1.5);
  m.Observe("P1", -1, 1.2);
  EXPECT_NEAR(0.5 - 0.2, m.Result(), 1e-12);
}

}  // namespace
}  // namespace risk
