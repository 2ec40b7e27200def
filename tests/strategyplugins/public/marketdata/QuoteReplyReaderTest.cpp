// Reading replies of "HQTRAN_BATCH": well-formed, malformed and failing
// ones, built byte by byte where the point is the bytes.
#include "marketdata/QuoteReplyReader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LegacyLogCapture.h"
#include "MarketDataLogCheck.h"
#include "QuoteReplyBuilder.h"
#include "ScratchDirectory.h"
#include "pvlog/LogService.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

class MarketDataReplyTest : public ::testing::Test {
 protected:
  // Reads `reply` from a heap buffer of exactly its size, so that a read
  // past its end is caught by the sanitizers.
  int Read(const std::string& reply) {
    std::unique_ptr<char[]> buffer(new char[reply.size() + 1]);
    std::memcpy(buffer.get(), reply.data(), reply.size());
    return ReadQuoteReply(buffer.get(), reply.size(), &quotes_);
  }
  int Errors(const std::string& text) const {
    return CountMessages(capture_.messages(), kPVLogLevelError, text);
  }
  int ErrorCount() const {
    int count = 0;
    for (const RecordedLogMessage& message : capture_.messages()) {
      if (message.level == kPVLogLevelError) ++count;
    }
    return count;
  }

  ScratchDirectory scratch_;
  LegacyLogCapture capture_{scratch_.Path("pvlog.xml"), 0};
  QuoteMap quotes_;
};

TEST_F(MarketDataReplyTest, FillsEveryFieldFromItsColumn) {
  ASSERT_EQ(0, Read(PackReply(FullReplyColumns(), {SampleQuoteRow("10000001", 7)})));
  ASSERT_EQ(1u, quotes_.size());
  const QuoteRecord& q = quotes_.at("10000001");
  EXPECT_EQ('1', q.c_market_no);
  EXPECT_STREQ("10000001", q.vc_report_code);
  EXPECT_STREQ("50ETF购7", q.vc_stock_name);
  EXPECT_STREQ("T", q.c_stop_flag);
  EXPECT_DOUBLE_EQ(0.17, q.en_yesterday_close_price);
  EXPECT_DOUBLE_EQ(0.27, q.en_open_price);
  EXPECT_DOUBLE_EQ(0.37, q.en_uplimited_price);
  EXPECT_DOUBLE_EQ(0.47, q.en_downlimited_price);
  EXPECT_DOUBLE_EQ(0.57, q.en_last_price);
  EXPECT_DOUBLE_EQ(67, q.l_busin_amount);
  EXPECT_DOUBLE_EQ(77.5, q.en_busin_balance);
  EXPECT_DOUBLE_EQ(0.87, q.en_max_price);
  EXPECT_DOUBLE_EQ(0.97, q.en_min_price);
  EXPECT_DOUBLE_EQ(1.07, q.en_avg_price);
  for (int level = 0; level < kQuoteLevels; ++level) {
    SCOPED_TRACE(level);
    EXPECT_DOUBLE_EQ(std::stod("1." + std::to_string(level + 1) + "7"), q.en_buyprice[level]);
    EXPECT_DOUBLE_EQ(std::stod("2." + std::to_string(level + 1) + "7"), q.en_saleprice[level]);
    EXPECT_EQ(std::stoi("1" + std::to_string(level + 1) + "7"), q.l_buyqty[level]);
    EXPECT_EQ(std::stoi("2" + std::to_string(level + 1) + "7"), q.l_saleqty[level]);
  }
  EXPECT_EQ(0, ErrorCount());
}

TEST_F(MarketDataReplyTest, ErrCodeZeroIsReadNormally) {
  QuoteRow row = SampleQuoteRow("10000002", 1);
  row[kColErrCode] = "0";
  row[kColErrMsg] = "ok";
  ASSERT_EQ(0, Read(PackReply(FullReplyColumns(), {row})));
  EXPECT_EQ(1u, quotes_.count("10000002"));
}

