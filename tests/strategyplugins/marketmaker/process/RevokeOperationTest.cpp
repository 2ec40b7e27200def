// The cancel operations of the three exchanges: the time-out statement run
// through the real query library stand-in over a seeded demo day with
// orders of known times (database clock fixed at 10:00:00, cancel interval
// 30 seconds), one cancel request through the host stand-in's service
// interface, and what the operator is told.
#include <cstdint>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrderEvents.h"
#include "OrderTestSupport.h"
#include "ProcessDbTestSupport.h"
#include "ProcessTestSupport.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"
#include "message/HostMessage.h"
#include "platform/clock.h"
#include "process/ContinueProcess.h"
#include "process/ProcessTexts.h"

namespace {

using processtest::CancelAnswer;
using processtest::Event;
using processtest::RefusedCall;
using processtest::SchemeEvent;
using processtest::ScriptedService;

constexpr char kOk = hostapi::kEventSuccess;
constexpr char kFail = hostapi::kEventFailure;

// One cancel request row: the values of its columns in order.
using Row = std::vector<std::string>;

// Each exchange supplies one value and each TEST_P body runs on all three, so a difference between
// exchanges belongs here and not in a branch on the name. The member pointers are of CProcessBase,
// the class the cancel operations come from.
struct RevokeCase {
  const char* name;
  int (CProcessBase::*operation)();
  int (CProcessBase::*build)(hostapi::IMessage*);
  const char* market;
  const char* scheme;
  const char* combi;
  int function;
  int timeout;
  const char* code_column;   // of the reply
  const char* text_column;
  const char* param_failed;  // event text of a failed build; null: none
  const char* call_failed;   // event text of a failed call; null: none
  bool call_result_passed;   // the failed call's own result is returned
  const char* operation_name;
  const char* pack_text;
  const char* invoke_text;
  const char* parse_text;
  std::vector<std::string> columns;
  std::vector<Row> rows;     // of the orders the fixture writes
};

void PrintTo(const RevokeCase& c, std::ostream* out) { *out << c.name; }

// The two nulls and the false set this exchange apart: a failed build or call adds no event of its
// own, and a failed call gives kResultFailed whatever its result was. Order 106 comes first
// although 09:30:00 is the earliest time of the three, so newest means the highest serial, not the
// latest time.
const RevokeCase kShanghai{
    "Shanghai", &CProcessBase::DoRevoke, &CProcessBase::BuildRevokeRequest, "1", "102", "1001",
    hostapi::kFunctionShanghaiCancel, 5000, "ErrCode", "ErrMsg", nullptr, nullptr, false,
    "DoRevoke", kTextShanghaiRevokePack, kTextShanghaiRevokeInvoke, kTextShanghaiRevokeParse,
    {"l_serial_no"},
    {{"106"}, {"102"}, {"101"}}};
// In descending serial the rows are orders 203, 202 and 201. Order 203 has batch 0 and so reports
// serial 0; the other two reach 7001 through combined order 501.
const RevokeCase kShenzhen{
    "Shenzhen", &CProcessBase::DoSzRevoke, &CProcessBase::BuildSzRevokeRequest, "2", "202",
    "1002", hostapi::kFunctionShenzhenCancel, 20000, "error_no", "error_info",
    kTextShenzhenRevokeParamFailed, kTextShenzhenRevokeServiceFailed, true, "DoSzRevoke",
    kTextShenzhenRevokePack, kTextShenzhenRevokeInvoke, kTextShenzhenRevokeParse,
    {"l_operator_no", "vc_revoke_cause", "l_report_serial_no", "c_market_no"},
    // The order without a combined order, then both legs of one.
    {{"2", "超时撤单", "0", "2"}, {"1", "超时撤单", "7001", "2"}, {"1", "超时撤单", "7001", "2"}}};
// Orders 302 and 301 are both sent with 601, the serial of their combined order, not with their
// own serials or its report serial 8001. The last column is the fixture's szAssetId.
const RevokeCase kFutures{
    "Futures", &CProcessBase::DoSiRevoke, &CProcessBase::BuildSiRevokeRequest, "7", "702",
    "1007", hostapi::kFunctionFuturesCancel, 20000, "ErrCode", "ErrMsg",
    kTextFuturesRevokeParamFailed, kTextFuturesRevokeServiceFailed, true, "DoSiRevoke",
    kTextFuturesRevokePack, kTextFuturesRevokeInvoke, kTextFuturesRevokeParse,
    {"l_operator_no", "vc_revoke_cause", "l_entrust_serial_no", "l_asset_id"},
    {{"1", "超时撤单", "601", "11"}, {"1", "超时撤单", "601", "11"}}};

class RevokeTest : public processtest::ProcessDbTest,
                   public ::testing::WithParamInterface<RevokeCase> {
 protected:
  void SetUp() override {
    ProcessDbTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the
    // orders would be written to a database that was not set up.
    if (HasFatalFailure()) return;
    WriteOrders();
    const RevokeCase& c = GetParam();
    // The 30 is the cancel interval: with the database clock at 10:00:00, an order from 09:59:30
    // or earlier is timed out.
    param_ = processtest::MakeBaseParam(2, c.market, 0, 30);
    param_.szSchemaId = c.scheme;
    param_.szCombiId = c.combi;
    param_.szAssetId = "11";
    process_.SetHostObjects(testhost_.service(), kHandle, &param_);
  }

  // Orders of every exchange around 10:00:00 - 30 s: timed out, just timed
  // out, not yet timed out, in a final status, of another combi.
  void WriteOrders() {
    const std::vector<std::string> sh = SchemeOptions(102);
    const std::vector<std::string> sz = SchemeOptions(202);
    const std::vector<std::string> fu = SchemeOptions(702);
    // The inserts below index up to element 2, so a smaller seed has to stop here.
    ASSERT_GE(sh.size(), 3u);
    ASSERT_GE(sz.size(), 3u);
    ASSERT_GE(fu.size(), 3u);
    InsertOrder({101, 0, 95900, sh[0], "1", 1001, 1, "2"});
    // The limit is inclusive: an age equal to the interval is already timed out, while order 103,
    // one second younger, is not.
    InsertOrder({102, 0, 95930, sh[1], "1", 1001, 1, "1"});  // exactly 30 s
    InsertOrder({103, 0, 95931, sh[1], "1", 1001, 1, "1"});  // 29 s
    InsertOrder({104, 0, 95000, sh[2], "1", 1001, 1, "8"});  // final status
    InsertOrder({105, 0, 95000, sh[2], "1", 1002, 1, "2"});  // another combi
    // The oldest of the Shanghai orders has the highest serial, which lets the expected rows tell
    // sorting by serial from sorting by time.
    InsertOrder({106, 0, 93000, sh[2], "1", 1001, 1, "4"});
    InsertCombiOrder({501, 7001, sz[0], "2", 1002});
    InsertOrder({201, 501, 95800, sz[0], "2", 1002, 1, "2"});
    InsertOrder({202, 501, 95800, sz[0], "2", 1002, 1, "2"});
    InsertOrder({203, 0, 95700, sz[1], "2", 1002, 2, "1"});
    // This order shares combined order 501 with 201 and 202 but is one second old. It must stay
    // out of the request, as age is judged for each order and not for the whole combination.
    InsertOrder({204, 501, 95959, sz[0], "2", 1002, 1, "2"});
    InsertCombiOrder({601, 8001, fu[0], "7", 1007});
    InsertOrder({301, 601, 95000, fu[0], "7", 1007, 1, "2"});
    InsertOrder({302, 601, 95000, fu[0], "7", 1007, 1, "3"});
    // At 15 seconds old this leg stays, although the other two of combined order 601 are
    // cancelled.
    InsertOrder({303, 601, 95945, fu[0], "7", 1007, 1, "2"});
  }

  // The parentheses around the member access are required, because a call binds tighter than .*
  // does.
  int Run() { return (process_.*GetParam().operation)(); }

  // Has to come before Run, which finds the service by the case's function number. The registry
  // owns the returned service.
  ScriptedService* Script(std::vector<processtest::ScriptedAnswer> script) {
    return testhost_.Script(GetParam().function, std::move(script));
  }

  // Told once there is something to cancel and before the call goes out, so it also precedes the
  // events of a refused or failed cancel.
  Event Start() const { return SchemeEvent(kOk, kTitleRevokeStart, kTextRevokeStart, GetParam().scheme); }
  Event Scheme(char type, const char* title, const std::string& text) const {
    return SchemeEvent(type, title, text, GetParam().scheme);
  }

  // How many records of the process base carry this DEBUG body.
  int DebugRecords(const std::string& text) const {
    // The tail stops before the line number, so edits that move code in ProcessBase.cpp do not
    // break the count. The separator right after the text makes the whole end of the body match.
    const std::string tail = std::string("DEBUG CProcessBase::") + GetParam().operation_name + " " +
                             text + " - .\\ProcessBase.cpp:";
    int count = 0;
    for (const std::string& record : host_->records()) {
      count += record.find(tail) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  // Checks the request's layout on the way: one dataset with the case's columns in order, each
  // declared as text of width 255 and scale 4, even those holding numbers.
  std::vector<Row> Rows(const host::Packet& request) const {
    std::vector<Row> rows;
    EXPECT_EQ(1u, request.datasets.size());
    // EXPECT_EQ does not stop the function, so this return keeps the index below from reading an
    // empty vector.
    if (request.datasets.empty()) return rows;
    const host::Dataset& dataset = request.datasets[0];
    std::vector<std::string> names;
    for (const host::Column& column : dataset.columns) {
      names.push_back(column.name);
      EXPECT_EQ('S', column.type);
      EXPECT_EQ(255, column.width);
      EXPECT_EQ(4, column.scale);
    }
    EXPECT_EQ(GetParam().columns, names);
    for (std::size_t r = 0; r < dataset.rows.size(); ++r) {
      Row row;
      for (const std::string& name : names) row.push_back(processtest::RequestText(request, r, name));
      rows.push_back(row);
    }
    return rows;
  }

  // The process is given a pointer to this, so it is declared first and therefore destroyed after
  // the process.
  BaseParam param_;
  processtest::ScriptedRequestProcess process_;
};

TEST_P(RevokeTest, TimedOutOrdersAreCancelledInOneRequestNewestFirst) {
  const RevokeCase& c = GetParam();
  ScriptedService* service = Script({CancelAnswer(c.code_column, 0, c.text_column, "")});
  EXPECT_EQ(kResultOk, Run());
  ASSERT_EQ(1u, service->calls.size());
  EXPECT_EQ(c.function, service->calls[0].function);
  EXPECT_EQ(c.timeout, service->calls[0].timeout_ms);
  EXPECT_EQ(c.rows, Rows(service->requests[0]));
  // The complete list is compared, so an additional or repeated event fails the test too.
  EXPECT_EQ(std::vector<Event>({Start(), Scheme(kOk, kTitleRevokeSucceeded, kTextRevokeSucceeded)}),
            Events());
  EXPECT_EQ(1, DebugRecords(c.pack_text));
  EXPECT_EQ(1, DebugRecords(c.invoke_text));
  EXPECT_EQ(1, DebugRecords(c.parse_text));
}

TEST_P(RevokeTest, NothingTimedOutSendsNothingAndSucceeds) {
  const RevokeCase& c = GetParam();
  ScriptedService* service = Script({CancelAnswer(c.code_column, 0, c.text_column, "")});
  // Moves the cut-off to 09:19:30, before the earliest order at 09:30:00, until the end of the
  // test.
  dbclienttest::ScopedVariable early("VEXA_QRYDLL_NOW", "2026-01-05 09:20:00");
  EXPECT_EQ(kResultOk, Run());
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(0, DebugRecords(c.invoke_text));

  // The builder's own answer is 100, and the request stays untouched.
  hostapi::IMessage* request = testhost_.service()->NewMessage(hostapi::kPluginMessageKind);
  // The builder is asked directly because the operation turns this answer into kResultOk, which
  // hides it from the caller.
  EXPECT_EQ(kResultNothingToDo, (process_.*c.build)(request));
  EXPECT_FALSE(static_cast<host::HostMessage*>(request)->holds_request());
  // A message from NewMessage has to be destroyed by its user; TestHost::Clean is true only when
  // none is left.
  request->ReleaseBuffer(request->TakeBuffer());
  request->Destroy();
}

TEST_P(RevokeTest, FailedQueryIsToldAndFails) {
  const RevokeCase& c = GetParam();
  ScriptedService* service = Script({CancelAnswer(c.code_column, 0, c.text_column, "")});
  ArmFault(dbclienttest::kFaultFetch, 1, -942);
  EXPECT_EQ(kResultFailed, Run());
  // Each layer adds its own event: the query wrapper without the scheme prefix, then the time-out
  // query, then, except for Shanghai, the cancel operation. No start event appears, since the
  // failure comes before it.
  std::vector<Event> expected = {Event{kFail, kTitleQueryError, kTextQueryWrapperError},
                                 Scheme(kFail, kTitleQueryFailed, kTextTimeoutQueryFailed)};
  if (c.param_failed != nullptr) expected.push_back(Scheme(kFail, kTitleRevokeFailed, c.param_failed));
  EXPECT_EQ(expected, Events());
  EXPECT_TRUE(service->calls.empty());
}

TEST_P(RevokeTest, StatementThatCannotBeBuiltIsAFailedQueryWithNothingSentToTheDatabase) {
  const RevokeCase& c = GetParam();
  Script({CancelAnswer(c.code_column, 0, c.text_column, "")});
  // Changed after SetHostObjects and still effective, because the process reads the parameters
  // through its pointer. The id is not a number, so no statement can be made from it.
  param_.szCombiId = "12a";
  EXPECT_EQ(kResultFailed, Run());
  // The query wrapper's event is absent here, unlike after a failed fetch, which shows that the
  // database was not reached.
  std::vector<Event> expected = {Scheme(kFail, kTitleQueryFailed, kTextTimeoutQueryFailed)};
  if (c.param_failed != nullptr) expected.push_back(Scheme(kFail, kTitleRevokeFailed, c.param_failed));
  EXPECT_EQ(expected, Events());
}

TEST_P(RevokeTest, RefusedCancelIsToldAndStillSucceeds) {
  const RevokeCase& c = GetParam();
  // The call itself succeeds and the refusal is only a code in its reply, so the operator is told
  // but the operation returns kResultOk.
  Script({CancelAnswer(c.code_column, 3, c.text_column, "")});
  EXPECT_EQ(kResultOk, Run());
  // With no reason in the reply the text simply ends after the colon.
  EXPECT_EQ(std::vector<Event>({Start(), Scheme(kFail, kTitleRevokeFailed, "撤单失败，失败原因：")}),
            Events());
}

TEST_P(RevokeTest, RefusedCancelCarriesItsReason) {
  const RevokeCase& c = GetParam();
  // A negative code counts as a refusal just as the positive 3 does.
  Script({CancelAnswer(c.code_column, -12, c.text_column, "委托已成交")});
  EXPECT_EQ(kResultOk, Run());
  EXPECT_EQ(Scheme(kFail, kTitleRevokeFailed, "撤单失败，失败原因：委托已成交"), Events().back());
}

TEST_P(RevokeTest, FailedCallFailsTheOperation) {
  const RevokeCase& c = GetParam();
  // The answers are used in order, one for each run. The -42 shows whether the call's own result
  // is passed up or replaced by kResultFailed.
  Script({RefusedCall(-1), RefusedCall(-42)});
  for (int rc : {-1, -42}) {
    EXPECT_EQ(c.call_result_passed ? rc : kResultFailed, Run()) << rc;
  }
  std::vector<Event> once = {Start()};
  if (c.call_failed != nullptr) once.push_back(Scheme(kFail, kTitleRevokeFailed, c.call_failed));
  std::vector<Event> expected = once;
  // Two runs give the same events twice. They are copied from a separate vector because inserting
  // a vector's own range into itself is not allowed.
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(expected, Events());
  EXPECT_EQ(0, DebugRecords(c.parse_text));
}

TEST_P(RevokeTest, ReplyWithoutARowIsAFailedCall) {
  const RevokeCase& c = GetParam();
  Script({processtest::EmptyAnswer()});
  // The call returned 0, so there is no failing result to pass up and all three exchanges give
  // kResultFailed.
  EXPECT_EQ(kResultFailed, Run());
  std::vector<Event> expected = {Start()};
  if (c.call_failed != nullptr) expected.push_back(Scheme(kFail, kTitleRevokeFailed, c.call_failed));
  EXPECT_EQ(expected, Events());
}

TEST_P(RevokeTest, WithoutAServiceInterfaceNothingIsQueriedOrSent) {
  const RevokeCase& c = GetParam();
  process_.SetHostObjects(nullptr, kHandle, &param_);
  EXPECT_EQ(kResultFailed, Run());
  // No start event is expected, so the missing interface is noticed before the cancel is
  // announced. For Shanghai the list stays empty and only the result shows the failure.
  std::vector<Event> expected;
  if (c.call_failed != nullptr) expected.push_back(Scheme(kFail, kTitleRevokeFailed, c.call_failed));
  EXPECT_EQ(expected, Events());
}

INSTANTIATE_TEST_SUITE_P(Exchanges, RevokeTest, ::testing::Values(kShanghai, kShenzhen, kFutures));

// The continue process passes a failed pass up (so the scheme switches its
// options off) and advances the revoke timer whatever the result.
class ContinueRevokeTest : public processtest::ProcessDbTest {};

TEST_F(ContinueRevokeTest, FailedQueryGivesMinusOneAndTheTimerStillAdvances) {
  // This clock drives the revoke timer only; the age of orders follows the database clock, which
  // stays at 10:00:00. It is installed before InitStrategy so that the timer starts from
  // 1700000000.
  platform::ManualClock clock(1700000000);
  platform::ScopedClock scoped(&clock);
  BaseParam param = processtest::MakeBaseParam(2, "1", 0, 30);
  param.szSchemaId = "102";
  param.szCombiId = "1001";
  CContinueProcess process;
  process.SetHostObjects(testhost_.service(), kHandle, &param);
  ASSERT_EQ(kResultOk, process.InitStrategy());
  testhost_.Script(hostapi::kFunctionShanghaiCancel, {CancelAnswer("ErrCode", 0, "ErrMsg", "")});

  clock.AdvanceSeconds(30);
  ArmFault(dbclienttest::kFaultFetch, 1, -942);
  EXPECT_EQ(kResultFailed, process.JudgeDoRevoke());
  EXPECT_EQ(std::list<int64_t>({1700000030}), process.revoke_timer());

  // Nothing timed out: 100 from the builder, 0 from the step.
  clock.AdvanceSeconds(30);
  // This fixture writes no orders of its own, so once the fault is used up the query succeeds and
  // finds nothing.
  EXPECT_EQ(kResultOk, process.JudgeDoRevoke());
  EXPECT_EQ(std::list<int64_t>({1700000060}), process.revoke_timer());
}


// A scheme its risk rules hold stopped cancels every live order at each
// revoke step, whatever its age and the timer; the timer is left.
TEST_F(ContinueRevokeTest, AStoppedSchemeCancelsEveryLiveOrderAtOnce) {
  platform::ManualClock clock(1700000000);
  platform::ScopedClock scoped(&clock);
  ScriptedService* service = testhost_.Script(hostapi::kFunctionShanghaiCancel,
                                              {CancelAnswer("ErrCode", 0, "ErrMsg", "")});
  // Both passes share one service, whose calls add up. The pass that sends nothing has to run
  // first for the expected counts of 0 and 1 to hold.
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "not stopped");
    BaseParam param = processtest::MakeBaseParam(2, "1", 0, 30);
    param.szSchemaId = "102";
    param.szCombiId = "1001";
    // Settings the plug-in refuses stop the scheme for good.
    if (stopped) param.szPriceModifyParam = "<RiskPositionLimit>x</RiskPositionLimit>";
    CContinueProcess process;
    process.SetHostObjects(testhost_.service(), kHandle, &param);
    ASSERT_EQ(kResultOk, process.InitStrategy());
    // The first pass's row stays in the table, so the second needs a serial of its own.
    const int serial = stopped ? 9002 : 9001;
    processtest::OrderRow order;
    order.serial = serial;
    order.time = 95959;  // one second before the database's clock
    order.code = SchemeOptions(102).at(0);
    order.market = "1";
    order.combi = 1001;
    order.status = "2";
    InsertOrder(order);
    // The clock has not moved since InitStrategy, so the step is not due, and the order is too
    // young as well. Only the stopped state can cause a cancel here.
    EXPECT_EQ(kResultOk, process.JudgeDoRevoke());
    EXPECT_EQ(stopped ? 1u : 0u, service->calls.size());
    if (stopped) {
      ASSERT_EQ(1u, service->requests.size());
      const host::Packet& request = service->requests[0];
      ASSERT_EQ(1u, request.datasets.size());
      EXPECT_EQ(1u, request.datasets[0].rows.size());
      EXPECT_EQ(std::to_string(serial),
                processtest::RequestText(request, 0, "l_serial_no"));
    }
    EXPECT_EQ(std::list<int64_t>({1700000000}), process.revoke_timer());
    // Cancelling regardless of age must not be done by changing the scheme's own interval, which
    // later steps still read.
    EXPECT_EQ(30, param.iRevokeInterval);
    // Takes order 9001 out of the live orders. Otherwise the stopped pass would cancel it along
    // with 9002 and the request would have two rows.
    Exec("update tentrusts set c_entrust_status = '5'");
  }
}

}  // namespace
