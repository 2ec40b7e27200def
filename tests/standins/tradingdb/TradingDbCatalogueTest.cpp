// Every statement of the trading system, byte for byte, on a small
// hand-made trading day, through the real query library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qrydll/LoadedQrydll.h"
#include "standins/tradingdb/CatalogueStatements.h"

namespace {

using qrydll_test::FetchRows;
using qrydll_test::ScopedVariable;
using Rows = std::vector<std::vector<std::string>>;

// The trading day 2026-12-22.  Underlyings 510050 (two accounts) and
// 000300; T9 has no account.  Scheme 12 holds the 510050 options and N1,
// scheme 13 holds O1 only, scheme 70 the 000300 options.
const char kFixture[] = R"SQL(
insert into tsysteminfo (l_init_date) values (20261222);
insert into "v$instance" values ('10.2.0.1.0', 'vexa', 'localhost');
insert into pvuserpassword values (5, 'dba', '0123456789ABCDEF0123456789ABCDEF');
insert into pvuserpassword values (1, 'clerk', 'FFFF');
insert into tcl_vexaaccount values ('510050', '1', 1, 11, 1001, 'A1', 'S1');
insert into tcl_vexaaccount values ('510050', '1', 1, 11, 1002, 'A1', 'S1');
insert into tcl_vexaaccount values ('000300', '7', 1, 11, 1007, 'F1', 'S7');
insert into tstockinfo (vc_inter_code, vc_report_code, c_market_no, c_stock_type, c_stop_flag,
                        en_last_price, en_uplimited_price, en_downlimited_price) values
  ('510050', '510050', '1', 'J', '2', 2.5, 2.75, 2.25),
  ('O1', 'R_O1', '1', '(', '2', 0.05, 0.1, 0.01),
  ('O2', 'R_O2', '1', ')', '2', 0, 0.2, 0.01),
  ('O3', 'R_O3', '1', '(', '2', 0.1, 0.1, 0.01),
  ('O4', 'R_O4', '1', '(', '1', 0.05, 0.1, 0.01),
  ('O5', 'R_O5', '1', '(', '2', 0.05, 0.1, 0.01),
  ('O6', 'R_O6', '1', ')', '2', 0.08, 0.1, 0.01),
  ('O7', 'R_O7', '1', '(', '2', 0.05, 0.1, 0.01),
  ('O8', 'R_O8', '1', ')', '2', 0.05, 0.1, 0.01),
  ('O9', 'R_O9', '1', '(', '2', 0.02, 0.1, 0.01),
  ('N1', 'R_N1', '1', '(', '2', 0.05, 0.1, 0.01),
  ('I1', 'R_I1', '7', '(', '2', 10, 20, 5),
  ('I2', 'R_I2', '7', ')', '2', 10, 20, 5),
  ('I3', 'R_I3', '7', '(', '2', 10, 20, 5),
  ('I4', 'R_I4', '7', '(', '2', 10, 20, 5),
  ('I5', 'R_I5', '7', '(', '1', 10, 20, 5);
insert into toptionproperty (vc_inter_code, vc_target_code, l_exercise_date, en_exercise_price,
                             c_warrant_type) values
  ('O1', '510050', 20261223, 2.5, '1'),
  ('O2', '510050', 20261223, 2.5, '2'),
  ('O3', '510050', 20270127, 2.5, '1'),
  ('O4', '510050', 20270324, 2.5, '1'),
  ('O5', '510050', 20261221, 2.5, '1'),
  ('O6', '510050', 20270127, 2.45, '2'),
  ('O7', '510050', 20261223, 2.6, '1'),
  ('O8', '510050', 20270324, 2.55, '2'),
  ('O9', '510050', 20261222, 2.4, '1'),
  ('N1', 'T9', 20261223, 1, '1'),
  ('I1', '000300', 20270115, 3900, '1'),
  ('I2', '000300', 20270219, 3900, '2'),
  ('I3', '000300', 20270115, 4000, '1'),
  ('I4', '000300', 20270115, 4100, '1'),
  ('I5', '000300', 20270115, 4200, '1');
insert into tcl_optstkschemadetail values
  (12, 'O1', '1'), (12, 'O2', '1'), (12, 'O3', '1'), (12, 'O4', '1'), (12, 'O5', '1'),
  (12, 'O6', '1'), (12, 'O7', '0'), (12, 'O8', '1'), (12, 'O9', '1'), (12, 'N1', '1'),
  (13, 'O1', '1'),
  (70, 'I1', '1'), (70, 'I2', '1'), (70, 'I3', '1'), (70, 'I4', '1'), (70, 'I5', '1');
insert into tfutureoptionquote (l_serial_no, instrumentid, c_market_no, tradingday, forquotetime,
                                c_reply_flag) values
  (1, 'R_I1', '7', '2026-12-22', '10:29:50', '0'),
  (2, 'R_I2', '7', '2026-12-22', '10:29:40', '0'),
  (3, 'R_I3', '7', '2026-12-22', '10:29:55', '1'),
  (4, 'R_I4', '1', '2026-12-22', '10:29:55', '0'),
  (5, 'R_I5', '7', '2026-12-22', '10:29:55', '0'),
  (6, 'R_I4', '7', '2026-12-21', '10:29:55', '0');
insert into tentrusts (l_entrust_serial_no, l_batch_serial_no, l_date, l_entrust_time,
                       vc_inter_code, vc_report_code, c_market_no, l_basecombi_id,
                       l_operator_no, c_entrust_direction, en_entrust_price, l_entrust_amount,
                       c_entrust_status) values
  (1, 0, 20261222, 102930, 'O1', 'R_O1', '1', 1001, 8, 'V', 0.05, 1, '4'),
  (2, 0, 20261222, 102931, 'O1', 'R_O1', '1', 1001, 8, 'V', 0.05, 1, '4'),
  (3, 0, 20261222, 93000, 'O2', 'R_O2', '1', 1001, 8, 'X', 0.05, 1, '6'),
  (4, 0, 20261222, 100000, 'O1', 'R_O1', '1', 1001, 8, 'V', 0.05, 1, '7'),
  (5, 0, 20261222, 100000, 'O1', 'R_O1', '1', 1002, 8, 'V', 0.05, 1, '1'),
  (6, 0, 20261222, 100000, 'OTHER', 'R_X', '1', 1001, 8, 'V', 0.05, 1, '2'),
  (7, 0, 20261222, 100000, 'O3', 'R_O3', '1', 1001, 8, 'V', 0.05, 1, '9'),
  (11, 500, 20261222, 102900, 'O1', 'R_O1', '2', 1001, 8, 'V', 0.05, 1, '4'),
  (12, 500, 20261222, 102900, 'O1', 'R_O1', '2', 1001, 8, 'X', 0.06, 1, '4'),
  (13, 501, 20261222, 102900, 'O2', 'R_O2', '2', 1001, 9, 'V', 0.05, 1, '3'),
  (14, 502, 20261222, 102959, 'O2', 'R_O2', '2', 1001, 8, 'V', 0.05, 1, '4'),
  (21, 600, 20261222, 102000, 'O1', 'R_O1', '7', 1001, 8, 'V', 10, 1, '4'),
  (22, 601, 20261222, 102000, 'O2', 'R_O2', '7', 1001, 8, 'V', 10, 1, '2');
insert into tentrustscombi (l_entrust_serial_no, l_report_serial_no, l_date, l_entrust_time,
                            vc_inter_code, vc_report_code, c_market_no, l_basecombi_id,
                            c_buy_direction, en_buy_price, l_buy_amount, c_sale_direction,
                            en_sale_price, l_sale_amount, c_entrust_status) values
  (500, 7001, 20261222, 102900, 'O1', 'R_O1', '2', 1001, 'V', 0.05, 1, 'X', 0.06, 1, '4'),
  (600, 9001, 20261222, 102000, 'O1', 'R_O1', '7', 1001, 'V', 10, 1, 'X', 11, 1, '4');
insert into tunitstock (l_basecombi_id, vc_inter_code, c_position_flag, l_current_amount,
                        l_frozen_amount, l_unfrozen_amount) values
  (1001, 'O1', 'g', 20, 5, 2),
  (1001, 'O1', 'h', 10, 0, 0),
  (1001, 'O2', 'g', 8, 8, 0),
  (1001, 'O3', 'h', 3, 1, 0),
  (1002, 'O1', 'g', 99, 0, 0),
  (1001, 'OTHER', 'g', 7, 0, 0);
insert into tcl_optstkreportdetail values ('O1', '1'), ('O2', '0'), ('OTHER', '1');
)SQL";

