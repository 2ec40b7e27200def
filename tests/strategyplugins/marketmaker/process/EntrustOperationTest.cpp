// The order operations of the three exchanges through the host stand-in's
// service interface and message objects, with back-end services that answer
// as each test chooses: what is sent, what the operator is told, the
// revoke-timer entries, the results, and that no message object is left.
#include <climits>
#include <cstdint>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrderEvents.h"
#include "OrderTestSupport.h"
#include "ProcessTestSupport.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "eventlog/EventLogTexts.h"
#include "hostapi/HostFunctions.h"
#include "platform/clock.h"
#include "process/ProcessBase.h"
#include "process/ProcessTexts.h"

namespace {

using processtest::Event;
using processtest::OrderAnswer;
using processtest::RefusedCall;
using processtest::ResultLine;
using processtest::ScriptedAnswer;
using processtest::ScriptedService;
using processtest::SchemeEvent;

// The manual clock stands at this second when the process is built, so a revoke timer of {kStart}
// means that no order call has been recorded yet. Tests advance the clock before ordering when
// they need to tell a new entry from that first one.
constexpr int64_t kStart = 1700000000;
constexpr int kHostHandle = 4242;
constexpr char kOk = hostapi::kEventSuccess;
constexpr char kWarn = hostapi::kEventWarning;
constexpr char kFail = hostapi::kEventFailure;

class OrderTest : public ::testing::Test {
 protected:
  OrderTest() : clock_(kStart), scoped_(&clock_) {
    param_ = processtest::MakeBaseParam(2, "1", 0, 30);
    // The process is given the address of param_, not a finished setup. Tests that change
    // param_.iRunStrategy or param_.szMarketNo later therefore still influence the operation they
    // run afterwards.
    process_.SetHostObjects(host_.service(), kHostHandle, &param_);
    // Each code stands for one option. The single-call exchanges put both codes as rows 0 and 1
    // into one request, while the Shenzhen operation sends a separate message for each code.
    process_.codes = {"10000001", "10000002"};
  }

  void TearDown() override {
    std::string why;
    // This runs after every test body while process_ is still alive, so a message that an
    // operation holds back or forgets on an error path fails the test that caused it, with the
    // reason in why.
    EXPECT_TRUE(host_.Clean(&why)) << why;
  }

  // Returns everything the operator was told, in order. Comparing the whole vector thus also
  // catches a surplus event or a wrong sequence. The host handle is checked here for each entry,
  // so the tests need not repeat it.
  std::vector<Event> Events() const {
    std::vector<Event> events;
    for (const processtest::HostEntry& entry : events_.entries()) {
      EXPECT_EQ(kHostHandle, entry.handle);
      events.push_back(Event{entry.type, entry.title, entry.message});
    }
    return events;
  }

  // The DEBUG records of the process base with exactly this body.
  int DebugRecords(const std::string& body) const {
    // The body has to match in full, so a record with extra text after the expected words is not
    // counted. A count of 0 can therefore prove that a branch was not taken.
    int count = 0;
    for (const processtest::Record& record : log_.records()) {
      if (record.level == "DEBUG" && record.body == body) {
        EXPECT_EQ(".\\ProcessBase.cpp", record.source);
        ++count;
      }
    }
    return count;
  }

