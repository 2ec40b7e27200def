// The report's measures on small hand-made journals whose answers are
// known: a real trading database (the stand-ins' schema) in a scratch
// folder, with journal rows written as the back end and the market write
// them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/CountedTime.h"
#include "report/Obligations.h"
#include "report/PricingGreeks.h"
#include "report/ReportCsv.h"
#include "report/RunReport.h"
#include "report/SchemeRules.h"
#include "report/SvgChart.h"
#include "tests/simulator/SimTestSupport.h"
#include "tradingdb/TradingSchema.h"

namespace {

using sim::report::RunReportData;
using sim::report::SchemeReport;

constexpr int kScheme = 102;
constexpr long long kOpen = 36000000;  // 10:00:00.000
// Tests give times in seconds after kOpen; the helpers multiply by this, because the journal and
// the measures count milliseconds of the day.
constexpr long long kSecond = 1000;
// Must equal the l_multiple that SetUp writes for the option, because the expected profits are
// worked out with it.
constexpr double kMultiple = 10000.0;

// Obligations with round figures: the session 10:00-11:00 counts.
const char kObligations[] = R"(
[obligations]
windows = 10:00-11:00
windows.source = test
outside_windows = none
outside_windows.source = test
presence_share = 0.50
presence_share.source = test
options_share = 1.00
options_share.source = test
spread_cap = scheme
spread_cap.source = test
spread_share = 0.90
spread_share.source = test
min_size = 5
min_size.source = test
size_share = 0.90
size_share.source = test
request_window_s = 20
request_window_s.source = test
request_hold_s = 20
request_hold_s.source = test
request_share = 0.50
request_share.source = test
)";