// GoogleTest builds a new object for each test, so each one loads the trading day into its own db_
// and may update rows freely. Statements go through context_, the connection of the library under
// test, while db_ takes the fixture and extra rows directly.
class TradingDbCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, which then receives the initial
    // context_ of -1.
    ASSERT_EQ(qrydll_test::Qrydll().error, "");
    db_.Run(kFixture);
    context_ = db_.Connect();
  }
  void TearDown() override { qrydll_test::Qrydll().disConnectDb(context_); }

  // Orders the rows as text, column by column, so that a whole result can be compared whatever
  // order the statement returns. Where that order is part of the expectation, use Run.
  Rows Sorted(const std::string& statement) {
    Rows rows = FetchRows(context_, statement);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Keeps the statement's own row order, so the lists expected by the callers also pin the
  // sorting. The values replace placeholders in braces, such as {combi}, before the text reaches
  // the library.
  Rows Run(const char* text, const std::map<std::string, std::string>& values) {
    return FetchRows(context_, catalogue::FillStatement(text, values));
  }
  int Execute(const std::string& block) {
    std::string error;
    int rc = qrydll_test::Execute(context_, block, &error);
    EXPECT_EQ(rc, 0) << error << "\n" << block;
    return rc;
  }

  qrydll_test::TestDatabase db_;
  int context_ = -1;
};

