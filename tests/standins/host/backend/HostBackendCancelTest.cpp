// The cancel services 5014, 5019 and 5044, and the orders the plug-in's
// time-out statements select, on a seeded demo day.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "backend/BackendMessages.h"
#include "backend/BackendResults.h"
#include "backend/OrderStatus.h"
#include "hostapi/HostFunctions.h"
#include "params/BaseParam.h"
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

// Goes out with Shenzhen and futures cancels; the Shenzhen test reads it back from
// vc_revoke_cause.
const char kCause[] = "超时撤单";

// Turns a status constant into text so that it compares with what Query returns.
std::string Status(char status) { return std::string(1, status); }

// Rows keep the order of the serials, repeats included, because the tests check how the service
// treats both.
std::vector<RequestDataset> ShanghaiCancel(const std::vector<std::string>& serials) {
  RequestDataset dataset{"", {{"l_serial_no", 'S'}}, {}};
  for (const std::string& serial : serials) dataset.rows.push_back({serial});
  return {dataset};
}

std::vector<RequestDataset> ShenzhenCancel(const Rows& rows) {
  RequestDataset dataset{"",
                      {{"l_operator_no", 'S'},
                       {"vc_revoke_cause", 'S'},
                       {"l_report_serial_no", 'S'},
                       {"c_market_no", 'S'}},
                      {}};
  // rows: operator, report serial, market
  for (const auto& row : rows) {
    // The cause is inserted as the second column, so row[1] and row[2] move one place to the
    // right.
    dataset.rows.push_back({row[0], std::string(kCause), row[1], row[2]});
  }
  return {dataset};
}

// Names the combined order by its entrust serial number and gives the asset unit, where the
// Shenzhen cancel uses the report serial number and the market.
std::vector<RequestDataset> FuturesCancel(const Rows& rows) {
  RequestDataset dataset{"",
                      {{"l_operator_no", 'S'},
                       {"vc_revoke_cause", 'S'},
                       {"l_entrust_serial_no", 'S'},
                       {"l_asset_id", 'S'}},
                      {}};
  // rows: operator, serial, asset
  for (const auto& row : rows) {
    dataset.rows.push_back({row[0], std::string(kCause), row[1], row[2]});
  }
  return {dataset};
}

// Orders are placed through the order services rather than inserted by SQL, so the cancels work on
// rows as the back end itself stores them.
class HostBackendCancels : public BackendTest {
 protected:
  // Places `count` Shanghai orders of 5 and returns their serial numbers.
  std::vector<std::string> PlaceShanghai(int count) {
    const Option o = OptionOf("1", 0);
    std::vector<std::vector<Value>> rows;
    // The orders are identical, so only their serial numbers tell them apart.
    for (int i = 0; i < count; ++i) rows.push_back(ShanghaiRow(o, "V", 5, o.good_price()));
    const Reply reply = Call(kFunctionShanghaiOrder, ShanghaiRequest(rows));
    std::vector<std::string> serials;
    for (const std::string& line : reply.lines) serials.push_back(Field(line, 3));
    EXPECT_EQ(static_cast<std::size_t>(count), serials.size()) << reply.message;
    return serials;
  }
  // Places a combined order and returns its serial number.
  std::string PlaceCombined(int function) {
    // Any function other than the Shenzhen order is treated as a futures order on market 7. The
    // legs get different amounts, 2 and 3, so that the checks can tell them apart.
    const Option o = OptionOf(function == kFunctionShenzhenOrder ? "2" : "7", 0);
    const Reply reply =
        function == kFunctionShenzhenOrder
            ? Call(function, ShenzhenRequest(ShenzhenRow(o, 2, o.good_price(), 3, o.good_price())))
            : Call(function, FuturesRequest({FuturesRow(o, 2, o.good_price(), 3, o.good_price())}));
    EXPECT_EQ(1u, reply.lines.size()) << reply.message;
    // The expectation above does not stop the test, so an empty reply yields "" instead of reading
    // a line that does not exist.
    return reply.lines.empty() ? "" : Field(reply.lines[0], 3);
  }
  // The serial must belong to a stored combined order, since the first row is read without a
  // check.
  std::string ReportSerialOf(const std::string& combi) {
    return Query("select l_report_serial_no from tentrustscombi where l_entrust_serial_no = " +
                 combi)[0][0];
  }
};

