// The strategy base against the real query library stand-in over a seeded
// demo trading day: GetInfo's statements, and the underlying's price the
// parity guard reads from the database.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EmptyPricingService.h"
#include "DbClientTestSupport.h"
#include "common/ResultCodes.h"
#include "dbclient/QrySQL.h"
#include "message/MisuseReport.h"
#include "message/PacketWriter.h"
#include "service/BackendService.h"
#include "service/HostServiceInterface.h"
#include "service/ServiceRegistry.h"
#include "strategy/DbUnderlyingPriceSource.h"
#include "strategy/StrategyBase.h"
#include "strategy/StrategyCodes.h"

namespace {

using strategytest::EmptyPricing;

using dbclienttest::HostEntry;

constexpr int kHandle = 7;
// The tolerance of the price comparisons, not the price tick of the scheme, which is 0.0001.
constexpr double kTick = 1e-9;
// The demo's first Shanghai options: the nearest month's lowest strike
// (2.3) call and put on the 50ETF fund "510050", priced 2.5.
const char kCall[] = "10000001";
const char kPut[] = "10000002";
const char kUnderlying[] = "510050";
constexpr double kUnderlyingPrice = 2.5;

// Quotes are not under test here: every option reads the same book.
class FixedQuotes final : public IQuoteSource {
 public:
  // Keeps the number of calls and the size of the last request, from which the GetInfo tests see
  // whether and for how many options quotes were asked.
  int Refresh(const std::map<std::string, std::string>& options) override {
    ++refreshes;
    requested = options.size();
    return kResultOk;
  }
  // Returns the same default record whatever the code, never null, so no test here can meet a
  // missing quote.
  const QuoteRecord* FindQuote(const std::string&) const override { return &quote_; }
  int refreshes = 0;
  size_t requested = 0;

 private:
  QuoteRecord quote_;
};


// Makes the abstract base usable with stubs that report success. The tests write the prices into
// sh_entrust() themselves, and GetInfo and GuardArbitrage run as the base has them.
class Strategy final : public CStrategyBase {
 public:
  ~Strategy() = default;
  int CalcQuotePrice(double& buy, double& sale, const std::string&) override {
    buy = sale = 0.0;
    return 0;
  }
  int GetEntrustDirection(std::string&, std::string&, const std::string&) override { return 0; }
  int PrepareEntrustList() override { return 0; }
};

class StrategyDbTest : public dbclienttest::DbClientTest {
 protected:
  // A fatal failure in the base SetUp leaves only that function, hence the check before going on.
  // No underlying-price source is set, so the strategy asks the database.
  void SetUp() override {
    DbClientTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(nullptr, client_ = InstallDemoDayClient());
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<EmptyPricing>()));
    param_.iRunStrategy = 2;
    param_.szMarketNo = kMarketNoShanghai;
    param_.szSchemaId = "102";
    param_.szCombiId = "1001";
    param_.dCallMinInterval = 0.0001;
    param_.dPutMinInterval = 0.0001;
    // The same ratios in every band, so that no result depends on the band an option falls into.
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{1.0, 1.0, 1.0, 1.0};
    }
    strategy_.Init("", &param_, &service_, kHandle);
    strategy_.SetQuoteSource(&quotes_);
  }
  // The host entries with `title`.
  int EntriesTitled(const std::string& title) const {
    int count = 0;
    for (const HostEntry& entry : host_->entries()) count += entry.title == title ? 1 : 0;
    return count;
  }
  // The pair's options, limits 0.0001 to 1.0.
  void AddOptions() {
    // The loop runs over the two arrays themselves, so comparing `code` with kCall compares
    // addresses and still tells call from put.
    for (const char* code : {kCall, kPut}) {
      OptionInfo& option = strategy_.option_info()[code];
      option.vc_inter_code = code;
      option.c_stock_type = code == kCall ? kStockTypeCall : kStockTypePut;
      option.c_month_type = kMonthTypeThisMonth;
      option.en_uplimited_price = 1.0;
      option.en_downlimited_price = 0.0001;
    }
  }
  // Takes buy and sale of the call, then buy and sale of the put. A second call overwrites the
  // prices, which is how a test undoes what a guard cycle moved.
  void AddPair(double bc, double sc, double bp, double sp) {
    for (const char* code : {kCall, kPut}) {
      EntrustInfo& entrust = strategy_.sh_entrust()[code];
      entrust.vc_inter_code = code;
      entrust.c_warrant_type = code == kCall ? kWarrantTypeCall : kWarrantTypePut;
      entrust.c_month_type = kMonthTypeThisMonth;
      entrust.en_exercise_price = 2.3;
      entrust.dBuyPrice = code == kCall ? bc : bp;
      entrust.dSalePrice = code == kCall ? sc : sp;
    }
  }

  // The demo day is 2026-01-05; the database's clock stands there.
  dbclienttest::ScopedVariable now_{"VEXA_QRYDLL_NOW", "2026-01-05 10:00:00"};
  CQrySQL* client_ = nullptr;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  BaseParam param_;
  FixedQuotes quotes_;
  // Declared last and so destroyed first: the parameters, the service and the quotes whose
  // addresses it was given are still alive at that time.
  Strategy strategy_;
};