// The last column numbers the expiry dates of one underlying, starting at 1 with the first that
// has not passed. For 510050 on 22 December the dates are 20261222, 20261223, 20270127 and
// 20270324, so O9 gets 1, O1 and O2 get 2, O6 gets 3 and O8 gets 4. O5, expired the day before,
// takes no number, and O2 stays although its last price is 0.
TEST_F(TradingDbCatalogue, OptionInfoNumbersMonthsPerUnderlyingAndFilters) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  // O3 at its limit, O4 stopped, O5 expired, O7 switched off, N1 without
  // an account: left out.  The trading day itself is month 1.
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "12"}})),
            (Rows{{"O1", "R_O1", "1", "(", "0.1", "0.01", "2.5", "1", "2"},
                  {"O2", "R_O2", "1", ")", "0.2", "0.01", "2.5", "2", "2"},
                  {"O6", "R_O6", "1", ")", "0.1", "0.01", "2.45", "2", "3"},
                  {"O8", "R_O8", "1", ")", "0.1", "0.01", "2.55", "2", "4"},
                  {"O9", "R_O9", "1", "(", "0.1", "0.01", "2.4", "1", "1"}}));
  // Scheme 13 holds O1 alone, yet O1 keeps month 2: the numbering counts the expiry dates of the
  // whole underlying, here O9's 20261222 first, and not just those of the scheme.
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "13"}})),
            (Rows{{"O1", "R_O1", "1", "(", "0.1", "0.01", "2.5", "1", "2"}}));
  // The 000300 options count their own months.
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "70"}})),
            (Rows{{"I1", "R_I1", "7", "(", "20", "5", "3900", "1", "1"},
                  {"I2", "R_I2", "7", ")", "20", "5", "3900", "2", "2"},
                  {"I3", "R_I3", "7", "(", "20", "5", "4000", "1", "1"},
                  {"I4", "R_I4", "7", "(", "20", "5", "4100", "1", "1"}}));
  // A day later O9 has expired and every month moves up.
  ScopedVariable later("VEXA_QRYDLL_NOW", "2026-12-23 10:30:00");
  Rows rows = Sorted(catalogue::FillStatement(catalogue::kGetOptionInfo, {{"{scheme}", "12"}}));
  // Stops the test on a short result, since the checks below index up to rows[3].
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "O1");
  EXPECT_EQ(rows[0][8], "1");
  EXPECT_EQ(rows[3][0], "O8");
  EXPECT_EQ(rows[3][8], "3");
}

