// The market's side over a seeded demo day: the feed's quotes in
// tmarketquote, live orders filled by the back end with their positions
// moved, quote requests raised on the financial futures exchange, the
// schedule, and a database held by another writer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "InstrumentList.h"
#include "MarketSide.h"
#include "RunDatabase.h"
#include "RunSecrets.h"
#include "SqliteFile.h"
#include "backend/OrderStatus.h"
#include "backend/TradingLayout.h"
#include "feed/Instrument.h"
#include "feed/QuoteFeed.h"
#include "tests/simulator/SimTestSupport.h"

namespace {

// Drives sim::MarketSide over a SQLite file seeded afresh for each test and, apart from the
// backoff test, reads the outcome back through the fixture's own connection. Control enters
// through Tick with a time the test chooses, or directly through FillPass and RaiseRequest.
// Results come out as tally() counts and as rows of the order, position, quote and journal tables.
// SetUp has to run before Open and PlaceOrder, because it fills the path, the instrument list and
// the option they use. Since time is an argument, schedules longer than a minute run without
// waiting.
constexpr int kShanghaiCombi = 1001;
constexpr int kCffexScheme = 704;

// Holds one seeded day and the option that the order tests trade. The market is not a member: each
// test opens its own, so it can choose schemes, planned requests and trading hours first.
class SimulatorMarketSide : public ::testing::Test {
 protected:
  // Seeding comes before the instrument list, which is built from the seeded database, and before
  // db_ opens the same file. One test also calls this directly to get a fresh day in the middle of
  // its body.
  void SetUp() override {
    path_ = simtest::NewTempFolder("market") + "/trading.db";
    sim::RunSecrets secrets;
    std::string error, summary;
    int options = 0;
    ASSERT_TRUE(sim::MakeRunSecrets(&secrets, &error)) << error;
    ASSERT_TRUE(sim::SeedRunDatabase(path_, secrets, &summary, &error)) << error;
    ASSERT_TRUE(sim::BuildInstrumentList(path_, &instruments_, &options, &error)) << error;
    ASSERT_TRUE(db_.Open(path_, true, &error)) << error;
    // The demo's first Shanghai option: long 20 (5 frozen) and short 10.
    option_ = Text("select u.vc_inter_code from tunitstock u join tstockinfo s on s.vc_inter_code "
                   "= u.vc_inter_code where u.l_basecombi_id = 1001 and u.c_position_flag = 'h'");
    report_code_ = Text("select vc_report_code from tstockinfo where vc_inter_code = '" + option_ +
                        "'");
    // With an empty code the quote queries would match no row, and the tests would fail far from
    // the cause.
    ASSERT_FALSE(report_code_.empty());
  }

  // The defaults give a market with four schemes, no planned requests, a random request every 10
  // seconds and no limit on trading hours. Passing 0 for request_every_ms turns the random
  // requests off, leaving the planned ones.
  std::unique_ptr<sim::MarketSide> Open(std::vector<int> schemes = {102, 203, kCffexScheme, 201},
                                        std::vector<sim::PlannedRequest> planned = {},
                                        int request_every_ms = 10000,
                                        std::function<bool(std::int64_t, const std::string&)> trades_at = nullptr) {
    sim::MarketSettings settings;
    settings.trades_at = trades_at;
    settings.database = path_;
    settings.instrument_list = instruments_;
    settings.scheme_ids = schemes;
    settings.planned_requests = planned;
    settings.request_every_ms = request_every_ms;
    std::string error;
    std::unique_ptr<sim::MarketSide> market = sim::MarketSide::Open(settings, &error);
    // This check does not stop the test and the pointer is returned even when null, so callers
    // assert on it before using it.
    EXPECT_TRUE(market) << error;
    return market;
  }

  // Returns the first column of the last row, because each row overwrites the value, and an empty
  // string when there is no row. Queries that can match several rows therefore need a limit or an
  // aggregate if the choice matters.
  std::string Text(const std::string& sql) {
    std::string value, error;
    EXPECT_TRUE(db_.Run(sql, {}, [&](sqlite3_stmt* row) { value = sim::SqliteFile::Text(row, 0); },
                        &error))
        << error;
    return value;
  }
  // std::stoll throws on empty text, so the query has to yield a row with a number; count(*) does
  // so even on an empty table.
  long long Integer(const std::string& sql) { return std::stoll(Text(sql)); }

