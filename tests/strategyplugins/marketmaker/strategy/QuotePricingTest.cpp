// Quote pricing checked to the tick: limit prices, crossing, the spread
// table, the grid, and the distance from the opposite best price.
#include <string>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

// Far finer than the smallest tick used here, 0.0001, so a quote that ends one tick off still
// fails.
constexpr double kTick = 1e-9;  // the system's own equality

class StrategyPricingTest : public StrategyFixture {};

// Spread table whose every entry tells its band and month: band * 10 + month.
void NumberedSpreadTable(BaseParam* param) {
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    // Band 3 gets 31, 32, 33 and 34, so a result names both the band and the column it was read
    // from.
    param->mapIntervalRatio[band] =
        IntervalRatio{band * 10 + 1.0, band * 10 + 2.0, band * 10 + 3.0, band * 10 + 4.0};
  }
}

TEST_F(StrategyPricingTest, MaxSpreadByBandAndMonthType) {
  NumberedSpreadTable(&param_);
  struct Case {
    double price;
    int band;
  };
  // The bands start at 10, 20, 50, 100 and 250, and a price below zero falls into band 0. The
  // start is compared with a tolerance: 9.9999999995 lies 5e-10 under 10 and already counts as
  // band 1, while 249.999999998 lies 2e-9 under 250 and stays in band 4.
  const Case bands[] = {{-1.0, 0},    {0.0, 0},    {9.99, 0},          {9.9999999995, 1},
                        {10.0, 1},    {19.99, 1},  {20.0, 2},          {49.9999999995, 3},
                        {50.0, 3},    {99.99, 3},  {100.0, 4},         {249.99, 4},
                        {250.0, 5},   {1000.0, 5}, {249.999999998, 4}};
  // Kept in the order of the table's columns, because the expected value is worked out from the
  // index: band 2 with next month, index 1, gives 20 + 1 + 1 = 22.
  const char* months[] = {kMonthTypeThisMonth, kMonthTypeNextMonth, kMonthTypeThisSeason,
                          kMonthTypeNextSeason};
  for (const Case& c : bands) {
    for (int month = 0; month < 4; ++month) {
      SCOPED_TRACE(testing::Message() << "price " << c.price << " month " << months[month]);
      EXPECT_DOUBLE_EQ(c.band * 10 + month + 1.0, strategy_.GetMaxSpread(months[month], c.price));
    }
    // A month type without a column gives a maximum of zero, not an error. ValidatePrice then
    // brings the sale down to the buy and the grid step lifts it by one tick, which is how 0.5 /
    // 0.51 becomes 0.5 / 0.5001 in the case "month type 5 on grid".
    EXPECT_DOUBLE_EQ(0.0, strategy_.GetMaxSpread("5", c.price));
    EXPECT_DOUBLE_EQ(0.0, strategy_.GetMaxSpread("", c.price));
  }
}

TEST_F(StrategyPricingTest, MaxSpreadOfABandMissingFromTheTableIsZero) {
  param_.mapIntervalRatio.erase(3);
  EXPECT_DOUBLE_EQ(0.0, strategy_.GetMaxSpread(kMonthTypeThisMonth, 60.0));
  // The lookup must not add an empty band to the scheme's table, as a plain operator[] on the map
  // would.
  EXPECT_EQ(0u, param_.mapIntervalRatio.count(3));
}

struct ValidateCase {
  const char* name;
  const char* stockType;
  const char* monthType;
  double up;
  double down;
  double buy;
  double sale;
  double expectBuy;
  double expectSale;
};

