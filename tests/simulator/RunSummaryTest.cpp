// The run's summary read from a small trading database: orders by status
// on each scheme's account, only those of the run, combined orders,
// positions against the start, switched-off options, answered requests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "RunSummary.h"
#include "SqliteFile.h"
#include "SummaryReport.h"
#include "tests/simulator/SimTestSupport.h"
#include "tradingdb/TradingSchema.h"

namespace {

// Before the run: one filled order and two positions of combination 1001.
const char kBeforeRun[] = R"SQL(
insert into tstockinfo (vc_inter_code, vc_report_code, c_market_no, c_stock_type) values
  ('O1', 'R_O1', '1', '('), ('O2', 'R_O2', '1', ')'), ('S1', 'R_S1', '2', '('),
  ('F1', 'IO-C-1', '7', '('), ('F2', 'IO-P-1', '7', ')'), ('X9', 'IO-C-9', '7', '(');
insert into tcl_optstkschemadetail values
  (102, 'O1', '1'), (102, 'O2', '0'), (203, 'S1', '1'), (201, 'S1', '1'),
  (704, 'F1', '1'), (704, 'F2', '1');
insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, vc_inter_code,
  vc_report_code, c_market_no, l_basecombi_id, c_entrust_direction, en_entrust_price,
  l_entrust_amount, l_business_amount, c_entrust_status) values
  (1, 20261222, 93000, 'O1', 'R_O1', '1', 1001, 'V', 0.1, 10, 10, '7');
insert into tunitstock (l_basecombi_id, vc_inter_code, c_position_flag, l_current_amount) values
  (1001, 'O1', 'g', 20), (1001, 'O1', 'h', 10);
)SQL";

// During the run.
const char kDuringRun[] = R"SQL(
insert into tentrusts (l_entrust_serial_no, l_date, l_entrust_time, vc_inter_code,
  vc_report_code, c_market_no, l_basecombi_id, c_entrust_direction, en_entrust_price,
  l_entrust_amount, l_business_amount, c_entrust_status) values
  (2, 20261222, 100000, 'O1', 'R_O1', '1', 1001, 'V', 0.1, 10, 0, '5'),
  (3, 20261222, 100000, 'O1', 'R_O1', '1', 1001, 'X', 0.2, 10, 10, '7'),
  (4, 20261222, 100000, 'O1', 'R_O1', '1', 1001, 'V', 0.1, 10, 3, '8'),
  (5, 20261222, 100000, 'O2', 'R_O2', '1', 1001, 'X', 0.2, 10, 0, '9'),
  (6, 20261222, 100000, 'O2', 'R_O2', '1', 1001, 'V', 0.1, 10, 0, '4'),
  (7, 20261222, 100000, 'O2', 'R_O2', '1', 1001, 'X', 0.2, 10, 2, '6'),
  (8, 20261222, 100000, 'S1', 'R_S1', '2', 1001, 'V', 0.1, 10, 0, '4'),
  (9, 20261222, 100000, 'S1', 'R_S1', '2', 1002, 'V', 0.1, 10, 0, '4'),
  (10, 20261222, 100000, 'S1', 'R_S1', '2', 1002, 'X', 0.2, 10, 0, '4'),
  (11, 20261222, 100000, 'O2', 'R_O2', '1', 1001, 'V', 0.1, 10, 0, '8');
insert into tentrustscombi (l_entrust_serial_no, l_date, l_entrust_time, vc_inter_code,
  vc_report_code, c_market_no, l_basecombi_id, c_buy_direction, en_buy_price, l_buy_amount,
  c_sale_direction, en_sale_price, l_sale_amount, c_entrust_status) values
  (1, 20261222, 100000, 'S1', 'R_S1', '2', 1002, 'V', 0.1, 10, 'X', 0.2, 10, '4');
update tunitstock set l_current_amount = 30 where vc_inter_code = 'O1' and c_position_flag = 'g';
insert into tunitstock (l_basecombi_id, vc_inter_code, c_position_flag, l_current_amount) values
  (1001, 'O2', 'h', 5);