  // Declaration order matters: scoped_ points at clock_, and process_ comes last so that it is
  // constructed under the manual clock. Destruction runs in reverse, so the process goes before
  // the host, the parameters and the clock it was using.
  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  processtest::HostEventLog events_;
  processtest::CapturedLog log_;
  processtest::TestHost host_;
  BaseParam param_;
  processtest::ScriptedRequestProcess process_;
};

// ---------------------------------------------------------------------------
// Shanghai and the financial futures exchange: one call per cycle.

struct SingleCallCase {
  const char* name;
  // A pointer to member lets one test body drive both operations. It is called on process_, which
  // derives from CProcessBase and supplies the scripted request.
  int (CProcessBase::*operation)();
  const char* market;
  int function;
  int timeout;
  const char* nothing_to_order;      // DEBUG text
  const char* service_failed;        // event text
  // The operator event for a failed call is the same for both exchanges in kind, but the
  // additional DEBUG record is expected for futures and not for Shanghai.
  bool logs_service_failure;         // DEBUG record of the failed call too
  // When true, one scheme-level success event comes before the events of the individual orders,
  // which shifts their positions by one.
  bool announces_success;            // "委托成功" of its own
  const char* operation_name;
};

void PrintTo(const SingleCallCase& c, std::ostream* out) { *out << c.name; }

class SingleCallOrderTest : public OrderTest,
                            public ::testing::WithParamInterface<SingleCallCase> {
 protected:
  int Run() { return (process_.*GetParam().operation)(); }
  // Joins class, operation and text with one space, for example "CProcessBase::DoEntrust "
  // followed by the text. The empty-reply record has no such space added, so its test builds the
  // string itself.
  std::string Body(const std::string& text) const {
    return std::string("CProcessBase::") + GetParam().operation_name + " " + text;
  }
};

TEST_P(SingleCallOrderTest, NothingToOrderIsLoggedAndSucceedsWithoutACall) {
  const SingleCallCase& c = GetParam();
  // An accepting answer is scripted although no call is expected. If the operation did call, the
  // service would record it and the empty-calls check would fail, instead of the call failing for
  // lack of a service.
  ScriptedService* service = host_.Script(c.function, {OrderAnswer("ErrCode", 0, "ErrMsg", "", {})});
  process_.result = kResultNothingToDo;
  EXPECT_EQ(kResultOk, Run());
  EXPECT_EQ(1, DebugRecords(Body(c.nothing_to_order)));
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

TEST_P(SingleCallOrderTest, FailedRequestIsPassedOnUnchangedWithoutACall) {
  const SingleCallCase& c = GetParam();
  ScriptedService* service = host_.Script(c.function, {OrderAnswer("ErrCode", 0, "ErrMsg", "", {})});
  // The value 7 is not one of the named results used here. It shows that the builder's own code
  // comes back as it is and is not folded into kResultFailed.
  for (int failure : {kResultFailed, 7}) {
    process_.result = failure;
    EXPECT_EQ(failure, Run());
  }
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(0, DebugRecords(Body(c.nothing_to_order)));
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

TEST_P(SingleCallOrderTest, AcceptedReplyTellsEveryOrderAndRecordsTheOrderTime) {
  const SingleCallCase& c = GetParam();
  ScriptedService* service = host_.Script(
      c.function, {OrderAnswer("ErrCode", 0, "ErrMsg", "",
                               {ResultLine("B1", "S1", 0, 0, "", 0),
                                ResultLine("B1", "S2", 1, 0, "", 0)})});
  clock_.AdvanceSeconds(5);
  EXPECT_EQ(kResultOk, Run());

  std::vector<Event> expected;
  if (c.announces_success) expected.push_back(SchemeEvent(kOk, kTitleEntrustInfo, kTextEntrustSucceeded));
  expected.push_back(SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:B1,委托序号:S1"));
  expected.push_back(
      SchemeEvent(kWarn, kTitleEntrustReply, "委托成功，但触犯预警类风控，委托批号:B1,委托序号:S2"));
  EXPECT_EQ(expected, Events());
  // The timer grows by one entry per accepted call, not per order: two orders at kStart + 5 add a
  // single kStart + 5.
  EXPECT_EQ(std::list<int64_t>({kStart, kStart + 5}), process_.revoke_timer());
  // These two operations leave the order time alone, so it keeps its initial 0. The Shenzhen
  // operation differs and stamps it itself.
  EXPECT_EQ(0, process_.last_entrust_time());
  EXPECT_EQ(1, DebugRecords("CProcessBase::ParseRiskMsg " + std::string(kTextRiskMessage) + "风控提示"));

  // The request the strategy built went out as it was, once.
  ASSERT_EQ(1u, service->calls.size());
  EXPECT_EQ(c.function, service->calls[0].function);
  EXPECT_EQ(c.timeout, service->calls[0].timeout_ms);
  EXPECT_EQ("10000001", processtest::RequestText(service->requests[0], 0, "vc_inter_code"));
  EXPECT_EQ("10000002", processtest::RequestText(service->requests[0], 1, "vc_inter_code"));
}

TEST_P(SingleCallOrderTest, FailedOrderInsideAnAcceptedReplyIsToldAndTheCallStillCounts) {
  const SingleCallCase& c = GetParam();
  host_.Script(c.function, {OrderAnswer("ErrCode", 0, "ErrMsg", "",
                                        {ResultLine("B2", "S9", 0, 1, "价格超出涨跌停", 0)})});
  // The reply's own code is 0, so the call counts as accepted and the timer gets its second entry,
  // even though the one order in it failed. The failure reaches the operator through the event,
  // not through the result.
  EXPECT_EQ(kResultOk, Run());
  const std::vector<Event> events = Events();
  // Calling back() on an empty vector is undefined, so the test has to stop here when no event
  // arrived.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(SchemeEvent(kFail, kTitleEntrustReply, "委托失败，失败原因：价格超出涨跌停"),
            events.back());
  EXPECT_EQ(c.announces_success ? 2u : 1u, events.size());
  EXPECT_EQ(2u, process_.revoke_timer().size());
}

TEST_P(SingleCallOrderTest, RefusedReplyIsToldAndFailsWithoutATimerEntry) {
  const SingleCallCase& c = GetParam();
  // The reply carries a well-formed result line on purpose. With a non-zero code that line must
  // not be told as an order: the single expected event is the refusal with the back end's message.
  host_.Script(c.function, {OrderAnswer("ErrCode", -5, "ErrMsg", "可用资金不足",
                                        {ResultLine("B1", "S1", 0, 0, "", 0)})});
  EXPECT_EQ(kResultFailed, Run());
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kFail, kTitleEntrustFailed,
                                            "委托失败，失败原因：可用资金不足")}),
            Events());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

