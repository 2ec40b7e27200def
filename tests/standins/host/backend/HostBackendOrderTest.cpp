// The order services 5000, 5018 and 5050 on a seeded demo day, through the
// host's message objects and reply reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/BackendMessages.h"
#include "backend/BackendResults.h"
#include "backend/OrderStatus.h"
#include "hostapi/HostFunctions.h"

namespace backend_test {
namespace {

using hostapi::kFunctionFuturesOrder;
using hostapi::kFunctionShanghaiOrder;
using hostapi::kFunctionShenzhenOrder;

// The status as Query returns it, a text of one character.
const std::string kLive(1, host::kStatusOnAcceptance);

// Indexes of the Shanghai row fields (ShanghaiRow).
enum { kShFund = 0, kShCombi = 1, kShMarket = 2, kShDirection = 4, kShCode = 5, kShAmount = 7,
       kShPrice = 9, kShOperator = 10, kShStockholder = 11 };
// Indexes of the Shenzhen row fields (ShenzhenRow).
enum { kSzAsset = 1, kSzSeat = 5, kSzDirection2 = 9, kSzPrice2 = 14, kSzAmount2 = 15 };

class HostBackendOrders : public BackendTest {};

// The test also fixes the layout of a reply line, with fields parted by '|': 0 market, 1 report
// code, 2 batch number, 3 serial number, 4 direction, 5 warning flag, 6 failure flag, 7 reason, 8
// position of the row in the request, counted from 1.
TEST_F(HostBackendOrders, ShanghaiStoresEveryOrderLiveAndAnswersOneLinePerRow) {
  const Option a = OptionOf("1", 0);
  const Option b = OptionOf("1", 3);
  // Positions for the two closing orders on b.
  Exec("insert into tunitstock (l_basecombi_id, vc_inter_code, c_position_flag, "
       "l_current_amount) values (1001, '" + b.inter_code + "', 'h', 4), (1001, '" +
       b.inter_code + "', 'g', 5)");
  const Reply reply = Call(kFunctionShanghaiOrder,
                           ShanghaiRequest({ShanghaiRow(a, "V", 2, a.good_price()),
                                            ShanghaiRow(a, "X", 3, a.good_price() + a.step),
                                            ShanghaiRow(b, "Y", 4, b.down),
                                            ShanghaiRow(b, "W", 5, b.up)}));
  ASSERT_EQ(0, reply.call_result);
  EXPECT_EQ(host::kBackendOk, reply.code);
  EXPECT_EQ("", reply.message);
  ASSERT_EQ(4, reply.count);
  ASSERT_EQ(4u, reply.lines.size());
  // The batch number itself is not prescribed. It only has to differ from "0", which marks a
  // failed row, and be the same for all rows of one request.
  const std::string batch = Field(reply.lines[0], 2);
  EXPECT_NE("0", batch);
  for (int i = 0; i < 4; ++i) {
    const std::string& line = reply.lines[i];
    SCOPED_TRACE(line);
    EXPECT_EQ("1", Field(line, 0));
    EXPECT_EQ(batch, Field(line, 2));
    EXPECT_EQ(std::to_string(i + 1), Field(line, 3));  // serial numbers of a fresh day
    EXPECT_EQ("0", Field(line, 5));
    EXPECT_EQ("0", Field(line, 6));
    EXPECT_EQ("", Field(line, 7));
    EXPECT_EQ(std::to_string(i + 1), Field(line, 8));
  }
  EXPECT_EQ("V", Field(reply.lines[0], 4));
  EXPECT_EQ("W", Field(reply.lines[3], 4));

  const Rows rows = Query(
      "select l_entrust_serial_no, l_batch_serial_no, l_date, l_entrust_time, vc_inter_code, "
      "vc_report_code, c_market_no, l_fund_id, l_asset_id, l_basecombi_id, vc_stockholder_id, "
      "l_operator_no, c_entrust_direction, l_entrust_amount, c_entrust_status, l_schema_id "
      "from tentrusts order by l_entrust_serial_no");
  ASSERT_EQ(4u, rows.size());
  // Date and time are stored as plain numbers taken from the demo clock: 2026-12-22 becomes
  // 20261222 and 10:30:00 becomes 103000.
  EXPECT_EQ((std::vector<std::string>{"1", batch, "20261222", "103000", a.inter_code,
                                      a.report_code, "1", "1", "11", "1001", "A100000001", "1",
                                      "V", "2", kLive, "101"}),
            rows[0]);
  EXPECT_EQ("W", rows[3][12]);
  EXPECT_EQ("5", rows[3][13]);
  // The price is compared as a number, because its text form in the database depends on how the
  // value is printed.
  EXPECT_DOUBLE_EQ(b.up, std::stod(Query("select en_entrust_price from tentrusts "
                                         "where l_entrust_serial_no = 4")[0][0]));
  // Shanghai orders have one leg each and leave no row in the table of combined orders.
  EXPECT_TRUE(Query("select * from tentrustscombi").empty());
  // The summary counts 4 stored orders, 0 that touched the warning rule and 0 failures.
  EXPECT_EQ("成功4笔，其中触犯预警类风控0笔，失败0笔", reply.risk);
}

// Serial numbers run on over requests within the day, while each request gets a batch number of
// its own.
TEST_F(HostBackendOrders, NumbersContinueAcrossRequestsAndTheClockShiftMovesTheTime) {
  const Option a = OptionOf("1", 1);
  ASSERT_EQ(host::kBackendOk,
            Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(a, "V", 1, a.down)})).code);
  // 95 seconds are 1 minute 35, so the second order is stamped 10:31:35, written as 103135. The
  // first order was placed before the shift and keeps 103000.
  qrydll_test::ScopedVariable shift("VEXA_QRYDLL_SHIFT_SECONDS", "95");
  const Reply second =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(a, "V", 1, a.down)}));
  ASSERT_EQ(1u, second.lines.size());
  EXPECT_EQ("2", Field(second.lines[0], 3));
  EXPECT_EQ(Rows({{"1", "103000"}, {"2", "103135"}}),
            Query("select l_entrust_serial_no, l_entrust_time from tentrusts order by 1"));
  const Rows batches = Query("select distinct l_batch_serial_no from tentrusts");
  EXPECT_EQ(2u, batches.size());
}