TEST_F(HostBackendCancels, ShanghaiCancelsLiveOrdersAndNamesUnknownAndFinalOnes) {
  const std::vector<std::string> s = PlaceShanghai(4);
  // Sets up a different case per order: s[1] is completely filled, s[2] has 2 of 5 filled, and
  // s[0] and s[3] stay as placed.
  Exec("update tentrusts set c_entrust_status = '7', l_business_amount = 5 "
       "where l_entrust_serial_no = " + s[1]);
  Exec("update tentrusts set c_entrust_status = '6', l_business_amount = 2 "
       "where l_entrust_serial_no = " + s[2]);
  // Traced in order: s[0] is cancelled, its repeat is neither counted nor reported, "999" is
  // unknown, s[1] is final, s[2] is cancelled, and "x" is unknown as well. That gives 2 cancelled
  // and three messages in request order.
  const Reply reply =
      Call(kFunctionShanghaiCancel, ShanghaiCancel({s[0], s[0], "999", s[1], s[2], "x"}));
  ASSERT_EQ(0, reply.call_result);
  EXPECT_EQ(host::kBackendCancelIncomplete, reply.code);
  EXPECT_EQ(2, reply.cancelled);
  EXPECT_EQ(std::string(host::kMsgCancelUnknown) + "999" + host::kMsgCancelSeparator +
                host::kMsgCancelFinal + s[1] + "(已成)" + host::kMsgCancelSeparator +
                host::kMsgCancelUnknown + "x",
            reply.message);
  // Only the open part is cancelled: 5 for s[0], but 5 - 2 = 3 for s[2]. s[3] was not named and
  // must stay untouched.
  EXPECT_EQ(Rows({{s[0], Status(host::kStatusCancelled), "5"},
                  {s[1], Status(host::kStatusFilled), "0"},
                  {s[2], Status(host::kStatusPartlyCancelled), "3"},
                  {s[3], Status(host::kStatusOnAcceptance), "0"}}),
            Query("select l_entrust_serial_no, c_entrust_status, l_cancel_amount "
                  "from tentrusts order by 1"));

  const Reply clean = Call(kFunctionShanghaiCancel, ShanghaiCancel({s[3]}));
  EXPECT_EQ(host::kBackendOk, clean.code);
  EXPECT_EQ("", clean.message);
  EXPECT_EQ(1, clean.cancelled);
  // A repeat within one request is silent, but a repeat in a later request finds the order already
  // final and is reported.
  const Reply again = Call(kFunctionShanghaiCancel, ShanghaiCancel({s[3]}));
  EXPECT_EQ(host::kBackendCancelIncomplete, again.code);
  EXPECT_EQ(std::string(host::kMsgCancelFinal) + s[3] + "(已撤)", again.message);
}

TEST_F(HostBackendCancels, ShenzhenCancelsTheCombinedOrderOnceThoughBothLegsNameIt) {
  const std::string combi = PlaceCombined(kFunctionShenzhenOrder);
  const std::string report = ReportSerialOf(combi);
  // Both legs of a combined order carry the same report serial, so a request built per leg names
  // it twice. It counts once, and the unknown "0" makes the result incomplete without undoing the
  // cancel.
  const Reply reply = Call(kFunctionShenzhenCancel,
                           ShenzhenCancel({{"1", report, "2"}, {"1", report, "2"}, {"1", "0", "2"}}));
  EXPECT_EQ(host::kBackendCancelIncomplete, reply.code);
  EXPECT_EQ(1, reply.cancelled);
  EXPECT_EQ(std::string(host::kMsgCancelUnknown) + "0", reply.message);
  EXPECT_EQ(Rows({{Status(host::kStatusCancelled)}}),
            Query("select c_entrust_status from tentrustscombi"));
  // Cancelling the combined order reaches both legs, each with its full amount because nothing was
  // filled.
  EXPECT_EQ(Rows({{Status(host::kStatusCancelled), kCause, "2"},
                  {Status(host::kStatusCancelled), kCause, "3"}}),
            Query("select c_entrust_status, vc_revoke_cause, l_cancel_amount from tentrusts "
                  "order by l_entrust_serial_no"));
}