  // A live order of combination 1001 on the option, as the back end stores it.
  void PlaceOrder(const char* direction, double price, long long amount) {
    std::string error;
    // The eight placeholders are bound in order: option, report code, market, combination,
    // direction, price, amount, status. The serial number is not given, and a later test finds its
    // second order under serial number 2.
    ASSERT_TRUE(db_.Run(
        "insert into tentrusts (l_date, l_entrust_time, vc_inter_code, vc_report_code, "
        "c_market_no, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id, "
        "c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status) "
        "values (20261222, 100000, ?, ?, ?, 1, 11, ?, 'A100000001', ?, ?, ?, ?)",
        {sim::SqlValue::Text(option_), sim::SqlValue::Text(report_code_),
         sim::SqlValue::Text(host::kMarketShanghai), sim::SqlValue::Int(kShanghaiCombi),
         sim::SqlValue::Text(direction), sim::SqlValue::Real(price), sim::SqlValue::Int(amount),
         sim::SqlValue::Text(std::string(1, host::kStatusOnAcceptance))},
        nullptr, &error))
        << error;
  }

  // Flag g is the long side and h the short side. The column name is pasted into the SQL, so that
  // the same helper reads the current amount or the frozen amount.
  long long Position(const char* flag, const char* column = "l_current_amount") {
    return Integer(std::string("select ") + column + " from tunitstock where l_basecombi_id = " +
                   "1001 and vc_inter_code = '" + option_ + "' and c_position_flag = '" + flag +
                   "'");
  }

  std::string path_;
  std::string instruments_;
  std::string option_;
  std::string report_code_;
  sim::SqliteFile db_;
};

TEST_F(SimulatorMarketSide, TheQuotesAreTheFeedsWithTheServersSeed) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  std::vector<mdserver::Instrument> instruments;
  std::string error;
  ASSERT_TRUE(mdserver::ParseInstrumentList(instruments_, &instruments, &error)) << error;
  // A second feed with the same instruments and seed replays the market's own sequence, so
  // expected prices need not be written down here.
  mdserver::QuoteFeed feed(instruments, sim::kMarketSeed);
  // The first round checks the quotes that Open stored, before any pass. The second checks them
  // after one step of both feeds.
  for (int step = 0; step < 2; ++step) {
    mdserver::Quote quote;
    ASSERT_TRUE(feed.GetQuote(report_code_, &quote));
    const std::string where = " from tmarketquote where vc_report_code = '" + report_code_ +
                              "' and c_market_no = '1'";
    EXPECT_NEAR(quote.bid_price[0], std::stod(Text("select en_buy_price1" + where)), 1e-9);
    EXPECT_NEAR(quote.ask_price[4], std::stod(Text("select en_sale_price5" + where)), 1e-9);
    EXPECT_EQ(quote.ask_qty[0], Integer("select l_sale_amount1" + where));
    EXPECT_GT(Integer("select l_update_time" + where), 0);
    // Both sides have to advance by exactly one step per round; an extra Step or FillPass would
    // compare quotes of different moments.
    feed.Step();
    market->FillPass();
  }
  // Every option of the feed, as it stands now.
  int checked = 0;
  for (const mdserver::Instrument& instrument : instruments) {
    // This market has no time_of_day and stores no quotes for underlyings, so looking one up would
    // find no row.
    if (instrument.kind == mdserver::InstrumentKind::kUnderlying) continue;
    mdserver::Quote quote;
    ASSERT_TRUE(feed.GetQuote(instrument.report_code, &quote));
    const std::string where = " from tmarketquote where vc_report_code = '" +
                              instrument.report_code + "' and c_market_no = '" +
                              instrument.market + "'";
    EXPECT_NEAR(quote.ask_price[0], std::stod(Text("select en_sale_price1" + where)), 1e-9)
        << instrument.report_code;
    EXPECT_EQ(quote.bid_qty[0], Integer("select l_buy_amount1" + where)) << instrument.report_code;
    ++checked;
  }
  // The first count guards against a loop that skipped everything. The second shows that the table
  // holds the 60 options and nothing else.
  EXPECT_EQ(60, checked);
  EXPECT_EQ(60, Integer("select count(*) from tmarketquote"));
}