// One request row becomes three database rows, the combined order and its buy and sale legs, but
// is answered with a single line whose direction field joins both legs as "V/X".
TEST_F(HostBackendOrders, ShenzhenStoresTheCombinedOrderWithItsTwoLegs) {
  const Option o = OptionOf("2", 2);
  const Reply reply = Call(kFunctionShenzhenOrder,
                           ShenzhenRequest(ShenzhenRow(o, 3, o.good_price(), 4,
                                                       o.good_price() + 2 * o.step)));
  ASSERT_EQ(0, reply.call_result);
  EXPECT_EQ(host::kBackendOk, reply.code);
  ASSERT_EQ(1u, reply.lines.size());
  const std::string& line = reply.lines[0];
  EXPECT_EQ("2", Field(line, 0));
  EXPECT_EQ(o.report_code, Field(line, 1));
  EXPECT_EQ("V/X", Field(line, 4));
  EXPECT_EQ("0", Field(line, 6));
  EXPECT_EQ("1", Field(line, 8));
  const std::string combi = Field(line, 3);
  // A combined order has no separate batch: its own serial number fills both fields. The legs
  // store that number as l_batch_serial_no, which ties them to their combined order.
  EXPECT_EQ(combi, Field(line, 2));

  const Rows combis = Query(
      "select l_entrust_serial_no, l_report_serial_no, vc_inter_code, c_market_no, "
      "l_basecombi_id, c_buy_direction, l_buy_amount, c_sale_direction, l_sale_amount, "
      "c_entrust_status, l_entrust_time from tentrustscombi");
  ASSERT_EQ(1u, combis.size());
  EXPECT_EQ(combi, combis[0][0]);
  // The report number has no prescribed value. What counts is that it is not 0 and that both legs
  // carry the same one, as checked further down.
  EXPECT_NE("0", combis[0][1]);
  // The first two columns are skipped here because their numbers are assigned by the service and
  // were checked above.
  EXPECT_EQ((std::vector<std::string>{o.inter_code, "2", "1002", "V", "3", "X", "4", kLive,
                                      "103000"}),
            std::vector<std::string>(combis[0].begin() + 2, combis[0].end()));
  // Sorting by batch and then direction puts the V leg before the X leg, whatever order they were
  // inserted in.
  const Rows legs = Query(
      "select l_batch_serial_no, l_report_serial_no, c_entrust_direction, l_entrust_amount, "
      "c_market_no, l_asset_id, vc_seat_no, c_entrust_status from tentrusts order by 1, 3");
  EXPECT_EQ(Rows({{combi, combis[0][1], "V", "3", "2", "11", "200001", kLive},
                  {combi, combis[0][1], "X", "4", "2", "11", "200001", kLive}}),
            legs);
}

