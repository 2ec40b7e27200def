// The service answered from the trading database: a real SQLite file with
// the trading schema and the demo day, read through QuoteDatabase.
#include "database/QuoteDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DemoTradingDatabase.h"
#include "hqservice/MarketDataService.h"
#include "service/MarketDataColumns.h"
#include "QuoteRequestText.h"
#include "service/Packer.h"

namespace {

using Wanted = std::vector<std::pair<std::string, std::string>>;

std::string Request(const Wanted& options) { return QuoteRequestText(options); }

// The columns of a table row that the reply shows, in this order.
const char kQuoteRowSql[] =
    "select q.c_market_no, q.vc_report_code, s.vc_stock_name, s.c_stop_flag, "
    "q.en_pre_close_price, q.en_uplimited_price, q.en_downlimited_price, q.en_last_price, "
    "q.en_buy_price1, q.en_buy_price5, q.en_sale_price1, q.en_sale_price5, "
    "q.l_buy_amount1, q.l_buy_amount5, q.l_sale_amount1, q.l_sale_amount5 "
    "from tmarketquote q join tstockinfo s on s.vc_report_code = q.vc_report_code "
    "and s.c_market_no = q.c_market_no ";

// Gives each test a trading database made for it under its own name. Serve leaves the latest reply
// in reply_ and reader_, and the Field and Number checks read that one, so a second Serve replaces
// what they see. TableRow and Codes read the file directly, which gives expected values that do
// not pass through QuoteDatabase.
class MdServerQuoteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = FreshDatabasePath(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string error;
    // The database is made here and not in a constructor because ASSERT needs a function it can
    // return from. A fatal failure in SetUp also keeps the test body from running.
    ASSERT_TRUE(MakeDemoTradingDatabase(path_, &error)) << error;
  }

  // Answers `request` with one read of `database` into reader_; the rows.
  int Serve(mdserver::QuoteDatabase* database, const std::string& request) {
    {
      // The Read object lives for one request. The block ends it before the reply is examined and
      // before a test goes on to change the file.
      mdserver::QuoteDatabase::Read quotes(database);
      mdserver::AnswerMarketData(&quotes, request.data(), request.size(), &reply_);
    }
    EXPECT_EQ(reply_.find('\0'), std::string::npos);
    return reader_.Unpack(&reply_[0], reply_.size());
  }
  std::string Field(int row, const char* column) {
    const int index = reader_.FindColumn(column);
    // A column or value that is not there reads as "<missing>" and so differs from an empty value,
    // which the test of a code without its instrument row expects as "".
    const char* value = index >= 0 ? reader_.GetValue(row, index) : nullptr;
    return value != nullptr ? value : "<missing>";
  }
  double Number(int row, const char* column) { return std::atof(Field(row, column).c_str()); }

  // The table's row of `code` against the reply's row `row`.
  void ExpectRowShowsTable(int row, const std::vector<std::string>& table) {
    // The indexes into `table` follow the select list of kQuoteRowSql: 0 to 3 are market, code,
    // name and stop flag, 4 to 7 the previous close, both limits and the last price, 8 to 11 the
    // prices and 12 to 15 the amounts. A column added or moved there must be followed here.
    SCOPED_TRACE(table[1]);
    EXPECT_EQ(Field(row, kColErrCode), "0");
    EXPECT_EQ(Field(row, kColMarketNo), table[0]);
    EXPECT_EQ(Field(row, kColReportCode), table[1]);
    EXPECT_EQ(Field(row, kColStockName), table[2]);
    EXPECT_EQ(Field(row, kColStopFlag), table[3]);
    const double last = std::atof(table[7].c_str());
    // Levels 1 and 5 of the table are entries 0 and 4 of the column arrays. Checking both ends of
    // the book shows levels that are shifted or swapped. The day's figures are expected to equal
    // the last price, so this helper suits rows whose last price is not 0; without one the reply
    // falls back to the previous close.
    const struct {
      const char* column;
      double value;
    } numbers[] = {
        {kColYesterdayClose, std::atof(table[4].c_str())},
        {kColUpLimitedPrice, std::atof(table[5].c_str())},
        {kColDownLimitedPrice, std::atof(table[6].c_str())},
        {kColLastPrice, last},
        {kColBuyPrice[0], std::atof(table[8].c_str())},
        {kColBuyPrice[4], std::atof(table[9].c_str())},
        {kColSalePrice[0], std::atof(table[10].c_str())},
        {kColSalePrice[4], std::atof(table[11].c_str())},
        {kColBuyQty[0], std::atof(table[12].c_str())},
        {kColBuyQty[4], std::atof(table[13].c_str())},
        {kColSaleQty[0], std::atof(table[14].c_str())},
        {kColSaleQty[4], std::atof(table[15].c_str())},
        // The day's figures the table does not keep.
        {kColOpenPrice, last},
        {kColMaxPrice, last},
        {kColMinPrice, last},
        {kColAvgPrice, last},
        {kColBusinAmount, 0},
        {kColBusinBalance, 0},
    };
    for (const auto& number : numbers) {
      // Compared as numbers because the texts may differ for one value, such as 1.25 in the table
      // and 1.2500 in the reply.
      EXPECT_NEAR(Number(row, number.column), number.value, 1e-9) << number.column;
    }
  }

