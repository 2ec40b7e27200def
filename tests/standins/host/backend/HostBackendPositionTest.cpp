// Closing orders against the positions of a seeded demo day: accepted only
// within the enable amount, frozen on acceptance, released by a cancel,
// spent by fills that never take a position below 0.
//
// The demo's first option of each market (combi 100<market>) holds long 20
// with 5 frozen (enable 15) and short 10 (enable 10).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/BackendMessages.h"
#include "backend/BackendResults.h"
#include "backend/OrderFiller.h"
#include "backend/OrderStatus.h"
#include "hostapi/HostFunctions.h"
#include "qrydll/LoadedQrydll.h"
#include "sql/SQLDefine.h"

namespace backend_test {
namespace {

using hostapi::kFunctionFuturesCancel;
using hostapi::kFunctionFuturesOrder;
using hostapi::kFunctionShanghaiCancel;
using hostapi::kFunctionShanghaiOrder;
using hostapi::kFunctionShenzhenCancel;
using hostapi::kFunctionShenzhenOrder;

// Indexes of the direction and amount fields of the combined rows.
enum { kSzBuyDirection = 8, kSzSaleDirection = 9, kSzBuyAmount = 13, kSzSaleAmount = 15 };
// The futures row holds both directions one column earlier than the Shenzhen row, and its sale
// amount directly follows the buy amount. The two sets must not be mixed: index 8 is the buy
// direction in a Shenzhen row but the sale direction in a futures row.
enum { kFutBuyDirection = 7, kFutSaleDirection = 8, kFutBuyAmount = 13, kFutSaleAmount = 14 };

// Negative so that it cannot be mistaken for a real enable amount; 0 is a valid one and is
// expected when nothing is left to close.
constexpr int kAccepted = -1;  // an order expected to pass

// The service's refusal text ends with the amount that could still be closed when the order was
// checked, so comparing it also checks the running enable amount, not just the refusal.
std::string Exceeds(int left) { return host::kMsgCloseExceedsEnable + std::to_string(left); }
// Builds a one-character text for comparison with a query cell; std::to_string on a char would
// give its numeric code instead.
std::string Status(char status) { return std::string(1, status); }

// The demo's positions of the first option before any order: flag,
// current, frozen, unfrozen.
const Rows kDemoPositions = {{"g", "20", "5", "0"}, {"h", "10", "0", "0"}};

// Maps market "1" to combi 1001, "2" to 1002 and "7" to 1007, the demo combi that holds that
// market's positions. The market must be numeric, or std::stoi throws.
int CombiOf(const std::string& market) { return 1000 + std::stoi(market); }

// Helpers shared by the position tests. They check the outcome in the position table itself as
// well as in the reply, and drive fills by hand through SetBook and then Cycle.
class HostBackendPositions : public BackendTest {
 protected:
  // Sorting by the flag puts the 'g' (long) row before the 'h' (short) row, which the expected
  // Rows rely on. The enable amount is not a column here; it follows as current - frozen +
  // unfrozen, for the demo's long 20 - 5 + 0 = 15.
  Rows Positions(const std::string& market, const Option& o) const {
    return Query("select c_position_flag, l_current_amount, l_frozen_amount, l_unfrozen_amount "
                 "from tunitstock where l_basecombi_id = " + std::to_string(CombiOf(market)) +
                 " and vc_inter_code = '" + o.inter_code + "' order by 1");
  }

  // Replaces the quote of `o`: one bid and one offer, both at `price`.
  void SetBook(const Option& o, const std::string& market, double price, int amount) const {
    const std::string p = std::to_string(price);
    const std::string n = std::to_string(amount);
    // Levels 2 to 5 are zeroed on both sides, so `amount` is the whole volume on offer and a test
    // can force a partial fill by choosing it smaller than the order.
    Exec("update tmarketquote set en_buy_price1 = " + p + ", l_buy_amount1 = " + n +
         ", en_sale_price1 = " + p + ", l_sale_amount1 = " + n +
         ", en_buy_price2 = 0, en_buy_price3 = 0, en_buy_price4 = 0, en_buy_price5 = 0, "
         "en_sale_price2 = 0, en_sale_price3 = 0, en_sale_price4 = 0, en_sale_price5 = 0 "
         "where vc_report_code = '" + o.report_code + "' and c_market_no = '" + market + "'");
  }