// Each order is alone on a fresh day, priced through the whole book.
TEST_F(SimulatorMarketSide, AFillMovesTheOrderToItsStatusAndThePosition) {
  struct Case {
    const char* direction;
    long long amount;
    char status;
    const char* flag;
    long long change;   // of the position, per contract traded
    long long frozen;   // of the long position afterwards
  };
  // The seeded option is long 20 with 5 frozen and short 10. Selling 3 to close leaves long 17 and
  // frozen 5 - 3 = 2, while buying 3 to close leaves short 7 and the long side's 5 frozen
  // untouched. The last row asks for more than the book holds, so it can fill only in part.
  const Case cases[] = {
      {host::kBuyToOpen, 3, host::kStatusFilled, "g", +1, 5},
      {host::kSellToOpen, 3, host::kStatusFilled, "h", +1, 5},
      {host::kSellToClose, 3, host::kStatusFilled, "g", -1, 2},
      {host::kBuyToClose, 3, host::kStatusFilled, "h", -1, 5},
      {host::kBuyToOpen, 1000000, host::kStatusPartlyFilled, "g", +1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.amount));
    // Without a fresh day the earlier order would still be in tentrusts, and the queries below,
    // which have no where clause, would see more than one row.
    SetUp();
    std::unique_ptr<sim::MarketSide> market = Open();
    ASSERT_TRUE(market);
    const std::string direction = c.direction;
    const bool buy = direction == host::kBuyToOpen || direction == host::kBuyToClose;
    const long long before = Position(c.flag);
    // A buyer bidding 1000 and a seller asking 0.0001 accept each level of the book, so only the
    // quantity on offer limits the fill.
    PlaceOrder(c.direction, buy ? 1000.0 : 0.0001, c.amount);
    market->FillPass();
    EXPECT_EQ(1, market->tally().passes);
    EXPECT_EQ(1, market->tally().fills);
    const long long traded = Integer("select l_business_amount from tentrusts");
    EXPECT_EQ(market->tally().contracts, traded);
    // For the partial case only the bounds are checked, because the traded amount depends on the
    // quantities the feed quotes.
    if (c.status == host::kStatusFilled) {
      EXPECT_EQ(c.amount, traded);
    } else {
      EXPECT_GT(traded, 0);
      EXPECT_LT(traded, c.amount);
    }
    EXPECT_EQ(std::string(1, c.status), Text("select c_entrust_status from tentrusts"));
    // Uses the amount really traded, not the amount ordered, so the same line holds for the partly
    // filled order.
    EXPECT_EQ(before + c.change * traded, Position(c.flag));
    EXPECT_EQ(c.frozen, Position("g", "l_frozen_amount"));
  }
}

TEST_F(SimulatorMarketSide, AnOrderTheQuotesDoNotReachStaysLive) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  PlaceOrder(host::kBuyToOpen, 0.0001, 5);
  market->FillPass();
  // A pass that finds nothing to fill still counts as a pass.
  EXPECT_EQ(1, market->tally().passes);
  EXPECT_EQ(0, market->tally().fills);
  EXPECT_EQ(std::string(1, host::kStatusOnAcceptance),
            Text("select c_entrust_status from tentrusts"));
  EXPECT_EQ(20, Position("g"));
}

