// The gather process: its parameters, the order models and the revoke step
// that neither advances the timer nor passes a cancel result on.
#include <cstdint>
#include <list>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "OrderTestSupport.h"
#include "ProcessTestSupport.h"
#include "common/ResultCodes.h"
#include "eventlog/EventLogMessages.h"
#include "platform/clock.h"
#include "process/GatherProcess.h"

namespace {

constexpr int64_t kStart = 1700000000;

std::string GatherText(int entrustModel) {
  return "<RefrencePrice>2</RefrencePrice><EntrustModel>" + std::to_string(entrustModel) +
         "</EntrustModel><BuyRatio>5</BuyRatio><BuyAmount>10</BuyAmount><BuyDir>1</BuyDir>"
         "<SaleRatio>2.5</SaleRatio><SaleAmount>20</SaleAmount><SaleDir>0</SaleDir>";
}

class GatherProcessTest : public ::testing::Test {
 protected:
  GatherProcessTest() : clock_(kStart), scoped_(&clock_) {}

  void Link(const std::string& market, int entrustModel, int entrustInterval,
            int revokeInterval) {
    param_ = processtest::MakeBaseParam(1, market, entrustInterval, revokeInterval);
    param_.szGatherParam = GatherText(entrustModel);
    process_.SetHostObjects(host_.service(), 9, &param_);
    ASSERT_EQ(kResultOk, process_.InitStrategy());
  }

  void TearDown() override {
    std::string why;
    EXPECT_TRUE(host_.Clean(&why)) << why;
  }

  // Order operations reached: each asks the gather strategy for its
  // request, whose option query fails (no trading database here) and is
  // told to the operator.
  int OrderCalls() const {
    int count = 0;
    for (const processtest::HostEntry& entry : events_.entries()) {
      if (entry.message.find(kTextOptionQueryError) != std::string::npos) ++count;
    }
    return count;
  }

  // Cancel operations reached: the scheme has no combi id, so each one's
  // time-out statement cannot be built and the failed query is told.
  int RevokeCalls(const processtest::CapturedLog& log) const {
    return static_cast<int>(log.Find("ERROR", kTextTimeoutQueryFailed).size());
  }

  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  processtest::HostEventLog events_;
  processtest::TestHost host_;
  BaseParam param_;
  CGatherProcess process_;
};

TEST_F(GatherProcessTest, StartsZeroFilledAndNotOrdered) {
  const GatherParam& param = process_.gather_param();
  EXPECT_EQ(0, param.RefrencePrice);
  EXPECT_EQ(0, param.EntrustModel);
  EXPECT_EQ(0.0, param.BuyRatio);
  EXPECT_EQ(0, param.SaleAmount);
  EXPECT_FALSE(process_.entrusted());
}

TEST_F(GatherProcessTest, InitStrategyReadsTheParametersWithRatiosAsFractions) {
  Link("1", 2, 0, 0);
  const GatherParam& param = process_.gather_param();
  EXPECT_EQ(2, param.RefrencePrice);
  EXPECT_EQ(2, param.EntrustModel);
  EXPECT_DOUBLE_EQ(0.05, param.BuyRatio);
  EXPECT_EQ(10, param.BuyAmount);
  EXPECT_EQ(1, param.BuyDir);
  EXPECT_DOUBLE_EQ(0.025, param.SaleRatio);
  EXPECT_EQ(20, param.SaleAmount);
  EXPECT_EQ(0, param.SaleDir);
}

TEST_F(GatherProcessTest, MissingTagsLeaveZeros) {
  param_ = processtest::MakeBaseParam(1, "1", 0, 0);
  param_.szGatherParam = "<BuyAmount>7</BuyAmount>";
  process_.SetHostObjects(host_.service(), 9, &param_);
  EXPECT_EQ(kResultOk, process_.InitStrategy());
  EXPECT_EQ(7, process_.gather_param().BuyAmount);
  EXPECT_EQ(0, process_.gather_param().EntrustModel);
  EXPECT_EQ(0.0, process_.gather_param().SaleRatio);
}

// A due order step's result is the order operation's: here the failure of
// the gather strategy's option query.
TEST_F(GatherProcessTest, OrderOnceModelOrdersOnTheFirstDueStepOnly) {
  Link("1", kEntrustModelOnce, 0, 0);
  processtest::CapturedLog log;
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_TRUE(process_.entrusted());
  EXPECT_EQ(1, OrderCalls());
  for (int cycle = 0; cycle < 3; ++cycle) {
    clock_.AdvanceSeconds(60);
    EXPECT_EQ(kResultOk, process_.JudgeDoEntrust());
  }
  EXPECT_EQ(1, OrderCalls());
}

TEST_F(GatherProcessTest, EveryIntervalModelOrdersOnEveryCycleAsNothingRecordsTheTime) {
  Link("1", kEntrustModelEveryInterval, 30, 0);
  processtest::CapturedLog log;
  for (int cycle = 0; cycle < 3; ++cycle) {
    EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
    clock_.AdvanceSeconds(1);
  }
  EXPECT_EQ(3, OrderCalls());
  EXPECT_EQ(0, process_.last_entrust_time());
}

TEST_F(GatherProcessTest, OrderOnceWithUnknownMarketFailsEveryDueStepAndStaysUnordered) {
  Link("9", kEntrustModelOnce, 0, 0);
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_EQ(kResultFailed, process_.JudgeDoEntrust());
  EXPECT_FALSE(process_.entrusted());
}

struct ModelCase {
  int entrust_model;
  bool orders;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << "entrust model " << c.entrust_model;
}

class GatherProcessModelTest : public GatherProcessTest,
                               public ::testing::WithParamInterface<ModelCase> {};

TEST_P(GatherProcessModelTest, OnlyModelsOneAndTwoOrder) {
  Link("1", GetParam().entrust_model, 0, -1);
  processtest::CapturedLog log;
  EXPECT_EQ(GetParam().orders ? kResultFailed : kResultOk, process_.JudgeDoEntrust());
  EXPECT_EQ(GetParam().orders, process_.entrusted());
  EXPECT_EQ(GetParam().orders ? 1 : 0, OrderCalls());
  // The revoke step runs whatever the model, and its failure is dropped.
  EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());
  EXPECT_EQ(1, RevokeCalls(log));
}