  // Each call builds a new filler on the same database file, so nothing but the stored data
  // carries over from one cycle to the next. A failed cycle is reported without stopping the test,
  // and the summary is still returned.
  host::FillSummary Cycle() const {
    host::FillSummary summary;
    std::string error;
    EXPECT_TRUE(host::OrderFiller(db_path_).RunCycle(&summary, &error)) << error;
    return summary;
  }

  // Expects the result line to be accepted, or failed with `reason`.
  static void ExpectLine(const std::string& line, bool accepted, const std::string& reason) {
    // Puts the complete reply line into any failure message, since the checks below show only
    // single fields of it.
    SCOPED_TRACE(line);
    EXPECT_EQ(accepted ? "0" : "1", Field(line, 6));
    EXPECT_EQ(reason, Field(line, 7));
    // Field 3 carries the serial number of an accepted order, which the cancel tests read back; a
    // refused order gets "0" there.
    if (!accepted) {
      EXPECT_EQ("0", Field(line, 3));
    }
  }
};

// W closes the long side and Y the short side, while V and X open. Each case sends its orders in
// one request and then checks three things: the result lines, the number of stored orders and the
// position rows.
TEST_F(HostBackendPositions, AShanghaiCloseIsAcceptedUpToTheEnableAmountAndFrozen) {
  struct Order {
    const char* direction;
    int amount;
    int left;  // kAccepted, or the enable amount the failed line names
  };
  struct Case {
    const char* name;
    const char* setup;  // SQL run first ({code}: the option), or ""
    std::vector<Order> orders;
    Rows positions;  // afterwards
  };
  // Orders of one request are checked in turn: W 10 freezes 10 of the 15, so W 6 is refused with 5
  // left while W 5 still passes. With 3 unfrozen the long enable is 20 - 5 + 3 = 18, which is why
  // frozen may end at 23, above the current 20. Without a position row the enable amount counts as
  // 0, and the refused order creates no row.
  const Case cases[] = {
      {"sale within the long enable", "", {{"W", 14, kAccepted}},
       {{"g", "20", "19", "0"}, {"h", "10", "0", "0"}}},
      {"sale of exactly the long enable", "", {{"W", 15, kAccepted}},
       {{"g", "20", "20", "0"}, {"h", "10", "0", "0"}}},
      {"sale above the long enable", "", {{"W", 16, 15}}, kDemoPositions},
      {"buy of exactly the short enable", "", {{"Y", 10, kAccepted}},
       {{"g", "20", "5", "0"}, {"h", "10", "10", "0"}}},
      {"buy above the short enable", "", {{"Y", 11, 10}}, kDemoPositions},
      {"two sales that together exceed it", "", {{"W", 10, kAccepted}, {"W", 6, 5}},
       {{"g", "20", "15", "0"}, {"h", "10", "0", "0"}}},
      {"two sales that together use it all", "", {{"W", 10, kAccepted}, {"W", 5, kAccepted}},
       {{"g", "20", "20", "0"}, {"h", "10", "0", "0"}}},
      {"each side closes its own position", "", {{"W", 15, kAccepted}, {"Y", 10, kAccepted}},
       {{"g", "20", "20", "0"}, {"h", "10", "10", "0"}}},
      {"an opening order adds nothing before it fills", "",
       {{"V", 5, kAccepted}, {"W", 16, 15}, {"X", 5, kAccepted}, {"Y", 11, 10}}, kDemoPositions},
      {"the unfrozen amount counts",
       "update tunitstock set l_unfrozen_amount = 3 where vc_inter_code = '{code}' "
       "and c_position_flag = 'g'",
       {{"W", 18, kAccepted}, {"W", 1, 0}}, {{"g", "20", "23", "3"}, {"h", "10", "0", "0"}}},
      {"no position at all", "delete from tunitstock where vc_inter_code = '{code}'",
       {{"W", 1, 0}, {"Y", 1, 0}}, Rows()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh demo day per case
    const Option o = OptionOf("1", 0);
    if (*c.setup != '\0') {
      std::string sql = c.setup;
      // The 6 is the length of "{code}". Only the first occurrence is replaced, so a setup
      // statement must contain the placeholder exactly once; without it find() gives npos and
      // replace() throws.
      sql.replace(sql.find("{code}"), 6, o.inter_code);
      Exec(sql);
    }
    std::vector<std::vector<Value>> rows;
    for (const Order& order : c.orders) {
      rows.push_back(ShanghaiRow(o, order.direction, order.amount, o.good_price()));
    }
    const Reply reply = Call(kFunctionShanghaiOrder, ShanghaiRequest(rows));
    // A refused order does not fail the request: the reply code stays OK even if all lines are
    // refused, and the refusal shows only in the order's own line.
    ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
    // Has to stop the case on a mismatch, because the loop below indexes the reply lines by order.
    ASSERT_EQ(c.orders.size(), reply.lines.size());
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
      const bool ok = c.orders[i].left == kAccepted;
      ExpectLine(reply.lines[i], ok, ok ? "" : Exceeds(c.orders[i].left));
      if (ok) ++accepted;
    }
    // Only accepted orders are stored. The exact count also relies on the fresh day starting with
    // no orders.
    EXPECT_EQ(Rows({{std::to_string(accepted)}}), Query("select count(*) from tentrusts"));
    EXPECT_EQ(c.positions, Positions("1", o));
  }
}

// A combined order carries a buy and a sale leg, and either of them may close a position. If one
// leg is refused, the other must neither be stored nor keep its freeze, so the refused cases
// expect the untouched demo positions.
TEST_F(HostBackendPositions, EachClosingLegOfACombinedOrderIsCheckedAndTheOrderIsAllOrNothing) {
  struct Case {
    const char* name;
    const char* buy_direction;
    int buy_amount;
    const char* sale_direction;
    int sale_amount;
    std::string reason;  // "" when accepted
    Rows positions;
  };
  // The reason names the leg that failed. In the last case both legs close the long side: the buy
  // leg takes 10 of the 15, so the sale leg's 6 meets only 5 and is the one blamed, although 6
  // alone would pass. The cases with 100 show that an opening leg is not limited by the position.
  const Case cases[] = {
      {"both legs close within", "Y", 10, "W", 15, "",
       {{"g", "20", "20", "0"}, {"h", "10", "10", "0"}}},
      {"the buy leg closes too much", "Y", 11, "W", 1,
       std::string(host::kMsgBuyLeg) + Exceeds(10), kDemoPositions},
      {"the sale leg closes too much", "Y", 1, "W", 16,
       std::string(host::kMsgSaleLeg) + Exceeds(15), kDemoPositions},
      {"only the sale leg closes", "V", 100, "W", 15, "",
       {{"g", "20", "20", "0"}, {"h", "10", "0", "0"}}},
      {"only the buy leg closes", "Y", 10, "X", 100, "",
       {{"g", "20", "5", "0"}, {"h", "10", "10", "0"}}},
      {"two legs closing one side count together", "W", 10, "W", 6,
       std::string(host::kMsgSaleLeg) + Exceeds(5), kDemoPositions},
  };
  for (const std::string market : {"2", "7"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(market + ": " + c.name);
      SetUp();
      const Option o = OptionOf(market, 0);
      const double p = o.good_price();
      Reply reply;
      // The same cases run through both combined order functions. The row builders fill in their
      // own directions, which are overwritten here with those of the case.
      if (market == "2") {
        std::vector<Value> row = ShenzhenRow(o, c.buy_amount, p, c.sale_amount, p);
        row[kSzBuyDirection] = std::string(c.buy_direction);
        row[kSzSaleDirection] = std::string(c.sale_direction);
        reply = Call(kFunctionShenzhenOrder, ShenzhenRequest(row));
      } else {
        std::vector<Value> row = FuturesRow(o, c.buy_amount, p, c.sale_amount, p);
        row[kFutBuyDirection] = std::string(c.buy_direction);
        row[kFutSaleDirection] = std::string(c.sale_direction);
        reply = Call(kFunctionFuturesOrder, FuturesRequest({row}));
      }
      ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
      ASSERT_EQ(1u, reply.lines.size());
      ExpectLine(reply.lines[0], c.reason.empty(), c.reason);
      // An accepted combined order is stored as two rows in tentrusts, one for each leg; a refused
      // one leaves none.
      const std::string legs = c.reason.empty() ? "2" : "0";
      EXPECT_EQ(Rows({{legs}}), Query("select count(*) from tentrusts"));
      EXPECT_EQ(c.positions, Positions(market, o));
    }
  }
}

// The first order freezes 10 of the long 15. The second passes its Y 10 check but fails on W 6
// against the 5 left, so the short 10 it had claimed must be given back. Only then can the third
// order close short 10 and long 5, which uses up both sides.
TEST_F(HostBackendPositions, ACombinedOrderThatFailsInARequestFreezesNothingForTheNextOne) {
  const Option o = OptionOf("7", 0);
  const double p = o.good_price();
  std::vector<Value> first = FuturesRow(o, 1, p, 10, p);
  first[kFutSaleDirection] = std::string("W");
  std::vector<Value> second = FuturesRow(o, 10, p, 6, p);  // its sale exceeds what is left
  second[kFutBuyDirection] = std::string("Y");
  second[kFutSaleDirection] = std::string("W");
  std::vector<Value> third = FuturesRow(o, 10, p, 5, p);   // the short 10 are all still there
  third[kFutBuyDirection] = std::string("Y");
  third[kFutSaleDirection] = std::string("W");
  const Reply reply = Call(kFunctionFuturesOrder, FuturesRequest({first, second, third}));
  ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
  ASSERT_EQ(3u, reply.lines.size());
  ExpectLine(reply.lines[0], true, "");
  ExpectLine(reply.lines[1], false, std::string(host::kMsgSaleLeg) + Exceeds(5));
  ExpectLine(reply.lines[2], true, "");
  // The summary counts combined orders and not legs: two succeeded, none touched a warning rule,
  // one failed.
  EXPECT_EQ("成功2笔，其中触犯预警类风控0笔，失败1笔", reply.risk);
  EXPECT_EQ(Rows({{"g", "20", "20", "0"}, {"h", "10", "10", "0"}}), Positions("7", o));
}

// Follows one W 10 through its life. The long position's current/frozen pair goes from 20/5 to
// 20/15 on acceptance, 16/11 after a fill of 4 and 16/5 after the cancel.
TEST_F(HostBackendPositions, ACancelReleasesWhatTheOrderDidNotTradeAndThePlugInSeesIt) {
  const Option o = OptionOf("1", 0);
  const double p = o.good_price();
  const Reply placed =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "W", 10, p)}));
  ASSERT_EQ(1u, placed.lines.size()) << placed.message;
  const std::string serial = Field(placed.lines[0], 3);
  // The bid matches the order's price but holds only 4, so the order of 10 is partly filled and 6
  // remain to be cancelled.
  SetBook(o, "1", p, 4);
  EXPECT_EQ(4, Cycle().amount);
  // A fill takes its amount from both current and frozen, so the enable amount does not move: 20 -
  // 15 = 5 before and 16 - 11 = 5 after.
  EXPECT_EQ(Rows({{"g", "16", "11", "0"}, {"h", "10", "0", "0"}}), Positions("1", o));

  // What the plug-in's position statement reads: enable 5 long, 10 short.
  std::string connect_error;
  const int context = qrydll_test::Connect(db_path_, qrydll_test::kTestUser,
                                           qrydll_test::kTestPassword, &connect_error);
  ASSERT_GE(context, 0) << connect_error;
  std::string sql;
  ASSERT_TRUE(CSQLDefine::SQL_GetOptionUnitEx("1001", "102", &sql));
  const Option put = OptionOf("1", 1);  // the demo's long 8
  // The columns after the option code are long current, short current, long enable and short
  // enable. The long enable of 5 is 16 - 11.
  EXPECT_EQ(Rows({{o.inter_code, "16", "10", "5", "10"}, {put.inter_code, "8", "0", "8", "0"}}),
            qrydll_test::FetchRows(context, sql));

  const Reply cancel = Call(kFunctionShanghaiCancel,
                            {RequestDataset{"", {{"l_serial_no", 'S'}}, {{serial}}}});
  EXPECT_EQ(host::kBackendOk, cancel.code) << cancel.message;
  // The cancelled amount is the untraded rest, 10 - 4 = 6. Because part of the order has traded,
  // it ends as partly cancelled.
  EXPECT_EQ(Rows({{Status(host::kStatusPartlyCancelled), "6"}}),
            Query("select c_entrust_status, l_cancel_amount from tentrusts"));
  // Frozen returns to 5 and not to 0, since those 5 were seeded with the demo day and do not
  // belong to this order. The plug-in's long enable therefore rises to 16 - 5 = 11.
  EXPECT_EQ(Rows({{"g", "16", "5", "0"}, {"h", "10", "0", "0"}}), Positions("1", o));
  EXPECT_EQ(Rows({{o.inter_code, "16", "10", "11", "10"}, {put.inter_code, "8", "0", "8", "0"}}),
            qrydll_test::FetchRows(context, sql));
  qrydll_test::Qrydll().disConnectDb(context);

  // A second cancel of the final order releases nothing more.
  const Reply again = Call(kFunctionShanghaiCancel,
                           {RequestDataset{"", {{"l_serial_no", 'S'}}, {{serial}}}});
  EXPECT_EQ(host::kBackendCancelIncomplete, again.code);
  EXPECT_EQ(Rows({{"g", "16", "5", "0"}, {"h", "10", "0", "0"}}), Positions("1", o));
  // What was released can be closed again.
  const Reply reuse =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "W", 11, p),
                                                    ShanghaiRow(o, "W", 1, p)}));
  ASSERT_EQ(2u, reuse.lines.size());
  // The 11 are exactly 16 - 5, so the second order in the same request finds nothing left to
  // close.
  ExpectLine(reuse.lines[0], true, "");
  ExpectLine(reuse.lines[1], false, Exceeds(0));
}