// Every test starts from a new database holding one option, one scheme and a flat market. It adds
// journal rows with Event, Quote and Request, then calls Build, which measures whatever the
// database holds at that moment.
class ReportMeasures : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = simtest::NewTempFolder("report") + "/trading.db";
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path_.c_str(), &db_));
    ASSERT_TRUE(tradingdb::CreateTradingSchema(db_).ok());
    Exec("insert into tsysteminfo (l_init_date) values (20270105)");
    // The inter code 9001 ties this row to the option's property and scheme rows below, while the
    // journal rows name the option by its report code OPT1. Both codes have to agree across the
    // inserts.
    Exec("insert into tstockinfo (vc_inter_code, vc_report_code, c_market_no, c_stock_type) "
         "values ('9001', 'OPT1', '1', '(')");
    Exec("insert into toptionproperty (vc_inter_code, vc_target_code, l_exercise_date, "
         "en_exercise_price, c_warrant_type, l_multiple) values ('9001', '510050', 20270127, "
         "1.0, '1', 10000)");
    // The scheme id is written out here and in Event's tentrusts row; it has to stay equal to
    // kScheme.
    Exec("insert into tcl_optstkschemadetail (l_schema_id, vc_inter_code) values (102, '9001')");
    // The market over 100 s: bid 1.04, ask 1.06 (mid 1.05).
    Quote(0, 1.04, 1.06);
    // This second quote stretches the run to 100 s even when the last order event comes earlier.
    // Shares of time in the tests are therefore taken of 100 s, not of the whole hour in the
    // obligations window.
    Quote(100, 1.04, 1.06);
    ASSERT_TRUE(sim::report::ParseObligations(kObligations, "test.ini", &obligations_, &error_))
        << error_;
    scheme_.info.scheme_id = kScheme;
    scheme_.info.market = "1";
    scheme_.info.task_name = "test scheme";
    IntervalRatio cap;
    cap.dIntervalRatioThisMonth = 0.01;
    // The same cap goes into every price band, so the price of a test order does not matter. The
    // this-month figure is the one that applies, because the option expires on 20270127 and the
    // run is dated 20270105.
    for (int band = 0; band < kIntervalRatioBandCount; ++band) scheme_.max_spread[band] = cap;
  }
  // Runs even when an assertion in SetUp failed. SQLite accepts a null handle here, so a database
  // that was never opened does no harm.
  void TearDown() override { sqlite3_close(db_); }

  // A failed statement reports SQLite's message and the SQL text. The assertion leaves only this
  // helper, so the calling test goes on.
  void Exec(const std::string& sql) {
    char* message = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message))
        << (message ? message : "") << "\n" << sql;
  }
  // Both sides show 10 contracts and the last price is set to the mid. std::to_string writes six
  // decimals, enough for the prices used here.
  void Quote(double at_s, double bid, double ask) {
    Exec("insert into tjournal_market_quote (l_date, l_time_ms, vc_report_code, c_market_no, "
         "en_buy_price1, l_buy_amount1, en_sale_price1, l_sale_amount1, en_last_price) values "
         "(20270105, " + std::to_string(kOpen + static_cast<long long>(at_s * kSecond)) +
         ", 'OPT1', '1', " + std::to_string(bid) + ", 10, " + std::to_string(ask) + ", 10, " +
         std::to_string((bid + ask) / 2) + ")");
  }
  // An order event as the back end journals it; a placed order also gets
  // its tentrusts row.
  void Event(double at_s, char event, int serial, const std::string& direction, double price,
             long long amount) {
    const long long t = kOpen + static_cast<long long>(at_s * kSecond);
    Exec("insert into tjournal_order_event (l_date, l_time_ms, c_event, l_entrust_serial_no, "
         "l_schema_id, vc_report_code, c_market_no, c_entrust_direction, en_price, l_amount) "
         "values (20270105, " + std::to_string(t) + ", '" + std::string(1, event) + "', " +
         std::to_string(serial) + ", " + std::to_string(kScheme) + ", 'OPT1', '1', '" +
         direction + "', " + std::to_string(price) + ", " + std::to_string(amount) + ")");
    if (event == 'P') {
      // The entrust time is the same for every order, whatever at_s says; only the journal row
      // above carries the moment of the event.
      Exec("insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, vc_inter_code, "
           "vc_report_code, c_market_no, l_basecombi_id, c_entrust_direction, en_entrust_price, "
           "l_entrust_amount, c_entrust_status, l_schema_id) values (" + std::to_string(serial) +
           ", 20270105, 100000, '9001', 'OPT1', '1', 1001, '" + direction + "', " +
           std::to_string(price) + ", " + std::to_string(amount) + ", '4', 102)");
    }
  }
  // The request goes to the same option and market as the orders. The caller picks the serial,
  // which has to differ between the requests of one test.
  void Request(double at_s, int serial) {
    Exec("insert into tjournal_quote_request (l_serial_no, l_date, l_time_ms, instrumentid, "
         "c_market_no) values (" + std::to_string(serial) + ", 20270105, " +
         std::to_string(kOpen + static_cast<long long>(at_s * kSecond)) + ", 'OPT1', '1')");
  }

  // Returns a reference into report_, which the next call fills again. Do not read a result from
  // an earlier call after calling Build a second time.
  const SchemeReport& Build() {
    // The report opens the database by its path while db_ is still open. Exec starts no
    // transaction, so SQLite commits each statement by itself and the rows can be read by then.
    EXPECT_TRUE(sim::report::BuildRunReport(path_, "", {scheme_}, obligations_, &report_, &error_))
        << error_;
    EXPECT_EQ(1u, report_.schemes.size());
    return report_.schemes.front();
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sim::report::ObligationsFile obligations_;
  sim::report::SchemeRules scheme_;
  RunReportData report_;
  std::string error_;
};

// Finds an obligation's result by name. A missing name fails the test, but a reference must still
// be returned, so an empty static result stands in for it and the test can go on.
const sim::report::ObligationResult& Result(const SchemeReport& r, const std::string& name) {
  for (const auto& result : r.results) {
    if (result.name == name) return result;
  }
  static sim::report::ObligationResult none;
  ADD_FAILURE() << "no obligation " << name;
  return none;
}