// Unlike the Shenzhen request, which carries one combined order, this one carries several. Two
// rows give two lines and two combined orders, each with its own serial number in field 3.
TEST_F(HostBackendOrders, FuturesStoresOneCombinedOrderPerRowWithNumbersDeclaredAsText) {
  const Option a = OptionOf("7", 0);
  const Option b = OptionOf("7", 5);
  const Reply reply = Call(kFunctionFuturesOrder,
                           FuturesRequest({FuturesRow(a, 1, a.good_price(), 2, a.up),
                                           FuturesRow(b, 3, b.down, 4, b.good_price())}));
  ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
  ASSERT_EQ(2u, reply.lines.size());
  EXPECT_EQ("7", Field(reply.lines[1], 0));
  EXPECT_EQ(b.report_code, Field(reply.lines[1], 1));
  EXPECT_EQ("2", Field(reply.lines[1], 8));
  const Rows combis = Query(
      "select l_entrust_serial_no, vc_report_code, l_buy_amount, l_sale_amount "
      "from tentrustscombi order by 1");
  EXPECT_EQ(Rows({{Field(reply.lines[0], 3), a.report_code, "1", "2"},
                  {Field(reply.lines[1], 3), b.report_code, "3", "4"}}),
            combis);
  // Grouping by market, combination, asset unit and seat must leave one single row with a count of
  // 4. A leg that differed in any of them would form a second group.
  EXPECT_EQ(Rows({{"4", "7", "1007", "11", "0001"}}),
            Query("select count(*), c_market_no, l_basecombi_id, l_asset_id, vc_seat_no "
                  "from tentrusts group by 2, 3, 4, 5"));
}

// The asset unit and market stand once in the header dataset and not in the rows. A wrong value
// there therefore fails both rows, each with its own line and reason, while the request itself is
// still answered.
TEST_F(HostBackendOrders, TheFuturesHeaderAssetUnitAndMarketApplyToEveryRow) {
  const Option o = OptionOf("7", 1);
  struct Case {
    int field;  // of the header row
    const char* value;
    const char* reason;
  } cases[] = {{7, "12", host::kMsgWrongAsset}, {3, "1", host::kMsgWrongMarket}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<RequestDataset> request = FuturesRequest(
        {FuturesRow(o, 1, o.good_price(), 1, o.good_price()),
         FuturesRow(o, 2, o.good_price(), 2, o.good_price())});
    // Dataset 0 is the header with its single row, and dataset 1 holds the orders. Both orders are
    // valid, so the changed header cell is the only cause of the failures.
    request[0].rows[0][static_cast<std::size_t>(c.field)] = std::string(c.value);
    const Reply reply = Call(kFunctionFuturesOrder, request);
    ASSERT_EQ(2u, reply.lines.size()) << reply.message;
    for (const std::string& line : reply.lines) {
      EXPECT_EQ("1", Field(line, 6));
      EXPECT_EQ(c.reason, Field(line, 7));
    }
  }
  EXPECT_EQ(Rows({{"0"}}), Query("select count(*) from tentrustscombi"));
}

// One way to spoil a valid order: change a cell of the row, or change the database beforehand
// through `setup`. A case uses one of the two, so the expected reason can have no other source.
struct CheckCase {
  const char* name;
  int field;          // ShanghaiRow index to change, or -1
  Value value;        // its new value
  const char* setup;  // SQL run first ({code} is the option's inter code), or ""
  const char* reason;
};

// The search starts from the beginning after each replacement, so `value` must not contain `mark`,
// or the loop would not end.
std::string Replace(std::string text, const std::string& mark, const std::string& value) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