// One leg trades completely and the other not at all, so the cancel may release only the live
// leg's freeze and must leave the filled leg's position alone.
TEST_F(HostBackendPositions, ACombinedCancelReleasesTheRestOfEachClosingLeg) {
  struct Case {
    const char* market;
    int order_function;
    int cancel_function;
  } cases[] = {{"2", kFunctionShenzhenOrder, kFunctionShenzhenCancel},
               {"7", kFunctionFuturesOrder, kFunctionFuturesCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    SetUp();
    const Option o = OptionOf(c.market, 0);
    const double p = o.good_price();
    // Y 4 at p (fills at once against an offer of 4) and W 6 far above the
    // bid (stays live).
    const double high = p + 4 * o.step;
    Reply placed;
    if (c.order_function == kFunctionShenzhenOrder) {
      std::vector<Value> row = ShenzhenRow(o, 4, p, 6, high);
      row[kSzBuyDirection] = std::string("Y");
      row[kSzSaleDirection] = std::string("W");
      placed = Call(c.order_function, ShenzhenRequest(row));
    } else {
      std::vector<Value> row = FuturesRow(o, 4, p, 6, high);
      row[kFutBuyDirection] = std::string("Y");
      row[kFutSaleDirection] = std::string("W");
      placed = Call(c.order_function, FuturesRequest({row}));
    }
    ASSERT_EQ(1u, placed.lines.size()) << placed.message;
    ExpectLine(placed.lines[0], true, "");
    // Each closing leg freezes on its own side: the long side goes from 5 to 5 + 6 = 11, the short
    // side from 0 to 4.
    EXPECT_EQ(Rows({{"g", "20", "11", "0"}, {"h", "10", "4", "0"}}), Positions(c.market, o));
    // The bid at p is below the W leg's limit of p plus four steps, so only the Y leg can trade,
    // against the offer of 4.
    SetBook(o, c.market, p, 4);
    EXPECT_EQ(4, Cycle().amount);
    EXPECT_EQ(Rows({{"g", "20", "11", "0"}, {"h", "6", "0", "0"}}), Positions(c.market, o));

    const std::string combi = Field(placed.lines[0], 3);
    // The Shenzhen cancel names the order by its report serial number, which the order reply is
    // not used for here; it is looked up from the combined order's own serial number.
    const std::string report =
        Query("select l_report_serial_no from tentrustscombi where l_entrust_serial_no = " +
              combi)[0][0];
    RequestDataset cancel;
    // The two cancel functions identify an order differently: Shenzhen by report serial number and
    // market, futures by entrust serial number and asset.
    if (c.cancel_function == kFunctionShenzhenCancel) {
      cancel = {"",
                {{"l_operator_no", 'S'}, {"vc_revoke_cause", 'S'}, {"l_report_serial_no", 'S'},
                 {"c_market_no", 'S'}},
                {{std::string("1"), std::string("timeout"), report, std::string("2")}}};
    } else {
      cancel = {"",
                {{"l_operator_no", 'S'}, {"vc_revoke_cause", 'S'}, {"l_entrust_serial_no", 'S'},
                 {"l_asset_id", 'S'}},
                {{std::string("1"), std::string("timeout"), combi, std::string("11")}}};
    }
    const Reply cancelled = Call(c.cancel_function, {cancel});
    EXPECT_EQ(host::kBackendOk, cancelled.code) << cancelled.message;
    EXPECT_EQ(Rows({{Status(host::kStatusPartlyCancelled)}}),
              Query("select c_entrust_status from tentrustscombi"));
    // Only the 6 of the W leg are released, taking long frozen from 11 back to the seeded 5. The
    // short side stays at 6 with 0 frozen, because the filled leg has nothing left to give back.
    EXPECT_EQ(Rows({{"g", "20", "5", "0"}, {"h", "6", "0", "0"}}), Positions(c.market, o));
  }
}

// An order and its freeze must succeed or fail together, and so must a cancel and its release. A
// trigger makes the position update fail to show that the order rows are rolled back with it.
TEST_F(HostBackendPositions, AFailureWhileFreezingOrReleasingLeavesTheDatabaseAsItWas) {
  const Option o = OptionOf("1", 0);
  const double p = o.good_price();
  const Reply placed =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "W", 3, p)}));
  ASSERT_EQ(1u, placed.lines.size());
  // Created after the first order, whose own freeze has to succeed so that there is something to
  // cancel. From here on, an update of l_frozen_amount aborts with this text.
  Exec("create trigger refuse_freeze before update of l_frozen_amount on tunitstock "
       "begin select raise(abort, 'position locked'); end");
  const Rows orders = Snapshot();
  const Rows positions = Positions("1", o);

  // An opening order first, then the closing one whose freeze fails.
  const Reply order = Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 1, p),
                                                                    ShanghaiRow(o, "W", 2, p)}));
  // Unlike a refusal for lack of enable amount, a database error fails the whole request: the V
  // order, which needs no freeze, must not stay behind either.
  EXPECT_EQ(host::kBackendDatabaseFailed, order.code);
  EXPECT_NE(std::string::npos, order.message.find("position locked")) << order.message;
  const Reply cancel = Call(kFunctionShanghaiCancel,
                            {RequestDataset{"", {{"l_serial_no", 'S'}},
                                            {{Field(placed.lines[0], 3)}}}});
  EXPECT_EQ(host::kBackendDatabaseFailed, cancel.code);
  EXPECT_EQ(orders, Snapshot());
  EXPECT_EQ(positions, Positions("1", o));
}