TEST_P(SingleCallOrderTest, RefusedRepliesAreCountedInARowUntilOneIsAccepted) {
  const SingleCallCase& c = GetParam();
  const auto refused = OrderAnswer("ErrCode", -5, "ErrMsg", "可用资金不足", {});
  // The answers are used in script order, one per call, so the counter goes 0, 1, 2 and then back
  // to 0 with the accepted third reply. An acceptance resets the count rather than lowering it by
  // one.
  host_.Script(c.function, {refused, refused,
                            OrderAnswer("ErrCode", 0, "ErrMsg", "",
                                        {ResultLine("B1", "S1", 0, 0, "", 0)})});
  EXPECT_EQ(0, process_.refused_in_row());
  EXPECT_EQ(kResultFailed, Run());
  EXPECT_EQ(1, process_.refused_in_row());
  EXPECT_EQ(kResultFailed, Run());
  EXPECT_EQ(2, process_.refused_in_row());
  EXPECT_EQ(kResultOk, Run());
  EXPECT_EQ(0, process_.refused_in_row());
}

TEST_P(SingleCallOrderTest, FailedCallIsToldAndItsResultPassedOn) {
  const SingleCallCase& c = GetParam();
  host_.Script(c.function, {RefusedCall(-77)});
  // A call that fails outright hands its own code, here -77, to the caller. A reply that arrives
  // but refuses the order gives kResultFailed instead, under a different event title.
  EXPECT_EQ(-77, Run());
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kFail, kTitleEntrustInfo, c.service_failed)}),
            Events());
  EXPECT_EQ(c.logs_service_failure ? 1 : 0, DebugRecords(Body(c.service_failed)));
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

TEST_P(SingleCallOrderTest, ServiceTheHostDoesNotKnowIsAFailedCall) {
  const SingleCallCase& c = GetParam();
  // No service is scripted for the function in this test. The exact code comes from the host, so
  // the test demands just a result other than kResultOk plus the usual failure event.
  EXPECT_NE(kResultOk, Run());
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kFail, kTitleEntrustInfo, c.service_failed)}),
            Events());
}