// Each request holds a good order followed by a spoilt one. That shows both that a failed row does
// not stop the others and that its reason lands on the right line.
TEST_F(HostBackendOrders, EachFailedCheckGivesAFailedLineWithItsReasonAndStoresNothingOfIt) {
  // The option with the highest down limit: prices below it are above 0.
  const Option bad = OptionOf("1", 0, "en_downlimited_price desc, vc_inter_code");
  // Sorting by inter code after the limit settles ties, so indexes 0 and 1 pick two different
  // options and the same ones on each run.
  const Option good = OptionOf("1", 1, "en_downlimited_price desc, vc_inter_code");
  const Option shenzhen = OptionOf("2", 0);
  // The price cases are built to fail one check only. down + 2.5 steps lies between two grid
  // points but inside the limits, while one step beyond a limit stays on the grid. 0.0000000005 is
  // above zero, yet small enough to count as zero.
  const CheckCase cases[] = {
      {"other fund", kShFund, std::string("2"), "", host::kMsgNoScheme},
      {"other combi", kShCombi, std::string("1002"), "", host::kMsgNoScheme},
      {"fund not a number", kShFund, std::string("1x"), "", host::kMsgBadAccountNumber},
      {"other stockholder", kShStockholder, std::string("A999"), "", host::kMsgWrongStockholder},
      {"other operator", kShOperator, std::string("9"), "", host::kMsgWrongOperator},
      {"other market", kShMarket, std::string("2"), "", host::kMsgWrongMarket},
      {"unknown report code", kShCode, std::string("19999999"), "", host::kMsgUnknownReportCode},
      {"code of another market", kShCode, shenzhen.report_code, "", host::kMsgUnknownReportCode},
      {"not in the scheme", -1, 0,
       "delete from tcl_optstkschemadetail where vc_inter_code = '{code}'", host::kMsgNotInScheme},
      {"suspended", -1, 0, "update tstockinfo set c_stop_flag = '1' where vc_inter_code = '{code}'",
       host::kMsgSuspended},
      {"bad direction", kShDirection, std::string("B"), "", host::kMsgBadDirection},
      {"empty direction", kShDirection, std::string(""), "", host::kMsgBadDirection},
      {"amount 0", kShAmount, 0, "", host::kMsgBadAmount},
      {"negative amount", kShAmount, -5, "", host::kMsgBadAmount},
      {"price 0", kShPrice, 0.0, "", host::kMsgBadPrice},
      {"price below tolerance", kShPrice, 0.0000000005, "", host::kMsgBadPrice},
      {"off the grid", kShPrice, bad.down + 2.5 * bad.step, "", host::kMsgOffGrid},
      {"above the up limit", kShPrice, bad.up + bad.step, "", host::kMsgOutsideLimits},
      {"below the down limit", kShPrice, bad.down - bad.step, "", host::kMsgOutsideLimits},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may delete the option from the scheme or suspend it, and each case stores the good
    // order. Without a new database those changes would reach the next case and alter its reason
    // or its count of orders.
    SetUp();  // a fresh demo day per case
    if (*c.setup != '\0') Exec(Replace(c.setup, "{code}", bad.inter_code));
    std::vector<Value> row = ShanghaiRow(bad, "X", 2, bad.good_price());
    // With field -1 the row stays valid, and the refusal must come from the setup statement alone.
    if (c.field >= 0) row[static_cast<std::size_t>(c.field)] = c.value;
    const Reply reply = Call(kFunctionShanghaiOrder,
                             ShanghaiRequest({ShanghaiRow(good, "V", 1, good.good_price()), row}));
    // A refused row is no failure of the request: the reply code stays OK and the refusal shows
    // only in the row's own line.
    ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
    ASSERT_EQ(2u, reply.lines.size());
    EXPECT_EQ("0", Field(reply.lines[0], 6));
    const std::string& failed = reply.lines[1];
    EXPECT_EQ("1", Field(failed, 6)) << failed;
    EXPECT_EQ(c.reason, Field(failed, 7));
    // A failed row gets neither batch nor serial number, but keeps its position 2, by which the
    // caller can match it to the request.
    EXPECT_EQ("0", Field(failed, 2));
    EXPECT_EQ("0", Field(failed, 3));
    EXPECT_EQ("2", Field(failed, 8));
    // The good order is the only one stored, and the summary accordingly counts 1 success and 1
    // failure.
    EXPECT_EQ(Rows({{good.report_code}}), Query("select vc_report_code from tentrusts"));
    EXPECT_EQ("成功1笔，其中触犯预警类风控0笔，失败1笔", reply.risk);
  }
}