  std::vector<std::string> TableRow(const std::string& code) {
    const auto rows = QueryRows(path_, std::string(kQuoteRowSql) + "where q.vc_report_code = '" +
                                           code + "'");
    // Anything but exactly one row gives 16 empty strings, so the indexes up to 15 stay valid and
    // the comparison fails instead of reading past the end. A code quoted on two markets still
    // gives one row when just one of them has an instrument row, because the join drops the other.
    return rows.size() == 1 ? rows[0] : std::vector<std::string>(16);
  }
  // The first `count` codes of the table on `market`.
  std::vector<std::string> Codes(const char* market, int count) {
    std::vector<std::string> codes;
    // Sorting by code makes the choice the same on each run. A table with fewer codes gives a
    // shorter list, which callers catch by checking the size or by using at(0).
    for (const auto& row : QueryRows(path_, std::string("select vc_report_code from "
                                                        "tmarketquote where c_market_no = '") +
                                                market + "' order by vc_report_code limit " +
                                                std::to_string(count))) {
      codes.push_back(row[0]);
    }
    return codes;
  }
  void Execute(const std::string& sql) {
    std::string error;
    // A failed ASSERT leaves this function but not the test that called it; the failure is
    // recorded and the test goes on.
    ASSERT_TRUE(ExecuteSql(path_, sql, &error)) << error;
  }

  std::string path_;
  std::string reply_;
  CPacker reader_;
};

TEST_F(MdServerQuoteDatabaseTest, AnswersTheTableValuesOfTheRequestedCodes) {
  // Three markets are used, and the request below lists them as 7, 1, 2, 1 with the two Shanghai
  // codes in reverse. A reply sorted by code or by market would therefore not match.
  const std::vector<std::string> shanghai = Codes("1", 2);
  const std::vector<std::string> shenzhen = Codes("2", 1);
  const std::vector<std::string> futures = Codes("7", 1);
  ASSERT_EQ(shanghai.size(), 2u);
  ASSERT_EQ(shenzhen.size(), 1u);
  ASSERT_EQ(futures.size(), 1u);
  mdserver::QuoteDatabase database(path_);
  // In the request's order; a code without its market is found on any.
  ASSERT_EQ(Serve(&database, Request({{futures[0], "7"},
                                      {shanghai[1], "1"},
                                      {shenzhen[0], ""},
                                      {shanghai[0], "1"}})),
            4);
  ExpectRowShowsTable(0, TableRow(futures[0]));
  ExpectRowShowsTable(1, TableRow(shanghai[1]));
  ExpectRowShowsTable(2, TableRow(shenzhen[0]));
  ExpectRowShowsTable(3, TableRow(shanghai[0]));
  EXPECT_FALSE(Field(0, kColStockName).empty());
  EXPECT_GT(Number(0, kColLastPrice), 0);
}