TEST_F(SimulatorMarketSide, QuoteRequestsAreRaisedOnTheFuturesSchemesOptionsUnanswered) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  ASSERT_EQ(20u, market->request_options().size());
  // New requests are recognised below by a serial number above this count, which relies on the
  // seeded rows being numbered from 1 without gaps.
  const long long seeded = Integer("select count(*) from tfutureoptionquote");
  ASSERT_TRUE(market->RaiseRequest());
  ASSERT_TRUE(market->RaiseRequest());
  EXPECT_EQ(2, market->tally().requests);
  EXPECT_EQ(seeded + 2, Integer("select count(*) from tfutureoptionquote"));
  // The new ones: unanswered, today's, on options of scheme 704.
  EXPECT_EQ(2, Integer("select count(*) from tfutureoptionquote q where q.l_serial_no > " +
                       std::to_string(seeded) + " and q.c_reply_flag = '0' and q.c_market_no = "
                       "'7' and replace(q.tradingday, '-', '') = (select l_init_date from "
                       "tsysteminfo) and exists (select 1 from tstockinfo s join "
                       "tcl_optstkschemadetail d on d.vc_inter_code = s.vc_inter_code where "
                       "s.vc_report_code = q.instrumentid and d.l_schema_id = 704)"));

  // Without a scheme there, the exchange's options are requested.
  std::unique_ptr<sim::MarketSide> other = Open({102});
  ASSERT_TRUE(other);
  EXPECT_EQ(20u, other->request_options().size());
}

TEST_F(SimulatorMarketSide, PlannedRequestsArriveWhenDueAndAnOptionOnceInSixtySeconds) {
  // Both codes are read before the table is emptied. Emptying it lets the row counts below equal
  // the number of requests raised.
  const std::string a = Text("select instrumentid from tfutureoptionquote where l_serial_no = 1");
  const std::string b = Text("select instrumentid from tfutureoptionquote where l_serial_no = 2");
  ASSERT_NE(a, b);
  db_.Run("delete from tfutureoptionquote", {}, nullptr, nullptr);
  // No random requests: only the day's own, on `a` at +2 s and +30 s
  // (too soon for the same option: it waits until +62 s) and on `b` at +5 s.
  std::unique_ptr<sim::MarketSide> market =
      Open({kCffexScheme}, {{a, 2000}, {b, 5000}, {a, 30000}}, 0);
  ASSERT_TRUE(market);
  struct Step {
    long long at_ms;  // from the first tick at 1000
    int requests;
  };
  // Planned times count from the first Tick. With that at 1000, the request on a planned for 2000
  // arrives at 3000 and the one on b at 6000. The second on a falls due at 31000 but waits until
  // 3000 + 60000 = 63000. By 90000 nothing is left to raise.
  const Step steps[] = {{1000, 0},  {2900, 0},  {3000, 1},  {5999, 1}, {6000, 2},
                        {31000, 2}, {62999, 2}, {63000, 3}, {90000, 3}};
  for (const Step& step : steps) {
    market->Tick(step.at_ms);
    EXPECT_EQ(step.requests, market->tally().requests) << step.at_ms;
    // Each is in the table from its arrival, never before.
    EXPECT_EQ(step.requests, Integer("select count(*) from tfutureoptionquote")) << step.at_ms;
    EXPECT_EQ(step.requests, Integer("select count(*) from tjournal_quote_request")) << step.at_ms;
  }
  // The delayed request was kept and not dropped: a appears twice.
  EXPECT_EQ(2, Integer("select count(*) from tfutureoptionquote where instrumentid = '" + a + "'"));
}

TEST_F(SimulatorMarketSide, RandomRequestsKeepToOnePerOptionInSixtySeconds) {
  // Two options to ask on, a request wanted every second.
  db_.Run("delete from tcl_optstkschemadetail where l_schema_id = 704 and vc_inter_code not in "
          "(select vc_inter_code from tcl_optstkschemadetail where l_schema_id = 704 "
          "order by vc_inter_code limit 2)",
          {}, nullptr, nullptr);
  std::unique_ptr<sim::MarketSide> market = Open({kCffexScheme}, {}, 1000);
  ASSERT_TRUE(market);
  ASSERT_EQ(2u, market->request_options().size());
  // Sixty ticks each want a request, but with two options only two get through. At 60000 the
  // option asked first is free again, which makes the third.
  for (long long t = 0; t <= 59000; t += 1000) market->Tick(t);
  EXPECT_EQ(2, market->tally().requests);
  market->Tick(60000);
  EXPECT_EQ(3, market->tally().requests);
  // A tick that finds no option free is not counted as a failed request.
  EXPECT_EQ(0, market->tally().failed_requests);
}

