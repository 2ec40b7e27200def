// The gather strategy: quotes a fixed fraction around the reference price
// (theory first or close first), checked to the tick; directions from the
// gather parameters and the position; one candidate per option not quoted
// already, in the list of its market.
#include <string>

#include <gtest/gtest.h>

#include "ModifierFixture.h"
#include "strategy/GatherParam.h"
#include "strategy/GatherStrategy.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr double kTick = 1e-9;

class StrategyGatherTest : public ConcreteStrategyFixture<CGatherStrategy> {
 protected:
  void SetUp() override {
    ConcreteStrategyFixture<CGatherStrategy>::SetUp();
    strategy_.SetGatherParam(&gather_);
  }
  // An option of `market` with report code code + ".X", limits 20 / 0.01.
  std::string AddMarketOption(const std::string& code, const char* market) {
    OptionInfo option = MakeOption(code, kStockTypeCall, kWarrantTypeCall, "1", 2.5, 20.0, 0.01);
    option.vc_report_code = code + ".X";
    option.c_market_no = market;
    return AddOption(option);
  }

  GatherParam gather_;
};

TEST_F(StrategyGatherTest, QuotesAroundTheReferencePrice) {
  struct Case {
    const char* name;
    int refType;
    double buyRatio;
    double saleRatio;
    double theory;  // < 0: none
    double close;
    double expectBuy;
    double expectSale;
  };
  const Case cases[] = {
      {"theory 10 by 5% and 3%", 1, 0.05, 0.03, 10.0, 9.0, 9.5, 10.3},
      {"close first", 2, 0.05, 0.03, 10.0, 9.0, 8.55, 9.27},
      {"no theory: the close", 1, 0.05, 0.03, -1.0, 9.0, 8.55, 9.27},
      {"theory within tolerance of 0", 1, 0.05, 0.03, 5e-10, 9.0, 8.55, 9.27},
      {"no close: the theory", 2, 0.05, 0.03, 10.0, 0.0, 9.5, 10.3},
      {"off the grid", 1, 0.05, 0.03, 0.2033, 9.0, 0.1932, 0.2093},
      {"no ratios: uncrossed by a tick", 1, 0.0, 0.0, 10.0, 9.0, 9.9999, 10.0},
      // 25 is capped at the limit-up price 20, then by the maximum spread 1.
      {"sale capped by the maximum spread", 1, 0.05, 1.5, 10.0, 9.0, 9.5, 10.5},
      // Neither reference: both quotes start at 0; the buy is lifted to
      // the limit-down price and uncrossed below the sale of 0.
      {"unknown reference type", 3, 0.05, 0.03, 10.0, 9.0, -0.0001, 0.0},
  };
  const std::string code = AddMarketOption("G1", kMarketNoShanghai);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strategy_.theory_prices().clear();
    if (c.theory >= 0.0) strategy_.theory_prices()[code].en_theory_price = c.theory;
    quotes_.Add("G1.X", 0.2, 0.21).en_yesterday_close_price = c.close;
    gather_.RefrencePrice = c.refType;
    gather_.BuyRatio = c.buyRatio;
    gather_.SaleRatio = c.saleRatio;
    double buy = 123.0;
    double sale = 456.0;
    EXPECT_EQ(0, strategy_.CalcQuotePrice(buy, sale, code));
    EXPECT_NEAR(c.expectBuy, buy, kTick);
    EXPECT_NEAR(c.expectSale, sale, kTick);
  }
  EXPECT_TRUE(capture_.entries().empty());
}

TEST_F(StrategyGatherTest, AMissingQuoteGivesQuotesBelowZero) {
  const std::string code = AddMarketOption("G1", kMarketNoShanghai);
  gather_.RefrencePrice = 1;
  gather_.BuyRatio = 0.05;
  gather_.SaleRatio = 0.03;
  double buy = 0.0;
  double sale = 0.0;
  EXPECT_EQ(0, strategy_.CalcQuotePrice(buy, sale, code));
  EXPECT_NEAR(-1.0301, buy, kTick);
  EXPECT_NEAR(-1.03, sale, kTick);
  EXPECT_EQ(1, EntriesWith("行情读取失败"));
  EXPECT_EQ(-1, strategy_.CalcQuotePrice(buy, sale, "NOPE"));
}