TEST_F(HostBackendCancels, ACancelOfAnotherOperatorOrAssetUnitOrMarketChangesNothing) {
  const std::string sz = PlaceCombined(kFunctionShenzhenOrder);
  const std::string fut = PlaceCombined(kFunctionFuturesOrder);
  // Taken after both orders exist, so that one comparison after the four refused cancels covers
  // them all.
  const Rows before = Snapshot();
  const std::string report = ReportSerialOf(sz);

  // The order belongs to operator "1"; only the operator differs from a valid cancel.
  const Reply other_operator = Call(kFunctionShenzhenCancel, ShenzhenCancel({{"2", report, "2"}}));
  EXPECT_EQ(host::kBackendCancelIncomplete, other_operator.code);
  EXPECT_EQ(std::string(host::kMsgCancelNotOwner) + report, other_operator.message);
  const Reply other_market = Call(kFunctionShenzhenCancel, ShenzhenCancel({{"1", report, "1"}}));
  EXPECT_EQ(std::string(host::kMsgCancelWrongMarket) + report, other_market.message);
  // A wrong asset unit gives the same not-owner message as a wrong operator.
  const Reply other_asset = Call(kFunctionFuturesCancel, FuturesCancel({{"1", fut, "12"}}));
  EXPECT_EQ(std::string(host::kMsgCancelNotOwner) + fut, other_asset.message);
  // The Shanghai cancel does not reach orders of other markets.
  const std::string leg = Query("select min(l_entrust_serial_no) from tentrusts")[0][0];
  // Only Shenzhen and futures orders have been placed, so the lowest serial is a leg of one of
  // them. It exists in tentrusts, yet the Shanghai cancel answers as if it were unknown.
  const Reply shanghai = Call(kFunctionShanghaiCancel, ShanghaiCancel({leg}));
  EXPECT_EQ(std::string(host::kMsgCancelUnknown) + leg, shanghai.message);
  EXPECT_EQ(before, Snapshot());

  // The same request with asset unit "11" succeeds, which shows that "12" alone caused the refusal
  // above.
  const Reply owner = Call(kFunctionFuturesCancel, FuturesCancel({{"1", fut, "11"}}));
  EXPECT_EQ(host::kBackendOk, owner.code) << owner.message;
  EXPECT_EQ(Rows({{Status(host::kStatusCancelled)}}),
            Query("select c_entrust_status from tentrustscombi where l_entrust_serial_no = " +
                  fut));
}

TEST_F(HostBackendCancels, APartlyFilledCombinedOrderEndsPartlyCancelled) {
  const std::string combi = PlaceCombined(kFunctionFuturesOrder);
  // Legs are tied to their combined order by l_batch_serial_no. The "V" leg is filled with its
  // whole amount of 2, while the "X" leg of 3 stays open.
  Exec("update tentrusts set c_entrust_status = '7', l_business_amount = 2 "
       "where l_batch_serial_no = " + combi + " and c_entrust_direction = 'V'");
  const Reply reply = Call(kFunctionFuturesCancel, FuturesCancel({{"1", combi, "11"}}));
  EXPECT_EQ(host::kBackendOk, reply.code) << reply.message;
  // The combined order ends partly cancelled although neither leg does: one is filled, the other
  // cancelled in full. Its status is therefore not a copy of a leg's status.
  EXPECT_EQ(Rows({{Status(host::kStatusPartlyCancelled)}}),
            Query("select c_entrust_status from tentrustscombi"));
  EXPECT_EQ(Rows({{"V", Status(host::kStatusFilled), "0"},
                  {"X", Status(host::kStatusCancelled), "3"}}),
            Query("select c_entrust_direction, c_entrust_status, l_cancel_amount from tentrusts "
                  "order by l_entrust_serial_no"));
}