// Both sides stand from 0 to 50 s. From 50 to 60 s only the sell order is left, which does not
// count as two-sided. That gives 50 of 100 s, or 0.50, and exactly meeting the presence share of
// 0.50 passes.
TEST_F(ReportMeasures, AnOptionQuotedOnBothSidesForHalfTheSession) {
  Event(0, 'P', 1, "V", 1.045, 10);
  Event(0, 'P', 2, "X", 1.052, 10);
  Event(50, 'C', 1, "V", 0, 10);
  Event(60, 'C', 2, "X", 0, 10);
  const SchemeReport& r = Build();
  EXPECT_EQ(100 * kSecond, r.counted.total_ms);
  ASSERT_EQ(1u, r.quoting.options.size());
  EXPECT_EQ(50 * kSecond, r.quoting.options[0].two_sided_ms);
  EXPECT_DOUBLE_EQ(0.5, r.quoting.options[0].presence);
  EXPECT_EQ(1, r.quoting.options_meeting_presence);
  EXPECT_EQ(sim::report::Verdict::kPass, Result(r, "presence").verdict);
  // Ten contracts a side: the size held all the two-sided time.
  EXPECT_EQ(sim::report::Verdict::kPass, Result(r, "size").verdict);
  // No quote request: nothing to judge.
  EXPECT_EQ(sim::report::Verdict::kNotApplicable, Result(r, "quote requests").verdict);

  // One second less and the option misses the threshold.
  Event(49, 'C', 1, "V", 0, 10);
  // The cancel at 49 s takes the place of the one at 50 s; the sell order's cancel at 60 s stays.
  // Presence falls to 49 of 100 s, 0.49, just under the threshold.
  Exec("delete from tjournal_order_event where c_event = 'C' and l_time_ms = " +
       std::to_string(kOpen + 50 * kSecond));
  const SchemeReport& shorter = Build();
  EXPECT_EQ(0, shorter.quoting.options_meeting_presence);
  EXPECT_EQ(sim::report::Verdict::kFail, Result(shorter, "presence").verdict);
}

// The sell price is 1.010 until 30 s, 1.011 until 40 s and 1.010 again to the end at 100 s. Each
// cancel shares its time with the next order, so the two-sided time has no gap.
TEST_F(ReportMeasures, ASpreadOneTickOverItsCapForTenSecondsIsABreach) {
  // Cap 0.01: 1.000 / 1.010 is within, 1.000 / 1.011 one tick (0.001) over.
  Event(0, 'P', 1, "V", 1.000, 10);
  Event(0, 'P', 2, "X", 1.010, 10);
  Event(30, 'C', 2, "X", 0, 10);
  Event(30, 'P', 3, "X", 1.011, 10);
  Event(40, 'C', 3, "X", 0, 10);
  Event(40, 'P', 4, "X", 1.010, 10);
  const SchemeReport& r = Build();
  EXPECT_EQ(100 * kSecond, r.quoting.two_sided_ms);
  // In doubles 1.010 - 1.000 comes out slightly above 0.01. A bare comparison of that difference
  // with the cap would count these 90 s as breaches too, so the measure has to allow for rounding.
  EXPECT_EQ(90 * kSecond, r.quoting.within_cap_ms);
  ASSERT_EQ(1u, r.quoting.worst_breaches.size());
  const sim::report::SpreadBreach& breach = r.quoting.worst_breaches[0];
  EXPECT_EQ(kOpen + 30 * kSecond, breach.begin_ms);
  EXPECT_EQ(10 * kSecond, breach.end_ms - breach.begin_ms);
  EXPECT_NEAR(0.011, breach.spread, 1e-9);
  EXPECT_NEAR(0.01, breach.cap, 1e-9);
  // 90 % within the cap meets a 90 % threshold; the distribution shows it.
  EXPECT_EQ(sim::report::Verdict::kPass, Result(r, "spread").verdict);
  // The spread of 0.010 stood for 90 of the 100 s, so the median is there, while the ten seconds
  // at 0.011 show only in the maximum.
  EXPECT_NEAR(0.010, r.quoting.spread_p50, 1e-9);
  EXPECT_NEAR(0.011, r.quoting.spread_max, 1e-9);
}

