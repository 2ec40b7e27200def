// The real server, started as a child process on 127.0.0.1 with
// --database, answering from a trading database file.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DemoTradingDatabase.h"
#include "MdServerProcess.h"
#include "RawClient.h"
#include "service/MarketDataColumns.h"
#include "service/Packer.h"

namespace {

// "行情数据库读取失败", the ErrMsg of a database that cannot be read.

std::string OneCodeRequest(const std::string& code, const char* market) {
  // The order of the columns fixes the indexes below: 0 is the report code, 1 the market.
  CPacker packer;
  packer.AddColumn(kColReportCode);
  packer.AddColumn(kColMarketNo);
  packer.AddRow();
  packer.SetValue(0, code.c_str());
  packer.SetValue(1, market);
  std::string text = packer.Pack();
  text.pop_back();
  return text;
}

// Calls the service once; the value of `column` in the reply's first row.
std::string CallFor(RawClient* client, const std::string& request, const char* column) {
  // Failures come back as texts in angle brackets, which no expected value matches. Where the
  // caller passes the result to std::stod, such a text makes it throw, which fails the test as
  // well.
  std::string reply;
  if (client->Call(kMarketDataService, request, &reply) != 0) return "<call failed>";
  CPacker reader;
  // A reply with any other number of rows is turned down, so an answer for one code cannot hide
  // extra rows.
  if (reader.Unpack(&reply[0], reply.size()) != 1) return "<not one row>";
  const int index = reader.FindColumn(column);
  return index >= 0 ? reader.GetValue(0, index) : "<missing>";
}

TEST(MdServerDatabaseProcessTest, ServesTheDatabaseAsItStandsAtEachRequest) {
  const std::string path = FreshDatabasePath("server-database");
  std::string error;
  ASSERT_TRUE(MakeDemoTradingDatabase(path, &error)) << error;
  // Ordering by code makes the pick the same on each run. The price is read through a separate
  // connection, as the value the server's answer is held against.
  const auto codes = QueryRows(path,
                               "select vc_report_code, en_last_price from tmarketquote "
                               "where c_market_no = '2' order by vc_report_code limit 1");
  ASSERT_EQ(codes.size(), 1u);
  const std::string code = codes[0][0];

  MdServerProcess server;
  ASSERT_TRUE(server.Start({"--database", path})) << server.output();
  RawClient client;
  ASSERT_TRUE(client.Connect(server.port()));
  ASSERT_EQ(client.Authenticate(MdServerProcess::kPassword), 0);
  const std::string request = OneCodeRequest(code, "2");
  // Compared as numbers, since the server and SQLite may write the same price with different
  // digits.
  EXPECT_NEAR(std::stod(CallFor(&client, request, kColLastPrice)), std::stod(codes[0][1]), 1e-9);
  // Asked again without a change: the same quote (no step of a feed).
  EXPECT_NEAR(std::stod(CallFor(&client, request, kColLastPrice)), std::stod(codes[0][1]), 1e-9);

  // The file is changed while the server runs and the client stays connected. A server that had
  // loaded the quotes once at its start would still give the old price below.
  ASSERT_TRUE(ExecuteSql(path,
                         "update tmarketquote set en_last_price = 1.2345 "
                         "where vc_report_code = '" + code + "'",
                         &error))
      << error;
  EXPECT_EQ(CallFor(&client, request, kColLastPrice), "1.2345");
  // The code exists under market 2 only as far as this request goes: asked for under market 1, it
  // must give an error row, so code and market are looked up together.
  EXPECT_EQ(CallFor(&client, OneCodeRequest(code, "1"), kColErrCode), "-1");
  // Stop must return 0 after the requests above, including the one answered with an error.
  EXPECT_EQ(server.Stop(), 0);
}

TEST(MdServerDatabaseProcessTest, RefusesADatabaseThatDoesNotExist) {
  const std::string path = FreshDatabasePath("server-missing");
  MdServerProcess server;
  EXPECT_FALSE(server.Start({"--database", path}));
  EXPECT_NE(server.output().find("the trading database " + path + " does not exist"),
            std::string::npos)
      << server.output();
  // SQLite's plain open creates a missing file, so a mistyped path could leave an empty database
  // behind; the refusal must come without that.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MdServerDatabaseProcessTest, RefusesTheDatabaseBesideTheFeedOptions) {
  // The first two cases name the options in opposite order, so the conflict must be found
  // whichever comes first. An empty value and a missing value are told apart by their messages.
  const struct {
    std::vector<std::string> options;
    const char* problem;
  } cases[] = {
      {{"--database", "trading.db", "--seed", "3"}, "--database cannot go with --seed"},
      {{"--instruments", "list.csv", "--database", "trading.db"},
       "--database cannot go with --seed or --instruments"},
      {{"--database", ""}, "bad --database"},
      {{"--database"}, "option --database needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Each case gets a server object of its own, so the output searched belongs to that start
    // alone.
    MdServerProcess server;
    EXPECT_FALSE(server.Start(c.options));
    EXPECT_NE(server.output().find(c.problem), std::string::npos) << server.output();
  }
}

}  // namespace