insert into tfutureoptionquote (l_serial_no, instrumentid, c_market_no, tradingday, forquotetime,
  c_reply_flag) values
  (1, 'IO-C-1', '7', '2026-12-22', '10:00:00', '1'),
  (2, 'IO-P-1', '7', '2026-12-22', '10:00:05', '0'),
  (3, 'IO-C-9', '7', '2026-12-22', '10:00:09', '1');
)SQL";

// Fills in what the summaries need to find a scheme's rows. Market and combination together select
// the account's orders: serial 8 is on combination 1001 but on market 2, so scheme 102 on market 1
// does not count it.
sim::SchemeInfo Scheme(int id, int handle, int strategy, const char* market, const char* combi) {
  sim::SchemeInfo scheme;
  scheme.task_name = "task" + std::to_string(id);
  scheme.handle = handle;
  scheme.scheme_id = id;
  scheme.run_strategy = strategy;
  scheme.market = market;
  scheme.combi = combi;
  return scheme;
}

// Returns nothing because the ASSERT macros can be used only in functions returning void. SQLite
// may leave the message null, so it is replaced by an empty text before it is streamed.
void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, &error)) << (error ? error : "");
}

// Reads the summaries of four schemes from a database filled in two steps, before and during the
// run. The tests address summaries_ by index, in the order of schemes_: 0 is scheme 102, 1 is 203,
// 2 is 201 and 3 is 704.
class SimulatorRunSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = simtest::NewTempFolder("summary") + "/trading.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path_.c_str(), &db));
    // The schema comes first, since both scripts insert into its tables.
    ASSERT_TRUE(tradingdb::CreateTradingSchema(db).ok());
    Exec(db, kBeforeRun);
    sim::SqliteFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path_, false, &error)) << error;
    // The baseline must be read between the two scripts. It is what separates order 1 from orders
    // 2 to 11, and it keeps the starting position of 20 that the second script raises to 30. Read
    // later, it would take the run's own orders and positions for old ones.
    ASSERT_TRUE(sim::ReadBaseline(&file, &baseline_, &error)) << error;
    Exec(db, kDuringRun);
    sqlite3_close(db);
    // Schemes 203 and 201 share combination 1002 on market 2 on purpose. Combination 1007 has no
    // orders in either script, so scheme 704 serves the test of the quote requests.
    schemes_ = {Scheme(102, 1102, 2, "1", "1001"), Scheme(203, 2203, 3, "2", "1002"),
                Scheme(201, 2201, 1, "2", "1002"), Scheme(704, 7704, 4, "7", "1007")};
    ASSERT_TRUE(file.Open(path_, false, &error)) << error;
    ASSERT_TRUE(sim::ReadSchemeSummaries(&file, schemes_, baseline_, &summaries_, &error)) << error;
    // One summary per scheme is expected; the tests index into the list without checking its size
    // again.
    ASSERT_EQ(4u, summaries_.size());
  }

  std::string path_;
  sim::DatabaseBaseline baseline_;
  std::vector<sim::SchemeInfo> schemes_;
  std::vector<sim::SchemeSummary> summaries_;
};

TEST_F(SimulatorRunSummary, OrdersOfTheRunAreCountedByStatusOnTheSchemesAccount) {
  const sim::OrderCounts& orders = summaries_[0].orders;
  // The seven are serials 2 to 7 and 11. The groups below add up to nine because they overlap:
  // serial 7 is partly filled and still working, serial 4 is partly filled and cancelled.
  EXPECT_EQ(7, orders.placed);  // serial 1 was before the run, serial 8 is another market
  EXPECT_EQ(1, orders.refused);
  EXPECT_EQ(1, orders.filled);
  EXPECT_EQ(2, orders.partly_filled);  // partly filled; partly cancelled after a fill
  EXPECT_EQ(3, orders.cancelled);      // cancelled; partly cancelled with or without a fill
  EXPECT_EQ(2, orders.working);
  // Contracts are summed over whatever was traded, whether or not the order was completed: 10 from
  // serial 3, 3 from serial 4 and 2 from serial 7.
  EXPECT_EQ(15, orders.filled_contracts);
  // The one combined order belongs to combination 1002, so it must not show up here.
  EXPECT_EQ(0, orders.combined);
}

