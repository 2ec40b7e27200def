// The gather strategy and the modifiers over the real query library
// stand-in and a seeded demo trading day (2026-01-05): the options, quote
// flags, positions, quote requests and underlying prices their entrust
// lists are built from come from the database; the quotes from a table.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DbClientTestSupport.h"
#include "ModifierFixture.h"
#include "StrategyTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "message/MisuseReport.h"
#include "strategy/GatherParam.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "strategy/GatherStrategy.h"
#include "strategy/InqryRespRatioModify.h"
#include "strategy/PriceModify.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyCodes.h"

namespace {

using dbclienttest::HostEntry;
using strategytest::QuoteTable;
using strategytest::TheoryPriceTable;

constexpr int kHandle = 7;
constexpr double kTick = 1e-9;
// The demo's Shanghai options on the 50ETF (2.5): this month's 2.3 call
// and put, next month's 2.3 put.
const char kCall[] = "10000001";
const char kPut[] = "10000002";
const char kNextMonthPut[] = "10000012";
// The two pending quote requests on the financial futures exchange (asked
// at 09:30:00 and 09:31:00, answerable for 20 seconds).
const char kRequest1[] = "IO2601-C-3900";
const char kRequest2[] = "IO2601-C-4000";

const char kModifyText[] =
    "<BuyRefrence>1</BuyRefrence><BuyModify>0.001</BuyModify><BuyAmount>10</BuyAmount>"
    "<BuyDir>0</BuyDir><SaleRefrence>1</SaleRefrence><SaleModify>0.002</SaleModify>"
    "<SaleAmount>10</SaleAmount><SaleDir>0</SaleDir><PreventArbitrage>0</PreventArbitrage>"
    "<PreventExec>0</PreventExec>";

template <typename Strategy>
class ModifierDbFixture : public dbclienttest::DbClientTest {
 protected:
  void SetUp() override {
    DbClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(nullptr, client_ = InstallDemoDayClient());
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<TheoryPriceTable>(&theory_)));
  }
  void TearDown() override {
    DbClientTest::TearDown();
    EXPECT_EQ(service_.created(), service_.destroyed());
  }

  // The demo scheme of `market` and run strategy `runStrategy`, its
  // strategy started with `text`.  Ticks `tick`, maximum spread 100.
  void StartScheme(const char* market, int runStrategy, const std::string& text, double tick) {
    param_.iRunStrategy = runStrategy;
    param_.szMarketNo = market;
    param_.szSchemaId = std::to_string(std::stoi(market) * 100 + runStrategy);
    param_.szCombiId = std::to_string(1000 + std::stoi(market));
    param_.dCallMinInterval = tick;
    param_.dPutMinInterval = tick;
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{100.0, 100.0, 100.0, 100.0};
    }
    strategy_.Init(text, &param_, &service_, kHandle);
    strategy_.SetQuoteSource(&quotes_);
  }
  // Marks `codes` as not quoted now (after a query of the strategy's, which
  // connects the client as a cycle's first statement does).
  void ClearQuoteFlags(const std::string& codes) {
    ASSERT_EQ(kResultOk, strategy_.LoadQuoteList());
    std::string out;
    ASSERT_EQ(kResultOk,
              client_->Execute("update tcl_optstkreportdetail set c_quote_now = '0' where "
                               "vc_inter_code in (" + codes + ")",
                               &out))
        << out;
  }
  // GetInfo and PrepareEntrustList, as a request builder runs them.
  void Build() {
    ASSERT_EQ(kResultOk, strategy_.GetInfo());
    ASSERT_EQ(kResultOk, strategy_.PrepareEntrustList());
  }
  std::string Codes(const EntrustInfoMap& list) const {
    std::string codes;
    for (const auto& entry : list) codes += (codes.empty() ? "" : " ") + entry.first;
    return codes;
  }

  std::unique_ptr<dbclienttest::ScopedVariable> now_{
      new dbclienttest::ScopedVariable("VEXA_QRYDLL_NOW", "2026-01-05 10:00:00")};
  CQrySQL* client_ = nullptr;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  std::map<std::string, double> theory_;
  BaseParam param_;
  QuoteTable quotes_;
  Strategy strategy_;
};

class StrategyModifierDbTest : public ModifierDbFixture<CPriceModify> {};
class StrategyModifierRatioDbTest : public ModifierDbFixture<CRatioModify> {};
class StrategyModifierRespDbTest : public ModifierDbFixture<CInqryRespRatioModify> {};
class StrategyGatherDbTest : public ModifierDbFixture<CGatherStrategy> {};