TEST_F(StrategyDbTest, UnderlyingPriceComesFromTheOptionsOwnUnderlying) {
  int handle = kHandle;
  CDbUnderlyingPriceSource source(&handle);
  // A start value no query returns, so an output left unwritten would show.
  double price = -5.0;
  EXPECT_EQ(kResultOk, source.GetUnderlyingPrice(kCall, &price));
  EXPECT_DOUBLE_EQ(kUnderlyingPrice, price);
  std::string target;
  EXPECT_EQ(kResultOk, CDbUnderlyingPriceSource::QueryTargetCode(&handle, kPut, &target));
  EXPECT_EQ(kUnderlying, target);
  // GetTargetPrice takes the code of the underlying, while GetUnderlyingPrice above takes that of
  // the option and finds the underlying itself.
  EXPECT_DOUBLE_EQ(kUnderlyingPrice, strategy_.GetTargetPrice(kUnderlying));
  // Unknown codes, and codes that try to change the statement, find no row.
  for (const char* code : {"NOPE", "x' or '1'='1", "10000001' --"}) {
    price = -5.0;
    // Finding no row is a success with price 0, not an error. Pasted in unescaped, the second code
    // would make the condition true for every row, and the third would cut off the rest of the
    // statement and still find the call.
    EXPECT_EQ(kResultOk, source.GetUnderlyingPrice(code, &price)) << code;
    EXPECT_DOUBLE_EQ(0.0, price) << code;
    EXPECT_DOUBLE_EQ(0.0, strategy_.GetTargetPrice(code)) << code;
  }
  EXPECT_TRUE(host_->entries().empty());
}

TEST_F(StrategyDbTest, ParityGuardReadsTheUnderlyingFromTheDatabase) {
  // S + Sp = 2.5 + 0.01 < Bc + K = 0.25 + 2.3: Sp = 0.05.
  AddPair(0.25, 0.26, 0.005, 0.01);
  // Options and entrust records must both be there before the pairs are matched, and the pairs
  // before the guard runs over them.
  AddOptions();
  strategy_.MatchCallToPutList();
  strategy_.GuardArbitrage();
  // The put's sale rises from 0.01 to 0.25 + 2.3 - 2.5 = 0.05, which restores parity; its buy
  // price stays as it was.
  EXPECT_NEAR(0.05, strategy_.sh_entrust()[kPut].dSalePrice, kTick);
  EXPECT_NEAR(0.005, strategy_.sh_entrust()[kPut].dBuyPrice, kTick);
  EXPECT_TRUE(host_->entries().empty());
}

TEST_F(StrategyDbTest, AFailedUnderlyingQueryIsReportedAndLeavesThePair) {
  AddPair(0.25, 0.26, 0.005, 0.01);
  AddOptions();
  strategy_.MatchCallToPutList();
  // A first cycle reads the scheme's underlyings; the fault takes the
  // price of the second.
  strategy_.GuardArbitrage();
  // The first cycle raised the put's sale to 0.05. Putting 0.01 back makes it visible below that
  // the failed cycle moved nothing. The pairs matched above remain in use.
  AddPair(0.25, 0.26, 0.005, 0.01);
  ArmFault(dbclienttest::kFaultFetch, 1, -942);
  strategy_.GuardArbitrage();
  EXPECT_NEAR(0.01, strategy_.sh_entrust()[kPut].dSalePrice, kTick);
  EXPECT_EQ(2, EntriesTitled("查询出错"));  // the wrapper's and the guard's
  bool told = false;
  // Searches all entries, so the test does not depend on which of the two messages comes first.
  for (const HostEntry& entry : host_->entries()) {
    told = told || entry.message == "方案序号：102，查询标的价格失败，请查看日志";
  }
  EXPECT_TRUE(told);
}

