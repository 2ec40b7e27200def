// The continue process's cycle: the order step with its first-step rule and
// market dispatch, the revoke step, the strategies' initialisation and the
// request operations' run-strategy checks.  No trading database is set up
// here: a request that reaches a strategy fails at its option query, which
// the strategy tells the operator (the orders themselves are checked end to
// end in tests/strategyplugins/marketmaker/main/).
#include <cstdint>
#include <list>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "OrderTestSupport.h"
#include "ProcessTestSupport.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"
#include "platform/clock.h"
#include "process/ContinueProcess.h"
#include "process/ProcessTexts.h"

namespace {

constexpr int64_t kStart = 1700000000;
constexpr int kHostHandle = 4242;

class ContinueProcessTest : public ::testing::Test {
 protected:
  ContinueProcessTest() : clock_(kStart), scoped_(&clock_) {}

  void Link(const BaseParam& param) {
    param_ = param;
    process_.SetHostObjects(host_service_.service(), kHostHandle, &param_);
    ASSERT_EQ(kResultOk, process_.InitStrategy());
  }

  // The "委托下达" entries the operator has seen.
  int IntervalEntries() const {
    int count = 0;
    for (const processtest::HostEntry& entry : host_.entries()) {
      if (entry.title == kTitleEntrustIssue) {
        EXPECT_EQ(kHostHandle, entry.handle);
        EXPECT_EQ(hostapi::kEventSuccess, entry.type);
        EXPECT_EQ(std::string("方案序号：101，") + kTextEntrustIntervalPassed, entry.message);
        ++count;
      }
    }
    return count;
  }

  // The operator's entries of a strategy whose option query failed.
  int OptionQueryFailures() const {
    int count = 0;
    for (const processtest::HostEntry& entry : host_.entries()) {
      if (entry.message.find(kTextOptionQueryError) != std::string::npos) ++count;
    }
    return count;
  }

  void TearDown() override {
    std::string why;
    EXPECT_TRUE(host_service_.Clean(&why)) << why;
  }

  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  processtest::HostEventLog host_;
  processtest::TestHost host_service_;
  BaseParam param_;
  CContinueProcess process_;
};

// A due order step reaches the Shanghai order operation, whose price
// modifier finds no trading database: the step's result is that failure (no
// order is sent), a step that is not due gives 0.
TEST_F(ContinueProcessTest, FirstDueOrderStepIsNotAnnouncedLaterOnesAre) {
  ASSERT_TRUE(host_.attached());
  Link(processtest::MakeBaseParam(2, "1", 10, 0));
  EXPECT_TRUE(process_.first_step());
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_FALSE(process_.first_step());
  EXPECT_EQ(0, IntervalEntries());

  clock_.AdvanceSeconds(5);  // not due
  EXPECT_EQ(kResultOk, process_.JudgeDoEntrust());
  EXPECT_EQ(0, IntervalEntries());

  clock_.AdvanceSeconds(5);
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_EQ(1, IntervalEntries());
  clock_.AdvanceSeconds(10);
  process_.JudgeDoEntrust();
  EXPECT_EQ(2, IntervalEntries());
}

struct MarketCase {
  const char* market;
  const char* builder_trace;      // the first record of the strategy's request builder
  int record_line;                // the order step's DEBUG record
  const char* record_text;
  const char* revoke_failures;    // events of the cancel operation after the query's
};

void PrintTo(const MarketCase& c, std::ostream* out) { *out << "market " << c.market; }

class ContinueProcessMarketTest : public ContinueProcessTest,
                                  public ::testing::WithParamInterface<MarketCase> {};

// The market's order operation asks the ratio modifier for its request; the
// modifier's option query fails (no database) and tells the operator:
// nothing is sent, the failure is the step's result, and the order time is
// stamped all the same.
TEST_P(ContinueProcessMarketTest, OrderStepReachesTheMarketsOperationAndStampsTheTime) {
  const MarketCase& c = GetParam();
  Link(processtest::MakeBaseParam(3, c.market, 0, -1));
  processtest::CapturedLog log;
  clock_.AdvanceSeconds(7);

  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_EQ(kStart + 7, process_.last_entrust_time());
  std::vector<processtest::Record> built = log.Find("DEBUG", c.builder_trace);
  ASSERT_EQ(1u, built.size());
  EXPECT_EQ(".\\EntrustRequest.cpp", built[0].source);
  EXPECT_EQ(1, OptionQueryFailures());
  std::vector<processtest::Record> done = log.Find("DEBUG", c.record_text);
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ(c.record_line, done[0].line);
  EXPECT_EQ(".\\ContinueProcess.cpp", done[0].source);
  EXPECT_EQ(std::string("CContinueProcess::JudgeDoEntrust ") + c.record_text + "-1",
            done[0].body);
  // Nothing was sent, so the revoke timer holds only the construction time.
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
  EXPECT_EQ(0, host_service_.ledger().created() - host_service_.ledger().destroyed());
}

// The scheme has no combi id, so the market's time-out statement cannot be
// built: the cancel operation reports a failed query and fails, and the
// step passes that up after advancing the timer.
TEST_P(ContinueProcessMarketTest, DueRevokeStepReachesTheMarketsOperationAndAdvances) {
  const MarketCase& c = GetParam();
  Link(processtest::MakeBaseParam(3, c.market, 0, 30));
  clock_.AdvanceSeconds(29);
  EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());
  EXPECT_TRUE(host_.entries().empty());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());

  clock_.AdvanceSeconds(1);
  EXPECT_EQ(kResultFailed, process_.JudgeDoRevoke());
  std::vector<std::string> titles;
  for (const processtest::HostEntry& entry : host_.entries()) titles.push_back(entry.title);
  std::vector<std::string> expected = {kTitleQueryFailed};
  if (c.revoke_failures != nullptr) expected.push_back(c.revoke_failures);
  EXPECT_EQ(expected, titles);
  EXPECT_EQ(std::list<int64_t>({kStart + 30}), process_.revoke_timer());
}