// The first request comes at 10 s and both sides stand from 31 s, so the answer takes 21 s against
// a window of 20 s. It is then held until 95 s, well over the 20 s asked for, yet it still does
// not count.
TEST_F(ReportMeasures, ARequestAnsweredAfterTwentyOneSecondsMissesTheWindow) {
  Request(10, 1);
  Event(31, 'P', 1, "V", 1.000, 10);
  Event(31, 'P', 2, "X", 1.010, 10);
  // Already quoted when the second arrives: answered at once, and held.
  Request(50, 2);
  // The third is answered at once but the answer is gone after 10 s.
  Request(85, 3);
  Event(95, 'C', 1, "V", 0, 10);
  const SchemeReport& r = Build();
  ASSERT_EQ(3u, r.requests.answers.size());
  const auto& late = r.requests.answers[0];
  EXPECT_TRUE(late.answered);
  EXPECT_EQ(21 * kSecond, late.answer_ms);
  EXPECT_TRUE(late.held);
  EXPECT_FALSE(late.in_window);
  EXPECT_EQ(0, r.requests.answers[1].answer_ms);
  EXPECT_TRUE(r.requests.answers[1].in_window);
  EXPECT_FALSE(r.requests.answers[2].held);
  // An answer that comes at once but is not held does not count as in the window either: the quote
  // goes at 95 s, 10 s after the request at 85 s.
  EXPECT_FALSE(r.requests.answers[2].in_window);
  EXPECT_EQ(3, r.requests.answered);
  // Only the second request is met, as its quote stands from 50 to 95 s. One of three is 0.33,
  // under the request share of 0.50, hence the failed verdict.
  EXPECT_EQ(1, r.requests.met);
  EXPECT_EQ(sim::report::Verdict::kFail, Result(r, "quote requests").verdict);
}

TEST_F(ReportMeasures, ARoundTripEarnsItsKnownPnl) {
  // Bought 10 at 1.00 and sold 10 at 1.10 against a mid of 1.05: 0.10 a
  // contract of 10000 units, all of it spread (0.05 on each fill).
  Event(5, 'P', 1, "V", 1.00, 10);
  Event(10, 'F', 1, "V", 1.00, 10);
  Event(15, 'P', 2, "X", 1.10, 10);
  Event(20, 'F', 2, "X", 1.10, 10);
  const SchemeReport& r = Build();
  const sim::report::TradingMeasures& t = r.trading;
  EXPECT_EQ(2, t.fills);
  EXPECT_EQ(20, t.contracts);
  EXPECT_DOUBLE_EQ(1.0, t.fill_rate);
  // Realised profit is (1.10 - 1.00) * 10 contracts * 10000 units = 10000. The captured spread is
  // 0.05 * 10 * 10000 = 5000 on each of the two fills, which comes to the same sum.
  EXPECT_NEAR(10000.0, t.realised, 1e-6);
  EXPECT_NEAR(10000.0, t.pnl_mid, 1e-6);
  EXPECT_NEAR(10000.0, t.spread_captured, 1e-6);
  // The mid stays at 1.05 for the whole run, so holding the ten contracts from 10 to 20 s earns
  // nothing by itself.
  EXPECT_NEAR(0.0, t.inventory_pnl, 1e-6);
  ASSERT_EQ(1u, t.inventory.size());
  EXPECT_EQ(0, t.inventory[0].position);
  // The position ends flat, but the peak keeps the ten contracts held between the two fills.
  EXPECT_EQ(10, t.inventory[0].peak);
  EXPECT_FALSE(t.pnl_mid_series.empty());
}

// Ten contracts are bought at 1.00 with the mid at 1.05, and the mid ends at 1.20. The total of
// 20000 splits into 5000 of captured spread and 15000 from the mid's move; nothing is realised, as
// nothing is sold.
TEST_F(ReportMeasures, InventoryLeftOpenGainsAsTheMidMoves) {
  Event(5, 'P', 1, "V", 1.00, 10);
  Event(10, 'F', 1, "V", 1.00, 10);
  // The mid moves to 1.20 by the end of the session.
  Exec("delete from tjournal_market_quote where l_time_ms = " +
       std::to_string(kOpen + 100 * kSecond));
  // Written only after the flat quote of the same moment is deleted, as otherwise two quotes with
  // different mids would stand at 100 s.
  Quote(100, 1.19, 1.21);
  const SchemeReport& r = Build();
  const sim::report::TradingMeasures& t = r.trading;
  EXPECT_NEAR(0.20 * 10 * kMultiple, t.pnl_mid, 1e-6);
  EXPECT_NEAR(0.05 * 10 * kMultiple, t.spread_captured, 1e-6);
  EXPECT_NEAR(0.15 * 10 * kMultiple, t.inventory_pnl, 1e-6);
  EXPECT_NEAR(0.0, t.realised, 1e-6);
  EXPECT_EQ(10, t.inventory[0].position);
}