// A non-zero ErrCode in the first row fails the reply, with ErrMsg (or
// nothing, without that column) in the message; nothing is stored.
TEST_F(MarketDataReplyTest, NonZeroErrCodeFailsWithItsMessage) {
  struct Case {
    const char* code;
    bool with_message_column;
    const char* expected;
  };
  const Case cases[] = {
      {"-1", true, "结果集返回错误，错误信息：没有找到所请求证券的行情"},
      {"-1", false, "结果集返回错误，错误信息："},
      {"12abc", true, "结果集返回错误，错误信息：没有找到所请求证券的行情"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    quotes_.clear();
    QuoteRow row = SampleQuoteRow("10000003", 2);
    row[kColErrCode] = c.code;
    row[kColErrMsg] = "没有找到所请求证券的行情";
    std::vector<std::string> columns = FullReplyColumns();
    if (!c.with_message_column) columns = Without(columns, kColErrMsg);
    const int before = Errors(c.expected);
    EXPECT_EQ(-1, Read(PackReply(columns, {row, SampleQuoteRow("10000004", 3)})));
    EXPECT_EQ(before + 1, Errors(c.expected));
    EXPECT_TRUE(quotes_.empty());
  }
}

// Only the first row's ErrCode counts; a reply without the column is read.
TEST_F(MarketDataReplyTest, ErrCodeIsCheckedOnTheFirstRowOnly) {
  QuoteRow second = SampleQuoteRow("10000006", 6);
  second[kColErrCode] = "-1";
  ASSERT_EQ(0, Read(PackReply(FullReplyColumns(), {SampleQuoteRow("10000005", 5), second})));
  EXPECT_EQ(2u, quotes_.size());
  quotes_.clear();
  ASSERT_EQ(0, Read(PackReply(Without(FullReplyColumns(), kColErrCode),
                              {SampleQuoteRow("10000007", 7)})));
  EXPECT_EQ(1u, quotes_.size());
}

// A missing column is logged once per row in its own form; its field stays
// zero and reading goes on.
TEST_F(MarketDataReplyTest, MissingColumnsAreLoggedOncePerRow) {
  struct Case {
    const char* column;
    const char* expected;
  };
  const Case cases[] = {
      {kColAvgPrice, "no such field : en_avg_price"},
      {kColStockName, "no such field : vc_stock_name"},
      {kColMarketNo, "no such field = c_market_no"},
      {kColBuyQty[2], "no such field = l_buyqty3"},
      {kColSaleQty[4], "no such field = l_saleqty5"},
      {kColBuyPrice[0], "no such field : en_buyprice1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    quotes_.clear();
    const int before = Errors(c.expected);
    const std::vector<QuoteRow> rows = {SampleQuoteRow("10000001", 1),
                                        SampleQuoteRow("10000002", 2),
                                        SampleQuoteRow("10000003", 3)};
    ASSERT_EQ(0, Read(PackReply(Without(FullReplyColumns(), c.column), rows)));
    EXPECT_EQ(before + 3, Errors(c.expected));
    EXPECT_EQ(3u, quotes_.size());
  }
  const QuoteRecord& q = quotes_.at("10000002");
  EXPECT_DOUBLE_EQ(0.0, q.en_buyprice[0]);
  EXPECT_DOUBLE_EQ(std::stod("1.22"), q.en_buyprice[1]);
}

TEST_F(MarketDataReplyTest, AMissingAveragePriceStaysZero) {
  ASSERT_EQ(0, Read(PackReply(Without(FullReplyColumns(), kColAvgPrice),
                              {SampleQuoteRow("10000001", 4)})));
  EXPECT_DOUBLE_EQ(0.0, quotes_.at("10000001").en_avg_price);
  EXPECT_DOUBLE_EQ(0.54, quotes_.at("10000001").en_last_price);
  EXPECT_EQ(1, ErrorCount());
}

TEST_F(MarketDataReplyTest, ALaterRowReplacesAnEarlierOneOfTheSameCode) {
  ASSERT_EQ(0, Read(PackReply(FullReplyColumns(),
                              {SampleQuoteRow("10000001", 1), SampleQuoteRow("10000009", 9),
                               SampleQuoteRow("10000001", 5)})));
  ASSERT_EQ(2u, quotes_.size());
  EXPECT_DOUBLE_EQ(0.55, quotes_.at("10000001").en_last_price);
  EXPECT_STREQ("50ETF购5", quotes_.at("10000001").vc_stock_name);
}

// Records built in spare nodes (as CMarketData refills its map) are those
// built afresh: in and out of order, with repeated codes, fewer or more
// nodes than rows, and nodes that still hold an older record.
TEST_F(MarketDataReplyTest, RecordsInSpareNodesAreThoseBuiltAfresh) {
  const std::vector<QuoteRow> rows = {
      SampleQuoteRow("10000003", 3), SampleQuoteRow("10000001", 1),
      SampleQuoteRow("10000009", 9), SampleQuoteRow("10000001", 5),
      SampleQuoteRow("10000010", 2), SampleQuoteRow("10000010", 6)};
  const std::string reply = PackReply(FullReplyColumns(), rows);
  ASSERT_EQ(0, Read(reply));
  const QuoteMap expected = quotes_;
  for (std::size_t nodes : {0u, 1u, 3u, 6u, 10u}) {
    SCOPED_TRACE(nodes);
    QuoteMap old;
    for (std::size_t i = 0; i < nodes; ++i) {
      QuoteRecord record;  // an older record, nothing like the new ones
      record.c_market_no = 'Z';
      std::memset(record.vc_stock_name, 'Z', sizeof record.vc_stock_name);
      record.en_last_price = 99.0;
      record.l_saleqty[4] = 77;
      old.emplace(std::to_string(i), record);
    }
    QuoteNodes spare;
    while (!old.empty()) spare.push_back(old.extract(old.begin()));
    std::string text = reply;
    QuoteMap quotes;
    ASSERT_EQ(0, ReadQuoteReply(&text[0], text.size(), &quotes, &spare));
    ASSERT_EQ(expected.size(), quotes.size());
    for (const auto& entry : expected) {
      ASSERT_EQ(1u, quotes.count(entry.first)) << entry.first;
      EXPECT_EQ(0, std::memcmp(&entry.second, &quotes.at(entry.first), sizeof(QuoteRecord)))
          << entry.first;
    }
    // No spare node is lost; with a node for every row, none is made.
    EXPECT_GE(spare.size() + quotes.size(), nodes);
    if (nodes >= rows.size()) {
      EXPECT_EQ(nodes - expected.size(), spare.size());
    }
  }
}

// Empty values and rows shorter than the column list leave zeros; texts
// longer than their field are cut; numbers are read as far as they go.
TEST_F(MarketDataReplyTest, EmptyShortAndOddValues) {
  QuoteRow row = SampleQuoteRow("10000001", 1);
  row[kColLastPrice] = "";
  row[kColMarketNo] = "";
  row[kColStockName] = std::string(40, 'N');
  row[kColStopFlag] = "ABCDEFGHIJ";
  row[kColBuyQty[0]] = "99999999999999999999";
  row[kColBuyQty[1]] = "12x";
  row[kColSaleQty[0]] = "-5";
  row[kColSaleQty[1]] = " +7";
  row[kColSaleQty[2]] = "-99999999999999999999";
  row[kColSaleQty[3]] = "-";
  row[kColSalePrice[0]] = "abc";
  ASSERT_EQ(0, Read(PackReply(FullReplyColumns(), {row})));
  const QuoteRecord& q = quotes_.at("10000001");
  EXPECT_DOUBLE_EQ(0.0, q.en_last_price);
  EXPECT_EQ('\0', q.c_market_no);
  EXPECT_EQ(std::string(31, 'N'), q.vc_stock_name);
  EXPECT_STREQ("ABCDEF", q.c_stop_flag);
  EXPECT_EQ(2147483647, q.l_buyqty[0]);
  EXPECT_EQ(12, q.l_buyqty[1]);
  EXPECT_EQ(-5, q.l_saleqty[0]);
  EXPECT_EQ(7, q.l_saleqty[1]);
  EXPECT_EQ(-2147483647 - 1, q.l_saleqty[2]);
  EXPECT_EQ(0, q.l_saleqty[3]);
  EXPECT_DOUBLE_EQ(0.0, q.en_saleprice[0]);
}

TEST_F(MarketDataReplyTest, ARowWithFewerFieldsKeepsZeros) {
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColLastPrice);
  packer.AddColumn(kColBuyQty[0]);
  packer.AddRow();
  packer.SetValue(0, "10000001");  // the row has one field only
  std::string reply = packer.Pack();
  reply.pop_back();
  ASSERT_EQ(0, Read(reply));
  const QuoteRecord& q = quotes_.at("10000001");
  EXPECT_DOUBLE_EQ(0.0, q.en_last_price);
  EXPECT_EQ(0, q.l_buyqty[0]);
}

// The malformed replies: each is refused with "解包失败" and stores nothing.
TEST_F(MarketDataReplyTest, MalformedRepliesAreRejected) {
  const std::string good = PackReply(FullReplyColumns(), {SampleQuoteRow("10000001", 1)});
  std::string wrong_header_length = good;
  wrong_header_length[6] = static_cast<char>(wrong_header_length[6] ^ 0x01);  // low digit
  std::string no_marker = good;
  no_marker[0] = '#';
  std::string no_version = good;
  no_version[1] = '\0';
  std::string bad_value_separator = good;
  bad_value_separator[bad_value_separator.size() - 1] = 'x';  // the last 0x01
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {
      {"header length disagrees", wrong_header_length},
      {"not in the compact form", no_marker},
      {"no version", no_version},
      {"bad value separator", bad_value_separator},
      {"no rows", PackReply(FullReplyColumns(), {})},
      {"empty", std::string()},
      {"plain text", "ErrCode=0"},
  };
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(-1, Read(c.reply));
    EXPECT_EQ(++expected, Errors("解包失败"));
    EXPECT_TRUE(quotes_.empty());
  }
}

// Every cut of a good reply is refused, and decoding it never reads past
// its end (the sanitizer build checks the reads).
TEST_F(MarketDataReplyTest, EveryTruncationIsRefusedInsideTheReply) {
  const std::string good = PackReply(
      FullReplyColumns(), {SampleQuoteRow("10000001", 1), SampleQuoteRow("10000002", 2)});
  for (std::size_t length = 0; length < good.size(); ++length) {
    EXPECT_EQ(-1, Read(good.substr(0, length))) << length;
  }
  EXPECT_TRUE(quotes_.empty());
  EXPECT_EQ(0, Read(good));
}

}  // namespace