INSTANTIATE_TEST_SUITE_P(
    Markets, ContinueProcessMarketTest,
    ::testing::Values(
        MarketCase{"1", "GetEntrustInParam 获取上交所信息", kLineShanghaiEntrustDone,
                   kTextShanghaiEntrustDone, nullptr},
        MarketCase{"2", "深交所委托获取信息", kLineShenzhenEntrustDone,
                   kTextShenzhenEntrustDone, kTitleRevokeFailed},
        MarketCase{"7", "GetSiCombiEntrustInParam 获取中金所信息", kLineFuturesEntrustDone,
                   kTextFuturesEntrustDone, kTitleRevokeFailed}));

TEST_F(ContinueProcessTest, UnknownMarketFailsTheOrderStepAndKeepsTheOrderTime) {
  Link(processtest::MakeBaseParam(2, "5", 10, -1));
  processtest::CapturedLog log;
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_EQ(0, process_.last_entrust_time());
  // Still due on the next cycle: the order time was not recorded.
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  std::vector<processtest::Record> records = log.Find("DEBUG", kTextUnknownMarket);
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(kLineUnknownMarket, records[0].line);
  EXPECT_EQ(std::string("CContinueProcess::JudgeDoEntrust ") + kTextUnknownMarket + "5",
            records[0].body);
}

TEST_F(ContinueProcessTest, UnknownMarketRevokeStepSucceedsAndStillAdvances) {
  Link(processtest::MakeBaseParam(2, "5", 10, 30));
  clock_.AdvanceSeconds(30);
  EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());
  EXPECT_EQ(std::list<int64_t>({kStart + 30}), process_.revoke_timer());
}

// Which request operation serves which run strategy, and the line of the
// record when it does not.
enum class Request { kShanghai, kShenzhen, kFutures };

struct RequestCase {
  Request request;
  int run_strategy;
  bool served;
  int mismatch_line;
};

void PrintTo(const RequestCase& c, std::ostream* out) {
  const char* names[] = {"Shanghai", "Shenzhen", "futures"};
  *out << names[static_cast<int>(c.request)] << " request, run strategy " << c.run_strategy;
}