// The same QuoteDatabase object serves both requests while the file is changed between them
// through Execute, so values remembered from the first read would show up here.
TEST_F(MdServerQuoteDatabaseTest, TheNextRequestSeesAChangedRow) {
  const std::string code = Codes("1", 1).at(0);
  mdserver::QuoteDatabase database(path_);
  const std::string request = Request({{code, "1"}});
  ASSERT_EQ(Serve(&database, request), 1);
  const double last = Number(0, kColLastPrice);

  Execute("update tmarketquote set en_last_price = en_last_price + 0.0123, "
          "en_buy_price1 = 0.4321, l_sale_amount3 = 777 where vc_report_code = '" + code + "'; "
          "update tstockinfo set c_stop_flag = '1' where vc_report_code = '" + code + "'");
  ASSERT_EQ(Serve(&database, request), 1);
  EXPECT_NEAR(Number(0, kColLastPrice), last + 0.0123, 1e-9);
  // The table has no opening price, so the reply shows the last price for it and must move by the
  // same 0.0123.
  EXPECT_NEAR(Number(0, kColOpenPrice), last + 0.0123, 1e-9);
  // Prices are compared as text here, with four decimals, and quantities without any. Sale amount
  // 3 of the table is entry 2 of the column array.
  EXPECT_EQ(Field(0, kColBuyPrice[0]), "0.4321");
  EXPECT_EQ(Field(0, kColSaleQty[2]), "777");
  EXPECT_EQ(Field(0, kColStopFlag), "1");
  ExpectRowShowsTable(0, TableRow(code));
}

TEST_F(MdServerQuoteDatabaseTest, ACodeWithoutItsInstrumentRowHasNoNameAndTrades) {
  // Inserts the quote alone, with no row in tstockinfo. An inner join like the one in kQuoteRowSql
  // would lose this code, but the service must still answer it.
  Execute("insert into tmarketquote (vc_report_code, c_market_no, en_last_price, "
          "en_pre_close_price) values ('NEWCODE', '1', 0, 1.25)");
  mdserver::QuoteDatabase database(path_);
  ASSERT_EQ(Serve(&database, Request({{"NEWCODE", "1"}})), 1);
  EXPECT_EQ(Field(0, kColStockName), "");
  EXPECT_EQ(Field(0, kColStopFlag), mdserver::kTradingStopFlag);
  // Without a last price the day stands at the previous close.
  EXPECT_EQ(Field(0, kColLastPrice), "0.0000");
  EXPECT_EQ(Field(0, kColOpenPrice), "1.2500");
  EXPECT_EQ(Field(0, kColAvgPrice), "1.2500");
}

TEST_F(MdServerQuoteDatabaseTest, LeavesOutUnknownCodesAndCodesOfAnotherMarket) {
  const std::string known = Codes("1", 1).at(0);
  // Codes that cannot be answered are dropped without a trace as long as one is left; when none
  // is, the reply is a single error row. Codes holding quotes and SQL words must be taken as plain
  // text that matches nothing, both with a market given and with an empty one, which searches any
  // market.
  const struct {
    const char* what;
    Wanted wanted;
    std::vector<std::string> answered;
  } cases[] = {
      {"unknown and other-market codes beside a known one",
       {{"NOSUCH", "1"}, {known, "2"}, {known, "1"}, {"' or 1=1 --", "1"}},
       {known}},
      {"only a known code on another market", {{known, "7"}}, {}},
      {"only unknown codes", {{"NOSUCH", "1"}, {"' or '1'='1", ""}}, {}},
  };
  mdserver::QuoteDatabase database(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = Serve(&database, Request(c.wanted));
    // An empty list stands for the error reply, which still counts as one row.
    if (c.answered.empty()) {
      ASSERT_EQ(rows, 1);
      EXPECT_EQ(Field(0, kColErrCode), mdserver::kErrCodeFailed);
      EXPECT_EQ(Field(0, kColErrMsg), mdserver::kMsgNoKnownCode);
      continue;
    }
    ASSERT_EQ(rows, static_cast<int>(c.answered.size()));
    for (int row = 0; row < rows; ++row) {
      EXPECT_EQ(Field(row, kColReportCode), c.answered[static_cast<std::size_t>(row)]);
    }
  }
}

