// Reading the risk tags of a scheme's parameter text.
#include <string>

#include <gtest/gtest.h>

#include "risk/RiskSettings.h"

namespace risk {
namespace {

// Each test hands one short text to ReadRiskSettings and checks the three parts of the result:
// whether any risk tag was present, the list of faults and the settings themselves. The texts go
// from no risk tag, through the full set and a lone tag, to single faulty values. The tests share
// no state, so their order does not matter.
TEST(RiskSettings, ATextWithoutRiskTagsSetsNothing) {
  const RiskSettingsRead read =
      ReadRiskSettings("<BuyAmount>10</BuyAmount><SaleAmount>10</SaleAmount>");
  EXPECT_FALSE(read.present);
  EXPECT_TRUE(read.faults.empty());
  EXPECT_FALSE(read.settings.SkewOn());
  EXPECT_FALSE(read.settings.LimitsOn());
  EXPECT_FALSE(read.settings.KillSwitchOn());
}

// The step, maximum share, refusal pause and restart flag are given values other than their
// defaults (1, 1.0, 60 and 0), so a tag that was skipped would show up here.
TEST(RiskSettings, EveryTagIsReadBesideTheStrategysOwn) {
  const RiskSettingsRead read = ReadRiskSettings(
      "<BuyAmount>10</BuyAmount><RiskSkewShare>0.25</RiskSkewShare><RiskSkewStep>10</RiskSkewStep>"
      "<RiskSkewMaxShare>0.75</RiskSkewMaxShare><RiskPositionLimit>30</RiskPositionLimit>"
      "<RiskPositionFromStart>1</RiskPositionFromStart><RiskDeltaLimit>50.5</RiskDeltaLimit>"
      "<RiskVegaLimit>2</RiskVegaLimit><RiskStaleSeconds>15</RiskStaleSeconds>"
      "<RiskLossFromStart>3000</RiskLossFromStart><RiskLossFromBest>1500</RiskLossFromBest>"
      "<RiskRefusedInRow>5</RiskRefusedInRow><RiskRefusedPause>120</RiskRefusedPause>"
      "<RiskResumeOnRestart>1</RiskResumeOnRestart>");
  ASSERT_TRUE(read.present);
  EXPECT_TRUE(read.faults.empty());
  const RiskSettings& s = read.settings;
  EXPECT_DOUBLE_EQ(0.25, s.skewShare);
  EXPECT_EQ(10, s.skewStep);
  EXPECT_DOUBLE_EQ(0.75, s.skewMaxShare);
  EXPECT_EQ(30, s.positionLimit);
  EXPECT_EQ(1, s.positionFromStart);
  EXPECT_DOUBLE_EQ(50.5, s.deltaLimit);
  EXPECT_DOUBLE_EQ(2.0, s.vegaLimit);
  EXPECT_EQ(15, s.staleSeconds);
  EXPECT_DOUBLE_EQ(3000.0, s.lossFromStart);
  EXPECT_DOUBLE_EQ(1500.0, s.lossFromBest);
  EXPECT_EQ(5, s.refusedInRow);
  EXPECT_EQ(120, s.refusedPause);
  EXPECT_EQ(1, s.resumeOnRestart);
  EXPECT_TRUE(s.SkewOn() && s.LimitsOn() && s.KillSwitchOn());
}

TEST(RiskSettings, DefaultsWhereATagIsMissing) {
  // The blanks around the number are deliberate: " 30 " must read as 30 without a fault.
  const RiskSettingsRead read = ReadRiskSettings("<RiskPositionLimit> 30 </RiskPositionLimit>");
  ASSERT_TRUE(read.present);
  EXPECT_TRUE(read.faults.empty());
  EXPECT_EQ(30, read.settings.positionLimit);
  EXPECT_EQ(1, read.settings.skewStep);
  EXPECT_DOUBLE_EQ(1.0, read.settings.skewMaxShare);
  EXPECT_EQ(60, read.settings.refusedPause);
  EXPECT_EQ(0, read.settings.resumeOnRestart);
  // The refusal pause defaults to 60, yet it does not turn the kill switch on by itself.
  EXPECT_FALSE(read.settings.KillSwitchOn());
}

TEST(RiskSettings, FaultyValuesAreNamedAsWrittenAndLeaveTheDefault) {
  struct Case {
    const char* text;
    const char* tag;
    const char* value;
  };
  // Each text holds exactly one fault: a value below or above its range, trailing letters, no
  // value, a number too large for an int, a non-finite number, or a flag other than 0 or 1.
  const Case cases[] = {
      {"<RiskPositionLimit>-1</RiskPositionLimit>", kTagPositionLimit, "-1"},
      {"<RiskPositionLimit>30abc</RiskPositionLimit>", kTagPositionLimit, "30abc"},
      {"<RiskPositionLimit></RiskPositionLimit>", kTagPositionLimit, ""},
      {"<RiskPositionLimit>99999999999999</RiskPositionLimit>", kTagPositionLimit,
       "99999999999999"},
      {"<RiskSkewStep>0</RiskSkewStep>", kTagSkewStep, "0"},
      {"<RiskSkewShare>11</RiskSkewShare>", kTagSkewShare, "11"},
      {"<RiskSkewShare>nan</RiskSkewShare>", kTagSkewShare, "nan"},
      {"<RiskDeltaLimit>-0.5</RiskDeltaLimit>", kTagDeltaLimit, "-0.5"},
      {"<RiskVegaLimit>inf</RiskVegaLimit>", kTagVegaLimit, "inf"},
      {"<RiskResumeOnRestart>2</RiskResumeOnRestart>", kTagResumeOnRestart, "2"},
      {"<RiskPositionFromStart>yes</RiskPositionFromStart>", kTagPositionFromStart, "yes"},
  };
  for (const Case& c : cases) {
    const RiskSettingsRead read = ReadRiskSettings(c.text);
    SCOPED_TRACE(c.text);
    // A tag with a faulty value still counts as present, which keeps it apart from a text without
    // risk tags.
    EXPECT_TRUE(read.present);
    // This must be an ASSERT, because the lines below read faults[0].
    ASSERT_EQ(1u, read.faults.size());
    EXPECT_EQ(c.tag, read.faults[0].tag);
    EXPECT_EQ(c.value, read.faults[0].value);
    EXPECT_EQ(std::string(c.tag) + "=" + c.value, DescribeFault(read.faults[0]));
    // A faulty value is dropped whole: "30abc" must not leave a position limit of 30 behind.
    EXPECT_FALSE(read.settings.LimitsOn());
    EXPECT_FALSE(read.settings.SkewOn());
  }
}

}  // namespace
}  // namespace risk