class ContinueProcessRequestTest : public ContinueProcessTest,
                                   public ::testing::WithParamInterface<RequestCase> {
 protected:
  int Call(Request request) {
    std::list<hostapi::IMessage*> requests;
    switch (request) {
      case Request::kShanghai: return process_.GetEntrustInParam(nullptr);
      case Request::kShenzhen: return process_.GetSzCombiEntrustInParam(&requests);
      case Request::kFutures: return process_.GetSiCombiEntrustInParam(nullptr);
    }
    return kResultOk;
  }
};

TEST_P(ContinueProcessRequestTest, RunStrategyTheExchangeDoesNotServeFails) {
  const RequestCase& c = GetParam();
  Link(processtest::MakeBaseParam(c.run_strategy, "1", 0, 0));
  processtest::CapturedLog log;
  EXPECT_EQ(kResultFailed, Call(c.request));
  std::vector<processtest::Record> mismatch = log.Find("ERROR", kTextStrategyMismatch);
  if (c.served) {
    // Forwarded: the strategy's builder ran and its option query failed.
    EXPECT_TRUE(mismatch.empty());
    EXPECT_EQ(1, OptionQueryFailures());
  } else {
    EXPECT_EQ(0, OptionQueryFailures());
    ASSERT_EQ(1u, mismatch.size());
    EXPECT_EQ(kTextStrategyMismatch + std::to_string(c.run_strategy), mismatch[0].body);
    EXPECT_EQ(c.mismatch_line, mismatch[0].line);
    EXPECT_EQ(".\\ContinueProcess.cpp", mismatch[0].source);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strategies, ContinueProcessRequestTest,
    ::testing::Values(RequestCase{Request::kShanghai, 2, true, 0},
                      RequestCase{Request::kShanghai, 3, true, 0},
                      RequestCase{Request::kShanghai, 4, false, kLineShanghaiStrategyMismatch},
                      RequestCase{Request::kShanghai, 1, false, kLineShanghaiStrategyMismatch},
                      RequestCase{Request::kShenzhen, 3, true, 0},
                      RequestCase{Request::kShenzhen, 4, false, kLineShenzhenStrategyMismatch},
                      RequestCase{Request::kShenzhen, 0, false, kLineShenzhenStrategyMismatch},
                      RequestCase{Request::kFutures, 4, true, 0},
                      RequestCase{Request::kFutures, 2, true, 0},
                      RequestCase{Request::kFutures, -1, false, kLineFuturesStrategyMismatch}));

// Each strategy reads its own parameter text, whatever the run strategy.
TEST_F(ContinueProcessTest, InitStrategyGivesEachStrategyItsOwnParameters) {
  BaseParam param = processtest::MakeBaseParam(2, "1", 0, 0);
  param.szPriceModifyParam = "<BuyModify>0.002</BuyModify><SaleAmount>3</SaleAmount>";
  param.szRatioModifyParam = "<BuyModify>0.05</BuyModify><SaleAmount>4</SaleAmount>";
  param.szRespRatioModifyParam =
      "<BuyModify>0.1</BuyModify><SaleAmount>5</SaleAmount><PreventExec>1</PreventExec>";
  Link(param);
  EXPECT_DOUBLE_EQ(0.002, process_.price_modify().param().BuyModify);
  EXPECT_EQ(3, process_.price_modify().param().SaleAmount);
  EXPECT_DOUBLE_EQ(0.05, process_.ratio_modify().param().BuyModify);
  EXPECT_EQ(4, process_.ratio_modify().param().SaleAmount);
  EXPECT_DOUBLE_EQ(0.1, process_.resp_ratio_modify().param().BuyModify);
  EXPECT_EQ(5, process_.resp_ratio_modify().param().SaleAmount);
  EXPECT_EQ(1, process_.resp_ratio_modify().param().PreventExec);
  EXPECT_EQ(0, process_.price_modify().param().PreventExec);
}

}  // namespace