TEST_F(SimulatorMarketSide, EachPassJournalsTheQuotesOfEveryOption) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  // Open itself journals the opening quotes once, before any pass, so the journal starts with one
  // row per quoted option.
  const long long opening = Integer("select count(*) from tjournal_market_quote");
  const long long per_step = Integer("select count(*) from tmarketquote");
  EXPECT_EQ(per_step, opening);
  market->FillPass();
  EXPECT_EQ(2 * per_step, Integer("select count(*) from tjournal_market_quote"));
  // Bid and ask are joined into one text so that a single comparison covers both. The highest
  // rowid is the row journalled last, which has to match the live quote.
  EXPECT_EQ(Text("select en_buy_price1 || '/' || en_sale_price1 from tmarketquote where "
                 "vc_report_code = '" + report_code_ + "'"),
            Text("select en_buy_price1 || '/' || en_sale_price1 from tjournal_market_quote where "
                 "vc_report_code = '" + report_code_ + "' order by rowid desc limit 1"));
}

TEST_F(SimulatorMarketSide, TheScheduleRunsPassesAndRequestsWhenDue) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  struct Step {
    long long at_ms;
    int passes;
    int requests;
  };
  // The first tick runs a pass and a request at once. After that passes are 1000 ms apart and
  // requests 10000 ms: 5400 is too early, 6000 is due. The long gap before 15000 brings one pass,
  // not eight, so missed periods are not made up.
  const Step steps[] = {{5000, 1, 1}, {5400, 1, 1}, {6000, 2, 1}, {6999, 2, 1},
                        {7100, 3, 1}, {15000, 4, 2}, {15500, 4, 2}};
  for (const Step& step : steps) {
    market->Tick(step.at_ms);
    EXPECT_EQ(step.passes, market->tally().passes) << step.at_ms;
    EXPECT_EQ(step.requests, market->tally().requests) << step.at_ms;
  }
}

// A day's market trades only in its trading hours: outside them a Tick
// does nothing; back in them what was due runs at once (an auction's end).
TEST_F(SimulatorMarketSide, OutsideItsTradingHoursTheMarketStandsStill) {
  // Closed from 6000 up to but not including 30000, for each exchange alike, since the market
  // argument is ignored.
  auto trading = [](std::int64_t now_ms, const std::string&) {
    return now_ms < 6000 || now_ms >= 30000;
  };
  std::unique_ptr<sim::MarketSide> market = Open({102, 203, kCffexScheme, 201}, {}, 10000, trading);
  ASSERT_TRUE(market);
  struct Step {
    long long at_ms;
    int passes;
    int requests;
  };
  // The pass due at 6000 waits until 30000, where one pass and one request run, not one for each
  // period missed. The next pass is then counted from 30000, so 30500 is too early and 31000 is
  // due.
  const Step steps[] = {{5000, 1, 1},  {6000, 1, 1},  {7100, 1, 1},  {15000, 1, 1},
                        {29999, 1, 1}, {30000, 2, 2}, {30500, 2, 2}, {31000, 3, 2}};
  for (const Step& step : steps) {
    market->Tick(step.at_ms);
    EXPECT_EQ(step.passes, market->tally().passes) << step.at_ms;
    EXPECT_EQ(step.requests, market->tally().requests) << step.at_ms;
  }
}

