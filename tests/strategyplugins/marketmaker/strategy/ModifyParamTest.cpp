// The parameter texts of the three modifiers: every tag read into its
// field, missing tags left at 0 (and named by the reader), unknown tags
// ignored.
#include <string>

#include <gtest/gtest.h>

#include "ModifierFixture.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/ModifyParam.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"

namespace strategytest {
namespace {

template <typename Strategy>
class StrategyModifierParamTest : public ConcreteStrategyFixture<Strategy> {};

using Modifiers = ::testing::Types<CPriceModify, CRatioModify, CInqryRespRatioModify>;
TYPED_TEST_SUITE(StrategyModifierParamTest, Modifiers);

// The record as a comparable text.
std::string Fields(const ModifyParam& p) {
  // std::to_string writes a double with six decimals, so 0.0015 shows as 0.001500. The expected
  // texts below depend on this form and on this field order.
  return std::to_string(p.BuyRefrence) + "|" + std::to_string(p.BuyModify) + "|" +
         std::to_string(p.BuyAmount) + "|" + std::to_string(p.BuyDir) + "|" +
         std::to_string(p.SaleRefrence) + "|" + std::to_string(p.SaleModify) + "|" +
         std::to_string(p.SaleAmount) + "|" + std::to_string(p.SaleDir) + "|" +
         std::to_string(p.PreventArbitrage) + "|" + std::to_string(p.PreventExec);
}

// Buy and sale values differ in each pair (12 and 7, 1 and 2), so a tag read into the other side's
// field shows up.
const char kFullText[] =
    "<BuyRefrence>3</BuyRefrence><BuyModify>0.0015</BuyModify><BuyAmount>12</BuyAmount>"
    "<BuyDir>1</BuyDir><SaleRefrence>6</SaleRefrence><SaleModify>0.025</SaleModify>"
    "<SaleAmount>7</SaleAmount><SaleDir>2</SaleDir><PreventArbitrage>1</PreventArbitrage>"
    "<PreventExec>1</PreventExec>";

TYPED_TEST(StrategyModifierParamTest, ReadsEveryTagFromTheTextGivenAtInit) {
  // SetUp has already started the strategy with an empty text; this second Init has to replace it
  // before ParseParam runs.
  this->Start(kFullText);
  EXPECT_EQ(0, this->strategy_.ParseParam());
  const ModifyParam& p = this->strategy_.param();
  EXPECT_EQ(3, p.BuyRefrence);
  EXPECT_DOUBLE_EQ(0.0015, p.BuyModify);
  EXPECT_EQ(12, p.BuyAmount);
  EXPECT_EQ(1, p.BuyDir);
  EXPECT_EQ(6, p.SaleRefrence);
  EXPECT_DOUBLE_EQ(0.025, p.SaleModify);
  EXPECT_EQ(7, p.SaleAmount);
  EXPECT_EQ(2, p.SaleDir);
  EXPECT_EQ(1, p.PreventArbitrage);
  EXPECT_EQ(1, p.PreventExec);
}

TYPED_TEST(StrategyModifierParamTest, MissingTagsLeaveZeroAndExtraTagsAreIgnored) {
  // Two texts need a closer look. With buydir 1 and BuyDir 0 the expected direction is 0, so the
  // lower-case tag must not count. With SaleAmount given as " 40 lots" and then as 41, the
  // expected amount is 41, while the x in BuyModify leaves 0.
  struct Case {
    const char* text;
    const char* fields;
    const char* missingLine;  // one line the reader prints, or ""
  };
  // Each case parses after the one before: what a text leaves out is 0
  // again, not the earlier value.
  const Case cases[] = {
      {kFullText, "3|0.001500|12|1|6|0.025000|7|2|1|1", ""},
      {"", "0|0.000000|0|0|0|0.000000|0|0|0|0", "Get int BuyRefrence error"},
      {"<BuyAmount>5</BuyAmount><SaleModify>0.5</SaleModify>",
       "0|0.000000|5|0|0|0.500000|0|0|0|0", "Get double BuyModify error"},
      {"<PreventExec>1</PreventExec><Other>9</Other><buydir>1</buydir>junk<BuyDir>0</BuyDir>",
       "0|0.000000|0|0|0|0.000000|0|0|0|1", "Get int PreventArbitrage error"},
      {"<SaleAmount> 40 lots</SaleAmount><SaleAmount>41</SaleAmount><BuyModify>x</BuyModify>",
       "0|0.000000|0|0|0|0.000000|41|0|0|0", "Get int SaleDir error"},
      {kFullText, "3|0.001500|12|1|6|0.025000|7|2|1|1", ""},
      {"<BuyAmount>5</BuyAmount>", "0|0.000000|5|0|0|0.000000|0|0|0|0", "Get int SaleAmount error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same strategy object goes through all the cases, so values left from the full text, such
    // as BuyAmount 12, would show in the next one.
    this->Start(c.text);
    ::testing::internal::CaptureStdout();
    // Standard output is captured around ParseParam alone, so nothing that Start prints can reach
    // the check for an empty output.
    EXPECT_EQ(0, this->strategy_.ParseParam());
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.fields, Fields(this->strategy_.param()));
    // A text that lacks several tags is checked for one of its lines only; the full text must
    // print nothing.
    if (*c.missingLine != '\0') {
      EXPECT_NE(std::string::npos, printed.find(c.missingLine)) << printed;
    } else {
      EXPECT_EQ("", printed);
    }
  }
}

// Calls the reader directly on a filled record. It leaves 8 and 0.75 in place, so the zeros
// expected after a new Start and ParseParam do not come from ReadModifyParam itself.
TEST(StrategyModifierParamReadTest, AMissingTagKeepsWhatTheFieldHeld) {
  ModifyParam param;
  param.BuyAmount = 8;
  param.SaleModify = 0.75;
  ::testing::internal::CaptureStdout();
  ReadModifyParam("<BuyRefrence>2</BuyRefrence>", &param);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(2, param.BuyRefrence);
  EXPECT_EQ(8, param.BuyAmount);
  EXPECT_DOUBLE_EQ(0.75, param.SaleModify);
}

}  // namespace
}  // namespace strategytest
