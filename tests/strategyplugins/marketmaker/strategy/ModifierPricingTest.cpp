// The quotes of the three modifiers, checked to the tick: every reference
// price kind, the iWhenNoPrice fallbacks, the fixed and the ratio
// modifiers, the distance from the opposite best price, a missing quote.
#include <string>

#include <gtest/gtest.h>

#include "ModifierFixture.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr double kTick = 1e-9;  // the system's own equality
constexpr double kNone = -1.0;  // no theoretical price / the book's default

// One pricing case.  The book: bids 0.2000 0.1990 0.1980 0.1970 0.1960,
// asks 0.2100 0.2110 0.2120 0.2130 0.2140, previous close 0.2050, last
// 0.2070, theoretical price 0.2033; a case may replace bid1, ask1, the
// close, the last price or the theoretical price (kNone keeps the book's;
// a theory of 0 removes it).  The option is a call (tick 0.0001) of month
// "1" with limits `up` and 0.0100.
struct PricingCase {
  const char* name;
  int buyKind;
  double buyModify;
  int saleKind;
  double saleModify;
  int whenNoPrice;
  double bid1;
  double ask1;
  double close;
  double theory;
  double up;
  double expectBuy;
  double expectSale;
};

template <typename Strategy>
class ModifierPricing : public ConcreteStrategyFixture<Strategy> {
 protected:
  // Sets up the option and its book for `c`, prices it, and checks.
  void Check(const PricingCase& c, int preventExec = 0) {
    SCOPED_TRACE(c.name);
    this->strategy_.option_info().clear();
    this->strategy_.theory_prices().clear();
    const std::string code =
        this->AddOption(MakeOption("C1", kStockTypeCall, kWarrantTypeCall, "1", 2.5, c.up, 0.01));
    QuoteRecord& quote = this->quotes_.Add("C1.SH", c.bid1 == kNone ? 0.2 : c.bid1,
                                           c.ask1 == kNone ? 0.21 : c.ask1);
    const double bids[] = {0.199, 0.198, 0.197, 0.196};
    const double asks[] = {0.211, 0.212, 0.213, 0.214};
    for (int level = 1; level < 5; ++level) {
      quote.en_buyprice[level] = bids[level - 1];
      quote.en_saleprice[level] = asks[level - 1];
    }
    quote.en_yesterday_close_price = c.close == kNone ? 0.205 : c.close;
    quote.en_last_price = 0.207;
    const double theory = c.theory == kNone ? 0.2033 : c.theory;
    if (theory != 0.0) this->strategy_.theory_prices()[code].en_theory_price = theory;
    this->param_.iWhenNoPrice = c.whenNoPrice;
    ModifyParam& p = this->strategy_.param();
    p.BuyRefrence = c.buyKind;
    p.BuyModify = c.buyModify;
    p.SaleRefrence = c.saleKind;
    p.SaleModify = c.saleModify;
    p.PreventExec = preventExec;
    double buy = 123.0;
    double sale = 456.0;
    EXPECT_EQ(0, this->strategy_.CalcQuotePrice(buy, sale, code));
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
};

class StrategyModifierPriceTest : public ModifierPricing<CPriceModify> {};
class StrategyModifierRatioTest : public ModifierPricing<CRatioModify> {};
class StrategyModifierRespTest : public ModifierPricing<CInqryRespRatioModify> {};

TEST_F(StrategyModifierPriceTest, ReferenceMinusAndPlusTheModifiers) {
  const PricingCase cases[] = {
      {"bid1 / ask1", 1, 0.001, 1, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.199, 0.212},
      {"level 2", 2, 0.001, 2, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.198, 0.213},
      {"level 3", 3, 0.001, 3, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.197, 0.214},
      {"level 4", 4, 0.001, 4, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.196, 0.215},
      {"level 5", 5, 0.001, 5, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.195, 0.216},
      {"theoretical", 6, 0.001, 6, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.2023, 0.2053},
      {"previous close", 7, 0.001, 7, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.204, 0.207},
      {"last", 8, 0.001, 8, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.206, 0.209},
      {"bid1 and theoretical", 1, 0.001, 6, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.199,
       0.2053},
      {"zero modifiers", 1, 0.0, 1, 0.0, 1, kNone, kNone, kNone, kNone, 3.0, 0.2, 0.21},
      // The buy moves up to the grid, the sale down to it.
      {"off the grid", 1, 0.00015, 1, 0.00025, 1, kNone, kNone, kNone, kNone, 3.0, 0.1999,
       0.2102},
      {"sale capped at limit-up", 1, 0.001, 1, 0.002, 1, kNone, kNone, kNone, kNone, 0.211, 0.199,
       0.211},
      {"buy lifted to limit-down", 1, 0.195, 1, 0.002, 1, kNone, kNone, kNone, kNone, 3.0, 0.01,
       0.212},
  };
  for (const PricingCase& c : cases) Check(c);
  EXPECT_TRUE(capture_.entries().empty());
}

// A reference of 0 or below (no buyers, no sellers, an unknown kind)
// falls back to GetRefPrice(iWhenNoPrice), each side on its own.
TEST_F(StrategyModifierPriceTest, NoPriceFallsBackByWhenNoPrice) {
  const PricingCase cases[] = {
      {"no buyers, theory first", 1, 0.001, 1, 0.002, 1, 0.0, kNone, kNone, kNone, 3.0, 0.2023,
       0.212},
      {"no buyers, close first", 1, 0.001, 1, 0.002, 2, 0.0, kNone, kNone, kNone, 3.0, 0.204,
       0.212},
      {"no sellers, theory first", 1, 0.001, 1, 0.002, 1, kNone, 0.0, kNone, kNone, 3.0, 0.199,
       0.2053},
      {"no sellers, close first", 1, 0.001, 1, 0.002, 2, kNone, 0.0, kNone, kNone, 3.0, 0.199,
       0.207},
      {"no theory: the close", 1, 0.001, 1, 0.002, 1, 0.0, 0.0, kNone, 0.0, 3.0, 0.204, 0.207},
      {"no close: the theory", 1, 0.001, 1, 0.002, 2, 0.0, 0.0, 0.0, kNone, 3.0, 0.2023, 0.2053},
      {"negative bid", 1, 0.001, 1, 0.002, 2, -0.05, kNone, kNone, kNone, 3.0, 0.204, 0.212},
      {"bid within tolerance of 0", 1, 0.001, 1, 0.002, 2, 5e-10, kNone, kNone, kNone, 3.0, 0.204,
       0.212},
      {"unknown kinds", 0, 0.001, 9, 0.002, 2, kNone, kNone, kNone, kNone, 3.0, 0.204, 0.207},
      // No fallback kind: the reference is 0, the buy is lifted to the
      // limit-down price and the sale of 0.002, below it, too; the pair
      // then opens upwards from the limit-down price.
      {"no fallback", 1, 0.001, 1, 0.002, 0, 0.0, 0.0, kNone, kNone, 3.0, 0.01, 0.0101},
  };
  for (const PricingCase& c : cases) Check(c);
}

TEST_F(StrategyModifierPriceTest, PreventExecKeepsThreeTicksOffTheOppositeBest) {
  struct Case {
    const char* name;
    const char* stockType;
    double last;
    int preventExec;
    double expectBuy;
    double expectSale;
  };
  // Both references are the last price; bid1 0.2000, ask1 0.2100.
  const Case cases[] = {
      {"buy above ask1", kStockTypeCall, 0.215, 1, 0.2097, 0.215},
      {"buy above ask1, not prevented", kStockTypeCall, 0.215, 0, 0.2149, 0.215},
      {"buy at ask1", kStockTypeCall, 0.21, 1, 0.2097, 0.21},
      {"sale below bid1", kStockTypeCall, 0.195, 1, 0.195, 0.2003},
      {"sale at bid1", kStockTypeCall, 0.2, 1, 0.2, 0.2003},
      {"inside the book", kStockTypeCall, 0.205, 1, 0.2049, 0.205},
      {"put above ask1", kStockTypePut, 0.215, 1, 0.2085, 0.215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strategy_.option_info().clear();
    const std::string code =
        AddOption(MakeOption("P1", c.stockType, kWarrantTypePut, "1", 2.5, 3.0, 0.01));
    quotes_.Add("P1.SH", 0.2, 0.21).en_last_price = c.last;
    ModifyParam& p = strategy_.param();
    p.BuyRefrence = kPriceKindLast;
    p.SaleRefrence = kPriceKindLast;
    p.BuyModify = 0.0;
    p.SaleModify = 0.0;
    p.PreventExec = c.preventExec;
    double buy = 0.0;
    double sale = 0.0;
    EXPECT_EQ(0, strategy_.CalcQuotePrice(buy, sale, code));
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
}

// Without a quote every price reads -1 (told to the operator each time):
// the buy is lifted to the limit-down price, then put one tick below the
// sale, and neither quote is above 0.
TEST_F(StrategyModifierPriceTest, AMissingQuoteGivesQuotesBelowZero) {
  const std::string code =
      AddOption(MakeOption("M1", kStockTypeCall, kWarrantTypeCall, "1", 2.5, 3.0, 0.01));
  param_.iWhenNoPrice = 2;
  strategy_.param().BuyRefrence = 1;
  strategy_.param().SaleRefrence = 1;
  strategy_.param().BuyModify = 0.001;
  strategy_.param().SaleModify = 0.002;
  double buy = 0.0;
  double sale = 0.0;
  EXPECT_EQ(0, strategy_.CalcQuotePrice(buy, sale, code));
  EXPECT_NEAR(-0.9981, buy, kTick);
  EXPECT_NEAR(-0.998, sale, kTick);
  EXPECT_EQ(4, EntriesWith("行情读取失败"));
}

TEST_F(StrategyModifierPriceTest, AnUnknownOptionFailsWithBothQuotesWritten) {
  strategy_.param().BuyModify = 0.001;
  strategy_.param().SaleModify = 0.002;
  double buy = 5.0;
  double sale = 5.0;
  EXPECT_EQ(-1, strategy_.CalcQuotePrice(buy, sale, "NOPE"));
  EXPECT_NEAR(-0.001, buy, kTick);
  EXPECT_NEAR(0.002, sale, kTick);
  EXPECT_EQ(1, capture_.RecordsWith("找不到期权信息，期权内码:NOPE"));
}

TEST_F(StrategyModifierRatioTest, ReferenceScaledByTheRatios) {
  const PricingCase cases[] = {
      {"0.5000 and 0.5100 by 2%", 1, 0.02, 1, 0.02, 1, 0.5, 0.51, kNone, kNone, 3.0, 0.49,
       0.5202},
      {"bid1 / ask1", 1, 0.03, 1, 0.03, 1, 0.2013, 0.2113, kNone, kNone, 3.0, 0.1953, 0.2176},
      {"level 3", 3, 0.01, 3, 0.01, 1, kNone, kNone, kNone, kNone, 3.0, 0.1961, 0.2141},
      {"theoretical", 6, 0.02, 6, 0.02, 1, kNone, kNone, kNone, kNone, 3.0, 0.1993, 0.2073},
      {"previous close", 7, 0.02, 7, 0.02, 1, kNone, kNone, kNone, kNone, 3.0, 0.2009, 0.2091},
      {"last", 8, 0.1, 8, 0.1, 1, kNone, kNone, kNone, kNone, 3.0, 0.1863, 0.2277},
      {"no buyers, close first", 1, 0.02, 1, 0.02, 2, 0.0, kNone, kNone, kNone, 3.0, 0.2009,
       0.2142},
      {"no sellers, theory first", 1, 0.02, 1, 0.02, 1, kNone, 0.0, kNone, kNone, 3.0, 0.196,
       0.2073},
      {"sale capped at limit-up", 1, 0.02, 1, 0.5, 1, kNone, kNone, kNone, kNone, 0.3, 0.196, 0.3},
  };
  for (const PricingCase& c : cases) Check(c);
  EXPECT_TRUE(capture_.entries().empty());
}

TEST_F(StrategyModifierRatioTest, PreventExecAppliesToTheRatioModifier) {
  // A crossed book, bid1 0.2150 above ask1 0.2100, as both references:
  // prevented, the buy goes 3 ticks below ask1 and the sale 3 ticks above
  // bid1; not prevented, the crossing rule puts the buy a tick below the
  // sale.
  const PricingCase prevented = {"prevented", 1, 0.0, 1, 0.0, 1, 0.215, 0.21, kNone, kNone,
                                 3.0, 0.2097, 0.2153};
  Check(prevented, 1);
  const PricingCase notPrevented = {"not prevented", 1, 0.0, 1, 0.0, 1, 0.215, 0.21, kNone,
                                    kNone, 3.0, 0.2099, 0.21};
  Check(notPrevented, 0);
}

TEST_F(StrategyModifierRespTest, RatioRuleWithoutPreventExec) {
  const PricingCase cases[] = {
      {"0.5000 and 0.5100 by 2%", 1, 0.02, 1, 0.02, 1, 0.5, 0.51, kNone, kNone, 3.0, 0.49,
       0.5202},
      {"theoretical", 6, 0.02, 6, 0.02, 1, kNone, kNone, kNone, kNone, 3.0, 0.1993, 0.2073},
      {"no buyers, close first", 1, 0.02, 1, 0.02, 2, 0.0, kNone, kNone, kNone, 3.0, 0.2009,
       0.2142},
  };
  for (const PricingCase& c : cases) Check(c);
  // PreventExec 1 is not consulted: bid1 0.2150 above ask1 0.2100 gives
  // the crossing rule's 0.2099, not ask1 - 3 ticks.
  const PricingCase crossed = {"bid1 above ask1", 1, 0.0, 1, 0.0, 1, 0.215, 0.21, kNone, kNone,
                               3.0, 0.2099, 0.21};
  Check(crossed, 1);
}

}  // namespace
}  // namespace strategytest