// Faults of the sale leg carry the prefix for that leg, while faults in the data shared by both
// legs, the seat and asset unit, are reported without one. In either case neither leg nor the
// combined order is stored.
TEST_F(HostBackendOrders, AFailedLegFailsTheWholeCombinedOrderAndNamesTheLeg) {
  const Option o = OptionOf("2", 1);
  struct LegCase {
    const char* name;
    int field;
    Value value;
    std::string reason;
  } cases[] = {
      {"sale price off grid", kSzPrice2, o.good_price() + o.step / 2,
       std::string(host::kMsgSaleLeg) + host::kMsgOffGrid},
      {"sale amount 0", kSzAmount2, 0, std::string(host::kMsgSaleLeg) + host::kMsgBadAmount},
      {"sale direction", kSzDirection2, std::string("Q"),
       std::string(host::kMsgSaleLeg) + host::kMsgBadDirection},
      {"other seat", kSzSeat, std::string("999999"), host::kMsgWrongSeat},
      {"other asset unit", kSzAsset, std::string("12"), host::kMsgWrongAsset},
      {"no asset unit", kSzAsset, std::string(""), host::kMsgBadAccountNumber},
      {"no seat", kSzSeat, std::string(""), host::kMsgWrongSeat},
  };
  // The cases share one database because none of them may store anything, so the single count
  // after the loop covers all of them. An empty asset unit is reported as a bad number and "12" as
  // a wrong unit, whereas an empty seat counts as a wrong seat.
  for (const LegCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Value> row = ShenzhenRow(o, 1, o.good_price(), 1, o.good_price());
    row[static_cast<std::size_t>(c.field)] = c.value;
    const Reply reply = Call(kFunctionShenzhenOrder, ShenzhenRequest(row));
    ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
    ASSERT_EQ(1u, reply.lines.size());
    EXPECT_EQ("1", Field(reply.lines[0], 6));
    EXPECT_EQ(c.reason, Field(reply.lines[0], 7));
  }
  EXPECT_EQ(Rows({{"0", "0"}}), Query("select (select count(*) from tentrusts), "
                                      "(select count(*) from tentrustscombi)"));
  // The reason reaches the operator as the plug-in shows it.
  EXPECT_EQ("卖方委托价格不是最小变动价位的整数倍",
            std::string(host::kMsgSaleLeg) + host::kMsgOffGrid);
}

// A request that cannot be read differs from one whose orders fail their checks: there are no
// lines per row, only an error code and a message, and readable rows in the same request are
// dropped too.
TEST_F(HostBackendOrders, AnUnreadableRequestIsRefusedWholeAndStoresNothing) {
  const Option o = OptionOf("1", 2);
  const std::vector<Value> good = ShanghaiRow(o, "V", 1, o.good_price());
  std::vector<Value> text_amount = good;
  text_amount[kShAmount] = std::string("ten");
  std::vector<Value> text_price = good;
  text_price[kShPrice] = std::string("1.2.3");
  // The row lacks its last cell, so it has fewer values than the dataset has columns.
  std::vector<Value> short_row(good.begin(), good.end() - 1);
  std::vector<RequestDataset> no_detail = ShanghaiRequest({good});
  no_detail.pop_back();
  std::vector<RequestDataset> no_price = ShanghaiRequest({good});
  // Only the name changes and the cells stay in place, so the case fails only if columns are
  // looked up by name and not by position.
  no_price[1].columns[kShPrice].name = "en_price";
  std::vector<RequestDataset> futures_no_header = FuturesRequest({});
  // Column and cell are removed together. The header stays well formed and the missing asset unit
  // is its only fault.
  futures_no_header[0].columns.pop_back();  // l_asset_id
  futures_no_header[0].rows[0].pop_back();
  std::vector<RequestDataset> shenzhen_no_asset =
      ShenzhenRequest(ShenzhenRow(OptionOf("2", 0), 1, 0.1, 1, 0.1));
  shenzhen_no_asset[0].columns[kSzAsset].name = "l_unit_id";

  struct Case {
    const char* name;
    int function;
    std::vector<RequestDataset> request;
  } cases[] = {
      {"amount is text", kFunctionShanghaiOrder, ShanghaiRequest({good, text_amount})},
      {"price is no number", kFunctionShanghaiOrder, ShanghaiRequest({good, text_price})},
      {"short last row", kFunctionShanghaiOrder, ShanghaiRequest({good, short_row})},
      {"no EntrustDetail", kFunctionShanghaiOrder, no_detail},
      {"no price column", kFunctionShanghaiOrder, no_price},
      {"empty request", kFunctionShenzhenOrder, {}},
      {"Shenzhen without asset unit", kFunctionShenzhenOrder, shenzhen_no_asset},
      {"futures header without asset unit", kFunctionFuturesOrder, futures_no_header},
      {"futures without header", kFunctionFuturesOrder,
       {RequestDataset{"EntrustDetail", FuturesRequest({})[1].columns, {}}}},
  };
  // In the first three cases a valid order precedes the faulty row. Comparing with this state
  // shows that it was not stored either.
  const Rows before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply reply = Call(c.function, c.request);
    // The call itself succeeds, and the refusal travels in the reply's code and message.
    EXPECT_EQ(0, reply.call_result);
    EXPECT_EQ(host::kBackendUnreadableRequest, reply.code);
    // A position of 0 means the message starts with the prefix, and the length check below demands
    // that some detail follows it.
    EXPECT_EQ(0u, reply.message.find(host::kMsgUnreadablePrefix)) << reply.message;
    EXPECT_GT(reply.message.size(), std::string(host::kMsgUnreadablePrefix).size());
    EXPECT_EQ(0, reply.count);
    EXPECT_EQ(before, Snapshot());
  }
}