// Ticks: calls 0.0001, puts 0.0005; maximum spread 1.0 unless the case's
// name says otherwise (set in the test).
const ValidateCase kValidateCases[] = {
    {"buy below limit-down", "(", "1", 3.0, 0.05, 0.048, 0.06, 0.05, 0.06},
    {"sale above limit-up", "(", "1", 3.0, 0.05, 2.9, 3.1, 2.9, 3.0},
    {"equal quotes", "(", "1", 3.0, 0.05, 1.2, 1.2, 1.1999, 1.2},
    {"equal by tolerance", "(", "1", 3.0, 0.05, 0.1 + 0.2, 0.3, 0.2999, 0.3},
    {"crossed at the limit-up", "(", "1", 3.0, 0.05, 3.0, 3.2, 2.9999, 3.0},
    {"put grid closes and reopens", ")", "1", 3.0, 0.05, 0.1233, 0.1238, 0.1235, 0.124},
    {"month type 5 on grid", "(", "5", 3.0, 0.05, 0.5, 0.51, 0.5, 0.5001},
    {"empty month type off grid", "(", "", 3.0, 0.05, 0.50005, 0.51, 0.5001, 0.5002},
    {"other stock type", "A", "1", 3.0, 0.05, 0.6, 0.6, 0.6, 0.6001},
    {"buy within tolerance of limit-down", "(", "1", 3.0, 0.05, 0.0499999995, 0.06, 0.05, 0.06},
    {"sale within tolerance of limit-up", "(", "1", 3.0, 0.05, 2.9, 3.0000000005, 2.9, 3.0},
    {"off grid quotes move inwards", "(", "1", 3.0, 0.05, 0.12341, 0.12369, 0.1235, 0.1236},
    // Both quotes stay inside the day's limits, whichever side passes which.
    {"buy above limit-up", "(", "1", 3.0, 0.05, 3.2, 3.3, 2.9999, 3.0},
    {"buy above limit-up, sale inside", ")", "1", 3.0, 0.05, 3.05, 2.0, 1.9995, 2.0},
    {"sale below limit-down", "(", "1", 3.0, 0.05, 0.03, 0.04, 0.05, 0.0501},
    {"sale below limit-down, buy inside", ")", "1", 3.0, 0.05, 0.2, 0.01, 0.05, 0.0505},
    {"crossed at the limit-down", "(", "1", 3.0, 0.05, 0.05, 0.05, 0.05, 0.0501},
    {"buy above limit-up within tolerance", "(", "1", 3.0, 0.05, 3.0000000005, 3.0, 2.9999, 3.0},
};

// An equal pair is opened by lowering the buy: the call quotes 1.2 / 1.2 end at 1.1999 / 1.2. A
// pair that closes only on the grid is opened by raising the sale instead: the put quotes 0.1233 /
// 0.1238 both round to 0.1235 and end at 0.1235 / 0.124.
TEST_F(StrategyPricingTest, ValidatePriceTable) {
  for (const ValidateCase& c : kValidateCases) {
    SCOPED_TRACE(c.name);
    // The cases share the code O1 but not its limits, so the option of the case before is dropped
    // first.
    strategy_.option_info().clear();
    const std::string code =
        AddOption(MakeOption("O1", c.stockType, "1", c.monthType, 2.5, c.up, c.down));
    double buy = c.buy;
    double sale = c.sale;
    // The sale comes before the buy in this call, while GetPriceByInterval and PreventExecution
    // take the buy first. Both are doubles, so a swapped pair would still compile.
    EXPECT_EQ(0, strategy_.ValidatePrice(sale, buy, code));
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
}

// The gap of 0.05 is over the maximum of 0.02, so the sale becomes 0.5 + 0.02 while the buy keeps
// its price.
TEST_F(StrategyPricingTest, SpreadAboveTheMaximumBringsTheSaleDown) {
  param_.mapIntervalRatio[0].dIntervalRatioThisMonth = 0.02;
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.05));
  double buy = 0.5;
  double sale = 0.55;
  EXPECT_EQ(0, strategy_.ValidatePrice(sale, buy, code));
  EXPECT_NEAR(0.5, buy, kTick);
  EXPECT_NEAR(0.52, sale, kTick);
}

TEST_F(StrategyPricingTest, SpreadCapUsesTheBandOfTheClampedBuy) {
  // The raw buy 9.0 is in band 0, the limit-down 10.2 in band 1.
  param_.mapIntervalRatio[0].dIntervalRatioThisMonth = 0.5;
  // The two maxima tell the order of the steps: after clamping the gap is 10.6 - 10.2 = 0.4, which
  // band 0's 0.5 would let through, but band 1's 0.1 brings the sale to 10.3.
  param_.mapIntervalRatio[1].dIntervalRatioThisMonth = 0.1;
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 20.0, 10.2));
  double buy = 9.0;
  double sale = 10.6;
  strategy_.ValidatePrice(sale, buy, code);
  EXPECT_NEAR(10.2, buy, kTick);
  EXPECT_NEAR(10.3, sale, kTick);
}

// The cap is the one of the buy's band: a buy of 9.5 (band 0, cap 0.5) and a
// sale of 10.5 (band 1, cap 0.1) end 0.5 apart, not 0.1.
TEST_F(StrategyPricingTest, SpreadCapIsTheBuysBandsNotTheSales) {
  param_.mapIntervalRatio[0].dIntervalRatioThisMonth = 0.5;
  param_.mapIntervalRatio[1].dIntervalRatioThisMonth = 0.1;
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 20.0, 0.05));
  double buy = 9.5;
  double sale = 10.5;
  EXPECT_EQ(0, strategy_.ValidatePrice(sale, buy, code));
  EXPECT_NEAR(9.5, buy, kTick);
  EXPECT_NEAR(10.0, sale, kTick);
}