TEST_F(StrategyGatherTest, DirectionsFromTheGatherParameters) {
  struct Case {
    const char* name;
    int buyDir;
    int saleDir;
    int shortEnable;
    int longEnable;
    const char* expectBuy;
    const char* expectSale;
  };
  // Amounts 10 on both sides.
  const Case cases[] = {
      {"always open despite a position", 1, 1, 50, 50, "V", "X"},
      {"enable equals the amount", 0, 0, 10, 10, "Y", "W"},
      {"one less", 0, 0, 9, 9, "V", "X"},
      {"buy closes, sale opens", 0, 1, 10, 10, "Y", "X"},
      {"buy opens, sale closes", 1, 0, 10, 10, "V", "W"},
      {"any other value closes", 3, 3, 10, 10, "Y", "W"},
  };
  const std::string code = AddMarketOption("G1", kMarketNoShanghai);
  gather_.BuyAmount = 10;
  gather_.SaleAmount = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPosition(code, c.shortEnable, c.longEnable);
    gather_.BuyDir = c.buyDir;
    gather_.SaleDir = c.saleDir;
    std::string buy;
    std::string sale;
    EXPECT_EQ(0, strategy_.GetEntrustDirection(buy, sale, code));
    EXPECT_EQ(c.expectBuy, buy);
    EXPECT_EQ(c.expectSale, sale);
  }
  strategy_.positions().clear();
  gather_.BuyDir = 0;
  gather_.SaleDir = 0;
  std::string buy;
  std::string sale;
  strategy_.GetEntrustDirection(buy, sale, code);
  EXPECT_EQ("V", buy);
  EXPECT_EQ("X", sale);
}

TEST_F(StrategyGatherTest, OneCandidatePerOptionNotQuotedAlready) {
  AddMarketOption("A1", kMarketNoShanghai);
  AddMarketOption("A2", kMarketNoShanghai);  // quoted already
  AddMarketOption("A3", kMarketNoShanghai);  // flag "0"
  AddMarketOption("B1", kMarketNoShenzhen);
  AddMarketOption("C1", kMarketNoFutures);
  AddMarketOption("E1", "5");
  strategy_.quote_list()["A2"] = kQuoteNowActive;
  strategy_.quote_list()["A3"] = "0";
  strategy_.quote_list()["E1"] = "0";
  for (const char* code : {"A1", "A2", "A3", "B1", "C1", "E1"}) {
    quotes_.Add(std::string(code) + ".X", 0.2, 0.21).en_yesterday_close_price = 0.5;
  }
  theory_["A1"] = 0.4;
  SetPosition("A3", 0, 7);
  gather_.RefrencePrice = 1;
  gather_.BuyRatio = 0.1;
  gather_.SaleRatio = 0.1;
  gather_.BuyAmount = 5;
  gather_.SaleAmount = 7;
  strategy_.sh_entrust()["OLD"];
  strategy_.si_seq_entrust()[1] = nullptr;

  EXPECT_EQ(0, strategy_.PrepareEntrustList());

  ASSERT_EQ(2u, strategy_.sh_entrust().size());
  ASSERT_EQ(1u, strategy_.sh_entrust().count("A1"));
  ASSERT_EQ(1u, strategy_.sh_entrust().count("A3"));
  ASSERT_EQ(1u, strategy_.sz_entrust().count("B1"));
  ASSERT_EQ(1u, strategy_.si_entrust().count("C1"));
  EXPECT_EQ(1u, strategy_.sz_entrust().size());
  EXPECT_EQ(1u, strategy_.si_entrust().size());
  EXPECT_TRUE(strategy_.si_seq_entrust().empty());

  const EntrustInfo& a1 = strategy_.sh_entrust()["A1"];
  EXPECT_EQ("A1.X", a1.vc_report_code);
  EXPECT_EQ(kMarketNoShanghai, a1.c_market_no);
  EXPECT_EQ(5, a1.iBuyAmount);
  EXPECT_EQ(7, a1.iSaleAmount);
  // Theory 0.4 from the host's pricing service.
  EXPECT_NEAR(0.36, a1.dBuyPrice, kTick);
  EXPECT_NEAR(0.44, a1.dSalePrice, kTick);
  EXPECT_EQ("V", a1.szBuyDirection);
  EXPECT_EQ("X", a1.szSaleDirection);
  // The gather candidates carry the codes and amounts only.
  EXPECT_EQ("", a1.c_month_type);
  EXPECT_EQ("", a1.c_warrant_type);
  // No theory: the previous close 0.5.
  const EntrustInfo& a3 = strategy_.sh_entrust()["A3"];
  EXPECT_NEAR(0.45, a3.dBuyPrice, kTick);
  EXPECT_NEAR(0.55, a3.dSalePrice, kTick);
  EXPECT_EQ("W", a3.szSaleDirection);  // long enable 7 covers 7
  EXPECT_TRUE(a3.IsEntrustValid());
  EXPECT_TRUE(capture_.entries().empty());
}

// Before the process hands its parameters over, the strategy works with a
// zero-filled record: no reference, no amounts, nothing valid to order.
TEST_F(StrategyGatherTest, WithoutParametersNothingIsValid) {
  strategy_.SetGatherParam(nullptr);
  AddMarketOption("A1", kMarketNoShanghai);
  quotes_.Add("A1.X", 0.2, 0.21);
  EXPECT_EQ(0, strategy_.PrepareEntrustList());
  ASSERT_EQ(1u, strategy_.sh_entrust().size());
  const EntrustInfo& a1 = strategy_.sh_entrust()["A1"];
  EXPECT_EQ(0, a1.iBuyAmount);
  EXPECT_FALSE(a1.IsEntrustValid());
}

}  // namespace
}  // namespace strategytest
