// The real plug-in, loaded by the host stand-in's parts, through market-data
// outages of the real server on loopback: stopped, replaced by a listener
// that accepts and never answers, restarted, restarted with another
// password, answering later than the client waits.  The operator's event log
// tells each scheme's outage once when it starts, nothing more while it
// lasts (its repetitions come a minute later, beyond these runs; the
// strategy tests show them on a manual clock) and its end once; a Tuxedo
// join that fails at a scheme's start is told at the start.  No cycle stalls
// the host beyond the join's and the call's bounds.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DayPluginTest.h"
#include "net/Socket.h"
#include "platform/environment.h"

namespace plugintest {
namespace {

const char kDayStartText[] =
    "5,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";

// The price modifier at the best bid and ask, opening, no guards.
const char kQuoteAtTheBest[] =
    "<BuyRefrence>1</BuyRefrence><BuyModify>0</BuyModify><BuyAmount>1</BuyAmount>"
    "<BuyDir>1</BuyDir><SaleRefrence>1</SaleRefrence><SaleModify>0</SaleModify>"
    "<SaleAmount>1</SaleAmount><SaleDir>1</SaleDir><PreventArbitrage>0</PreventArbitrage>"
    "<PreventExec>0</PreventExec>";

// The variable holding the password of a server the plug-in does not know.
const char kOtherPasswordVariable[] = "VEXA_OUTAGE_TEST_OTHER_PASSWORD";
const char kOtherPassword[] = "Not-The-Desk-Secret-7";

// Bounds of one cycle, in milliseconds: the join's budget (3 s) and one
// more 1 s attempt of the client, or one 3 s call; the rest is room for a
// loaded machine.
constexpr long long kJoinBoundMs = 3000 + 1000;
constexpr long long kCallBoundMs = 3000;
constexpr long long kSlackMs = 2500;

// A scheme of run strategy 2 ordering every cycle: the Shanghai one or the
// financial futures one of the demo day.
struct Scheme {
  int id;
  const char* account;  // stockholder|seat|market|call tick|put tick
  int combi;
};
const Scheme kShanghai{102, "A100000001|10001|1|0.0001|0.0001", 1001};
const Scheme kFutures{702, "00100001|0001|7|0.2|0.2", 1007};

int HostHandle(const Scheme& s) { return 8000 + s.id; }

class PluginMarketDataOutageTest : public DayPluginTest {
 protected:
  void SetUp() override {
    DayPluginTest::SetUp();
    platform::WriteEnvironmentVariable(kOtherPasswordVariable, kOtherPassword);
  }

  void TearDown() override {
    DayPluginTest::TearDown();
    // The next test finds the server as the day set it up.
    day_->StopMarketData();
    EXPECT_TRUE(day_->StartMarketData());
  }

  void* Start(const Scheme& s) {
    TaskSpec task;
    task.handle = HostHandle(s);
    task.scheme_id = s.id;
    task.task_name = "M" + std::to_string(s.id);
    const std::string basic = std::string("2|0|3600|1|") + s.account + "|1|11|" +
                              std::to_string(s.combi);
    task.document = ParameterDocument(std::to_string(s.id), std::to_string(s.combi), basic,
                                      {{"PriceModify", kQuoteAtTheBest}});
    return StartDayScheme(task, kDayStartText);
  }

  // One cycle; returns how long it took.
  long long Cycle(void* handle) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - start)
        .count();
  }

  // The scheme's market-data entries so far, "type title / message".
  std::vector<std::string> MarketDataEntries(const Scheme& s) const {
    const std::string prefix = "方案序号：" + std::to_string(s.id) + "，";
    std::vector<std::string> lines;
    for (const EventEntry& entry : host_->events()) {
      if (entry.handle != HostHandle(s) || entry.message.compare(0, prefix.size(), prefix) != 0)
        continue;
      if (entry.title == "行情读取失败" || entry.title == "行情读取恢复") {
        lines.push_back(std::string(1, entry.type) + " " + entry.title + " / " +
                        entry.message.substr(prefix.size()));
      }
    }
    return lines;
  }

};

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

const char kFailing[] = "3 行情读取失败 / 行情读取失败，失败原因：";
const char kBack[] = "1 行情读取恢复 / 行情读取恢复正常，中断";
const char kSystemError[] = "TPESYSTEM - internal system error";
const char kBadPermissions[] = "TPEPERM - bad permissions";