// Even with a maximum of zero the sale keeps its 0.5, and the buy goes one call tick under it.
TEST_F(StrategyPricingTest, ACrossedPairIsNeverCapped) {
  param_.mapIntervalRatio[0].dIntervalRatioThisMonth = 0.0;
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.05));
  double buy = 0.6;
  double sale = 0.5;
  strategy_.ValidatePrice(sale, buy, code);
  EXPECT_NEAR(0.4999, buy, kTick);
  EXPECT_NEAR(0.5, sale, kTick);
}

// The return value is still 0, so a caller can't tell from it that no usable quote came out. The
// zero prices do tell, because IsEntrustValid rejects them.
TEST_F(StrategyPricingTest, ZeroTickEndsWithBothQuotesZero) {
  param_.dCallMinInterval = 0.0;
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.05));
  double buy = 0.5;
  double sale = 0.6;
  EXPECT_EQ(0, strategy_.ValidatePrice(sale, buy, code));
  EXPECT_DOUBLE_EQ(0.0, buy);
  EXPECT_DOUBLE_EQ(0.0, sale);
}

TEST_F(StrategyPricingTest, UnknownOptionIsAnErrorAndKeepsTheQuotes) {
  double buy = 0.123;
  double sale = 0.456;
  EXPECT_EQ(-1, strategy_.ValidatePrice(sale, buy, "NOPE"));
  EXPECT_DOUBLE_EQ(0.123, buy);
  EXPECT_DOUBLE_EQ(0.456, sale);
  // The records are counted before the second call below, so the counts cover ValidatePrice alone.
  EXPECT_EQ(1, capture_.RecordsWith("找不到期权信息，期权内码:NOPE"));
  EXPECT_EQ(1, capture_.RecordsWith("ERROR"));
  EXPECT_EQ(-1, strategy_.GetPriceByInterval("NOPE", buy, sale));
}

TEST_F(StrategyPricingTest, LimitMessagesAreTraced) {
  const std::string code = AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.05));
  double buy = 0.048;
  double sale = 3.1;
  strategy_.ValidatePrice(sale, buy, code);
  EXPECT_EQ(1, capture_.RecordsWith("委托买价低于跌停价, 使用跌停价委托"));
  EXPECT_EQ(1, capture_.RecordsWith("委托卖价超过涨停价，使用涨停价委托"));
  EXPECT_EQ(0, capture_.RecordsWith("买价大于等于卖价"));
  EXPECT_EQ(1, capture_.RecordsWith(" before 委托买价格:0.048委托卖价格:3.1涨停价:3跌停价0.05"));
  EXPECT_EQ(0, capture_.RecordsWith("委托卖价低于跌停价，使用跌停价委托"));
  double highBuy = 3.2;
  double lowSale = 0.01;
  strategy_.ValidatePrice(lowSale, highBuy, code);
  EXPECT_EQ(1, capture_.RecordsWith("委托卖价低于跌停价，使用跌停价委托"));
}

struct GridCase {
  const char* name;
  const char* stockType;
  double up;
  double buy;
  double sale;
  double expectBuy;
  double expectSale;
};

// Ticks: calls 0.0001, puts 0.0005.
const GridCase kGridCases[] = {
    {"on the grid", "(", 3.0, 0.1234, 0.124, 0.1234, 0.124},
    {"within tolerance of the grid", "(", 3.0, 0.1234 + 5e-10, 0.124 - 5e-10, 0.1234, 0.124},
    {"buy up, sale down", ")", 3.0, 0.1231, 0.1249, 0.1235, 0.1245},
    {"rounded to equal", ")", 3.0, 0.1233, 0.1238, 0.1235, 0.124},
    // The grid crosses the pair: the sale is lifted one tick above the buy.
    {"rounded to crossed", "(", 3.0, 0.12341, 0.12349, 0.1235, 0.1236},
    {"crossed on the grid", ")", 3.0, 0.2, 0.15, 0.2, 0.2005},
    // No room above the buy below the limit-up: the buy goes one tick under
    // the sale instead.
    {"equal at the limit-up", ")", 3.0, 2.9998, 3.0, 2.9995, 3.0},
    {"crossed at the limit-up", "(", 3.0, 3.0, 2.99995, 2.9998, 2.9999},
    {"one tick below the limit-up", "(", 3.0, 2.9999, 2.9999, 2.9999, 3.0},
    {"limit-up off the grid", "(", 3.00005, 3.00003, 3.00004, 2.9999, 3.0},
};