// Here the filler itself is the last guard: the closing orders were never checked or frozen, so it
// has to limit each fill to what the position still holds.
TEST_F(HostBackendPositions, FillsNeverTakeAPositionBelowZeroAndOpeningFillsRaiseTheEnable) {
  const Option o = OptionOf("1", 0);
  const double p = o.good_price();
  // Closing orders larger than the positions, stored by other means than
  // the order service (nothing frozen for them).
  for (const auto& order : {std::make_pair("W", 50), std::make_pair("Y", 30)}) {
    Exec("insert into tentrusts (l_date, l_entrust_time, vc_inter_code, vc_report_code, "
         "c_market_no, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id, "
         "c_entrust_direction, en_entrust_price, l_entrust_amount, c_entrust_status) values "
         "(20261222, 100000, '" + o.inter_code + "', '" + o.report_code + "', '1', 1, 11, 1001, "
         "'A100000001', '" + order.first + "', " + std::to_string(p) + ", " +
         std::to_string(order.second) + ", '4')");
  }
  // 100 on each side exceeds both orders and all later fills of this test together, so the
  // position and not the book limits each trade.
  SetBook(o, "1", p, 100);
  EXPECT_EQ(20 + 10, Cycle().amount);
  // The fill takes all of the long 20, including the 5 that were frozen, and frozen falls to 0
  // with it instead of staying above current or going negative.
  EXPECT_EQ(Rows({{"g", "0", "0", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));
  // Both orders stay live with the rest they could not close: 50 - 20 = 30 for W and 30 - 10 = 20
  // for Y.
  EXPECT_EQ(Rows({{"W", "20", Status(host::kStatusPartlyFilled)},
                  {"Y", "10", Status(host::kStatusPartlyFilled)}}),
            Query("select c_entrust_direction, l_business_amount, c_entrust_status "
                  "from tentrusts order by l_entrust_serial_no"));
  EXPECT_EQ(0, Cycle().orders);  // nothing left to close

  // An opening buy of 7 fills: the long position and its enable amount
  // rise.  The live W (30 left) came first in that cycle, when there was
  // nothing to close; in the next one it trades the 7, and no more.
  ASSERT_EQ(1u, Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 7, p)}))
                    .lines.size());
  EXPECT_EQ(7, Cycle().amount);
  EXPECT_EQ(Rows({{"g", "7", "0", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));
  EXPECT_EQ(7, Cycle().amount);
  EXPECT_EQ(Rows({{"g", "0", "0", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));
  // The W order's total is 20 from the first cycle plus the 7 that the opening buy made available.
  EXPECT_EQ(Rows({{"27"}}), Query("select l_business_amount from tentrusts "
                                  "where c_entrust_direction = 'W'"));

  // Removes the live closing orders. The W still has 50 - 27 = 23 open and would otherwise close
  // the next opening buy as well.
  Exec("delete from tentrusts where c_entrust_direction in ('W', 'Y')");
  ASSERT_EQ(1u, Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 7, p)}))
                    .lines.size());
  EXPECT_EQ(7, Cycle().amount);
  EXPECT_EQ(Rows({{"g", "7", "0", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));

  // The order service's close fills within what it froze.
  const Reply close = Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "W", 7, p),
                                                                    ShanghaiRow(o, "W", 1, p)}));
  ASSERT_EQ(2u, close.lines.size());
  ExpectLine(close.lines[0], true, "");
  ExpectLine(close.lines[1], false, Exceeds(0));
  // The accepted W 7 freezes the whole position, which is why the W 1 after it is refused with 0
  // left.
  EXPECT_EQ(Rows({{"g", "7", "7", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));
  EXPECT_EQ(7, Cycle().amount);
  EXPECT_EQ(Rows({{"g", "0", "0", "0"}, {"h", "0", "0", "0"}}), Positions("1", o));
}

}  // namespace
}  // namespace backend_test