// Only I1 and I2 can appear: the request for I3 is already answered, one for I4 carries market 1
// and the other is from the day before, and I5 is stopped. That leaves the clock to decide.
TEST_F(TradingDbCatalogue, RequestQuoteKeepsRequestsYoungerThanTwentySeconds) {
  struct Case {
    const char* now;
    Rows rows;
  };
  // The clocks bracket the limit for both requests. R_I2 is 19 seconds old at 10:29:59 and drops
  // out at 10:30:00; R_I1 is 19 seconds old at 10:30:09 and drops out at 10:30:10.
  const Case cases[] = {
      // R_I1 asked at 10:29:50; R_I2 at 10:29:40 is exactly 20 seconds old.
      {"2026-12-22 10:30:00", {{"I1", "R_I1", "7", "(", "20", "5", "3900", "1", "1"}}},
      {"2026-12-22 10:29:59",
       {{"I1", "R_I1", "7", "(", "20", "5", "3900", "1", "1"},
        {"I2", "R_I2", "7", ")", "20", "5", "3900", "2", "2"}}},
      {"2026-12-22 10:30:09", {{"I1", "R_I1", "7", "(", "20", "5", "3900", "1", "1"}}},
      {"2026-12-22 10:30:10", {}},
  };
  for (const Case& c : cases) {
    ScopedVariable now("VEXA_QRYDLL_NOW", c.now);
    EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetRequestQuote, {{"{scheme}", "70"}})),
              c.rows)
        << c.now;
  }
}

// An order is chosen once its age reaches the interval, so older ones count as well: order 3 is an
// hour old at 10:30:00. The rows come by falling serial number; sorting by time would give 3, 1, 2
// or 2, 1, 3 in the second check.
TEST_F(TradingDbCatalogue, ShanghaiTimeOutSelectsOrdersExactlyIntervalOld) {
  const std::map<std::string, std::string> values = {
      {"{interval}", "30"}, {"{combi}", "1001"}, {"{scheme}", "12"}};
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  // 1 is exactly 30 s old, 2 is 29 s old; 3 (09:30:00, five digits) is
  // partly filled; 4 filled, 5 another combi, 6 not the scheme's, 7 cancelled.
  EXPECT_EQ(Run(catalogue::kGetOutTimeRecord, values), (Rows{{"3"}, {"1"}}));
  ScopedVariable later("VEXA_QRYDLL_NOW", "2026-12-22 10:30:01");
  EXPECT_EQ(Run(catalogue::kGetOutTimeRecord, values), (Rows{{"3"}, {"2"}, {"1"}}));
  // Order 3 is 29 seconds old here, and the remaining orders carry times later than the clock, so
  // none has reached the interval.
  ScopedVariable early("VEXA_QRYDLL_NOW", "2026-12-22 09:30:29");
  EXPECT_EQ(Run(catalogue::kGetOutTimeRecord, values), (Rows{}));
}

// The batch number of an order leads to its combined order: 11 and 12 share batch 500, whose
// combined order has report number 7001, so one combined order gives two equal rows. Order 13 has
// batch 501 without a combined order and gets 0 instead. Order 14, one second old, is too young.
TEST_F(TradingDbCatalogue, ShenzhenTimeOutJoinsCombinedOrdersOrZero) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  EXPECT_EQ(Run(catalogue::kGetSzOutTimeRecord,
                {{"{interval}", "60"}, {"{combi}", "1001"}, {"{scheme}", "12"}}),
            (Rows{{"0", "9", "2"}, {"7001", "8", "2"}, {"7001", "8", "2"}}));
  EXPECT_EQ(Run(catalogue::kGetSzOutTimeRecord,
                {{"{interval}", "61"}, {"{combi}", "1001"}, {"{scheme}", "12"}}),
            (Rows{}));
}

// Order 21 finds combined order 600 with report number 9001. Order 22 of batch 601 has none, so
// its first column comes back as empty text while the report number falls back to 0. Both are 600
// seconds old, which just meets the interval.
TEST_F(TradingDbCatalogue, FuturesTimeOutGivesTheCombinedSerialNumber) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  EXPECT_EQ(Run(catalogue::kGetSiOutTimeRecord,
                {{"{interval}", "600"}, {"{combi}", "1001"}, {"{scheme}", "12"}}),
            (Rows{{"", "0", "8", "7"}, {"600", "9001", "8", "7"}}));
  EXPECT_EQ(Run(catalogue::kGetSiOutTimeRecord,
                {{"{interval}", "-5"}, {"{combi}", "1002"}, {"{scheme}", "12"}}),
            (Rows{}));
}