TEST(ReportObligations, TheShippedFileReadsAndEveryFigureHasItsSource) {
  sim::report::ObligationsFile file;
  std::string error;
  ASSERT_TRUE(sim::report::ParseObligations(sim::report::ShippedObligationsText(), "shipped",
                                            &file, &error))
      << error;
  const sim::report::Obligations& index = file.For("7");
  EXPECT_DOUBLE_EQ(0.90, index.presence_share);
  EXPECT_DOUBLE_EQ(0.70, index.request_share);
  EXPECT_DOUBLE_EQ(20.0, index.request_window_s);
  EXPECT_DOUBLE_EQ(20.0, index.request_hold_s);
  EXPECT_DOUBLE_EQ(0.50, file.For("1").presence_share);
  // Continuous trading only: the call auctions are outside the windows.
  ASSERT_EQ(2u, file.For("1").windows.size());
  // Windows are pairs of begin and end in milliseconds of the day: the first begins at 9:30, or
  // 34200000, and the second ends at 14:57, or 53820000.
  EXPECT_EQ(9 * 3600000 + 30 * 60000, file.For("1").windows[0].first);
  EXPECT_EQ(14 * 3600000 + 57 * 60000, file.For("1").windows[1].second);
  // The settings map a name to a pair whose second part is the source, the one checked here.
  for (const auto& entry : index.settings) {
    EXPECT_FALSE(entry.second.second.empty()) << entry.first << " has no source";
  }
}

TEST(ReportObligations, BadFilesAreRefusedWithTheLine) {
  struct Case {
    const char* change;  // replaces the presence line of the test file
    const char* expected;
  };
  // In turn: a share above 1, a misspelt name, and a setting left out entirely. Each must be
  // refused with a message that names the setting.
  const Case cases[] = {
      {"presence_share = 1.5", "'presence_share' cannot be '1.5'"},
      {"presence_shares = 0.5", "unknown setting 'presence_shares'"},
      {"", "lacks 'presence_share'"},
  };
  for (const Case& c : cases) {
    std::string text = kObligations;
    const std::string line = "presence_share = 0.50\npresence_share.source = test\n";
    // The value line and its source line are replaced together. For the empty change both go, so
    // no source is left without its value. The searched text has to match kObligations exactly, or
    // replace throws.
    text.replace(text.find(line), line.size(),
                 std::string(c.change) + (*c.change ? "\npresence_share.source = test\n" : ""));
    sim::report::ObligationsFile file;
    std::string error;
    EXPECT_FALSE(sim::report::ParseObligations(text, "bad.ini", &file, &error)) << c.change;
    EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
  }
  // A figure without its source.
  std::string text = kObligations;
  // The section for market 7 changes a figure without giving a source. The source of the same
  // setting under [obligations] does not cover it, so the file is refused.
  text += "[market 7]\nrequest_share = 0.8\n";
  sim::report::ObligationsFile file;
  std::string error;
  EXPECT_FALSE(sim::report::ParseObligations(text, "bad.ini", &file, &error));
  EXPECT_NE(std::string::npos, error.find("bad.ini:")) << error;
  EXPECT_NE(std::string::npos, error.find("has no 'request_share.source'")) << error;
}

TEST(ReportSpreadCap, TheCapFollowsPriceBandAndExpiryAsThePluginCapsQuotes) {
  std::map<int, IntervalRatio> table;
  for (int band = 0; band < kIntervalRatioBandCount; ++band) {
    // With columns counted from 1, the cap is 0.01 * column * (band + 1). A month of "1", "2" or
    // "4" picks that column: at a price of 9.5, in band 0, month "4" gives 0.04.
    table[band] = IntervalRatio{0.01 * (band + 1), 0.02 * (band + 1), 0.03 * (band + 1),
                                0.04 * (band + 1)};
  }
  struct Case {
    const char* month;
    double price;
    double cap;
  };
  // A price of 10.0 already belongs to band 1, and 9.9999999995 is taken as 10 rather than falling
  // into band 0. A price of 300 gives 0.06, the first column of band 5. A month of "5" or an empty
  // one gives a cap of 0.
  const Case cases[] = {{"1", 9.5, 0.01},  {"2", 9.5, 0.02},           {"4", 9.5, 0.04},
                        {"1", 10.0, 0.02}, {"1", 9.9999999995, 0.02},  {"1", 300.0, 0.06},
                        {"5", 9.5, 0.0},   {"", 9.5, 0.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.cap, sim::report::MaxSpreadFor(table, c.month, c.price), 1e-12)
        << c.month << " " << c.price;
  }
}

}  // namespace