INSTANTIATE_TEST_SUITE_P(Models, GatherProcessModelTest,
                         ::testing::Values(ModelCase{0, false}, ModelCase{1, true},
                                           ModelCase{2, true}, ModelCase{3, false},
                                           ModelCase{-1, false}));

TEST_F(GatherProcessTest, RevokeStepNeverAdvancesTheTimerSoItStaysDue) {
  Link("2", 0, 0, 30);
  processtest::CapturedLog log;
  clock_.AdvanceSeconds(29);
  EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());
  EXPECT_EQ(0, RevokeCalls(log));
  for (int cycle = 0; cycle < 3; ++cycle) {
    clock_.AdvanceSeconds(1);
    EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());
  }
  // Each pass reached the Shenzhen cancel operation.
  EXPECT_EQ(3, RevokeCalls(log));
  EXPECT_EQ(3u, log.Find("ERROR", kTextShenzhenRevokeParamFailed).size());
  EXPECT_EQ(std::list<int64_t>({kStart}), process_.revoke_timer());
}

TEST_F(GatherProcessTest, DueRevokeStepWithUnknownMarketFails) {
  Link("9", 0, 0, 30);
  EXPECT_EQ(kResultOk, process_.JudgeDoRevoke());  // not due yet
  clock_.AdvanceSeconds(30);
  EXPECT_EQ(kResultFailed, process_.JudgeDoRevoke());
  EXPECT_EQ(kResultFailed, process_.JudgeDoRevoke());
}

// Each request operation forwards to the gather strategy, which was given
// the process's own GatherParam; the strategy's failure is passed up.
TEST_F(GatherProcessTest, RequestOperationsForwardToTheGatherStrategy) {
  Link("1", 1, 0, 0);
  processtest::CapturedLog log;
  std::list<hostapi::IMessage*> requests;
  EXPECT_EQ(kResultFailed, process_.GetEntrustInParam(nullptr));
  EXPECT_EQ(kResultFailed, process_.GetSzCombiEntrustInParam(&requests));
  EXPECT_EQ(kResultFailed, process_.GetSiCombiEntrustInParam(nullptr));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(3, OrderCalls());
  for (const char* trace : {"GetEntrustInParam 获取上交所信息", "深交所委托获取信息",
                            "GetSiCombiEntrustInParam 获取中金所信息"}) {
    std::vector<processtest::Record> built = log.Find("DEBUG", trace);
    ASSERT_EQ(1u, built.size()) << trace;
    EXPECT_EQ(".\\EntrustRequest.cpp", built[0].source);
  }
}

}  // namespace
