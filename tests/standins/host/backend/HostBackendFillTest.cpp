// Fills of live orders against the quotes, and quote requests of the
// financial futures exchange, on a seeded demo day.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/OrderFiller.h"
#include "backend/OrderStatus.h"
#include "backend/QuoteRequests.h"
#include "hostapi/HostFunctions.h"
#include "qrydll/LoadedQrydll.h"
#include "sql/SQLDefine.h"

namespace backend_test {
namespace {

// Query returns every column as text, so a status character is compared as a string of length one.
std::string Status(char status) { return std::string(1, status); }

// Fixes prices at four decimals. The same rounding writes the quote and formats both sides of a
// price comparison, so tiny binary differences such as those from p + step do not matter.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

class HostBackendFills : public BackendTest {
 protected:
  // Replaces the quote of `o`: offers at `p` (10) and `p` + step (20),
  // a bid at `p` - step (15), nothing else.
  void SetQuote(const Option& o, const std::string& market, double p) {
    // All five levels of both sides are written, because a level left over from the demo quote
    // would offer extra amounts and upset the fills counted below. The row is picked by report
    // code and market together.
    Exec("update tmarketquote set en_sale_price1 = " + Number(p) + ", l_sale_amount1 = 10, "
         "en_sale_price2 = " + Number(p + o.step) + ", l_sale_amount2 = 20, "
         "en_sale_price3 = 0, en_sale_price4 = 0, en_sale_price5 = 0, "
         "l_sale_amount3 = 0, l_sale_amount4 = 0, l_sale_amount5 = 0, "
         "en_buy_price1 = " + Number(p - o.step) + ", l_buy_amount1 = 15, "
         "en_buy_price2 = 0, en_buy_price3 = 0, en_buy_price4 = 0, en_buy_price5 = 0, "
         "l_buy_amount2 = 0, l_buy_amount3 = 0, l_buy_amount4 = 0, l_buy_amount5 = 0 "
         "where vc_report_code = '" + o.report_code + "' and c_market_no = '" + market + "'");
  }
  // Each call builds a new OrderFiller, so whatever one cycle leaves for the next has to be in the
  // database.
  host::FillSummary Cycle() {
    host::FillSummary summary;
    std::string error;
    EXPECT_TRUE(host::OrderFiller(db_path_).RunCycle(&summary, &error)) << error;
    return summary;
  }
};

// Five orders meet one quote. V adds to the long row 'g', W takes from it, and X adds to the short
// row 'h'. After the first cycle the long amount is 20 + 12 - 4 = 28 and the short one 10 + 11 =
// 21.
TEST_F(HostBackendFills, OrdersTradeThroughTheQuoteOldestFirstAndMoveThePositions) {
  const Option o = OptionOf("1", 0);  // the demo's position: long 20 (5 frozen), short 10
  // Five steps above a good price leave room for the levels one step below and up to three steps
  // above p that this test uses.
  const double p = o.good_price() + 5 * o.step;
  SetQuote(o, "1", p);
  const Reply placed = Call(hostapi::kFunctionShanghaiOrder,
                            ShanghaiRequest({ShanghaiRow(o, "V", 12, p + o.step),
                                             ShanghaiRow(o, "V", 30, p - o.step),
                                             ShanghaiRow(o, "W", 4, p - o.step),
                                             ShanghaiRow(o, "X", 20, p - o.step),
                                             ShanghaiRow(o, "X", 6, p)}));
  ASSERT_EQ(5u, placed.lines.size()) << placed.message;

  // Order 1 buys 10 at p and 2 at p + step. Order 2 bids p - step, below every offer, and waits.
  // Order 3 sells 4 into the bid of 15, order 4 gets the 11 that are left, and order 5 wants p,
  // more than the bid pays. Three orders trade.
  const host::FillSummary first = Cycle();
  EXPECT_EQ(3, first.orders);
  EXPECT_EQ(12 + 4 + 11, first.amount);
  EXPECT_EQ(Rows({{"1", "12", Status(host::kStatusFilled)},
                  {"2", "0", Status(host::kStatusOnAcceptance)},
                  {"3", "4", Status(host::kStatusFilled)},
                  {"4", "11", Status(host::kStatusPartlyFilled)},
                  {"5", "0", Status(host::kStatusOnAcceptance)}}),
            Query("select l_entrust_serial_no, l_business_amount, c_entrust_status "
                  "from tentrusts order by 1"));
  // The stored price is that of the second level, which is also the limit of order 1, and not the
  // average over both levels. Reading it as a number and formatting it again makes the texts
  // comparable.
  EXPECT_EQ(Number(p + o.step),
            Number(std::stod(Query("select en_business_price from tentrusts "
                                   "where l_entrust_serial_no = 1")[0][0])));
  // W 4 froze 4 when it was accepted and its fill spent them: the demo's
  // 5 stay frozen.
  EXPECT_EQ(Rows({{"g", "28", "5", "0"}, {"h", "21", "0", "0"}}),
            Query("select c_position_flag, l_current_amount, l_frozen_amount, l_unfrozen_amount "
                  "from tunitstock where l_basecombi_id = 1001 and vc_inter_code = '" +
                  o.inter_code + "' order by 1"));

  // The quote stands: the next cycle fills the rest of the partly filled
  // order, and a cancelled order does not trade.
  Call(hostapi::kFunctionShanghaiCancel, {RequestDataset{"", {{"l_serial_no", 'S'}}, {{"2"}}}});
  SetQuote(o, "1", p + 2 * o.step);  // a bid of 15 at p + step
  // Order 4 still lacks 20 - 11 = 9 and, being older, is served before order 5. The bid of 15
  // leaves 6 for order 5, exactly its amount, so both end filled.
  const host::FillSummary second = Cycle();
  EXPECT_EQ(2, second.orders);  // 4 takes the remaining 9, 5 gets 6 of the bid's rest
  EXPECT_EQ(Rows({{"2", "0", Status(host::kStatusCancelled)},
                  {"4", "20", Status(host::kStatusFilled)},
                  {"5", "6", Status(host::kStatusFilled)}}),
            Query("select l_entrust_serial_no, l_business_amount, c_entrust_status "
                  "from tentrusts where l_entrust_serial_no in (2, 4, 5) order by 1"));
  // Orders 1, 3, 4 and 5 are filled and order 2 is cancelled, so nothing is left that could trade.
  EXPECT_EQ(0, Cycle().orders);
}

// The status of the combined order is derived from its two legs: filled when both are filled,
// partly filled when only one of them has traded. The fills also insert the missing long and short
// rows, with the fund and asset unit of the order.
TEST_F(HostBackendFills, ACombinedOrderFollowsItsLegsAndANewPositionIsCreated) {
  const Option o = OptionOf("2", 7);  // no demo position
  const double p = o.good_price() + 5 * o.step;
  SetQuote(o, "2", p);
  const Reply placed = Call(hostapi::kFunctionShenzhenOrder,
                            ShenzhenRequest(ShenzhenRow(o, 8, p, 15, p - o.step)));
  ASSERT_EQ(1u, placed.lines.size());
  // The sale leg meets the whole bid, the buy leg 8 of the 10 offered.
  EXPECT_EQ(2, Cycle().orders);
  EXPECT_EQ(Rows({{Status(host::kStatusFilled)}}),
            Query("select c_entrust_status from tentrustscombi"));
  EXPECT_EQ(Rows({{"g", "8", "1", "11"}, {"h", "15", "1", "11"}}),
            Query("select c_position_flag, l_current_amount, l_fund_id, l_asset_id "
                  "from tunitstock where vc_inter_code = '" + o.inter_code + "' order by 1"));

  // The sale leg asks p + step while the best bid is p - step, so it cannot trade. The buy leg at
  // p meets the offer, which leaves the combined order partly filled.
  const Reply partly = Call(hostapi::kFunctionShenzhenOrder,
                            ShenzhenRequest(ShenzhenRow(o, 3, p, 4, p + o.step)));
  ASSERT_EQ(1u, partly.lines.size());
  Cycle();
  EXPECT_EQ(Rows({{Status(host::kStatusPartlyFilled)}}),
            Query("select c_entrust_status from tentrustscombi where l_entrust_serial_no = " +
                  Field(partly.lines[0], 3)));
}

// Both orders could trade, but the trigger aborts the update of the short position that the X
// order needs. The V order's fill and its long position must be undone with it, so a cycle is
// stored whole or not at all.
TEST_F(HostBackendFills, AFailingCycleStoresNothing) {
  const Option o = OptionOf("1", 0);
  const double p = o.good_price() + 5 * o.step;
  SetQuote(o, "1", p);
  Call(hostapi::kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 5, p),
                                                         ShanghaiRow(o, "X", 5, p - o.step)}));
  Exec("create trigger refuse_short before update on tunitstock when new.c_position_flag = 'h' "
       "begin select raise(abort, 'position locked'); end");
  // Taken after both orders are placed, so the comparison expects them to be still live and
  // without any fill.
  const Rows orders = Snapshot();
  const Rows positions = Query("select * from tunitstock order by 1, 2, 3");
  host::FillSummary summary;
  std::string error;
  EXPECT_FALSE(host::OrderFiller(db_path_).RunCycle(&summary, &error));
  EXPECT_NE(std::string::npos, error.find("position locked")) << error;
  // The summary must not report fills that were rolled back.
  EXPECT_EQ(0, summary.orders);
  EXPECT_EQ(orders, Snapshot());
  EXPECT_EQ(positions, Query("select * from tunitstock order by 1, 2, 3"));
}