// Each exchange keeps its own hours: while only the financial futures
// exchange trades (its continuous trading runs to 15:00, Shanghai's closing
// call starts at 14:57), a Shanghai order that crosses stays live, and it
// fills once Shanghai trades again.  Quote requests go on meanwhile.
TEST_F(SimulatorMarketSide, AnExchangeOutsideItsHoursFillsNothing) {
  bool shanghai_trades = false;
  // The flag is captured by reference, so changing it later in the test changes the answer the
  // open market gets.
  auto trading = [&shanghai_trades](std::int64_t, const std::string& market) {
    return market == host::kMarketFutures || shanghai_trades;
  };
  std::unique_ptr<sim::MarketSide> market = Open({102, 203, kCffexScheme, 201}, {}, 10000, trading);
  ASSERT_TRUE(market);
  PlaceOrder(host::kBuyToOpen, 1000.0, 2);
  market->Tick(1000);
  // The pass runs and is counted because the futures exchange is trading; it is the Shanghai order
  // that is passed over.
  EXPECT_EQ(1, market->tally().passes);
  EXPECT_EQ(0, market->tally().fills);
  EXPECT_EQ(1, market->tally().requests);
  EXPECT_EQ(std::string(1, host::kStatusOnAcceptance), Text("select c_entrust_status from tentrusts"));
  shanghai_trades = true;
  // One fill period later, so a second pass is due; the same order fills without being placed
  // again.
  market->Tick(2000);
  EXPECT_EQ(1, market->tally().fills);
  EXPECT_EQ(std::string(1, host::kStatusFilled), Text("select c_entrust_status from tentrusts"));
}

// On a day's path the market writes the underlyings' quotes too, at the
// path's price of the tick's time of day on the price grid, and they stand
// still over the lunch break.
TEST_F(SimulatorMarketSide, ADaysMarketFollowsItsSeededPath) {
  sim::MarketSettings settings;
  settings.database = path_;
  settings.instrument_list = instruments_;
  settings.scheme_ids = {102, 203, kCffexScheme, 201};
  settings.request_every_ms = 0;
  // Makes tick times milliseconds since midnight: 36000000 becomes second 36000, which is 10:00.
  // The Open helper has no parameter for this, so the settings are filled in by hand.
  settings.time_of_day = [](std::int64_t now_ms) { return static_cast<int>(now_ms / 1000); };
  std::string error;
  std::unique_ptr<sim::MarketSide> market = sim::MarketSide::Open(settings, &error);
  ASSERT_TRUE(market) << error;
  std::vector<mdserver::Instrument> instruments;
  ASSERT_TRUE(mdserver::ParseInstrumentList(instruments_, &instruments, &error)) << error;
  const mdserver::Instrument& underlying = instruments.front();
  ASSERT_EQ(mdserver::InstrumentKind::kUnderlying, underlying.kind);
  // Built from the same instruments and seed as the market, so it gives the same prices
  // independently of the database.
  const sim::DayPath path(instruments, settings.seed);
  auto last_price = [&] {
    return std::stod(Text("select en_last_price from tmarketquote where vc_report_code = '" +
                          underlying.report_code + "'"));
  };
  const double tick = mdserver::QuoteFeed::TickOf(mdserver::InstrumentKind::kUnderlying);
  // The times are 10:00, 11:40, 12:50 and 14:00; the middle two lie in the lunch break.
  for (int s : {10 * 3600, 11 * 3600 + 40 * 60, 12 * 3600 + 50 * 60, 14 * 3600}) {
    market->Tick(s * 1000LL);
    // The stored price is on the price grid and the path's need not be, so they may differ by the
    // rounding; 1.5 ticks leaves room for that.
    EXPECT_NEAR(path.PriceAt(underlying.report_code, s), last_price(), 1.5 * tick) << s;
  }
  EXPECT_EQ(path.PriceAt(underlying.report_code, 11 * 3600 + 40 * 60),
            path.PriceAt(underlying.report_code, 12 * 3600 + 50 * 60));
  // Every option is quoted as well.
  EXPECT_EQ(std::to_string(instruments.size()), Text("select count(*) from tmarketquote"));
}

TEST(SimulatorRetryBackoff, AFailureIsTriedAgainSoonThenLessOften) {
  sim::RetryBackoff backoff(100, 1000);
  struct Case {
    bool ok;
    long long wait_ms;
  };
  // The wait doubles from 100 with each failure in a row and is capped at the period: 800 is
  // followed by 1000, not 1600. A success returns the whole period and resets the doubling, so the
  // last failure waits 100 again.
  const Case cases[] = {{true, 1000}, {false, 100}, {false, 200}, {false, 400}, {false, 800},
                        {false, 1000}, {false, 1000}, {true, 1000}, {false, 100}};
  int i = 0;
  for (const Case& test : cases) EXPECT_EQ(test.wait_ms, backoff.After(test.ok)) << "try " << i++;
  // The cap also applies to the first retry: with a period of 40, shorter than the first wait of
  // 100, both outcomes give 40.
  sim::RetryBackoff short_period(100, 40);
  EXPECT_EQ(40, short_period.After(false));
  EXPECT_EQ(40, short_period.After(true));
}