TEST_F(HostBackendCancels, AnUnreadableCancelIsRefusedAndAFailureHalfWayChangesNothing) {
  const std::vector<std::string> s = PlaceShanghai(2);
  // The serial itself is valid; only the column name differs from the l_serial_no that
  // ShanghaiCancel sends.
  const Reply unreadable =
      Call(kFunctionShanghaiCancel, {RequestDataset{"", {{"l_entrust_serial_no", 'S'}}, {{s[0]}}}});
  EXPECT_EQ(host::kBackendUnreadableRequest, unreadable.code);
  // There are no rows at all, so the refusal rests on the missing vc_revoke_cause column and not
  // on any value.
  const Reply no_cause = Call(kFunctionShenzhenCancel,
                              {RequestDataset{"", {{"l_operator_no", 'S'}, {"l_report_serial_no", 'S'},
                                                {"c_market_no", 'S'}}, {}}});
  EXPECT_EQ(host::kBackendUnreadableRequest, no_cause.code);

  // The trigger fails only the update of s[1]. Raise(abort) undoes just the failing statement, so
  // a change already made to s[0] has to be rolled back by the service for the snapshots to match.
  Exec("create trigger refuse_cancel before update on tentrusts when new.l_entrust_serial_no = " +
       s[1] + " begin select raise(abort, 'locked'); end");
  const Rows before = Snapshot();
  const Reply failed = Call(kFunctionShanghaiCancel, ShanghaiCancel({s[0], s[1]}));
  EXPECT_EQ(host::kBackendDatabaseFailed, failed.code);
  EXPECT_EQ(0, failed.cancelled);
  // The trigger's own text must reach the reply, so the database's reason is not lost.
  EXPECT_NE(std::string::npos, failed.message.find("locked"));
  EXPECT_EQ(before, Snapshot());
}

// The plug-in's own time-out statements, run through the query library.
class HostBackendTimeOut : public HostBackendCancels {
 protected:
  // The base class has to run first, because it seeds the database and sets the path this
  // connection opens.
  void SetUp() override {
    HostBackendCancels::SetUp();
    std::string error;
    context_ = qrydll_test::Connect(db_path_, qrydll_test::kTestUser, qrydll_test::kTestPassword,
                                    &error);
    ASSERT_GE(context_, 0) << error;
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when context_ is still negative and there is
    // nothing to disconnect. The connection closes before the base class releases its services.
    if (context_ >= 0) qrydll_test::Qrydll().disConnectDb(context_);
    HostBackendCancels::TearDown();
  }

  // The rows of the time-out statement of `market` for the scheme of
  // strategy 2 on that market, 30 seconds.
  Rows TimedOut(int market) {
    BaseParam param;
    param.iRevokeInterval = 30;
    param.szCombiId = std::to_string(1000 + market);
    param.szSchemaId = std::to_string(market * 100 + 2);
    std::string sql;
    // Every market other than 1 and 2 gets the third statement; the tests pass 7 for it.
    const bool built = market == 1   ? CSQLDefine::SQL_GetOutTimeRecord(param, &sql)
                       : market == 2 ? CSQLDefine::SQL_GetSzOutTimeRecord(param, &sql)
                                     : CSQLDefine::SQL_GetSiOutTimeRecord(param, &sql);
    EXPECT_TRUE(built);
    return qrydll_test::FetchRows(context_, sql);
  }

  int context_ = -1;
};