// Stopped, then accepting and never answering, then restarted: one entry
// when it starts failing (the client's cause: the call, then the rejoin),
// none while it goes on, one when it is back, and the orders stop and
// resume with it.
TEST_F(PluginMarketDataOutageTest, StoppedThenSilentThenRestartedServerIsToldOnceEachWay) {
  void* handle = Start(kShanghai);
  ASSERT_NE(nullptr, handle);
  for (int cycle = 0; cycle < 2; ++cycle) {
    const int before = day_->LastEntrustSerial();
    Cycle(handle);
    EXPECT_GT(day_->LastEntrustSerial(), before);
  }
  EXPECT_TRUE(MarketDataEntries(kShanghai).empty());

  day_->StopMarketData();
  const int stopped_at = day_->LastEntrustSerial();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    // Refused connections fail fast: ten join attempts 50 ms apart.
    EXPECT_LT(Cycle(handle), 450 + kSlackMs);
  }
  EXPECT_EQ(stopped_at, day_->LastEntrustSerial());
  std::vector<std::string> told = MarketDataEntries(kShanghai);
  ASSERT_EQ(1u, told.size());
  EXPECT_TRUE(StartsWith(told[0], std::string(kFailing) +
                                      "调用服务 HQTRAN_BATCH 失败, tpErrNo=[")) << told[0];
  EXPECT_NE(std::string::npos,
            told[0].find(std::string("；Tuxedo初始化失败！错误号:12=") + kSystemError))
      << told[0];

  {
    wtuxnet::Socket silent;
    int port = 0;
    std::string error;
    ASSERT_TRUE(wtuxnet::ListenTcp("127.0.0.1", day_->market_data_port(), &silent, &port, &error))
        << error;
    const long long spent = Cycle(handle);
    EXPECT_GE(spent, 3000);
    EXPECT_LT(spent, kJoinBoundMs + kSlackMs);
  }
  EXPECT_EQ(1u, MarketDataEntries(kShanghai).size());
  EXPECT_EQ(stopped_at, day_->LastEntrustSerial());

  ASSERT_TRUE(day_->StartMarketData());
  Cycle(handle);
  EXPECT_GT(day_->LastEntrustSerial(), stopped_at);
  told = MarketDataEntries(kShanghai);
  ASSERT_EQ(2u, told.size());
  EXPECT_TRUE(StartsWith(told[1], kBack)) << told[1];
  Cycle(handle);
  EXPECT_EQ(2u, MarketDataEntries(kShanghai).size());
}

// A server that no longer takes the desk's password: a scheme started then
// is told its failed join at the start, and nothing more until its market
// data is back; a scheme already running is told its outage once, with
// the refusal as its cause.
TEST_F(PluginMarketDataOutageTest, AWrongPasswordIsToldAtTheStartAndInTheCycles) {
  void* running = Start(kShanghai);
  ASSERT_NE(nullptr, running);
  Cycle(running);
  EXPECT_TRUE(MarketDataEntries(kShanghai).empty());

  day_->StopMarketData();
  ASSERT_TRUE(day_->StartMarketData({"--password-env", kOtherPasswordVariable}));
  void* started = Start(kFutures);
  ASSERT_NE(nullptr, started);
  const std::string refused = std::string("Tuxedo初始化失败！错误号:8=") + kBadPermissions;
  EXPECT_EQ(std::vector<std::string>{"3 行情读取失败 / 方案启动时连接行情服务失败，失败原因：" +
                                     refused},
            MarketDataEntries(kFutures));
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_LT(Cycle(started), 450 + kSlackMs);
    EXPECT_LT(Cycle(running), 450 + kSlackMs);
  }
  EXPECT_EQ(1u, MarketDataEntries(kFutures).size());
  const std::vector<std::string> told = MarketDataEntries(kShanghai);
  ASSERT_EQ(1u, told.size());
  EXPECT_TRUE(StartsWith(told[0], kFailing)) << told[0];
  EXPECT_NE(std::string::npos, told[0].find("；" + refused)) << told[0];

  day_->StopMarketData();
  ASSERT_TRUE(day_->StartMarketData());
  Cycle(started);
  Cycle(running);
  for (const Scheme* s : {&kFutures, &kShanghai}) {
    const std::vector<std::string> now = MarketDataEntries(*s);
    ASSERT_EQ(2u, now.size());
    EXPECT_TRUE(StartsWith(now[1], kBack)) << now[1];
  }
}

// A server that takes longer to answer than the client waits (3 s by
// default): the call times out once and is not made again, so the cycle
// costs one call time-out; the outage is told with the time-out as its
// cause.
TEST_F(PluginMarketDataOutageTest, AServerThatAnswersTooLateCostsACycleOneCallTimeOut) {
  void* handle = Start(kShanghai);
  ASSERT_NE(nullptr, handle);
  Cycle(handle);
  day_->StopMarketData();
  ASSERT_TRUE(day_->StartMarketData({"--delay-ms", "4500"}));
  std::string saved;
  const bool had = platform::ReadEnvironmentVariable("WTUX_TIMEOUT_MS", &saved);
  platform::RemoveEnvironmentVariable("WTUX_TIMEOUT_MS");
  // The first call meets the broken association and joins again at once;
  // the second waits out the call's time-out.  The next cycle's one call
  // waits it out and, the budget spent, is not repeated.
  Cycle(handle);
  const long long spent = Cycle(handle);
  if (had) platform::WriteEnvironmentVariable("WTUX_TIMEOUT_MS", saved);
  EXPECT_GE(spent, kCallBoundMs);
  EXPECT_LT(spent, kCallBoundMs + kSlackMs);
  const std::vector<std::string> told = MarketDataEntries(kShanghai);
  ASSERT_EQ(1u, told.size());
  EXPECT_EQ(std::string(kFailing) +
                "调用服务 HQTRAN_BATCH 失败, tpErrNo=[13], tpErrMsg=[TPETIME - timeout occured]",
            told[0]);
}

}  // namespace
}  // namespace plugintest
