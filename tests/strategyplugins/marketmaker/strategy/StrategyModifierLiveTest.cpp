// The price and ratio modifiers on the real market-data server's book:
// the quotes of a cycle come from "HQTRAN_BATCH" through the real client
// library, and every candidate is priced from the levels the server sent.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LiveServiceFixture.h"
#include "ModifierFixture.h"
#include "StrategyTestSupport.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "marketdata/MarketData.h"
#include "strategy/PriceModify.h"
#include "strategy/QuoteSource.h"
#include "strategy/RatioModify.h"
#include "strategy/StrategyCodes.h"

namespace {

using strategytest::TheoryPriceTable;

constexpr double kTick = 1e-9;
constexpr int kHandle = 9;

// The market data of the fixture's own client behind the quote-source
// interface.
class LiveQuotes final : public IQuoteSource {
 public:
  explicit LiveQuotes(CTuxedoClient* client) : market_data_(client) {}
  int Refresh(const std::map<std::string, std::string>& options) override {
    ++refreshes;
    return market_data_.GetMarketData(options);
  }
  const QuoteRecord* FindQuote(const std::string& reportCode) const override {
    return market_data_.FindQuote(reportCode);
  }
  int refreshes = 0;

 private:
  CMarketData market_data_;
};

class StrategyModifierLiveTest : public LiveServiceFixture {
 protected:
  void SetUp() override {
    LiveServiceFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
    ASSERT_TRUE(registry_.Register(5016, std::make_unique<TheoryPriceTable>(&theory_)));
    param_ = strategytest::DefaultParam();
    param_.dPutMinInterval = 0.0001;  // the reply's prices have 4 decimals
    for (int band = 0; band < kIntervalRatioBandCount; ++band) {
      param_.mapIntervalRatio[band] = IntervalRatio{100.0, 100.0, 100.0, 100.0};
    }
  }
  // Every option of the server's default list, market "1", limits wide.
  template <typename Strategy>
  void AddServerOptions(Strategy* strategy) {
    for (const mdserver::Instrument& instrument : mdserver::DefaultInstruments()) {
      if (instrument.kind == mdserver::InstrumentKind::kUnderlying) continue;
      const bool put = instrument.kind == mdserver::InstrumentKind::kPut;
      OptionInfo option = strategytest::MakeOption(
          instrument.report_code, put ? kStockTypePut : kStockTypeCall,
          put ? kWarrantTypePut : kWarrantTypeCall, kMonthTypeThisMonth, instrument.strike,
          1000.0, 0.0001);
      option.vc_report_code = instrument.report_code;
      option.c_market_no = instrument.market;
      strategy->option_info()[option.vc_inter_code] = option;
      strategy->report_market()[option.vc_report_code] = option.c_market_no;
    }
  }
  // The quote the server sent for `code`, checked against its feed (seed
  // 1, one step per served request).
  const QuoteRecord& Sent(const std::string& code) {
    const QuoteRecord* quote = quotes_.FindQuote(code);
    EXPECT_NE(nullptr, quote) << code;
    mdserver::Quote fed;
    EXPECT_TRUE(feed_.GetQuote(code, &fed)) << code;
    EXPECT_NEAR(fed.bid_price[0], quote->en_buyprice[0], 5e-5) << code;
    EXPECT_NEAR(fed.ask_price[0], quote->en_saleprice[0], 5e-5) << code;
    return *quote;
  }

  strategytest::Capture capture_;
  host::ServiceRegistry registry_;
  host::MisuseReport misuse_;
  host::HostServiceInterface service_{&registry_, &misuse_};
  std::map<std::string, double> theory_;
  BaseParam param_;
  LiveQuotes quotes_{&client_};
  mdserver::QuoteFeed feed_{mdserver::DefaultInstruments(), 1};
};

TEST_F(StrategyModifierLiveTest, PriceModifierQuotesAroundTheServersBook) {
  CPriceModify strategy;
  strategy.Init(
      "<BuyRefrence>1</BuyRefrence><BuyModify>0.001</BuyModify><BuyAmount>1</BuyAmount>"
      "<SaleRefrence>3</SaleRefrence><SaleModify>0.002</SaleModify><SaleAmount>1</SaleAmount>"
      "<BuyDir>1</BuyDir><SaleDir>1</SaleDir><PreventArbitrage>0</PreventArbitrage>"
      "<PreventExec>0</PreventExec>",
      &param_, &service_, kHandle);
  ::testing::internal::CaptureStdout();
  strategy.ParseParam();
  ::testing::internal::GetCapturedStdout();
  strategy.SetQuoteSource(&quotes_);
  AddServerOptions(&strategy);
  ASSERT_FALSE(strategy.option_info().empty());

  ASSERT_EQ(0, strategy.PrepareEntrustList());
  feed_.Step();
  ASSERT_EQ(1, quotes_.refreshes);
  ASSERT_EQ(strategy.option_info().size(), strategy.sh_entrust().size());
  for (const auto& entry : strategy.sh_entrust()) {
    SCOPED_TRACE(entry.first);
    const QuoteRecord& quote = Sent(entry.first);
    // Bid1 - 0.0010 and ask3 + 0.0020, on the grid already.
    EXPECT_NEAR(quote.en_buyprice[0] - 0.001, entry.second.dBuyPrice, kTick);
    EXPECT_NEAR(quote.en_saleprice[2] + 0.002, entry.second.dSalePrice, kTick);
    EXPECT_TRUE(entry.second.IsEntrustValid());
  }
  EXPECT_TRUE(capture_.entries().empty());
}

// The buy reference is pushed above the book (last price x 2): with
// PreventExec the buy is kept 3 ticks below the server's ask1.
TEST_F(StrategyModifierLiveTest, RatioModifierKeepsOffTheServersAsk) {
  CRatioModify strategy;
  strategy.Init(
      "<BuyRefrence>8</BuyRefrence><BuyModify>-1</BuyModify><BuyAmount>1</BuyAmount>"
      "<SaleRefrence>1</SaleRefrence><SaleModify>0.5</SaleModify><SaleAmount>1</SaleAmount>"
      "<BuyDir>1</BuyDir><SaleDir>1</SaleDir><PreventArbitrage>0</PreventArbitrage>"
      "<PreventExec>1</PreventExec>",
      &param_, &service_, kHandle);
  strategy.ParseParam();
  strategy.SetQuoteSource(&quotes_);
  AddServerOptions(&strategy);

  ASSERT_EQ(0, strategy.PrepareEntrustList());
  feed_.Step();
  int checked = 0;
  for (const auto& entry : strategy.sh_entrust()) {
    SCOPED_TRACE(entry.first);
    const QuoteRecord& quote = Sent(entry.first);
    if (!(quote.en_last_price * 2.0 >= quote.en_saleprice[0])) continue;
    ++checked;
    EXPECT_NEAR(quote.en_saleprice[0] - 0.0003, entry.second.dBuyPrice, kTick);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