TEST_F(SimulatorRunSummary, SchemesSharingAnAccountShowItsOrdersAndNameEachOther) {
  for (int i : {1, 2}) {
    // Serials 9 and 10 count in full for both schemes, as nothing here splits the account's orders
    // between them. The combined order is counted apart and does not raise the number placed.
    EXPECT_EQ(2, summaries_[i].orders.placed);
    EXPECT_EQ(1, summaries_[i].orders.combined);
  }
  // Each scheme names the other one and leaves itself out.
  EXPECT_EQ(std::vector<int>{201}, summaries_[1].shares_account_with);
  EXPECT_EQ(std::vector<int>{203}, summaries_[2].shares_account_with);
  EXPECT_TRUE(summaries_[0].shares_account_with.empty());
}

TEST_F(SimulatorRunSummary, PositionsShowTheirChangeSinceTheStart) {
  const std::vector<sim::PositionLine>& positions = summaries_[0].positions;
  ASSERT_EQ(2u, positions.size());
  EXPECT_EQ("R_O1", positions[0].report_code);
  // The long side of O1 went from 20 to 30 during the run, while its short side stayed at 10 and
  // so shows equal values.
  EXPECT_EQ(30, positions[0].long_now);
  EXPECT_EQ(20, positions[0].long_start);
  EXPECT_EQ(10, positions[0].short_now);
  EXPECT_EQ(10, positions[0].short_start);
  EXPECT_EQ("R_O2", positions[1].report_code);
  EXPECT_EQ(5, positions[1].short_now);
  // O2 had no position when the baseline was read; a missing row counts as a start of 0.
  EXPECT_EQ(0, positions[1].short_start);
}

TEST_F(SimulatorRunSummary, SwitchedOffOptionsAndAnsweredRequestsAreCounted) {
  EXPECT_EQ(2, summaries_[0].options);
  // Scheme 102 has O1 switched on and O2 switched off.
  EXPECT_EQ(1, summaries_[0].options_on);
  EXPECT_EQ(2, summaries_[3].quote_requests);  // IO-C-9 is no option of scheme 704
  // IO-C-1 was answered and IO-P-1 was not. IO-C-9 was answered as well, so counting it by mistake
  // would give 2 here.
  EXPECT_EQ(1, summaries_[3].requests_answered);
}

TEST_F(SimulatorRunSummary, TotalsCountOnlyTheRunsOrders) {
  sim::SqliteFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path_, false, &error)) << error;
  sim::OrderTotals totals;
  ASSERT_TRUE(sim::ReadOrderTotals(&file, baseline_, &totals, &error)) << error;
  // These are serials 2 to 11 on every account. The total includes serial 8, which belongs to none
  // of the four schemes, and counts serials 9 and 10 once although two schemes show them.
  EXPECT_EQ(10, totals.single);
  EXPECT_EQ(1, totals.combined);
}