// A pass that finds the database locked is tried again kFillRetryFirstMs
// later, not a whole fill period later, and the order waiting meets the
// market then.
TEST_F(SimulatorMarketSide, AFailedPassIsTriedAgainSoon) {
  // Random requests are off, so that the fill pass is the only scheduled work that meets the lock.
  std::unique_ptr<sim::MarketSide> market = Open({102, 203, kCffexScheme, 201}, {}, 0);
  ASSERT_TRUE(market);
  PlaceOrder(host::kBuyToOpen, 1000.0, 2);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path_.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr));
  // The lock is released only after this call returns, on the same thread, so the pass cannot
  // succeed by waiting.
  market->Tick(0);
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "commit", nullptr, nullptr, nullptr));
  sqlite3_close(other);
  EXPECT_EQ(1, market->tally().failed_passes);
  // One millisecond early nothing may run; the retry is due exactly at kFillRetryFirstMs.
  market->Tick(sim::kFillRetryFirstMs - 1);
  EXPECT_EQ(0, market->tally().passes);
  market->Tick(sim::kFillRetryFirstMs);
  EXPECT_EQ(1, market->tally().passes);
  EXPECT_EQ(std::string(1, host::kStatusFilled), Text("select c_entrust_status from tentrusts"));
  // After a success, the fill period again.
  market->Tick(sim::kFillRetryFirstMs + 999);
  EXPECT_EQ(1, market->tally().passes);
  market->Tick(sim::kFillRetryFirstMs + 1000);
  EXPECT_EQ(2, market->tally().passes);
}

TEST_F(SimulatorMarketSide, ALockedDatabaseLosesNoOrder) {
  std::unique_ptr<sim::MarketSide> market = Open();
  ASSERT_TRUE(market);
  PlaceOrder(host::kBuyToOpen, 1000.0, 2);
  // Another writer holds the database for a moment: the pass waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path_.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr));
  // FillPass blocks this thread while it waits for the lock, so another thread has to commit. Its
  // 300 ms has to stay below the time the market is ready to wait.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
  });
  market->FillPass();
  // Joined before the connection is used again below, so that two threads never use it at once.
  release.join();
  EXPECT_EQ(1, market->tally().passes);
  EXPECT_EQ(std::string(1, host::kStatusFilled), Text("select c_entrust_status from tentrusts"));

  // Held past the wait: the pass and the request store nothing, the order
  // stays live, and the next pass fills it.
  PlaceOrder(host::kBuyToOpen, 1000.0, 2);
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr));
  // Nobody releases the lock during these two calls, so both run out of time and are counted as
  // failures.
  market->FillPass();
  EXPECT_FALSE(market->RaiseRequest());
  EXPECT_EQ(1, market->tally().failed_passes);
  EXPECT_EQ(1, market->tally().failed_requests);
  EXPECT_NE(std::string::npos, market->tally().last_problem.find("locked"))
      << market->tally().last_problem;
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "commit", nullptr, nullptr, nullptr));
  sqlite3_close(other);
  EXPECT_EQ(std::string(1, host::kStatusOnAcceptance),
            Text("select c_entrust_status from tentrusts where l_entrust_serial_no = 2"));
  market->FillPass();
  EXPECT_EQ(2, market->tally().passes);
  EXPECT_EQ(std::string(1, host::kStatusFilled),
            Text("select c_entrust_status from tentrusts where l_entrust_serial_no = 2"));
  // The seeded 20 plus two orders of 2, so the failed pass neither lost the second order nor
  // applied it twice.
  EXPECT_EQ(24, Position("g"));
}

}  // namespace