// The scheme's ten pairs: one statement for the underlyings of its options
// at the first cycle, then one price statement per underlying and cycle;
// every pair still moved by the price of its own underlying.  A failed
// price is one query and one wrapper message in the cycle, and the guard's
// own message for each pair it leaves alone.
TEST_F(StrategyDbTest, ParityGuardAsksOncePerUnderlyingAndCycle) {
  ASSERT_EQ(kResultOk, strategy_.GetInfo());
  std::set<std::string> underlyings;
  // Collects the distinct underlyings, whose number is the number of price statements expected in
  // a cycle. These lookups leave statements in the records too, one reason why the checks below
  // compare differences.
  int handle = kHandle;
  for (const auto& option : strategy_.option_info()) {
    std::string target;
    ASSERT_EQ(kResultOk,
              CDbUnderlyingPriceSource::QueryTargetCode(&handle, option.first, &target));
    underlyings.insert(target);
  }
  // Counts the records that contain `head` anywhere, over the whole test so far. A single cycle is
  // measured by subtracting the count taken before it.
  auto statements = [this](const std::string& head) {
    int count = 0;
    for (const std::string& record : host_->records()) {
      count += record.find(head) != std::string::npos ? 1 : 0;
    }
    return count;
  };
  // Every put's sale below parity at S = 2.5.
  auto quote = [this] {
    // Every record is reset before it is filled, so nothing an earlier cycle moved carries over
    // into the next.
    for (const auto& option : strategy_.option_info()) {
      EntrustInfo& entrust = strategy_.sh_entrust()[option.first];
      entrust = EntrustInfo();
      entrust.vc_inter_code = option.first;
      entrust.c_warrant_type = option.second.c_warrant_type;
      entrust.c_month_type = option.second.c_month_type;
      entrust.en_exercise_price = option.second.en_exercise_price;
      const bool call = option.second.c_warrant_type == kWarrantTypeCall;
      entrust.dBuyPrice = call ? 0.25 : 0.005;
      entrust.dSalePrice = call ? 0.26 : 0.01;
    }
  };
  // The pairs are matched from the entrust records, so these have to be filled once before the
  // loop fills them again.
  quote();
  strategy_.MatchCallToPutList();
  const size_t pairs = strategy_.call_put().size();
  // With a single pair, one statement per underlying could not be told from one per pair.
  ASSERT_GE(pairs, 2u);
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    const int codes = statements("SQL_GetSchemeTargetCodes");
    const int prices = statements(" GetTargetPrice:");
    const int single = statements(" GetTargetCode:");
    quote();
    strategy_.GuardArbitrage();
    // The list of underlyings is read in the first cycle and kept; the second cycle asks for
    // prices only.
    EXPECT_EQ(cycle == 0 ? 1 : 0, statements("SQL_GetSchemeTargetCodes") - codes);
    EXPECT_EQ(static_cast<int>(underlyings.size()), statements(" GetTargetPrice:") - prices);
    // The lookup by single option must not come back: it would cost a statement for each pair.
    EXPECT_EQ(0, statements(" GetTargetCode:") - single);
    for (const auto& pair : strategy_.call_put()) {
      const double k = strategy_.option_info()[pair.first].en_exercise_price;
      // The put's sale at parity, Sp = Bc + K - S. A strike of 2.3 gives 0.05, a strike of 2.4
      // gives 0.15.
      const double sp = 0.25 + k - kUnderlyingPrice;
      const double limit = strategy_.option_info()[pair.second].en_uplimited_price;
      // The guard only raises the sale, so a parity price below the quoted 0.01 leaves 0.01, and
      // the limit-up caps it from above. The tolerance is one tick of the scheme.
      EXPECT_NEAR(std::min(std::max(sp, 0.01), limit), strategy_.sh_entrust()[pair.second].dSalePrice,
                  1e-4)
          << pair.second;
    }
  }
  EXPECT_TRUE(host_->entries().empty());

  quote();
  // The guard logs this text when it tests a pair; the cycles above have already left such
  // records, so the count starts from here.
  const int moved = statements(" 平价套利之前 Bc=");
  ArmFault(dbclienttest::kFaultFetch, 1, -942);
  strategy_.GuardArbitrage();
  // No pair went through the parity test.
  EXPECT_EQ(0, statements(" 平价套利之前 Bc=") - moved);
  // One message from the guard for each pair it leaves alone, plus the single one of the query
  // wrapper. The log was empty before this cycle, so the total can be compared directly.
  EXPECT_EQ(static_cast<int>(pairs + 1), EntriesTitled("查询出错"));
  int wrapper = 0;
  for (const HostEntry& entry : host_->entries()) {
    wrapper += entry.message == "查询出现错误，请查看日志" ? 1 : 0;
  }
  // A single wrapper message shows that the failed price is not asked for again with the next
  // pair.
  EXPECT_EQ(1, wrapper);
}

