// The directions and the entrust lists of the three modifiers: open or
// close by the parameters and the position, one candidate per option in
// the list of its market, the quote-list filter of the price and ratio
// modifiers, and the arbitrage guards they run.
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "ModifierFixture.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyCodes.h"

namespace strategytest {
namespace {

constexpr double kTick = 1e-9;

// What tells the three apart in their lists.
template <typename Strategy>
struct ListTraits;
template <>
struct ListTraits<CPriceModify> {
  static constexpr bool kSkipsQuoted = true;
  static constexpr bool kGuards = true;
};
template <>
struct ListTraits<CRatioModify> {
  static constexpr bool kSkipsQuoted = true;
  static constexpr bool kGuards = true;
};
template <>
struct ListTraits<CInqryRespRatioModify> {
  static constexpr bool kSkipsQuoted = false;
  static constexpr bool kGuards = false;
};

template <typename Strategy>
class StrategyModifierListTest : public ConcreteStrategyFixture<Strategy> {
 protected:
  // An option of `market` with report code code + ".X".
  std::string AddMarketOption(const std::string& code, const char* market, const char* warrant,
                              const char* month, double strike) {
    OptionInfo option = MakeOption(code, warrant == std::string(kWarrantTypePut) ? kStockTypePut
                                                                                 : kStockTypeCall,
                                   warrant, month, strike, 3.0, 0.0005);
    option.vc_report_code = code + ".X";
    option.c_market_no = market;
    return this->AddOption(option);
  }
};

using Modifiers = ::testing::Types<CPriceModify, CRatioModify, CInqryRespRatioModify>;
TYPED_TEST_SUITE(StrategyModifierListTest, Modifiers);

TYPED_TEST(StrategyModifierListTest, DirectionsFromTheParametersAndThePosition) {
  struct Case {
    const char* name;
    int dir;
    int amount;
    bool hasPosition;
    int shortEnable;
    int longEnable;
    const char* expectBuy;
    const char* expectSale;
  };
  const Case cases[] = {
      {"enable equals the amount: close", 0, 10, true, 10, 10, "Y", "W"},
      {"one less: open", 0, 10, true, 9, 9, "V", "X"},
      {"more: close", 0, 10, true, 11, 40, "Y", "W"},
      {"always open", 1, 10, true, 50, 50, "V", "X"},
      {"any other value closes", 2, 10, true, 10, 10, "Y", "W"},
      {"short only", 0, 10, true, 10, 0, "Y", "X"},
      {"long only", 0, 10, true, 0, 10, "V", "W"},
      {"no position", 0, 10, false, 0, 0, "V", "X"},
  };
  const std::string code = this->AddMarketOption("A1", kMarketNoShanghai, "1", "1", 2.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->strategy_.positions().clear();
    if (c.hasPosition) this->SetPosition(code, c.shortEnable, c.longEnable);
    ModifyParam& p = this->strategy_.param();
    p.BuyDir = c.dir;
    p.SaleDir = c.dir;
    p.BuyAmount = c.amount;
    p.SaleAmount = c.amount;
    std::string buy = "?";
    std::string sale = "?";
    EXPECT_EQ(0, this->strategy_.GetEntrustDirection(buy, sale, code));
    EXPECT_EQ(c.expectBuy, buy);
    EXPECT_EQ(c.expectSale, sale);
  }
  // The two sides on their own: the sale opens while the buy closes.
  this->SetPosition(code, 30, 30);
  this->strategy_.param().BuyDir = 0;
  this->strategy_.param().SaleDir = 1;
  std::string buy;
  std::string sale;
  this->strategy_.GetEntrustDirection(buy, sale, code);
  EXPECT_EQ("Y", buy);
  EXPECT_EQ("X", sale);
}

TYPED_TEST(StrategyModifierListTest, OneCandidatePerOptionInTheListOfItsMarket) {
  using Traits = ListTraits<TypeParam>;
  this->AddMarketOption("A1", kMarketNoShanghai, "1", "1", 2.5);
  this->AddMarketOption("A2", kMarketNoShanghai, "2", "2", 2.6);  // quoted already
  this->AddMarketOption("A3", kMarketNoShanghai, "1", "3", 2.7);  // flag "0"
  this->AddMarketOption("B1", kMarketNoShenzhen, "2", "4", 3.5);
  this->AddMarketOption("C1", kMarketNoFutures, "1", "1", 3900.0);
  this->AddMarketOption("D1", "3", "1", "1", 2.5);
  this->AddMarketOption("E1", "5", "1", "1", 2.5);
  this->strategy_.quote_list()["A2"] = kQuoteNowActive;
  this->strategy_.quote_list()["A3"] = "0";
  this->strategy_.quote_list()["D1"] = "0";
  for (const char* code : {"A1", "A2", "A3", "B1", "C1", "D1", "E1"}) {
    this->quotes_.Add(std::string(code) + ".X", 0.2, 0.21);
  }
  this->SetPosition("A1", 4, 0);
  ModifyParam& p = this->strategy_.param();
  p.BuyRefrence = 1;
  p.SaleRefrence = 1;
  p.BuyAmount = 4;
  p.SaleAmount = 6;
  p.PreventArbitrage = 1;
  // A leftover of an earlier build is dropped.
  this->strategy_.sh_entrust()["OLD"];
  this->strategy_.si_entrust()["OLD"];

  EXPECT_EQ(0, this->strategy_.PrepareEntrustList());

  const std::string shanghai = Traits::kSkipsQuoted ? "A1 A3" : "A1 A2 A3";
  std::string codes;
  for (const auto& entry : this->strategy_.sh_entrust()) {
    codes += (codes.empty() ? "" : " ") + entry.first;
  }
  EXPECT_EQ(shanghai, codes);
  ASSERT_EQ(1u, this->strategy_.sz_entrust().size());
  ASSERT_EQ(1u, this->strategy_.si_entrust().size());
  EXPECT_EQ(1u, this->strategy_.si_entrust().count("C1"));
  // The futures candidates are numbered where the request is packed.
  EXPECT_TRUE(this->strategy_.si_seq_entrust().empty());

  const EntrustInfo& a1 = this->strategy_.sh_entrust()["A1"];
  EXPECT_EQ("A1", a1.vc_inter_code);
  EXPECT_EQ("A1.X", a1.vc_report_code);
  EXPECT_EQ(kMarketNoShanghai, a1.c_market_no);
  EXPECT_EQ(4, a1.iBuyAmount);
  EXPECT_EQ(6, a1.iSaleAmount);
  EXPECT_EQ("1", a1.c_month_type);
  EXPECT_EQ(kWarrantTypeCall, a1.c_warrant_type);
  EXPECT_NEAR(2.5, a1.en_exercise_price, kTick);
  // Priced by the rule: bid1 0.2000 and ask1 0.2100, modifiers 0.
  EXPECT_NEAR(0.2, a1.dBuyPrice, kTick);
  EXPECT_NEAR(0.21, a1.dSalePrice, kTick);
  EXPECT_EQ("Y", a1.szBuyDirection);  // short enable 4 covers 4
  EXPECT_EQ("X", a1.szSaleDirection);
  EXPECT_TRUE(a1.IsEntrustValid());

  const EntrustInfo& b1 = this->strategy_.sz_entrust().begin()->second;
  EXPECT_EQ("B1.X", b1.vc_report_code);
  EXPECT_EQ("4", b1.c_month_type);
  EXPECT_EQ(kWarrantTypePut, b1.c_warrant_type);
  EXPECT_NEAR(3.5, b1.en_exercise_price, kTick);
  EXPECT_EQ("V", b1.szBuyDirection);
  EXPECT_NEAR(0.2, b1.dBuyPrice, kTick);
  EXPECT_NEAR(0.21, b1.dSalePrice, kTick);
  // Market data and theoretical prices were refreshed for the pricing.
  EXPECT_EQ(1, this->quotes_.refreshes);
}

// A call and a put of the same month and strike: the parity guard raises
// the put's sale price (S + Sp = 2.79 < Bc + K = 2.80, Sp becomes 0.1000)
// when PreventArbitrage is 1, for the price and ratio modifiers only.
TYPED_TEST(StrategyModifierListTest, TheGuardsRunWhenPreventArbitrageIsOne) {
  using Traits = ListTraits<TypeParam>;
  this->AddMarketOption("C1", kMarketNoShanghai, "1", "1", 2.5);
  this->AddMarketOption("P1", kMarketNoShanghai, "2", "1", 2.5);
  this->quotes_.Add("C1.X", 0.3, 0.32);
  this->quotes_.Add("P1.X", 0.05, 0.09);
  this->underlying_.SetPrice("C1", 2.7);
  ModifyParam& p = this->strategy_.param();
  p.BuyRefrence = 1;
  p.SaleRefrence = 1;
  p.BuyAmount = 1;
  p.SaleAmount = 1;
  struct Case {
    int preventArbitrage;
    double expectPutSale;
  };
  const Case cases[] = {{0, 0.09}, {1, Traits::kGuards ? 0.1 : 0.09}, {2, 0.09}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preventArbitrage);
    p.PreventArbitrage = c.preventArbitrage;
    this->strategy_.call_put().clear();
    EXPECT_EQ(0, this->strategy_.PrepareEntrustList());
    EXPECT_NEAR(c.expectPutSale, this->strategy_.sh_entrust()["P1"].dSalePrice, kTick);
    EXPECT_NEAR(0.05, this->strategy_.sh_entrust()["P1"].dBuyPrice, kTick);
    EXPECT_NEAR(0.3, this->strategy_.sh_entrust()["C1"].dBuyPrice, kTick);
    const bool guarded = c.preventArbitrage == 1 && Traits::kGuards;
    EXPECT_EQ(guarded ? 1u : 0u, this->strategy_.call_put().size());
  }
}

// The ratio modifier's candidates carry their month type like the price
// modifier's: a call is paired with the put of its own expiry only, and a
// put of another expiry at the same strike is left alone.  The answers to
// quote requests pair nothing.
TYPED_TEST(StrategyModifierListTest, ThePairsOfTheGuardsKeepToOneExpiry) {
  const bool guards = ListTraits<TypeParam>::kGuards;
  this->AddMarketOption("C1", kMarketNoShanghai, "1", "1", 2.5);
  this->AddMarketOption("P1", kMarketNoShanghai, "2", "1", 2.5);
  this->AddMarketOption("P2", kMarketNoShanghai, "2", "2", 2.5);  // next month
  this->quotes_.Add("C1.X", 0.3, 0.32);
  this->quotes_.Add("P1.X", 0.05, 0.09);
  this->quotes_.Add("P2.X", 0.05, 0.09);
  this->underlying_.SetPrice("C1", 2.7);
  ModifyParam& p = this->strategy_.param();
  p.BuyRefrence = 1;
  p.SaleRefrence = 1;
  p.BuyAmount = 1;
  p.SaleAmount = 1;
  p.PreventArbitrage = 1;
  EXPECT_EQ(0, this->strategy_.PrepareEntrustList());
  ASSERT_EQ(guards ? 1u : 0u, this->strategy_.call_put().size());
  if (guards) {
    EXPECT_EQ("P1", this->strategy_.call_put()["C1"]);
  }
  EXPECT_NEAR(guards ? 0.1 : 0.09, this->strategy_.sh_entrust()["P1"].dSalePrice, kTick);
  EXPECT_NEAR(0.09, this->strategy_.sh_entrust()["P2"].dSalePrice, kTick);
}

// The quotes written into the candidates are CalcQuotePrice's, read after
// the refresh of the theoretical prices through the host's service.
TYPED_TEST(StrategyModifierListTest, CandidatesArePricedWithTheRefreshedTheory) {
  this->AddMarketOption("A1", kMarketNoShanghai, "1", "1", 2.5);
  this->quotes_.Add("A1.X", 0.2, 0.21);
  this->theory_["A1"] = 0.2033;
  ModifyParam& p = this->strategy_.param();
  p.BuyRefrence = kPriceKindTheory;
  p.SaleRefrence = kPriceKindTheory;
  p.BuyModify = 0.02;
  p.SaleModify = 0.02;
  EXPECT_EQ(0, this->strategy_.PrepareEntrustList());
  const EntrustInfo& a1 = this->strategy_.sh_entrust()["A1"];
  double buy = 0.0;
  double sale = 0.0;
  this->strategy_.CalcQuotePrice(buy, sale, "A1");
  EXPECT_NEAR(buy, a1.dBuyPrice, kTick);
  EXPECT_NEAR(sale, a1.dSalePrice, kTick);
  const bool ratio = !std::is_same<TypeParam, CPriceModify>::value;
  EXPECT_NEAR(ratio ? 0.1993 : 0.1833, a1.dBuyPrice, kTick);
  EXPECT_NEAR(ratio ? 0.2073 : 0.2233, a1.dSalePrice, kTick);
  EXPECT_TRUE(this->capture_.entries().empty());
}

TYPED_TEST(StrategyModifierListTest, NoOptionsGiveEmptyLists) {
  this->strategy_.sh_entrust()["OLD"];
  this->strategy_.sz_entrust()["OLD"];
  EXPECT_EQ(0, this->strategy_.PrepareEntrustList());
  EXPECT_TRUE(this->strategy_.sh_entrust().empty());
  EXPECT_TRUE(this->strategy_.sz_entrust().empty());
  EXPECT_TRUE(this->strategy_.si_entrust().empty());
}

}  // namespace
}  // namespace strategytest