// The enable amounts are current minus frozen plus unfrozen, with flag g as long and h as short:
// O1 long gives 20 - 5 + 2 = 17, O2 long 8 - 8 = 0 and O3 short 3 - 1 = 2. A side without a
// position row shows 0, and OTHER is left out because scheme 12 does not hold it.
TEST_F(TradingDbCatalogue, PositionsSumLongShortAndEnableAmounts) {
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetOptionUnitEx,
                                            {{"{combi}", "1001"}, {"{scheme}", "12"}})),
            (Rows{{"O1", "20", "10", "17", "10"},
                  {"O2", "8", "0", "0", "0"},
                  {"O3", "0", "3", "0", "2"}}));
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetOptionUnitEx,
                                            {{"{combi}", "1002"}, {"{scheme}", "13"}})),
            (Rows{{"O1", "99", "0", "99", "0"}}));
}

TEST_F(TradingDbCatalogue, QuoteListAndTargetPrice) {
  // The list is cut to the options of the scheme, which drops OTHER, but keeps O2 with flag 0: the
  // flag is a value for the caller and no filter.
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetQuoteList, {{"{scheme}", "12"}})),
            (Rows{{"O1", "1"}, {"O2", "0"}}));
  EXPECT_EQ(Run(catalogue::kTargetPrice, {{"{target}", "510050"}}), (Rows{{"2.5"}}));
  EXPECT_EQ(Run(catalogue::kTargetPrice, {{"{target}", ""}}), (Rows{}));
  // A quote in the code is doubled by the caller and stays inside the literal.
  EXPECT_EQ(Run(catalogue::kTargetPrice, {{"{target}", "x'' or ''1''=''1"}}), (Rows{}));
}

TEST_F(TradingDbCatalogue, ResetBlockSwitchesOffTheSchemeOrOneOption) {
  // Reads O1 across both schemes that hold it, so the row of scheme 13 shows whether an update
  // spills over from scheme 12.
  const char* flags = "select l_schema_id, vc_inter_code, c_open_flag from tcl_optstkschemadetail "
                      "where vc_inter_code in ('O1', 'O2') order by l_schema_id, vc_inter_code";
  Execute(catalogue::UpdateOptRunStatus("0", "12", "O2"));
  EXPECT_EQ(FetchRows(context_, flags), (Rows{{"12", "O1", "1"}, {"12", "O2", "0"}, {"13", "O1", "1"}}));
  // An empty option code widens the update to the whole scheme.
  Execute(catalogue::UpdateOptRunStatus("0", "12", ""));
  EXPECT_EQ(FetchRows(context_, flags), (Rows{{"12", "O1", "0"}, {"12", "O2", "0"}, {"13", "O1", "1"}}));
  EXPECT_EQ(FetchRows(context_, "select count(*) from tcl_optstkschemadetail "
                                "where l_schema_id = 12 and c_open_flag = '1'"),
            (Rows{{"0"}}));
  // An option code with a quote, doubled as the builder does.
  db_.Run("insert into tcl_optstkschemadetail values (13, 'Q''T', '1')");
  // The builder does not double quotes itself, so they must arrive doubled; a single one would end
  // the SQL literal early.
  Execute(catalogue::UpdateOptRunStatus("0", "13", "Q''T"));
  EXPECT_EQ(FetchRows(context_, "select vc_inter_code, c_open_flag from tcl_optstkschemadetail "
                                "where l_schema_id = 13 order by vc_inter_code"),
            (Rows{{"O1", "1"}, {"Q'T", "0"}}));
}

TEST_F(TradingDbCatalogue, ReplyFlagBlockMarksTheAnsweredRequests) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:29:59");
  // The block matches on the instrument alone: for R_I4 it marks row 4 on market 1 as well as row
  // 6 of the previous day. Row 3 was answered from the start.
  Execute(catalogue::ReplyFlagBlock({"R_I1", "R_I4"}));
  EXPECT_EQ(FetchRows(context_, "select l_serial_no, c_reply_flag from tfutureoptionquote "
                                "order by l_serial_no"),
            (Rows{{"1", "1"}, {"2", "0"}, {"3", "1"}, {"4", "1"}, {"5", "0"}, {"6", "1"}}));
  EXPECT_EQ(Sorted(catalogue::FillStatement(catalogue::kGetRequestQuote, {{"{scheme}", "70"}})),
            (Rows{{"I2", "R_I2", "7", ")", "20", "5", "3900", "2", "2"}}));
}