TEST_P(SingleCallOrderTest, ReplyWithoutARowIsAFailedCallNotASuccess) {
  const SingleCallCase& c = GetParam();
  // The call itself succeeds here but brings no row. Because an absent code column reads as 0,
  // which means accepted, an empty reply has to be recognised separately or it would pass for a
  // placed order.
  host_.Script(c.function, {processtest::EmptyAnswer()});
  EXPECT_EQ(kResultFailed, Run());
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kFail, kTitleEntrustInfo, c.service_failed)}),
            Events());
  EXPECT_EQ(1u, log_.Find("ERROR", std::string("CProcessBase::") + c.operation_name +
                                       kTextEmptyReply + std::to_string(c.function))
                    .size());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

// A row that lacks the columns reads them as 0 and "": the refusal code 0
// and no result line.
TEST_P(SingleCallOrderTest, ReplyMissingItsColumnsReadsAsAcceptedWithoutResultLines) {
  const SingleCallCase& c = GetParam();
  processtest::ReplyRow row;
  row.text.emplace_back("Remark", "只有备注");
  host_.Script(c.function, {processtest::Answer(row)});
  EXPECT_EQ(kResultOk, Run());
  std::vector<Event> expected;
  if (c.announces_success) expected.push_back(SchemeEvent(kOk, kTitleEntrustInfo, kTextEntrustSucceeded));
  EXPECT_EQ(expected, Events());
  // Two entries are the construction time and this call: a row without the code column is treated
  // like any accepted reply, so its orders are subject to the revoke timer as well.
  EXPECT_EQ(2u, process_.revoke_timer().size());
}

TEST_P(SingleCallOrderTest, WithoutAServiceInterfaceNothingIsAskedOrSent) {
  const SingleCallCase& c = GetParam();
  process_.SetHostObjects(nullptr, kHostHandle, &param_);
  EXPECT_EQ(kResultFailed, Run());
  // The interface is checked before the strategy is asked, so no request is built that could not
  // be sent. The Shenzhen operation works the other way round and builds its requests first.
  EXPECT_EQ(0, process_.requests_asked);
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kFail, kTitleEntrustInfo, c.service_failed)}),
            Events());
  EXPECT_EQ(1u, log_.Find("ERROR", kTextNoHostMessage).size());
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, SingleCallOrderTest,
    ::testing::Values(
        SingleCallCase{"Shanghai", &CProcessBase::DoEntrust, "1",
                       hostapi::kFunctionShanghaiOrder, 20000, kTextShanghaiNothingToOrder,
                       kTextShanghaiEntrustServiceFailed, false, true, "DoEntrust"},
        SingleCallCase{"Futures", &CProcessBase::DoSiCombiEntrust, "7",
                       hostapi::kFunctionFuturesOrder, 20000, kTextFuturesNothingToOrder,
                       kTextFuturesEntrustServiceFailed, true, false, "DoSiCombiEntrust"}));

// ---------------------------------------------------------------------------
// Result lines and the answered quote-request keys.