TEST_F(StrategyDbTest, GetInfoLoadsTheSchemesOptionsQuoteFlagsAndPositions) {
  ASSERT_EQ(kResultOk, strategy_.GetInfo());
  // Ten pairs of a call and a put. The check is fatal because indexing a missing code below would
  // insert an empty option and blur the failure.
  ASSERT_EQ(20u, strategy_.option_info().size());
  const OptionInfo& call = strategy_.option_info()[kCall];
  EXPECT_EQ("1", call.c_market_no);
  EXPECT_EQ(kStockTypeCall, call.c_stock_type);
  EXPECT_EQ(kWarrantTypeCall, call.c_warrant_type);
  EXPECT_EQ(kMonthTypeThisMonth, call.c_month_type);
  EXPECT_NEAR(2.3, call.en_exercise_price, kTick);
  EXPECT_GT(call.en_uplimited_price, call.en_downlimited_price);
  EXPECT_EQ(kStockTypePut, strategy_.option_info()[kPut].c_stock_type);
  EXPECT_EQ(20u, strategy_.report_market().size());
  EXPECT_EQ("1", strategy_.quote_list()[kCall]);
  // One refresh covers all twenty options; there is no request per option.
  ASSERT_EQ(1u, quotes_.refreshes);
  EXPECT_EQ(20u, quotes_.requested);
  // Asked with count() before indexing, as indexing would itself create the missing position.
  ASSERT_EQ(1u, strategy_.positions().count(kCall));
  EXPECT_EQ(20, strategy_.positions()[kCall].l_long_current_amount);
  EXPECT_EQ(10, strategy_.positions()[kCall].l_short_current_amount);
  EXPECT_TRUE(host_->entries().empty());
  // Every message object GetInfo took from the host has been given back.
  EXPECT_EQ(service_.created(), service_.destroyed());
}

TEST_F(StrategyDbTest, GetInfoOfASchemeWithoutOptionsTellsTheOperator) {
  struct Case {
    int runStrategy;
    const char* text;
  };
  const Case cases[] = {
      {2, "方案序号：999，当前方案下所有期权处于涨停（跌停/停牌）状态之一，不报单"},
      {4, "方案序号：999，当前方案下没有需要回应报价期权，不报单"},
  };
  // Changed after Init, and it still takes effect because the strategy holds the address of the
  // parameters and reads them on each call.
  param_.szSchemaId = "999";
  for (const Case& c : cases) {
    param_.iRunStrategy = c.runStrategy;
    const size_t before = host_->entries().size();
    // A scheme without options is not a failure: the result is Ok, and the operator gets exactly
    // one notice, worded by run strategy.
    EXPECT_EQ(kResultOk, strategy_.GetInfo());
    ASSERT_EQ(before + 1, host_->entries().size());
    EXPECT_EQ("委托信息", host_->entries().back().title);
    EXPECT_EQ(c.text, host_->entries().back().message);
  }
  // With no options loaded, neither run may ask for quotes.
  EXPECT_EQ(0, quotes_.refreshes);
}

TEST_F(StrategyDbTest, AFailedOptionQueryKeepsThePreviousOptions) {
  ASSERT_EQ(kResultOk, strategy_.GetInfo());
  // The fault hits the first fetch, which belongs to the option query, so this GetInfo fails
  // before it has new options to store.
  ArmFault(dbclienttest::kFaultFetch, 1, -942);
  EXPECT_EQ(kResultFailed, strategy_.GetInfo());
  // The twenty options of the first call are still there: a failed query does not empty the list.
  EXPECT_EQ(20u, strategy_.option_info().size());
  ASSERT_FALSE(host_->entries().empty());
  EXPECT_EQ("方案序号：102，查询期权属性信息出错，请查看日志", host_->entries().back().message);
}

TEST_F(StrategyDbTest, AFailedPositionQueryLeavesNoPositions) {
  ASSERT_EQ(kResultOk, strategy_.GetInfo());
  ASSERT_FALSE(strategy_.positions().empty());
  param_.szCombiId = "1 or 1=1";  // no numeral: the statement is not built
  // The options load as before, and only the position query fails. Unlike the options, the old
  // positions are dropped, so no stale amounts remain in use.
  EXPECT_EQ(kResultFailed, strategy_.GetInfo());
  EXPECT_TRUE(strategy_.positions().empty());
  ASSERT_FALSE(host_->entries().empty());
  EXPECT_EQ("查询失败", host_->entries().back().title);
  EXPECT_EQ("方案序号：102，查询持仓信息失败，请查看日志", host_->entries().back().message);
}

}  // namespace
