// The kill switch: each cause stops the scheme and, as set, lets it resume
// when the cause is gone or only on a restart.
#include <gtest/gtest.h>

#include "risk/KillSwitch.h"

namespace risk {
namespace {

TEST(KillSwitch, MarketDataUnchangedForTheSetTimeStopsAndAChangeResumes) {
  RiskSettings s;
  s.staleSeconds = 10;
  KillSwitch k(s);
  k.ObserveMarketData(100, true, 1);
  EXPECT_FALSE(k.Evaluate(100).stopped);
  k.ObserveMarketData(109, true, 1);
  EXPECT_FALSE(k.Evaluate(109).stopped);
  k.ObserveMarketData(110, true, 1);
  const SwitchChange stop = k.Evaluate(110);
  EXPECT_TRUE(stop.stopped);
  EXPECT_EQ(StopCause::kMarketData, stop.cause);
  EXPECT_TRUE(k.stopped());
  // Still stopped, told once.
  EXPECT_FALSE(k.Evaluate(111).stopped);
  k.ObserveMarketData(112, true, 2);
  const SwitchChange resume = k.Evaluate(112);
  EXPECT_TRUE(resume.resumed);
  EXPECT_FALSE(k.stopped());
}

TEST(KillSwitch, MarketDataFailingForTheSetTimeStops) {
  RiskSettings s;
  s.staleSeconds = 10;
  KillSwitch k(s);
  k.ObserveMarketData(100, true, 1);
  k.ObserveMarketData(105, false, 0);
  EXPECT_FALSE(k.Evaluate(105).stopped);
  k.ObserveMarketData(110, false, 0);
  EXPECT_EQ(StopCause::kMarketData, k.Evaluate(110).cause);
}

TEST(KillSwitch, NothingToWatchCountsAsFresh) {
  RiskSettings s;
  s.staleSeconds = 10;
  KillSwitch k(s);
  k.ObserveMarketData(100, true, 1);
  k.ObserveNothingToWatch(108);
  k.ObserveMarketData(115, true, 1);
  EXPECT_FALSE(k.Evaluate(115).stopped);
}

TEST(KillSwitch, LossFromTheDaysStart) {
  RiskSettings s;
  s.lossFromStart = 100.0;
  KillSwitch k(s);
  k.ObserveMarkToMarket(-100.0);
  EXPECT_FALSE(k.Evaluate(1).stopped);  // at the limit, not past it
  k.ObserveMarkToMarket(-100.5);
  EXPECT_EQ(StopCause::kLossFromStart, k.Evaluate(2).cause);
  k.ObserveMarkToMarket(-50.0);
  EXPECT_TRUE(k.Evaluate(3).resumed);
}

TEST(KillSwitch, AGainGivenBackCountsFromTheDaysBest) {
  RiskSettings s;
  s.lossFromBest = 100.0;
  KillSwitch k(s);
  k.ObserveMarkToMarket(250.0);
  EXPECT_FALSE(k.Evaluate(1).stopped);
  k.ObserveMarkToMarket(160.0);  // 90 given back
  EXPECT_FALSE(k.Evaluate(2).stopped);
  k.ObserveMarkToMarket(140.0);  // 110 given back, still a gain on the day
  const SwitchChange stop = k.Evaluate(3);
  EXPECT_TRUE(stop.stopped);
  EXPECT_EQ(StopCause::kLossFromBest, stop.cause);
  EXPECT_DOUBLE_EQ(250.0, k.best());
}

TEST(KillSwitch, RefusalsInARowStopForThePause) {
  RiskSettings s;
  s.refusedInRow = 3;
  s.refusedPause = 30;
  KillSwitch k(s);
  k.ObserveRefusedInRow(10, 2);
  EXPECT_FALSE(k.Evaluate(10).stopped);
  k.ObserveRefusedInRow(11, 3);
  EXPECT_EQ(StopCause::kRefused, k.Evaluate(11).cause);
  EXPECT_FALSE(k.Evaluate(40).resumed);  // 29 s after the last refusal
  EXPECT_TRUE(k.Evaluate(41).resumed);
  // The next refusal of the streak stops it again; an accepted order ends it.
  k.ObserveRefusedInRow(45, 4);
  EXPECT_TRUE(k.Evaluate(45).stopped);
  k.ObserveRefusedInRow(80, 0);
  EXPECT_TRUE(k.Evaluate(80).resumed);
}

TEST(KillSwitch, ResumeOnlyOnRestartTellsOnceThatTheCauseIsGone) {
  RiskSettings s;
  s.lossFromStart = 100.0;
  s.resumeOnRestart = 1;
  KillSwitch k(s);
  k.ObserveMarkToMarket(-200.0);
  EXPECT_TRUE(k.Evaluate(1).stopped);
  k.ObserveMarkToMarket(0.0);
  const SwitchChange gone = k.Evaluate(2);
  EXPECT_FALSE(gone.resumed);
  EXPECT_TRUE(gone.awaitsRestart);
  EXPECT_TRUE(k.stopped());
  EXPECT_FALSE(k.Evaluate(3).awaitsRestart);
  EXPECT_TRUE(k.stopped());
  // A restart is a new switch.
  KillSwitch restarted(s);
  EXPECT_FALSE(restarted.stopped());
}

TEST(KillSwitch, FaultySettingsStopForGood) {
  RiskSettings s;
  s.staleSeconds = 10;
  KillSwitch k(s);
  k.StopForSettings();
  k.ObserveMarketData(1, true, 1);
  EXPECT_FALSE(k.Evaluate(1).resumed);
  EXPECT_EQ(StopCause::kSettings, k.cause());
}

TEST(KillSwitch, OffCausesNeverStop) {
  KillSwitch k{RiskSettings()};
  k.ObserveMarketData(0, false, 0);
  k.ObserveMarkToMarket(-1e12);
  k.ObserveRefusedInRow(0, 1000);
  EXPECT_FALSE(k.Evaluate(1000000).stopped);
}

}  // namespace
}  // namespace risk