TEST_F(HostBackendTimeOut, AcceptedOrdersAreSelectedOnceDueAndNoLongerOnceCancelled) {
  const std::vector<std::string> s = PlaceShanghai(2);
  const std::string sz = PlaceCombined(kFunctionShenzhenOrder);
  const std::string fut = PlaceCombined(kFunctionFuturesOrder);
  {
    // The orders were placed at 10:30:00, so 29 seconds later none has reached the interval of 30.
    // The inner block ends this setting before the next one is made.
    qrydll_test::ScopedVariable early("VEXA_QRYDLL_NOW", "2026-12-22 10:30:29");
    EXPECT_EQ(Rows(), TimedOut(1));
    EXPECT_EQ(Rows(), TimedOut(2));
    EXPECT_EQ(Rows(), TimedOut(7));
  }
  qrydll_test::ScopedVariable due("VEXA_QRYDLL_NOW", "2026-12-22 10:30:30");
  // At exactly 30 seconds the orders are due, so the limit is inclusive. The later order comes
  // first.
  EXPECT_EQ(Rows({{s[1]}, {s[0]}}), TimedOut(1));
  const std::string report = ReportSerialOf(sz);
  const Rows shenzhen = TimedOut(2);
  // A combined order is returned once per leg, with identical rows, which is how the doubled
  // cancel arises.
  EXPECT_EQ(Rows({{report, "1", "2"}, {report, "1", "2"}}), shenzhen);
  const Rows futures = TimedOut(7);
  ASSERT_EQ(2u, futures.size());
  EXPECT_EQ(fut, futures[0][0]);
  EXPECT_EQ(fut, futures[1][0]);

  // The cancels built from the selected rows, as the plug-in builds them.
  EXPECT_EQ(host::kBackendOk, Call(kFunctionShanghaiCancel, ShanghaiCancel({s[1], s[0]})).code);
  // The statement returns report serial, operator, market, while ShenzhenCancel takes the operator
  // first, so the first two columns are swapped.
  EXPECT_EQ(host::kBackendOk,
            Call(kFunctionShenzhenCancel, ShenzhenCancel({{shenzhen[0][1], shenzhen[0][0],
                                                           shenzhen[0][2]},
                                                          {shenzhen[1][1], shenzhen[1][0],
                                                           shenzhen[1][2]}}))
                .code);
  // Here the operator is the third selected column and the serial the first; the asset unit is
  // supplied by the test.
  EXPECT_EQ(host::kBackendOk,
            Call(kFunctionFuturesCancel, FuturesCancel({{futures[0][2], futures[0][0], "11"},
                                                        {futures[1][2], futures[1][0], "11"}}))
                .code);
  // The clock has not moved since the orders were selected, so only their new status can have
  // removed them.
  EXPECT_EQ(Rows(), TimedOut(1));
  EXPECT_EQ(Rows(), TimedOut(2));
  EXPECT_EQ(Rows(), TimedOut(7));
}

TEST_F(HostBackendTimeOut, TheStatementSelectsExactlyTheLiveStatuses) {
  const std::vector<std::string> s = PlaceShanghai(1);
  // One minute after placing, the order is due throughout the loop, which leaves the status as the
  // only thing that varies.
  qrydll_test::ScopedVariable due("VEXA_QRYDLL_NOW", "2026-12-22 10:31:00");
  for (char status = '1'; status <= '9'; ++status) {
    SCOPED_TRACE(std::string(1, status));
    // No where clause is needed, as the single Shanghai order is the only row this test has
    // placed.
    Exec(std::string("update tentrusts set c_entrust_status = '") + status + "'");
    // Ties the SQL statement to IsLiveStatus: if either one gains or loses a status between '1'
    // and '9', the traced status fails.
    const Rows expected = host::IsLiveStatus(Status(status)) ? Rows({{s[0]}}) : Rows();
    EXPECT_EQ(expected, TimedOut(1));
  }
  // Fixed answers keep the loop from passing merely because both sides agree on a wrong result,
  // such as no status being live.
  EXPECT_TRUE(host::IsLiveStatus(Status(host::kStatusOnAcceptance)));
  EXPECT_FALSE(host::IsLiveStatus(""));
  EXPECT_FALSE(host::IsLiveStatus("46"));
}

}  // namespace
}  // namespace backend_test
