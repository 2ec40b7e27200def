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

}  // namespace