TEST_F(StrategyModifierDbTest, QuotesTheOptionsNotQuotedAlreadyWithTheirPositions) {
  StartScheme(kMarketNoShanghai, 2, kModifyText, 0.0001);
  ASSERT_EQ(kResultOk, strategy_.ParseParam());
  quotes_.Add(kCall, 0.233, 0.235);
  quotes_.Add(kPut, 0.033, 0.035);
  // The demo quotes every option already: nothing to order.
  Build();
  EXPECT_EQ(20u, strategy_.option_info().size());
  EXPECT_TRUE(strategy_.sh_entrust().empty());

  ClearQuoteFlags("'10000001', '10000002'");
  Build();
  ASSERT_EQ("10000001 10000002", Codes(strategy_.sh_entrust()));
  EXPECT_TRUE(strategy_.sz_entrust().empty());
  EXPECT_TRUE(strategy_.si_entrust().empty());
  struct Expect {
    const char* code;
    double buy;
    double sale;
    const char* buyDirection;
    const char* saleDirection;
    const char* warrant;
  };
  // The call: short 10 (enable 10) and long 20 (5 frozen, enable 15); the
  // put: long 8.  Amounts 10.
  const Expect expected[] = {
      {kCall, 0.232, 0.237, "Y", "W", kWarrantTypeCall},
      {kPut, 0.032, 0.037, "V", "X", kWarrantTypePut},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.code);
    const EntrustInfo& entrust = strategy_.sh_entrust()[e.code];
    EXPECT_EQ(e.code, entrust.vc_report_code);
    EXPECT_EQ(kMarketNoShanghai, entrust.c_market_no);
    EXPECT_EQ(10, entrust.iBuyAmount);
    EXPECT_EQ(10, entrust.iSaleAmount);
    EXPECT_NEAR(e.buy, entrust.dBuyPrice, kTick);
    EXPECT_NEAR(e.sale, entrust.dSalePrice, kTick);
    EXPECT_EQ(e.buyDirection, entrust.szBuyDirection);
    EXPECT_EQ(e.saleDirection, entrust.szSaleDirection);
    EXPECT_EQ(kMonthTypeThisMonth, entrust.c_month_type);
    EXPECT_EQ(e.warrant, entrust.c_warrant_type);
    EXPECT_NEAR(2.3, entrust.en_exercise_price, kTick);
    EXPECT_TRUE(entrust.IsEntrustValid());
  }
  EXPECT_TRUE(host_->entries().empty());
}

// The parity guard with the 50ETF's price from the database (2.5): the
// call's buy 0.2330 + K 2.3 - S 2.5 lifts its own month's put's sale from
// 0.0300 to 0.0330; next month's put of the same strike is no pair.
TEST_F(StrategyModifierRatioDbTest, TheGuardPairsTheCallWithThePutOfItsExpiry) {
  StartScheme(kMarketNoShanghai, 3,
              "<BuyRefrence>1</BuyRefrence><SaleRefrence>1</SaleRefrence>"
              "<BuyAmount>1</BuyAmount><SaleAmount>1</SaleAmount>"
              "<PreventArbitrage>1</PreventArbitrage>",
              0.0001);
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(kResultOk, strategy_.ParseParam());
  ::testing::internal::GetCapturedStdout();
  quotes_.Add(kCall, 0.233, 0.235);
  quotes_.Add(kPut, 0.028, 0.03);
  quotes_.Add(kNextMonthPut, 0.028, 0.03);
  ClearQuoteFlags("'10000001', '10000002', '10000012'");
  Build();
  ASSERT_EQ("10000001 10000002 10000012", Codes(strategy_.sh_entrust()));
  EXPECT_EQ(kMonthTypeNextMonth, strategy_.sh_entrust()[kNextMonthPut].c_month_type);
  ASSERT_EQ(1u, strategy_.call_put().size());
  EXPECT_EQ(kPut, strategy_.call_put()[kCall]);
  EXPECT_NEAR(0.033, strategy_.sh_entrust()[kPut].dSalePrice, kTick);
  EXPECT_NEAR(0.028, strategy_.sh_entrust()[kPut].dBuyPrice, kTick);
  EXPECT_NEAR(0.03, strategy_.sh_entrust()[kNextMonthPut].dSalePrice, kTick);
  EXPECT_NEAR(0.233, strategy_.sh_entrust()[kCall].dBuyPrice, kTick);
  EXPECT_TRUE(host_->entries().empty());
}

