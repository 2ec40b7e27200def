// The back end's journal of a rehearsal: every order event with its time
// to the millisecond and the scheme that placed the order, and each quote
// request at its arrival, on a seeded demo day.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/BackendResults.h"
#include "backend/Journal.h"
#include "backend/OrderFiller.h"
#include "backend/QuoteRequests.h"
#include "hostapi/HostFunctions.h"
#include "service/CallingScheme.h"

namespace backend_test {
namespace {

using hostapi::kFunctionShenzhenCancel;
using hostapi::kFunctionShenzhenOrder;

// 10:30:00 of the fixed clock, in milliseconds since midnight.
const std::string kOrderMs = std::to_string((10 * 3600 + 30 * 60) * 1000);

class HostBackendJournal : public BackendTest {
 protected:
  void TearDown() override {
    host::SetCallingScheme(0);
    BackendTest::TearDown();
  }
  // One Shenzhen combined order on `o`, placed by the cycle of `scheme`.
  Reply Order(int scheme, const Option& o, double buy, double sale) {
    host::SetCallingScheme(scheme);
    const Reply reply =
        Call(kFunctionShenzhenOrder, ShenzhenRequest(ShenzhenRow(o, 3, buy, 4, sale)));
    host::SetCallingScheme(0);
    return reply;
  }
  Rows Events() const {
    return Query("select l_time_ms, c_event, l_entrust_serial_no, l_schema_id, vc_report_code, "
                 "c_entrust_direction, l_amount from tjournal_order_event order by l_event_no");
  }
};

TEST_F(HostBackendJournal, AnOrderCarriesTheSchemeWhoseCyclePlacedIt) {
  // Schemes 201, 202 and 203 share the Shenzhen account.
  const Option o = OptionOf("2", 0);
  struct Case {
    int calling;
    const char* stored;
  };
  const Case cases[] = {
      {202, "202"},  // the scheme that ordered
      {0, "201"},    // no cycle known: the account's first scheme
      {102, "201"},  // a scheme of another account names nobody here
  };
  for (const Case& c : cases) {
    Exec("delete from tentrusts; delete from tentrustscombi; delete from tjournal_order_event");
    const Reply reply = Order(c.calling, o, o.good_price(), o.good_price() + 2 * o.step);
    ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
    EXPECT_EQ(Rows({{c.stored}, {c.stored}}),
              Query("select l_schema_id from tentrusts order by l_entrust_serial_no"))
        << c.calling;
    const Rows events = Events();
    ASSERT_EQ(2u, events.size());
    const Rows serials = Query("select l_entrust_serial_no from tentrusts order by 1");
    EXPECT_EQ((std::vector<std::string>{kOrderMs, "P", serials[0][0], c.stored, o.report_code,
                                        "V", "3"}),
              events[0]);
    EXPECT_EQ((std::vector<std::string>{kOrderMs, "P", serials[1][0], c.stored, o.report_code,
                                        "X", "4"}),
              events[1]);
  }
}

TEST_F(HostBackendJournal, ARefusalIsJournalledWithItsReasonAndNothingIsStored) {
  const Option o = OptionOf("2", 0);
  const Reply reply = Order(203, o, 0.0, o.good_price());
  ASSERT_EQ(1u, reply.lines.size());
  EXPECT_EQ("1", Field(reply.lines[0], 6));
  EXPECT_TRUE(Query("select * from tentrusts").empty());
  const Rows refused =
      Query("select c_event, l_entrust_serial_no, l_schema_id, c_entrust_direction, vc_remark "
            "from tjournal_order_event order by l_event_no");
  ASSERT_EQ(2u, refused.size());
  for (const auto& row : refused) {
    EXPECT_EQ("R", row[0]);
    EXPECT_EQ("0", row[1]);
    EXPECT_EQ("203", row[2]);
    EXPECT_EQ(Field(reply.lines[0], 7), row[4]);
  }
  EXPECT_EQ("V", refused[0][3]);
  EXPECT_EQ("X", refused[1][3]);
}

TEST_F(HostBackendJournal, FillsAndCancelsAreJournalledWithTheirAmounts) {
  const Option o = OptionOf("2", 0);
  // The buy leg at the offer trades 3; the sale leg stays.
  Exec("update tmarketquote set en_sale_price1 = " + std::to_string(o.good_price()) +
       ", l_sale_amount1 = 10, en_buy_price1 = 0, en_buy_price2 = 0, en_buy_price3 = 0, "
       "en_buy_price4 = 0, en_buy_price5 = 0 where vc_report_code = '" +
       o.report_code + "' and c_market_no = '2'");
  const Reply reply = Order(203, o, o.good_price(), o.good_price() + 4 * o.step);
  ASSERT_EQ(host::kBackendOk, reply.code) << reply.message;
  host::FillSummary summary;
  std::string error;
  ASSERT_TRUE(host::OrderFiller(db_path_).RunCycle(&summary, &error)) << error;
  EXPECT_EQ(1, summary.orders);
  const std::string report = Query("select l_report_serial_no from tentrustscombi")[0][0];
  const Reply cancel = Call(kFunctionShenzhenCancel,
                            {RequestDataset{"",
                                            {{"l_operator_no", 'S'},
                                             {"vc_revoke_cause", 'S'},
                                             {"l_report_serial_no", 'S'},
                                             {"c_market_no", 'S'}},
                                            {{std::string("1"), std::string("cause"), report,
                                              std::string("2")}}}});
  ASSERT_EQ(1, cancel.cancelled) << cancel.message;
  const Rows events = Query(
      "select c_event, c_entrust_direction, l_amount, l_schema_id, vc_remark, en_price = ("
      "select en_entrust_price from tentrusts t where t.l_entrust_serial_no = "
      "e.l_entrust_serial_no) from tjournal_order_event e order by l_event_no");
  // Placed both, the buy filled 3, both asked to cancel, the sale's 4
  // cancelled (the filled buy is final).
  EXPECT_EQ(Rows({{"P", "V", "3", "203", "", "1"},
                  {"P", "X", "4", "203", "", "1"},
                  {"F", "V", "3", "203", "", "1"},
                  {"A", "V", "0", "0", "cause", "0"},
                  {"A", "X", "0", "0", "cause", "0"},
                  {"C", "X", "4", "0", "cause", "0"}}),
            events);
}

TEST_F(HostBackendJournal, AQuoteRequestIsJournalledAtItsArrival) {
  const Option o = OptionOf("7", 3);
  std::int64_t serial = 0;
  std::string error;
  ASSERT_TRUE(host::PostQuoteRequest(db_path_, o.report_code, &serial, &error)) << error;
  EXPECT_EQ(Rows({{std::to_string(serial), std::to_string(kTradingDay), kOrderMs, o.report_code,
                   "7"}}),
            Query("select l_serial_no, l_date, l_time_ms, instrumentid, c_market_no from "
                  "tjournal_quote_request"));
  EXPECT_EQ(Rows({{"10:30:00"}}), Query("select forquotetime from tfutureoptionquote where "
                                       "l_serial_no = " + std::to_string(serial)));
}

TEST_F(HostBackendJournal, ADatabaseWithoutTheJournalIsServedAsBefore) {
  Exec("drop table tjournal_order_event; drop table tjournal_quote_request");
  const Option o = OptionOf("2", 0);
  const Reply reply = Order(203, o, o.good_price(), o.good_price() + 2 * o.step);
  EXPECT_EQ(host::kBackendOk, reply.code) << reply.message;
  EXPECT_EQ(2u, Query("select * from tentrusts").size());
  std::int64_t serial = 0;
  std::string error;
  EXPECT_TRUE(host::PostQuoteRequest(db_path_, OptionOf("7", 0).report_code, &serial, &error))
      << error;
}

}  // namespace
}  // namespace backend_test
