// Faults the real library and server cannot be made to show on demand:
// buffers that cannot be had, a call that fails without breaking the
// association.  Every buffer given out is given back on every path.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FaultyTuxedo.h"
#include "LiveServiceFixture.h"
#include "MarketDataLogCheck.h"
#include "marketdata/MarketData.h"
#include "pvlog/LogService.h"

namespace {

const std::map<std::string, std::string> kOptions = {{"10000001", "1"}, {"10000002", "1"}};

class MarketDataFaultTest : public LiveServiceFixture {
 protected:
  void SetUp() override {
    LiveServiceFixture::SetUp();
    if (HasFatalFailure()) return;
    faulty_.reset(new CTuxedoClient(FaultyTuxedo::Wrap(functions_)));
  }
  void TearDown() override {
    EXPECT_EQ(FaultyTuxedo::allocations(), FaultyTuxedo::frees());
    LiveServiceFixture::TearDown();
  }
  int Errors(const std::string& text) const {
    return CountMessages(capture_.messages(), kPVLogLevelError, text);
  }
  int Join() { return faulty_->TuxedoInit(Address(), MdServerProcess::kPassword); }

  std::unique_ptr<CTuxedoClient> faulty_;
};

TEST_F(MarketDataFaultTest, NoTpInitBufferFailsTheJoin) {
  FaultyTuxedo::FailAllocation(1, TPEOS);
  EXPECT_EQ(-1, Join());
  EXPECT_EQ(1, Errors("tpalloc分配TPINIT buffer失败！错误号:7=" + ErrorText(TPEOS)));
  EXPECT_EQ(0u, SleptMs());
}

// The request buffer or the reply buffer: either missing fails the call
// before anything is sent.
TEST_F(MarketDataFaultTest, NoCallBufferFailsTheCall) {
  ASSERT_EQ(0, Join());
  for (int nth = 1; nth <= 2; ++nth) {
    SCOPED_TRACE(nth);
    FaultyTuxedo::FailAllocation(nth, TPEOS);
    const int calls = FaultyTuxedo::calls();
    std::string reply;
    EXPECT_EQ(-1, faulty_->CallService("request", &reply));
    EXPECT_EQ("服务调用函数CallService内部tpalloc error", reply);
    EXPECT_EQ(nth, Errors("CallService service name HQTRAN_BATCH"));
    EXPECT_EQ(nth, Errors("服务调用函数CallService内部tpalloc error"));
    EXPECT_EQ(calls, FaultyTuxedo::calls());
  }
}

TEST_F(MarketDataFaultTest, NoPackingBufferFailsTheRefresh) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  ASSERT_EQ(0, market_data.GetMarketData(kOptions));
  FaultyTuxedo::FailAllocation(1, TPEOS);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_TRUE(market_data.quotes().empty());
  EXPECT_EQ(1, CountMessages(capture_.messages(), kPVLogLevelDebug, "tpalloc failed"));
}

// An error that leaves the association whole is followed by a second call
// at once, without a rejoin; two such failures give up.
TEST_F(MarketDataFaultTest, ATimedOutCallIsMadeOnceMore) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  FaultyTuxedo::FailCalls(1, 1, TPETIME);
  ASSERT_EQ(0, market_data.GetMarketData(kOptions));
  EXPECT_EQ(2u, market_data.quotes().size());
  EXPECT_EQ(2, FaultyTuxedo::calls());
  EXPECT_EQ(0, CountContaining(capture_.messages(), "重新连接"));

  FaultyTuxedo::FailCalls(1, 2, TPETIME);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ(4, FaultyTuxedo::calls());
  EXPECT_EQ(1, Errors("调用服务 HQTRAN_BATCH 失败, tpErrNo=[13], tpErrMsg=[" + ErrorText(TPETIME) +
                      "]\n"));
  EXPECT_EQ(1, Errors("行情服务调用失败，失败代码为:-1"));
}

// TPESYSTEM, a successful rejoin, and the reply of the second call; a
// second TPESYSTEM after the rejoin gives up.
TEST_F(MarketDataFaultTest, ABrokenAssociationIsJoinedOnceBetweenTheCalls) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  FaultyTuxedo::FailCalls(1, 1, TPESYSTEM);
  ASSERT_EQ(0, market_data.GetMarketData(kOptions));
  EXPECT_EQ(2u, market_data.quotes().size());
  EXPECT_EQ(1, CountContaining(capture_.messages(), "tpErrNo=[12], 重新连接"));

  FaultyTuxedo::FailCalls(1, 2, TPEPROTO);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ(4, FaultyTuxedo::calls());
  EXPECT_EQ(1, CountContaining(capture_.messages(), "tpErrNo=[9], 重新连接"));
  EXPECT_EQ(1, Errors("调用服务 HQTRAN_BATCH 失败, tpErrNo=[9], tpErrMsg=[" + ErrorText(TPEPROTO) +
                      "]\n"));
}