// Every pending quote request is answered, quoted already or not; a
// request older than 20 seconds is no longer pending.
TEST_F(StrategyModifierRespDbTest, AnswersThePendingQuoteRequests) {
  StartScheme(kMarketNoFutures, 4,
              "<BuyRefrence>1</BuyRefrence><BuyModify>0.1</BuyModify><BuyAmount>2</BuyAmount>"
              "<SaleRefrence>1</SaleRefrence><SaleModify>0.1</SaleModify><SaleAmount>3</SaleAmount>"
              "<BuyDir>0</BuyDir><SaleDir>0</SaleDir><PreventArbitrage>1</PreventArbitrage>"
              "<PreventExec>1</PreventExec>",
              0.2);
  ASSERT_EQ(kResultOk, strategy_.ParseParam());
  quotes_.Add(kRequest1, 77.0, 79.0);
  quotes_.Add(kRequest2, 69.0, 71.0);
  struct Case {
    const char* now;
    const char* codes;
  };
  const Case cases[] = {
      {"2026-01-05 09:30:10", "IO2601-C-3900 IO2601-C-4000"},
      {"2026-01-05 09:30:50", "IO2601-C-4000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    now_.reset();
    now_.reset(new dbclienttest::ScopedVariable("VEXA_QRYDLL_NOW", c.now));
    Build();
    EXPECT_EQ(c.codes, Codes(strategy_.si_entrust()));
    EXPECT_TRUE(strategy_.sh_entrust().empty());
    // Numbered where the request is packed.
    EXPECT_TRUE(strategy_.si_seq_entrust().empty());
  }
  // 69.0 x 0.9 = 62.1 up to the grid of 0.2; 71.0 x 1.1 = 78.1 down to it.
  const EntrustInfo& entrust = strategy_.si_entrust()[kRequest2];
  EXPECT_EQ(kMarketNoFutures, entrust.c_market_no);
  EXPECT_EQ(2, entrust.iBuyAmount);
  EXPECT_EQ(3, entrust.iSaleAmount);
  EXPECT_NEAR(62.2, entrust.dBuyPrice, kTick);
  EXPECT_NEAR(78.0, entrust.dSalePrice, kTick);
  EXPECT_EQ("V", entrust.szBuyDirection);
  EXPECT_EQ("X", entrust.szSaleDirection);
  EXPECT_TRUE(strategy_.call_put().empty());
  EXPECT_TRUE(host_->entries().empty());

  // After the answer time of both: nothing to answer, told to the operator.
  now_.reset();
  now_.reset(new dbclienttest::ScopedVariable("VEXA_QRYDLL_NOW", "2026-01-05 09:31:30"));
  Build();
  EXPECT_TRUE(strategy_.si_entrust().empty());
  ASSERT_EQ(1u, host_->entries().size());
  EXPECT_EQ("方案序号：704，当前方案下没有需要回应报价期权，不报单", host_->entries()[0].message);
}

TEST_F(StrategyGatherDbTest, GathersTheOptionsNotQuotedAlready) {
  StartScheme(kMarketNoShanghai, 1, "", 0.0001);
  GatherParam gather;
  gather.RefrencePrice = 2;  // previous close first
  gather.BuyRatio = 0.05;
  gather.SaleRatio = 0.05;
  gather.BuyAmount = 10;
  gather.SaleAmount = 20;
  strategy_.SetGatherParam(&gather);
  quotes_.Add(kCall, 0.233, 0.235).en_yesterday_close_price = 0.234;
  quotes_.Add(kPut, 0.033, 0.035).en_yesterday_close_price = 0.034;
  ClearQuoteFlags("'10000001'");
  Build();
  ASSERT_EQ("10000001", Codes(strategy_.sh_entrust()));
  const EntrustInfo& entrust = strategy_.sh_entrust()[kCall];
  // 0.2340 x 0.95 = 0.2223, x 1.05 = 0.2457.
  EXPECT_NEAR(0.2223, entrust.dBuyPrice, kTick);
  EXPECT_NEAR(0.2457, entrust.dSalePrice, kTick);
  EXPECT_EQ(10, entrust.iBuyAmount);
  EXPECT_EQ(20, entrust.iSaleAmount);
  EXPECT_EQ("Y", entrust.szBuyDirection);   // short enable 10 covers 10
  EXPECT_EQ("X", entrust.szSaleDirection);  // long enable 15 does not cover 20
  EXPECT_TRUE(host_->entries().empty());
}

}  // namespace