TEST_F(SimulatorRunSummary, TheReportHasItsSectionsAndSaysSoWhenNoOrderWasPlaced) {
  sim::RunReport report;
  report.outcome = "The host ran.";
  report.schemes = summaries_;
  // The cycles are keyed by the scheme's handle, such as 1102, and not by its id 102.
  for (const sim::SchemeInfo& scheme : schemes_) report.cycles[scheme.handle] = "3";
  // FormatSummary passes names through a display function; this one returns them unchanged, so the
  // expected texts can be written as they are stored.
  auto same = [](const std::string& text) { return text; };
  std::string text = sim::FormatSummary(report, same);
  for (const char* heading : {sim::kSummaryHeading, sim::kSchemesHeading, sim::kEventLogHeading,
                              sim::kFilesHeading}) {
    EXPECT_NE(std::string::npos, text.find(heading)) << heading;
  }
  EXPECT_EQ(std::string::npos, text.find(sim::kNoOrdersLine));
  // The account schemes 203 and 201 share is shown once, naming both.
  EXPECT_NE(std::string::npos, text.find("shared by schemes 203, 201)")) << text;
  EXPECT_NE(std::string::npos,
            text.find("orders and positions: those of scheme 203 above (the same account"))
      << text;
  const std::size_t first = text.find("orders of the account (combination 1002");
  ASSERT_NE(std::string::npos, first) << text;
  // Searching on from one character past the first match proves that the shared account's block is
  // not printed a second time for scheme 201.
  EXPECT_EQ(std::string::npos, text.find("orders of the account (combination 1002", first + 1))
      << text;
  // A change is put in brackets only where there is one: long went from 20 to 30 and shows +10,
  // short stayed at 10 and shows none.
  EXPECT_NE(std::string::npos, text.find("R_O1: long 30 (+10), short 10\n")) << text;
  EXPECT_NE(std::string::npos, text.find("quote requests answered: 1 of 2"));
  EXPECT_NE(std::string::npos, text.find("options switched on: 1 of 2 (the plug-in switched"));

  // Only the order counts are reset. The positions stay, so the line about no orders must depend
  // on the orders alone.
  for (sim::SchemeSummary& scheme : report.schemes) scheme.orders = sim::OrderCounts();
  text = sim::FormatSummary(report, same);
  EXPECT_NE(std::string::npos, text.find(sim::kNoOrdersLine));
}

TEST_F(SimulatorRunSummary, APositionBelowZeroIsPointedOut) {
  sim::RunReport report;
  report.schemes = summaries_;
  auto same = [](const std::string& text) { return text; };
  // The unchanged summaries must not carry the note, or finding it below would prove nothing.
  EXPECT_EQ(std::string::npos, sim::FormatSummary(report, same).find(sim::kBelowZeroNote));
  sim::PositionLine closed_too_far;
  closed_too_far.report_code = "R_O9";
  // The start is left at its default of 0, so -10 is both the position and its change, and the
  // line shows the number twice.
  closed_too_far.short_now = -10;
  report.schemes[0].positions.push_back(closed_too_far);
  const std::string text = sim::FormatSummary(report, same);
  EXPECT_NE(std::string::npos, text.find("R_O9: long 0, short -10 (-10) " +
                                         std::string(sim::kBelowZeroNote) + "\n"))
      << text;
}