namespace {

TEST_F(ReportMeasures, ADatabaseWithoutAJournalIsNamedAndNothingIsMeasured) {
  // The other tables and the quotes stay, so the missing order journal alone has to stop the
  // report.
  Exec("drop table tjournal_order_event");
  sim::report::RunReportData report;
  std::string error;
  EXPECT_FALSE(sim::report::BuildRunReport(path_, "", {scheme_}, obligations_, &report, &error));
  EXPECT_NE(std::string::npos, error.find("holds no journal (no table tjournal_order_event)"))
      << error;
}

TEST(ReportCsv, FieldsWithSeparatorsAreQuoted) {
  // A comma, a quote or a line break puts the field in quotes, and a quote inside is doubled.
  // Plain and empty fields stay as they are.
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"x\"", "\"say \"\"x\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, sim::report::CsvField(c.first)) << c.first;
  // The milliseconds are padded to three digits, so 42 is written as 042.
  EXPECT_EQ("10:30:05.042", sim::report::ClockTextMs((10 * 3600 + 30 * 60 + 5) * 1000LL + 42));
}

TEST(ReportCharts, ALunchBreakShowsAsAGapAndEveryLineIsDrawn) {
  sim::report::Series day;
  // A point every 10 s from 9:30 up to 11:29:50, 720 in all; the afternoon adds as many from
  // 13:00. The jump in time between them must split the one series into two polylines.
  for (long long t = 0; t < 7200; t += 10) day.push_back({(9 * 3600 + 1800 + t) * 1000, 1.0});
  for (long long t = 0; t < 7200; t += 10) day.push_back({(13 * 3600 + t) * 1000, 2.0});
  const std::string svg = sim::report::TimeLineChart("day", "unit", {{"morning and afternoon", day}});
  std::size_t lines = 0;
  // Counts the drawn lines; searching again from at + 1 steps past the tag just found.
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(2u, lines) << svg.substr(0, 400);
  EXPECT_NE(std::string::npos, svg.find("09:30:00"));
  // A long line is thinned for drawing but keeps its last point.
  EXPECT_EQ(std::string::npos, svg.find("data-points=\"720\""));
  // A chart without points or bars gives empty text rather than an empty frame.
  EXPECT_TRUE(sim::report::TimeLineChart("none", "unit", {{"empty", {}}}).empty());
  EXPECT_TRUE(sim::report::BarChart("none", "unit", {}, 0.5, "").empty());
}

}  // namespace

namespace {

TEST(ReportCountedTime, OnlyContinuousTradingCountsAndANightRunCountsWhole) {
  sim::report::ObligationsFile file;
  std::string error;
  ASSERT_TRUE(sim::report::ParseObligations(sim::report::ShippedObligationsText(), "shipped",
                                            &file, &error))
      << error;
  const long long h = 3600000, m = 60000;
  // A whole day from the opening call auction to the close: the lunch
  // break and both auctions are left out.
  const sim::report::CountedTime day = sim::report::CountedTimeOf(file.For("1"), 9 * h + 15 * m,
                                                                  15 * h);
  EXPECT_FALSE(day.whole_run);
  // Two hours from 9:30 to 11:30 plus 1 h 57 min from 13:00 to 14:57.
  EXPECT_EQ(2 * h + (h + 57 * m), day.total_ms);
  EXPECT_FALSE(day.Contains(12 * h));
  EXPECT_FALSE(day.Contains(14 * h + 58 * m));
  EXPECT_TRUE(day.Contains(10 * h));
  EXPECT_EQ(60 * m, day.Overlap(11 * h, 13 * h + 30 * m));  // 11:00-11:30, 13:00-13:30
  // A rehearsal at night counts whole, and says so.
  const sim::report::CountedTime night = sim::report::CountedTimeOf(file.For("1"), h, h + 10 * m);
  // The run from 1:00 to 1:10 touches no window. Leaving it at zero counted time would give
  // nothing to measure, so its ten minutes count whole and the flag marks this.
  EXPECT_TRUE(night.whole_run);
  EXPECT_EQ(10 * m, night.total_ms);
}

}  // namespace