TEST_F(TradingDbCatalogue, ClientStatementsReadVersionAndPrivilegedAccount) {
  std::string text;
  ASSERT_EQ(qrydll_test::Fetch(context_, catalogue::kServerVersion, &text), 0) << text;
  qrydll_test::Document document;
  std::string error;
  ASSERT_TRUE(qrydll_test::ParseDocument(text, &document, &error)) << error;
  EXPECT_EQ(document.names, (std::vector<std::string>{"VERSION"}));
  EXPECT_EQ(document.rows, (Rows{{"10.2.0.1.0"}}));
  // The statement picks the row whose first value is 5 and leaves out the clerk row with 1.
  EXPECT_EQ(FetchRows(context_, catalogue::kPrivilegedUser),
            (Rows{{"dba", "0123456789ABCDEF0123456789ABCDEF"}}));
}

// Mangled trading statements reach SQLite and the Oracle functions: each
// answers with a document or an error code, and nothing crashes.
TEST_F(TradingDbCatalogue, MangledStatementsAnswerWithDocumentsOrErrors) {
  ScopedVariable now("VEXA_QRYDLL_NOW", "2026-12-22 10:30:00");
  const std::map<std::string, std::string> values = {
      {"{scheme}", "12"}, {"{combi}", "1001"}, {"{interval}", "30"}, {"{target}", "O1"}};
  // The order matters: entries 0 to 4 are queries, 5 and 6 are blocks, and the loop relies on that
  // split and on the count of 7 to choose between Fetch and Execute. Adding a seed means changing
  // those numbers too.
  const std::string seeds[] = {
      catalogue::FillStatement(catalogue::kGetOptionInfo, values),
      catalogue::FillStatement(catalogue::kGetRequestQuote, values),
      catalogue::FillStatement(catalogue::kGetOutTimeRecord, values),
      catalogue::FillStatement(catalogue::kGetSzOutTimeRecord, values),
      catalogue::FillStatement(catalogue::kGetOptionUnitEx, values),
      catalogue::ReplyFlagBlock({"R_I1", "R_I2"}),
      catalogue::UpdateOptRunStatus("0", "12", "O1")};
  const char noise[] = "()+'\",.;|*-/ 0123456789";
  // A fixed start makes the 400 edits the same in each run, so a failing text can be produced
  // again.
  unsigned state = 777;
  // Linear congruential generator: the unsigned product wraps by definition, and the result is
  // taken from bits 16 to 30 because the low bits of such a generator repeat after short periods.
  // Values run from 0 to 32767.
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  };
  int answered = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text = seeds[round % 7];
    const std::size_t at = next() % text.size();
    switch (next() % 3) {
      case 0: text.erase(at, 1 + next() % 6); break;
      // substr returns a separate copy, so inserting a piece of the text into itself is well
      // defined; a length of 0 leaves the statement intact.
      case 1: text.insert(at, text.substr(at, next() % 10)); break;
      // The subtraction keeps the terminating zero of noise out of the choice.
      default: text[at] = noise[next() % (sizeof noise - 1)]; break;
    }
    std::string answer;
    int rc = round % 7 >= 5 ? qrydll_test::Execute(context_, text, &answer)
                            : qrydll_test::Fetch(context_, text, &answer);
    // Only queries are expected to return a document. An edited block may have changed rows by
    // then, so the form of an answer is checked and not its contents.
    if (rc == 0 && round % 7 < 5) {
      qrydll_test::Document document;
      std::string error;
      EXPECT_TRUE(qrydll_test::ParseDocument(answer, &document, &error)) << error;
      ++answered;
    } else if (rc != 0) {
      EXPECT_LT(rc, 0) << text;
      EXPECT_EQ(answer.rfind("ORA-", 0), 0u) << text << "\n" << answer;
    }
  }
  // Guards against an empty pass: if every edited query failed, the document check above would not
  // have run at all.
  EXPECT_GT(answered, 0);
}

}  // namespace