// The warning rule marks an order but does not stop it: field 5 is set, field 6 stays "0" and the
// order is stored like the others.
TEST_F(HostBackendOrders, TheWarningRuleFlagsOrdersAboveTheNotionalAndStoresThem) {
  host::BackendSettings settings = DefaultSettings();
  const Option o = OptionOf("1", 0);
  // A multiple of 10000: 3 lots stay below the notional, 4 exceed it.
  const double price = o.good_price();
  // The limit is 35000 times the price. Three lots make 30000 times the price and pass, while four
  // make 40000 times and are flagged. Both stay clear of the limit, so rounding cannot decide the
  // result.
  settings.warning_notional = price * 10000 * 3.5;
  UseSettings(settings);
  const Reply reply = Call(kFunctionShanghaiOrder,
                           ShanghaiRequest({ShanghaiRow(o, "V", 3, price),
                                            ShanghaiRow(o, "X", 4, price)}));
  ASSERT_EQ(2u, reply.lines.size());
  EXPECT_EQ("0", Field(reply.lines[0], 5));
  EXPECT_EQ("1", Field(reply.lines[1], 5));
  EXPECT_EQ("0", Field(reply.lines[1], 6));
  EXPECT_EQ(Rows({{"2"}}), Query("select count(*) from tentrusts"));
  // The flagged order counts twice, among the 2 successes and as the 1 warning.
  EXPECT_EQ("成功2笔，其中触犯预警类风控1笔，失败0笔", reply.risk);
}

// The report code is copied into a line whose fields are parted by '|'. Left as they are, the two
// separators in "1|2|3" would push the reason from field 7 to field 9, so they are replaced by
// '/'.
TEST_F(HostBackendOrders, ASeparatorInsideARequestTextMovesNoFieldOfTheLine) {
  const Option o = OptionOf("1", 0);
  std::vector<Value> row = ShanghaiRow(o, "V", 1, o.good_price());
  row[kShCode] = std::string("1|2|3");
  const Reply reply = Call(kFunctionShanghaiOrder, ShanghaiRequest({row}));
  ASSERT_EQ(1u, reply.lines.size());
  EXPECT_EQ("1/2/3", Field(reply.lines[0], 1));
  EXPECT_EQ("1", Field(reply.lines[0], 6));
  EXPECT_EQ(host::kMsgUnknownReportCode, Field(reply.lines[0], 7));
  EXPECT_EQ("1", Field(reply.lines[0], 8));
}

