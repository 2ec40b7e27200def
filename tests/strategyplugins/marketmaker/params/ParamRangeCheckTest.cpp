// The ranges of the scheme's integer parameters and the check that names the
// first one outside its range, with the number as written.
#include "params/ParamRangeCheck.h"

#include <climits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "params/BasicParamParser.h"
#include "params/GetField.h"

namespace {

// The figures the table holds (a change of an exchange's rules changes
// them here and there).
TEST(ParamsLimits, LargestOrdersAndIntervals) {
  // Markets 1 and 2 share a limit and 7 has a lower one. A market without a limit gives INT_MAX,
  // so no int amount can exceed it.
  EXPECT_EQ(50, LargestOrderAmount("1"));
  EXPECT_EQ(50, LargestOrderAmount("2"));
  EXPECT_EQ(20, LargestOrderAmount("7"));
  EXPECT_EQ(INT_MAX, LargestOrderAmount("9"));
  ParamRange range{};
  ASSERT_TRUE(FindParamRange("SaleAmount", "7", &range));
  EXPECT_EQ(0, range.minimum);
  EXPECT_EQ(20, range.maximum);
  ASSERT_TRUE(FindParamRange("iRevokeInterval", "1", &range));
  EXPECT_EQ(0, range.minimum);
  EXPECT_EQ(86400, range.maximum);
  // False says that the name has no range at all, not that some value is outside it.
  EXPECT_FALSE(FindParamRange("iRunStrategy", "1", &range));
  EXPECT_FALSE(FindParamRange("BuyRefrence", "1", &range));
}

// One scheme's texts and the fault expected from them. The last four members are compared only
// when `refused` is true, so accepted rows fill them with "" and 0. There is no minimum because
// the test expects 0 for every fault.
struct RangeCase {
  const char* name;
  const char* start_text;   // null: none
  const char* basic_param;
  const char* strategy;     // null: no strategy text
  const char* strategy_text;
  bool refused;
  const char* source;
  const char* field;
  const char* value;
  int maximum;
};

// Makes GoogleTest show a failing case by its name. It is found through the namespace of
// RangeCase, so the two have to stay together.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

// Fields 1 and 2, the intervals 3 and 9, lie inside 0 to 86400, and field 6 selects market 1 with
// its limit of 50.
const char kBasicShanghai[] = "2|3|9|1|A1|S1|1|0.0001|0.0001|1|11|1001";
// The 50 equals the limit of market 1, so the accepted row AllInside also shows that the maximum
// itself is allowed.
const char kAmounts[] = "<BuyAmount>10</BuyAmount><SaleAmount>50</SaleAmount>";

class ParamsRangeCheck : public testing::TestWithParam<RangeCase> {};

// Rows with several bad values expect only the first one, so the order in which the check goes
// through the texts is part of what is tested.
TEST_P(ParamsRangeCheck, NamesTheFirstValueOutsideItsRange) {
  const RangeCase& c = GetParam();
  SchemeParamTexts texts;
  texts.startText = c.start_text;
  texts.basicParam = c.basic_param;
  texts.strategyName = c.strategy;
  texts.strategyText = c.strategy_text;
  // The market is cut from the row's own BasicParam, so its seventh field picks the amount limit:
  // 7 gives 20, 9 gives none, and an empty BasicParam gives an empty market.
  const std::string market = GetField(texts.basicParam, 6, '|');
  ParamRangeFault fault;
  ASSERT_EQ(c.refused, FindParamRangeFault(texts, market, &fault));
  if (!c.refused) return;
  EXPECT_EQ(c.source, fault.source);
  EXPECT_EQ(c.field, fault.name);
  EXPECT_EQ(c.value, fault.value);
  EXPECT_EQ(0, fault.range.minimum);
  EXPECT_EQ(c.maximum, fault.range.maximum);
}

// StartTextComesFirst has bad values in all three texts and expects the one of the start text.
// 4294967296 is 2^32, which would wrap to an allowed 0, yet it has to be refused. The value is
// reported as its digits and sign only, so " 21 lots" gives "21", and the number of 45 digits is
// shown as its first 40 followed by "...".
const RangeCase kRangeCases[] = {
    {"AllInside", "10,", kBasicShanghai, kPriceModifyName, kAmounts, false, "", "", "", 0},
    {"NoTextsAtAll", nullptr, "", nullptr, "", false, "", "", "", 0},
    {"ZeroIntervalsAndAmountsAreInside", "0", "2|0|0|1|A1|S1|1|0.0001|0.0001|1|11|1001",
     kPriceModifyName, "<BuyAmount>0</BuyAmount><SaleAmount>0</SaleAmount>", false, "", "", "",
     0},
    {"OrdinaryTextKeepsAtoisReading", "10", kBasicShanghai, kPriceModifyName,
     "<SaleAmount>12abc</SaleAmount>", false, "", "", "", 0},
    {"SaleAmountPastTwoToTheThirtySecond", "10", kBasicShanghai, kPriceModifyName,
     "<BuyAmount>10</BuyAmount><SaleAmount>99999999999</SaleAmount>", true, "PriceModify",
     "SaleAmount", "99999999999", 50},
    {"BuyAmountAboveTheLargestFuturesOrder", "1", "4|2|8|1|H1|S1|7|0.2|0.2|1|11|1007",
     kRespRatioModifyName, "<BuyAmount> 21 lots</BuyAmount>", true, "RespRatioModify",
     "BuyAmount", "21", 20},
    {"NegativeGatherAmount", "1", "1|5|15|1|H1|S1|2|0.0001|0.0001|1|11|1002",
     kGatherStrategyName, "<SaleAmount>-5</SaleAmount>", true, "GatherStrategy", "SaleAmount",
     "-5", 50},
    {"NegativeRevokeInterval", "10", "2|3|-1|1|A1|S1|1|0.0001|0.0001|1|11|1001",
     kPriceModifyName, kAmounts, true, "BasicParam", "iRevokeInterval", "-1", 86400},
    {"OrderIntervalPastTheIntRange", "10", "2|4294967296|9|1|A1|S1|1|0.0001|0.0001|1|11|1001",
     kPriceModifyName, kAmounts, true, "BasicParam", "iEntrustInterval", "4294967296", 86400},
    {"StartAmountAboveTheLargestOrder", "51,0|1|2|3|4", kBasicShanghai, kPriceModifyName,
     kAmounts, true, kStartTextSourceName, "iRespMinAmount", "51", 50},
    {"StartTextComesFirst", "-1", "2|-3|-9|1|A1|S1|1|0.0001|0.0001|1|11|1001",
     kPriceModifyName, "<SaleAmount>-1</SaleAmount>", true, kStartTextSourceName,
     "iRespMinAmount", "-1", 50},
    {"UnusedStrategyTextIsNotRead", "10", kBasicShanghai, nullptr,
     "<SaleAmount>99999999999</SaleAmount>", false, "", "", "", 0},
    {"AnyAmountOnAMarketWithoutALimit", "10", "2|3|9|1|A1|S1|9|0.0001|0.0001|1|11|1001",
     kPriceModifyName, "<SaleAmount>99999999999</SaleAmount>", false, "", "", "", 0},
    {"LongNumbersAreCutWhenShown", "10", kBasicShanghai, kPriceModifyName,
     "<SaleAmount>123456789012345678901234567890123456789012345</SaleAmount>", true,
     "PriceModify", "SaleAmount", "1234567890123456789012345678901234567890...", 50},
};

INSTANTIATE_TEST_SUITE_P(Table, ParamsRangeCheck, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                           // The row's name becomes part of the test's name, so it has to be
                           // unique and made of letters and digits only.
                           return std::string(info.param.name);
                         });

}  // namespace