TEST_F(SimulatorRunSummary, TheMarketSectionTellsFillsRequestsAndWhatWasNotDone) {
  sim::RunReport report;
  report.market.passes = 12;
  report.market.fills = 7;
  report.market.contracts = 55;
  report.market.requests = 2;
  auto same = [](const std::string& text) { return text; };
  std::string text = sim::FormatSummary(report, same);
  const std::size_t market = text.find(std::string(sim::kMarketHeading) + "\n");
  ASSERT_NE(std::string::npos, market) << text;
  // Fixes the order of the sections: the market comes before the event log.
  EXPECT_LT(market, text.find(sim::kEventLogHeading));
  EXPECT_NE(std::string::npos,
            text.find("  fill passes: 12 (7 fills of live orders, 55 contracts traded)\n"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("  quote requests raised on the financial futures exchange: 2\n"));
  EXPECT_EQ(std::string::npos, text.find("not done")) << text;

  // One failed pass is enough to bring the line that was absent above. The count of failed
  // requests is printed even at 0, and the last problem is appended word for word.
  report.market.failed_passes = 1;
  report.market.last_problem = "fills not stored: database is locked";
  text = sim::FormatSummary(report, same);
  EXPECT_NE(std::string::npos,
            text.find("  not done: 1 fill passes and 0 quote requests stored nothing (no order "
                      "was lost; the market tries again at its next pass); the last problem: "
                      "fills not stored: database is locked\n"))
      << text;
}

// The host's peak resident set closes the summary, after the files; an
// unknown peak says so rather than showing a number.
TEST_F(SimulatorRunSummary, TheResourcesSectionTellsTheHostsPeakResidentSet) {
  sim::RunReport report;
  report.schemes = summaries_;
  // 12800 KiB / 1024 = 12.5 MiB; the line shows both values.
  report.resources.host_peak_rss_kib = 12800;
  auto same = [](const std::string& text) { return text; };
  std::string text = sim::FormatSummary(report, same);
  const std::size_t resources = text.find(std::string(sim::kResourcesHeading) + "\n");
  ASSERT_NE(std::string::npos, resources) << text;
  EXPECT_LT(text.find(sim::kFilesHeading), resources);
  EXPECT_NE(std::string::npos, text.find("  host peak RSS:       12.5 MiB (12800 KiB)\n", resources))
      << text;

  // A negative peak stands for an unknown one.
  report.resources.host_peak_rss_kib = -1;
  text = sim::FormatSummary(report, same);
  // The offset found in the first text can be used again, because only the peak changed and the
  // text before the section is the same length.
  EXPECT_NE(std::string::npos, text.find("  host peak RSS:       not known", resources)) << text;
  EXPECT_EQ(std::string::npos, text.find("KiB)")) << text;
}

}  // namespace

// A day's run rolls the plug-in's log thousands of times: the files section
// names the first three and the last, and counts the others.
TEST_F(SimulatorRunSummary, TheFilesSectionNamesAFewPluginLogsAndCountsTheRest) {
  struct Case {
    int files;
    int named;
    const char* more;  // the counting line, or nullptr when every file is named
  };
  // Four is the largest number of files that are all named. With 5 files, 1000 to 1002 and 1004
  // are named and one is counted; with 2775, 2775 - 4 = 2771 are counted.
  const Case cases[] = {{0, 0, nullptr}, {1, 1, nullptr}, {4, 4, nullptr},
                        {5, 4, "  plug-in logs:        1 more in the same folder, then\n"},
                        {2775, 4, "  plug-in logs:        2771 more in the same folder, then\n"}};
  auto same = [](const std::string& text) { return text; };
  for (const Case& c : cases) {
    sim::RunReport report;
    for (int i = 0; i < c.files; ++i) {
      // Numbering from 1000 keeps the names at four digits up to the largest case, which ends at
      // 3774, so no name can be found inside another.
      report.files.plugin_logs.push_back("log/CVexaMakeMarket." + std::to_string(1000 + i) + ".log");
    }
    const std::string text = sim::FormatSummary(report, same);
    int named = 0;
    // Counts the lines that name a file. The counting line says "logs:" with an s before the
    // colon, so this search does not match it.
    for (std::size_t at = text.find("  plug-in log:  "); at != std::string::npos;
         at = text.find("  plug-in log:  ", at + 1)) {
      ++named;
    }
    EXPECT_EQ(c.named, named) << c.files << "\n" << text;
    // Compares two conditions, so the line must be there with no files and must be absent with one
    // or more.
    EXPECT_EQ(c.files == 0, text.find("  plug-in logs:        none written\n") != std::string::npos)
        << text;
    if (c.more != nullptr) {
      const std::size_t more = text.find(c.more);
      ASSERT_NE(std::string::npos, more) << text;
      // The last file follows the count; the first ones come before it.
      const std::string last = "log/CVexaMakeMarket." + std::to_string(1000 + c.files - 1) + ".log";
      // The counting line has to stand between the first names and the last one, because its text
      // ends in "then" and leads on to that last file.
      EXPECT_LT(more, text.find(last)) << text;
      EXPECT_LT(text.find("log/CVexaMakeMarket.1000.log"), more) << text;
    } else {
      EXPECT_EQ(std::string::npos, text.find(" more in the same folder")) << text;
    }
  }
}