// The request is written by one component and read by another: PostQuoteRequest inserts the row,
// and the statement from CSQLDefine has to find it through the qrydll connection.
TEST_F(HostBackendFills, AQuoteRequestIsPostedUnansweredAndTheQuotingStatementFindsIt) {
  const Option o = OptionOf("7", 9);
  std::int64_t serial = 0;
  std::string error;
  ASSERT_TRUE(host::PostQuoteRequest(db_path_, o.report_code, &serial, &error)) << error;
  EXPECT_EQ(3, serial);  // after the demo's two
  EXPECT_EQ(Rows({{o.report_code, "7", "2026-12-22", "10:30:00", "FQ3", "0"}}),
            Query("select instrumentid, c_market_no, tradingday, forquotetime, forquotesysid, "
                  "c_reply_flag from tfutureoptionquote where l_serial_no = 3"));

  // An unknown code and a code of market 1 are both refused. The count stays at 3, the demo's two
  // requests plus the one posted above.
  EXPECT_FALSE(host::PostQuoteRequest(db_path_, "IO0000-C-1", &serial, &error));
  EXPECT_FALSE(host::PostQuoteRequest(db_path_, OptionOf("1", 0).report_code, &serial, &error));
  EXPECT_EQ(Rows({{"3"}}), Query("select count(*) from tfutureoptionquote"));

  // Moves the clock to 15 seconds after the request's time of 10:30:00. The statement must still
  // find a request of that age, but not one that is an hour old.
  qrydll_test::ScopedVariable soon("VEXA_QRYDLL_NOW", "2026-12-22 10:30:15");
  std::string connect_error;
  const int context = qrydll_test::Connect(db_path_, qrydll_test::kTestUser,
                                           qrydll_test::kTestPassword, &connect_error);
  ASSERT_GE(context, 0) << connect_error;
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_GetRequestQuote("704", &sql));
  const Rows rows = qrydll_test::FetchRows(context, sql);
  // The rows are already held in `rows`, so the connection is closed before they are checked and a
  // mismatch does not leave it open.
  qrydll_test::Qrydll().disConnectDb(context);
  ASSERT_EQ(1u, rows.size());  // the demo's requests of 09:30 are long gone
  EXPECT_EQ(o.inter_code, rows[0][0]);
}

}  // namespace
}  // namespace backend_test
