// CMarketData::GetMarketData against the real client library and server:
// the quotes the server's feed gives, its error reply, a failed call.
#include "marketdata/MarketData.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LiveServiceFixture.h"
#include "MarketDataLogCheck.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "pvlog/LogService.h"

namespace {

// The server's feed, in-process: default instruments, seed 1, moved one
// step per served request, so its quotes are what the server sends.
class ExpectedFeed {
 public:
  ExpectedFeed() : feed_(mdserver::DefaultInstruments(), 1) {}
  void Step() { feed_.Step(); }
  mdserver::Quote Quote(const std::string& code) {
    mdserver::Quote quote;
    EXPECT_TRUE(feed_.GetQuote(code, &quote)) << code;
    return quote;
  }

 private:
  mdserver::QuoteFeed feed_;
};

// The reply carries prices with 4 decimals and balances with 2.
void ExpectSameQuote(const mdserver::Quote& expected, const QuoteRecord& got) {
  EXPECT_EQ(expected.market, std::string(1, got.c_market_no));
  EXPECT_EQ(expected.report_code, got.vc_report_code);
  EXPECT_EQ(expected.name, got.vc_stock_name);
  EXPECT_EQ(expected.stop_flag, got.c_stop_flag);
  EXPECT_NEAR(expected.yesterday_close, got.en_yesterday_close_price, 5e-5);
  EXPECT_NEAR(expected.open, got.en_open_price, 5e-5);
  EXPECT_NEAR(expected.up_limit, got.en_uplimited_price, 5e-5);
  EXPECT_NEAR(expected.down_limit, got.en_downlimited_price, 5e-5);
  EXPECT_NEAR(expected.last, got.en_last_price, 5e-5);
  EXPECT_NEAR(expected.busin_amount, got.l_busin_amount, 0.5);
  EXPECT_NEAR(expected.busin_balance, got.en_busin_balance, 5e-3);
  EXPECT_NEAR(expected.high, got.en_max_price, 5e-5);
  EXPECT_NEAR(expected.low, got.en_min_price, 5e-5);
  EXPECT_NEAR(expected.average, got.en_avg_price, 5e-5);
  for (int level = 0; level < kQuoteLevels; ++level) {
    EXPECT_NEAR(expected.bid_price[level], got.en_buyprice[level], 5e-5) << level;
    EXPECT_NEAR(expected.ask_price[level], got.en_saleprice[level], 5e-5) << level;
    EXPECT_EQ(expected.bid_qty[level], got.l_buyqty[level]) << level;
    EXPECT_EQ(expected.ask_qty[level], got.l_saleqty[level]) << level;
  }
}

std::map<std::string, std::string> AllDefaultOptions() {
  std::map<std::string, std::string> options;
  for (const mdserver::Instrument& instrument : mdserver::DefaultInstruments()) {
    options[instrument.report_code] = instrument.market;
  }
  return options;
}

class MarketDataTest : public LiveServiceFixture {
 protected:
  void SetUp() override {
    LiveServiceFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(0, client_.TuxedoInit(Address(), MdServerProcess::kPassword));
  }
  int Errors(const std::string& text) const {
    return CountMessages(capture_.messages(), kPVLogLevelError, text);
  }

  CMarketData market_data_{&client_};
  ExpectedFeed expected_;
};

TEST_F(MarketDataTest, FetchesAQuoteForEveryOption) {
  const std::map<std::string, std::string> options = AllDefaultOptions();
  ASSERT_EQ(0, market_data_.GetMarketData(options));
  expected_.Step();
  ASSERT_EQ(options.size(), market_data_.quotes().size());
  for (const auto& option : options) {
    SCOPED_TRACE(option.first);
    const QuoteRecord* quote = market_data_.FindQuote(option.first);
    ASSERT_NE(nullptr, quote);
    ExpectSameQuote(expected_.Quote(option.first), *quote);
  }
  EXPECT_EQ(nullptr, market_data_.FindQuote("99999999"));
}

// Each refresh replaces the quotes: codes no longer asked for are gone, and
// the quotes are those of the feed's next step.
TEST_F(MarketDataTest, ARefreshReplacesTheQuotes) {
  ASSERT_EQ(0, market_data_.GetMarketData({{"10000001", "1"}, {"10000002", "1"}}));
  expected_.Step();
  ASSERT_EQ(0, market_data_.GetMarketData({{"10000002", "1"}}));
  expected_.Step();
  ASSERT_EQ(1u, market_data_.quotes().size());
  ASSERT_NE(nullptr, market_data_.FindQuote("10000002"));
  ExpectSameQuote(expected_.Quote("10000002"), *market_data_.FindQuote("10000002"));
}

// Codes the server does not know (or knows on another market) are left
// out; when none is known, its ErrCode -1 fails the refresh and the quotes
// held before are dropped.
TEST_F(MarketDataTest, TheServersErrorReplyFailsTheRefresh) {
  ASSERT_EQ(0, market_data_.GetMarketData({{"10000001", "1"}, {"10000002", "2"}, {"77", "1"}}));
  EXPECT_EQ(1u, market_data_.quotes().size());
  EXPECT_EQ(-1, market_data_.GetMarketData({{"88888888", "1"}}));
  EXPECT_TRUE(market_data_.quotes().empty());
  EXPECT_EQ(1, Errors("结果集返回错误，错误信息：没有找到所请求证券的行情"));
  EXPECT_EQ("行情应答无法解读，请查看日志", market_data_.failure());
}

TEST_F(MarketDataTest, AFailedCallFailsTheRefresh) {
  ASSERT_EQ(0, market_data_.GetMarketData({{"10000001", "1"}}));
  ASSERT_EQ(0, server_.Stop());
  EXPECT_EQ(-1, market_data_.GetMarketData({{"10000001", "1"}}));
  EXPECT_TRUE(market_data_.quotes().empty());
  EXPECT_EQ(1, Errors("行情服务调用失败，失败代码为:-1"));
  EXPECT_EQ(1, Errors("调用服务 HQTRAN_BATCH 失败, tpErrNo=[12], tpErrMsg=[" +
                      ErrorText(TPESYSTEM) + "]\n"));
}

}  // namespace