// Attempts that each wait out a time-out: no attempt starts once the join's
// budget is spent, so such a join costs its 3 s and one attempt more
// (attempts fail fast everywhere else: ten of them, 50 ms apart).
TEST_F(MarketDataFaultTest, SlowFailingAttemptsEndTheJoinWhenItsBudgetIsSpent) {
  FaultyTuxedo::CostOfAFailure(1000);
  FaultyTuxedo::FailJoins(10, TPESYSTEM);
  std::string failure;
  EXPECT_EQ(-1, faulty_->TuxedoInit(Address(), MdServerProcess::kPassword, &failure));
  EXPECT_EQ(3, FaultyTuxedo::joins());
  EXPECT_EQ(3100u, SleptMs());
  const std::string reported = "Tuxedo初始化失败！错误号:12=" + ErrorText(TPESYSTEM);
  EXPECT_EQ(reported, failure);
  EXPECT_EQ(1, Errors(reported));
  EXPECT_EQ(1, CountMessages(capture_.messages(), kPVLogLevelDebug,
                             "[TuxedoInit]连接Tuxedo应用3次后已用3100毫秒, 不再尝试"));
}

// A call that waited out its whole time-out has spent the call's budget:
// it is not made a second time, and the refresh tells why it failed.
TEST_F(MarketDataFaultTest, ACallThatSpentTheBudgetIsNotMadeAgain) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  FaultyTuxedo::CostOfAFailure(3000);
  FaultyTuxedo::FailCalls(1, 1, TPETIME);  // a second call would succeed
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ(1, FaultyTuxedo::calls());
  EXPECT_EQ(3000u, SleptMs());
  const std::string reported =
      "调用服务 HQTRAN_BATCH 失败, tpErrNo=[13], tpErrMsg=[" + ErrorText(TPETIME) + "]";
  EXPECT_EQ(1, Errors(reported + "\n"));
  EXPECT_EQ(1, CountMessages(capture_.messages(), kPVLogLevelDebug,
                             "[CallService]tpcall失败, tpErrNo=[13], 已用3000毫秒, 不再重试"));
  EXPECT_EQ(reported, market_data.failure());

  // The next refresh that succeeds clears the cause.
  ASSERT_EQ(0, market_data.GetMarketData(kOptions));
  EXPECT_EQ("", market_data.failure());
}

// A broken association found after 1 s: the rejoin has the 2 s left of the
// call's budget, its slow attempts stop there, and the cause names both
// the call's failure and the rejoin's.
TEST_F(MarketDataFaultTest, ARejoinHasWhatIsLeftOfTheCallsBudget) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  FaultyTuxedo::CostOfAFailure(1000);
  FaultyTuxedo::FailCalls(1, 1, TPESYSTEM);
  FaultyTuxedo::FailJoins(10, TPESYSTEM);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ(1, FaultyTuxedo::calls());
  EXPECT_EQ(1 + 2, FaultyTuxedo::joins());
  EXPECT_EQ(1000u + 1000u + 50u + 1000u, SleptMs());
  EXPECT_EQ("调用服务 HQTRAN_BATCH 失败, tpErrNo=[12], tpErrMsg=[" + ErrorText(TPESYSTEM) +
                "]；Tuxedo初始化失败！错误号:12=" + ErrorText(TPESYSTEM),
            market_data.failure());
}

// What the operator is told of a refresh that failed before or after the
// call: the request, the buffers, the reply.
TEST_F(MarketDataFaultTest, EveryFailedRefreshTellsItsCause) {
  ASSERT_EQ(0, Join());
  CMarketData market_data(faulty_.get());
  FaultyTuxedo::FailAllocation(1, TPEOS);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ("tpalloc failed", market_data.failure());
  FaultyTuxedo::FailAllocation(2, TPEOS);
  EXPECT_EQ(-1, market_data.GetMarketData(kOptions));
  EXPECT_EQ("服务调用函数CallService内部tpalloc error", market_data.failure());

  CTuxedoClient no_library(nullptr);
  CMarketData without_client(&no_library);
  EXPECT_EQ(-1, without_client.GetMarketData(kOptions));
  EXPECT_EQ(kTuxedoUnboundCause, without_client.failure());
  std::string failure;
  EXPECT_EQ(-1, no_library.TuxedoInit(Address(), MdServerProcess::kPassword, &failure));
  EXPECT_EQ(kTuxedoUnboundCause, failure);
}

}  // namespace