TEST_F(MdServerQuoteDatabaseTest, ACodeOnTwoMarketsIsAnsweredOnTheAskedOne) {
  const std::string code = Codes("1", 1).at(0);
  // The second row has the same code on market 2 and a price that is easy to tell apart. The
  // request asks for 2 before 1, so the order of the rows also shows which market each answer came
  // from.
  Execute("insert into tmarketquote (vc_report_code, c_market_no, en_last_price) values ('" +
          code + "', '2', 9.8765)");
  mdserver::QuoteDatabase database(path_);
  ASSERT_EQ(Serve(&database, Request({{code, "2"}, {code, "1"}})), 2);
  EXPECT_EQ(Field(0, kColMarketNo), "2");
  EXPECT_EQ(Field(0, kColLastPrice), "9.8765");
  // The table row with an instrument row: the one on "1".
  ExpectRowShowsTable(1, TableRow(code));
}

// SQLite creates a missing file by default when it opens one, so the check that nothing was
// created matters: an empty database left behind would hide the real cause from later requests.
TEST_F(MdServerQuoteDatabaseTest, AMissingFileGivesTheErrorReplyAndIsNotCreated) {
  const std::string missing = path_ + ".missing";
  const std::string request = Request({{Codes("1", 1).at(0), "1"}});
  mdserver::QuoteDatabase database(missing);
  ASSERT_EQ(Serve(&database, request), 1);
  EXPECT_EQ(Field(0, kColErrCode), mdserver::kErrCodeFailed);
  EXPECT_EQ(Field(0, kColErrMsg), mdserver::kMsgQuoteDatabase);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // Once the file is there, the next request is answered from it.
  std::filesystem::copy_file(path_, missing);
  // The same object is asked again, so a failed first attempt must not be remembered.
  ASSERT_EQ(Serve(&database, request), 1);
  EXPECT_EQ(Field(0, kColErrCode), mdserver::kErrCodeOk);
}

TEST_F(MdServerQuoteDatabaseTest, ADatabaseThatCannotBeReadGivesTheErrorReply) {
  // Built before the table is dropped, because Codes reads the code from it.
  const std::string request = Request({{Codes("1", 1).at(0), "1"}});
  const std::string not_a_database = path_ + ".text";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is opened as a database.
  std::ofstream(not_a_database) << "this is not a database file, only text\n";
  const std::string without_table = path_;
  Execute("drop table tmarketquote");
  const std::string without_stock_table = path_ + ".nostock";
  std::string error;
  ASSERT_TRUE(MakeDemoTradingDatabase(without_stock_table, &error)) << error;
  ASSERT_TRUE(ExecuteSql(without_stock_table, "drop table tstockinfo", &error)) << error;

  // The three files fail in different ways: one is no database at all, and the others each lack
  // one of the two tables that a quote is read from. The client sees the same message for all of
  // them.
  for (const std::string& path : {not_a_database, without_table, without_stock_table}) {
    SCOPED_TRACE(path);
    mdserver::QuoteDatabase database(path);
    ASSERT_EQ(Serve(&database, request), 1);
    EXPECT_EQ(Field(0, kColErrCode), mdserver::kErrCodeFailed);
    EXPECT_EQ(Field(0, kColErrMsg), mdserver::kMsgQuoteDatabase);
  }
}

TEST_F(MdServerQuoteDatabaseTest, ABadRequestIsRefusedBeforeTheDatabaseIsRead) {
  // The file does not exist, so reading it first would give kMsgQuoteDatabase. The bad request
  // message shows that the request is checked before that.
  mdserver::QuoteDatabase database(path_ + ".missing");
  ASSERT_EQ(Serve(&database, "not a packed request"), 1);
  EXPECT_EQ(Field(0, kColErrMsg), mdserver::kMsgBadRequest);
}

}  // namespace