// Covers the grid step alone, with no spread maximum in play. The buy rounds up and the sale down,
// so rounding can cross a pair: 0.12341 / 0.12349 becomes 0.1235 / 0.1234, and the sale is then
// lifted to 0.1236. With the limit-up at 3.00005, the pair 3.00003 / 3.00004 rounds to 3.0001 /
// 3.0, a lifted sale of 3.0002 would pass the limit, and so the buy drops to 2.9999.
TEST_F(StrategyPricingTest, GetPriceByIntervalTable) {
  for (const GridCase& c : kGridCases) {
    SCOPED_TRACE(c.name);
    strategy_.option_info().clear();
    const std::string code = AddOption(MakeOption("O1", c.stockType, "1", "1", 2.5, c.up, 0.0));
    double buy = c.buy;
    double sale = c.sale;
    EXPECT_EQ(0, strategy_.GetPriceByInterval(code, buy, sale));
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
}

struct ExecutionCase {
  const char* name;
  const char* stockType;
  double putTick;
  double bid1;
  double ask1;
  double buy;
  double sale;
  double expectBuy;
  double expectSale;
};

// A quote that would trade at once is moved three ticks away from the opposite best price: the put
// buy 0.2 against the ask 0.199 becomes 0.199 - 0.003 = 0.196, and a sale at the bid 0.18 becomes
// 0.183. Touching the best price within tolerance counts as reaching it. Other quotes stay as they
// are, even off the grid, such as 0.1801 with a tick of 0.001.
const ExecutionCase kExecutionCases[] = {
    {"buy above the ask", ")", 0.001, 0.18, 0.199, 0.2, 0.25, 0.196, 0.25},
    {"buy at the ask", "(", 0.0005, 0.45, 0.5, 0.5, 0.55, 0.4997, 0.55},
    {"buy at the ask by tolerance", "(", 0.0005, 0.45, 0.5, 0.5 - 5e-10, 0.55, 0.4997, 0.55},
    {"buy just below the ask", "(", 0.0005, 0.45, 0.5, 0.4999, 0.55, 0.4999, 0.55},
    {"sale at the bid", ")", 0.001, 0.18, 0.199, 0.17, 0.18, 0.17, 0.183},
    {"sale below the bid", ")", 0.001, 0.18, 0.199, 0.17, 0.1, 0.17, 0.183},
    {"sale just above the bid", ")", 0.001, 0.18, 0.199, 0.17, 0.1801, 0.17, 0.1801},
    {"other stock type: no tick", "A", 0.001, 0.18, 0.199, 0.2, 0.1, 0.199, 0.18},
};

TEST_F(StrategyPricingTest, PreventExecutionTable) {
  for (const ExecutionCase& c : kExecutionCases) {
    SCOPED_TRACE(c.name);
    // Only the put rows depend on this tick; the call rows move by the call tick of 0.0001.
    param_.dPutMinInterval = c.putTick;
    strategy_.option_info().clear();
    const std::string code = AddOption(MakeOption("O1", c.stockType, "1", "1", 2.5, 3.0, 0.0));
    quotes_.Add("O1.SH", c.bid1, c.ask1);
    double buy = c.buy;
    double sale = c.sale;
    strategy_.PreventExecution(buy, sale, code);
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
  EXPECT_TRUE(capture_.entries().empty());
}

// A missing quote reads as -1 on both sides, with one host entry for each read. The buy 0.2 is
// above an ask of -1 and goes to -1 - 0.0015, while the sale is already above the bid and stays.
TEST_F(StrategyPricingTest, MissingQuotePushesTheBuyDownThenValidationLiftsIt) {
  const std::string code = AddOption(MakeOption("O1", ")", "2", "1", 2.5, 3.0, 0.05));
  double buy = 0.2;
  double sale = 0.25;
  strategy_.PreventExecution(buy, sale, code);
  EXPECT_NEAR(-1.0 - 3 * 0.0005, buy, kTick);
  EXPECT_NEAR(0.25, sale, kTick);
  ASSERT_EQ(2u, capture_.entries().size());
  for (const HostEntry& entry : capture_.entries()) {
    EXPECT_EQ(kHostHandle, entry.handle);
    EXPECT_EQ('3', entry.type);
    EXPECT_EQ("行情读取失败", entry.title);
    EXPECT_EQ("证券代码：O1.SH，行情读取失败", entry.message);
  }
  // Validation has to run after PreventExecution, since its clamp to the limit-down is what turns
  // the negative buy back into a price.
  strategy_.ValidatePrice(sale, buy, code);
  EXPECT_NEAR(0.05, buy, kTick);
  EXPECT_NEAR(0.25, sale, kTick);
}

}  // namespace
}  // namespace strategytest