// A request is stored in one piece. An error of the database, unlike a failed check, fails the
// whole request and undoes the orders already inserted for it.
TEST_F(HostBackendOrders, AFailureHalfWayLeavesTheDatabaseAsItWas) {
  const Option o = OptionOf("1", 0);
  const Option z = OptionOf("2", 0);
  const Option f = OptionOf("7", 0);
  // The database refuses the second order of each request.
  Exec("create trigger refuse_seven before insert on tentrusts when new.l_entrust_amount = 7 "
       "begin select raise(abort, 'disk is full'); end");
  // Taken once the trigger exists, before any order. The amount 7 stands in the second row for
  // Shanghai, in the sale leg for Shenzhen and in the second row's buy leg for futures, so
  // something has been inserted each time before the refusal.
  const Rows before = Snapshot();
  const Reply shanghai = Call(kFunctionShanghaiOrder,
                              ShanghaiRequest({ShanghaiRow(o, "V", 1, o.good_price()),
                                               ShanghaiRow(o, "X", 7, o.good_price())}));
  EXPECT_EQ(host::kBackendDatabaseFailed, shanghai.code);
  EXPECT_NE(std::string::npos, shanghai.message.find("disk is full")) << shanghai.message;
  // The first order had been accepted when the second failed, but no line may report it, since it
  // is gone from the database.
  EXPECT_EQ(0, shanghai.count);
  // The combined order is written before its legs: its row goes too.
  const Reply shenzhen = Call(kFunctionShenzhenOrder,
                              ShenzhenRequest(ShenzhenRow(z, 1, z.good_price(), 7, z.good_price())));
  EXPECT_EQ(host::kBackendDatabaseFailed, shenzhen.code);
  const Reply futures = Call(kFunctionFuturesOrder,
                             FuturesRequest({FuturesRow(f, 1, f.good_price(), 1, f.good_price()),
                                             FuturesRow(f, 7, f.good_price(), 1, f.good_price())}));
  EXPECT_EQ(host::kBackendDatabaseFailed, futures.code);
  EXPECT_EQ(before, Snapshot());

  // Nothing was half counted either: the next request starts afresh.
  Exec("drop trigger refuse_seven");
  // The same request as the first one, now without the trigger. Serial numbers 1 and 2 show that
  // the three failed requests used up none.
  const Reply again = Call(kFunctionShanghaiOrder,
                           ShanghaiRequest({ShanghaiRow(o, "V", 1, o.good_price()),
                                            ShanghaiRow(o, "X", 7, o.good_price())}));
  ASSERT_EQ(host::kBackendOk, again.code);
  EXPECT_EQ("1", Field(again.lines[0], 3));
  EXPECT_EQ("2", Field(again.lines[1], 3));
}

// The order's date and time come from the clock setting, so a value that cannot be read has to
// stop the order before it is stored with a wrong time.
TEST_F(HostBackendOrders, AMalformedClockSettingRefusesTheRequestAndNamesTheSetting) {
  const Option o = OptionOf("1", 0);
  qrydll_test::ScopedVariable broken("VEXA_QRYDLL_NOW", "half past ten");
  const Reply reply =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 1, o.good_price())}));
  // A bad clock setting shares its code with database errors, so only the message tells them
  // apart, and it must name the variable.
  EXPECT_EQ(host::kBackendDatabaseFailed, reply.code);
  EXPECT_NE(std::string::npos, reply.message.find("VEXA_QRYDLL_NOW")) << reply.message;
  EXPECT_EQ(Rows({{"0"}}), Query("select count(*) from tentrusts"));
}

// Two situations have to be told apart: no database set at all, and a path that cannot be opened.
// Both refuse the request through the reply while the call itself returns 0.
TEST_F(HostBackendOrders, WithoutADatabaseEveryOrderIsRefusedWithTheReason) {
  // Default settings have no database. The fixture still reads the demo data for OptionOf, because
  // it does not depend on the settings of the services.
  UseSettings(host::BackendSettings());
  const Option o = OptionOf("1", 0);
  const Reply reply =
      Call(kFunctionShanghaiOrder, ShanghaiRequest({ShanghaiRow(o, "V", 1, o.good_price())}));
  EXPECT_EQ(0, reply.call_result);
  EXPECT_EQ(host::kBackendNotConfigured, reply.code);
  EXPECT_EQ(host::kMsgNotConfigured, reply.message);

  host::BackendSettings missing;
  // No database exists at this path. The request must be refused with the path in the message, and
  // not be answered as not configured.
  missing.database = db_path_ + ".missing";
  UseSettings(missing);
  const Reply absent = Call(kFunctionShenzhenOrder,
                            ShenzhenRequest(ShenzhenRow(OptionOf("2", 0), 1, 0.1, 1, 0.1)));
  EXPECT_EQ(host::kBackendDatabaseFailed, absent.code);
  EXPECT_NE(std::string::npos, absent.message.find(".missing")) << absent.message;
}

}  // namespace
}  // namespace backend_test
