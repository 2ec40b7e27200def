/*
 * Checks the market data service in process, with no server or socket between. A packed request
 * goes into ServeMarketData together with a seeded QuoteFeed, and the reply text is unpacked again
 * so that its columns can be looked up by name. The fixture keeps the feed, the last reply and its
 * reader for the length of a test. Serving a request also steps the feed, so the prices in a reply
 * depend on how many requests came before it.
 */
#include "hqservice/MarketDataService.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/MarketDataColumns.h"
#include "QuoteRequestText.h"
#include "service/Packer.h"

namespace {

std::string Request(const WantedQuotes& options) { return QuoteRequestText(options); }

// Every column that the plug-in's quote reader looks up.
std::vector<std::string> QuoteColumns() {
  std::vector<std::string> names = {
      kColStockName, kColMarketNo, kColReportCode, kColStopFlag, kColLastPrice,
      kColYesterdayClose, kColUpLimitedPrice, kColDownLimitedPrice, kColOpenPrice,
      kColMaxPrice, kColMinPrice, kColBusinAmount, kColBusinBalance, kColAvgPrice};
  for (int i = 0; i < kQuoteLevels; ++i) {
    names.push_back(kColBuyPrice[i]);
    names.push_back(kColSalePrice[i]);
    names.push_back(kColBuyQty[i]);
    names.push_back(kColSaleQty[i]);
  }
  return names;
}

class MdServerServiceTest : public ::testing::Test {
 protected:
  MdServerServiceTest() : feed_(mdserver::DefaultInstruments(), 5) {}

  // Serves `request` and unpacks the reply into reader_.
  int Serve(const std::string& request) {
    reply_ = mdserver::ServeMarketData(&feed_, request);
    EXPECT_EQ(reply_.find('\0'), std::string::npos);  // travels as a STRING
    return reader_.Unpack(&reply_[0], reply_.size());
  }
  // Gives "<missing>" when the reader has no value. That text equals none of the expected values,
  // and atof turns it into 0, so the check for a positive last price fails on it too.
  std::string Field(int row, const char* column) {
    const char* value = reader_.GetValue(row, reader_.FindColumn(column));
    return value != nullptr ? value : "<missing>";
  }

  mdserver::QuoteFeed feed_;
  std::string reply_;
  CPacker reader_;
};

TEST_F(MdServerServiceTest, AnswersEveryKnownCodeWithEveryQuoteColumn) {
  ASSERT_EQ(Serve(Request({{"10000001", "1"}, {"10000002", "1"}, {"510050", "1"}})), 3);
  for (const std::string& name : QuoteColumns()) {
    EXPECT_GE(reader_.FindColumn(name.c_str()), 0) << name;
  }
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Field(row, kColErrCode), "0");
    EXPECT_EQ(Field(row, kColMarketNo), "1");
    EXPECT_EQ(Field(row, kColStopFlag), "2");
    EXPECT_GT(std::atof(Field(row, kColLastPrice).c_str()), 0);
    EXPECT_LT(std::atof(Field(row, kColBuyPrice[0]).c_str()),
              std::atof(Field(row, kColSalePrice[0]).c_str()));
  }
  EXPECT_EQ(Field(0, kColReportCode), "10000001");
  EXPECT_EQ(Field(0, kColStockName), "50ETF购1月2300");
  EXPECT_EQ(Field(2, kColReportCode), "510050");
}

TEST_F(MdServerServiceTest, LeavesOutUnknownCodesAndOtherMarkets) {
  // The second code is unknown and the third is known but asked for on market 2, so one row of
  // three is left and the request still succeeds.
  ASSERT_EQ(Serve(Request({{"10000001", "1"}, {"99999999", "1"}, {"10000002", "2"}})), 1);
  EXPECT_EQ(Field(0, kColReportCode), "10000001");
}

TEST_F(MdServerServiceTest, ReportsFailuresAsOneErrorRow) {
  struct Case {
    std::string request;
    const char* message;
  };
  // A well-formed table with a market column and one row but no report code column, which has a
  // message of its own. It is sent whole, with the closing NUL that Request drops.
  CPacker no_code;
  no_code.AddColumn(kColMarketNo);
  no_code.AddRow();
  no_code.SetValue(0, "1");
  const Case cases[] = {
      {Request({{"99999999", "1"}}), mdserver::kMsgNoKnownCode},
      {Request({}), mdserver::kMsgBadRequest},
      {"", mdserver::kMsgBadRequest},
      {"not packed at all", mdserver::kMsgBadRequest},
      {Request({{"10000001", "1"}}).substr(0, 30), mdserver::kMsgBadRequest},
      {no_code.Pack(), mdserver::kMsgNoReportCode},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Serve(c.request), 1) << c.message;
    EXPECT_EQ(Field(0, kColErrCode), "-1");
    EXPECT_EQ(Field(0, kColErrMsg), c.message);
  }
}

TEST_F(MdServerServiceTest, EachRequestMovesTheMarket) {
  std::vector<std::string> lasts;
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(Serve(Request({{"510050", "1"}})), 1);
    lasts.push_back(Field(0, kColLastPrice));
  }
  bool moved = false;
  // One price that differs from the first is enough. Equal neighbours are accepted, so a step may
  // leave the last price where it was.
  for (const std::string& last : lasts) moved = moved || last != lasts[0];
  EXPECT_TRUE(moved);
}

}  // namespace