TEST_F(OrderTest, ShortResultLineReadsItsMissingFieldsAsEmpty) {
  // Fields are separated by "|" and the batch number is the third, so "x|y|B7" yields B7 and an
  // empty serial. Missing risk and failure flags count as not set, which is why even the empty
  // line is told as a plain success.
  host_.Script(hostapi::kFunctionShanghaiOrder,
               {OrderAnswer("ErrCode", 0, "ErrMsg", "", {"x|y|B7", ""})});
  EXPECT_EQ(kResultOk, process_.DoEntrust());
  EXPECT_EQ(std::vector<Event>({SchemeEvent(kOk, kTitleEntrustInfo, kTextEntrustSucceeded),
                                SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:B7,委托序号:"),
                                SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:,委托序号:")}),
            Events());
}

TEST_F(OrderTest, QuoteRequestStrategyKeepsTheKeysOfTheAcceptedOrders) {
  param_.iRunStrategy = 4;
  param_.szMarketNo = "7";
  host_.Script(hostapi::kFunctionFuturesOrder,
               {OrderAnswer("ErrCode", 0, "ErrMsg", "",
                            {ResultLine("B1", "S1", 0, 0, "", 3), ResultLine("B1", "S2", 0, 1, "拒绝", 5),
                             ResultLine("B1", "S3", 1, 0, "", 7)}),
                OrderAnswer("ErrCode", 0, "ErrMsg", "", {})});
  EXPECT_EQ(kResultOk, process_.DoSiCombiEntrust());
  EXPECT_EQ(std::list<int>({3, 7}), process_.reply_keys());
  // A reply without result lines leaves the list empty.
  EXPECT_EQ(kResultOk, process_.DoSiCombiEntrust());
  // The list describes the latest reply alone. If keys 3 and 7 survived the second call, they
  // would be taken for orders of that reply.
  EXPECT_TRUE(process_.reply_keys().empty());
}

// The same key-bearing line as before, but under the fixture's run strategy 2: the key is dropped,
// so keeping keys depends on the strategy and not on the futures operation.
TEST_F(OrderTest, OtherStrategiesKeepNoKeys) {
  param_.szMarketNo = "7";
  host_.Script(hostapi::kFunctionFuturesOrder,
               {OrderAnswer("ErrCode", 0, "ErrMsg", "", {ResultLine("B1", "S1", 0, 0, "", 3)})});
  EXPECT_EQ(kResultOk, process_.DoSiCombiEntrust());
  EXPECT_TRUE(process_.reply_keys().empty());
}

// A back end announcing more lines than any batch holds cannot keep the
// host's thread busy: the lines read are capped, and the cut is logged.
TEST_F(OrderTest, HugeEntrustCountIsCutAndLogged) {
  processtest::ReplyRow row;
  row.text.emplace_back("EntrustMsg0", ResultLine("B1", "S1", 0, 0, "", 0));
  row.integer.emplace_back("ErrCode", 0);
  row.integer.emplace_back("EntrustCount", INT_MAX);
  host_.Script(hostapi::kFunctionShanghaiOrder, {processtest::Answer(row)});
  EXPECT_EQ(kResultOk, process_.DoEntrust());
  const std::vector<Event> events = Events();
  ASSERT_EQ(1u + kMaxEntrustResultLines, events.size());
  // Index 0 holds the scheme-level success event, so the result lines start at index 1.
  EXPECT_EQ(SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:B1,委托序号:S1"), events[1]);
  EXPECT_EQ(1u, log_.Find("ERROR", std::string(kTextTooManyResultLines) + std::to_string(INT_MAX) +
                                       kTextResultLinesRead +
                                       std::to_string(kMaxEntrustResultLines))
                    .size());
}

// The order reply of a 20,000-option Shanghai scheme: 40,000 result lines,
// every one told to the operator; a count beyond the lines the reply holds
// ends at the first missing line, logged.
TEST_F(OrderTest, EveryResultLinePastTenThousandIsRead) {
  constexpr int kLines = 40000;
  const int announced[] = {kLines, kLines + 5};
  std::vector<processtest::ScriptedAnswer> answers;
  for (int count : announced) {
    processtest::ReplyRow row;
    row.integer.emplace_back("ErrCode", 0);
    row.integer.emplace_back("EntrustCount", count);
    for (int i = 0; i < kLines; ++i) {
      // The comparison gives 1 for the last line alone and sets its risk flag. S39999 thus arrives
      // as a warning, which proves that the final line was read and not merely counted.
      row.text.emplace_back("EntrustMsg" + std::to_string(i),
                            ResultLine("B1", "S" + std::to_string(i), i == kLines - 1, 0, "", 0));
    }
    answers.push_back(processtest::Answer(row));
  }
  host_.Script(hostapi::kFunctionShanghaiOrder, std::move(answers));
  for (int count : announced) {
    SCOPED_TRACE(count);
    // Events accumulate over both rounds while the log is cleared, so event positions are taken
    // relative to this size. Line i sits at before + 1 + i: S10000 at before + 10001, and the last
    // line, 39999, at before + 40000.
    const size_t before = Events().size();
    log_.Clear();
    EXPECT_EQ(kResultOk, process_.DoEntrust());
    const std::vector<Event> events = Events();
    ASSERT_EQ(before + 1u + kLines, events.size());
    EXPECT_EQ(SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:B1,委托序号:S10000"),
              events[before + 1 + 10000]);
    EXPECT_EQ(SchemeEvent(kWarn, kTitleEntrustReply,
                          "委托成功，但触犯预警类风控，委托批号:B1,委托序号:S39999"),
              events[before + kLines]);
    const size_t cuts = log_.Find("ERROR", std::string(kTextTooManyResultLines) +
                                               std::to_string(count) + kTextResultLinesRead +
                                               std::to_string(kLines))
                            .size();
    EXPECT_EQ(count == kLines ? 0u : 1u, cuts);
  }
}

TEST_F(OrderTest, ReplyHandlersTakeANullReply) {
  // The three order replies treat null as a failure, because without a reply no order is
  // confirmed. The risk, detail and revoke handlers accept it as nothing to report. None of them
  // tells the operator anything.
  EXPECT_EQ(kResultFailed, process_.ParseEntrustReply(nullptr));
  EXPECT_EQ(kResultFailed, process_.ParseSzEntrustReply(nullptr));
  EXPECT_EQ(kResultFailed, process_.ParseSiEntrustReply(nullptr));
  EXPECT_EQ(kResultOk, process_.ParseRiskMsg(nullptr));
  EXPECT_EQ(kResultOk, process_.ParseEntrustDetail(nullptr));
  EXPECT_EQ(kResultOk, process_.ParseRevokeReply(nullptr));
  EXPECT_EQ(kResultOk, process_.ParseSzRevokeReply(nullptr));
  EXPECT_TRUE(Events().empty());
}

// ---------------------------------------------------------------------------
// Shenzhen: one combined order per option, each in its own call.

class ShenzhenOrderTest : public OrderTest {
 protected:
  ShenzhenOrderTest() {
    // The base constructor has already linked param_ by address, so changing the market here is
    // enough and SetHostObjects need not be called again.
    param_.szMarketNo = "2";
    process_.codes = {"90000021", "90000022", "90000023"};
  }
  static ScriptedAnswer Accepted(const std::string& serial) {
    // The Shenzhen reply names its code and message columns error_no and error_info, where the
    // other two exchanges use ErrCode and ErrMsg.
    return OrderAnswer("error_no", 0, "error_info", "", {ResultLine("B5", serial, 0, 0, "", 0)});
  }
  static Event Line(const std::string& serial) {
    return SchemeEvent(kOk, kTitleEntrustReply, "委托成功，委托批号:B5,委托序号:" + serial);
  }
};

TEST_F(ShenzhenOrderTest, FailedCallDoesNotStopTheBatch) {
  ScriptedService* service = host_.Script(hostapi::kFunctionShenzhenOrder,
                                          {Accepted("S1"), RefusedCall(-3), Accepted("S3")});
  clock_.AdvanceSeconds(4);
  EXPECT_EQ(kResultOk, process_.DoSzCombiEntrust());

  ASSERT_EQ(3u, service->calls.size());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(hostapi::kFunctionShenzhenOrder, service->calls[i].function);
    EXPECT_EQ(20000, service->calls[i].timeout_ms);
    // Message i must carry code i in row 0. This ties the sending order to the order of the codes
    // and shows that the failed second call did not shift or repeat a request.
    EXPECT_EQ(process_.codes[i], processtest::RequestText(service->requests[i], 0, "vc_inter_code"));
  }
  // The scheme-level success comes after the whole batch, whereas Shanghai announces it before its
  // result lines. It appears here because at least one call was accepted.
  EXPECT_EQ(std::vector<Event>({Line("S1"),
                                SchemeEvent(kFail, kTitleEntrustInfo, kTextShenzhenEntrustServiceFailed),
                                Line("S3"),
                                SchemeEvent(kOk, kTitleEntrustInfo, kTextEntrustSucceeded)}),
            Events());
  // Two of three calls were accepted, so kStart + 4 is entered twice; the failed call adds
  // nothing. The DEBUG counts follow the same split: three calls are made but two replies are
  // parsed.
  EXPECT_EQ(std::list<int64_t>({kStart, kStart + 4, kStart + 4}), process_.revoke_timer());
  EXPECT_EQ(kStart + 4, process_.last_entrust_time());
  EXPECT_EQ(1, DebugRecords(std::string("CProcessBase::DoSzCombiEntrust ") + kTextShenzhenGetRequests));
  EXPECT_EQ(3, DebugRecords(std::string("CProcessBase::DoSzCombiEntrust ") + kTextShenzhenInvoke));
  EXPECT_EQ(2, DebugRecords(std::string("CProcessBase::DoSzCombiEntrust ") + kTextShenzhenParseReply));
}

TEST_F(ShenzhenOrderTest, BatchInWhichEveryCallFailedIsNotAnnouncedAsASuccess) {
  host_.Script(hostapi::kFunctionShenzhenOrder,
               {RefusedCall(-3), OrderAnswer("error_no", 12, "error_info", "超出限额", {}),
                processtest::EmptyAnswer()});
  EXPECT_EQ(kResultOk, process_.DoSzCombiEntrust());
  EXPECT_EQ(std::vector<Event>(
                {SchemeEvent(kFail, kTitleEntrustInfo, kTextShenzhenEntrustServiceFailed),
                 SchemeEvent(kFail, kTitleEntrustInfo, "委托失败，失败信息：超出限额"),
                 SchemeEvent(kFail, kTitleEntrustInfo, kTextShenzhenEntrustServiceFailed)}),
            Events());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
  // With no accepted call the order time stays at its initial 0, just as the revoke timer stays at
  // the construction time.
  EXPECT_EQ(0, process_.last_entrust_time());
}

TEST_F(ShenzhenOrderTest, EmptyBatchSendsAndAnnouncesNothing) {
  ScriptedService* service = host_.Script(hostapi::kFunctionShenzhenOrder, {Accepted("S1")});
  process_.codes.clear();
  // An empty batch that was built successfully is not a failure, but the closing success event
  // needs an accepted call, so the operator hears nothing.
  EXPECT_EQ(kResultOk, process_.DoSzCombiEntrust());
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(Events().empty());
}

TEST_F(ShenzhenOrderTest, UnbuiltBatchReleasesItsRequestsAndSendsNothing) {
  ScriptedService* service = host_.Script(hostapi::kFunctionShenzhenOrder, {Accepted("S1")});
  // The scripted builder fills the list with its three messages and then reports a result other
  // than success. The operation owns those messages from then on and has to release them before it
  // returns.
  process_.result = kResultNothingToDo;
  EXPECT_EQ(kResultOk, process_.DoSzCombiEntrust());
  process_.result = kResultFailed;
  EXPECT_EQ(kResultFailed, process_.DoSzCombiEntrust());
  process_.result = 9;
  EXPECT_EQ(9, process_.DoSzCombiEntrust());
  EXPECT_TRUE(service->calls.empty());
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(9, host_.ledger().created());  // three requests per attempt, all released
}

TEST_F(ShenzhenOrderTest, WithoutAServiceInterfaceEveryOptionFailsAndTheRequestsAreReleased) {
  // The scripted builder normally has the process's service to create messages with. Giving it the
  // host's service separately lets the requests exist although the process itself has no interface
  // to send them through.
  process_.request_source = host_.service();
  process_.SetHostObjects(nullptr, kHostHandle, &param_);
  EXPECT_EQ(kResultOk, process_.DoSzCombiEntrust());
  const Event failed = SchemeEvent(kFail, kTitleEntrustInfo, kTextShenzhenEntrustServiceFailed);
  EXPECT_EQ(std::vector<Event>({failed, failed, failed}), Events());
  EXPECT_EQ(3u, log_.Find("ERROR", kTextNoHostMessage).size());
  // One message per option was created before the missing interface was noticed, and TearDown
  // checks that all of them are gone again.
  EXPECT_EQ(3, host_.ledger().created());
}

}  // namespace
