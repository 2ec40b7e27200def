// What the operator hears of a scheme's market data: the start of an
// outage at once, repetitions after 1, 2, 4, 8 minutes and then every 15
// minutes while it lasts, its end with its length; nothing while the feed
// is healthy.  Through the watch alone, and through a strategy's refreshes
// with the event log captured.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StrategyFixture.h"
#include "eventlog/EventLogMessages.h"
#include "platform/clock.h"
#include "strategy/MarketDataWatch.h"

namespace strategytest {
namespace {

constexpr std::uint32_t kSecond = 1000;

struct Step {
  std::uint32_t at_seconds;  // since the first failure
  bool ok;
  MarketDataNotice::Kind told;
  std::uint32_t outage_seconds;
};

// A long outage from a start near the end of the tick count's range, so
// that it wraps on the way.
TEST(MarketDataWatchTest, ToldAtOnceThenAtDoublingIntervalsUpToFifteenMinutesThenItsEnd) {
  const std::uint32_t start = 0xFFFFFFFFu - 30 * kSecond;
  const std::vector<Step> steps = {
      {0, false, MarketDataNotice::kFailing, 0},
      {1, false, MarketDataNotice::kNone, 0},
      {59, false, MarketDataNotice::kNone, 0},
      {60, false, MarketDataNotice::kStillFailing, 60},
      {179, false, MarketDataNotice::kNone, 0},
      {180, false, MarketDataNotice::kStillFailing, 180},
      {420, false, MarketDataNotice::kStillFailing, 420},
      {899, false, MarketDataNotice::kNone, 0},
      {900, false, MarketDataNotice::kStillFailing, 900},
      {1800, false, MarketDataNotice::kStillFailing, 1800},
      {2699, false, MarketDataNotice::kNone, 0},
      {2700, false, MarketDataNotice::kStillFailing, 2700},
      {3600, false, MarketDataNotice::kStillFailing, 3600},
      {3601, true, MarketDataNotice::kBack, 3601},
      {3602, true, MarketDataNotice::kNone, 0},
  };
  CMarketDataWatch watch;
  EXPECT_EQ(MarketDataNotice::kNone, watch.Succeeded(start - kSecond).kind);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at_seconds);
    const std::uint32_t now = start + step.at_seconds * kSecond;
    const std::string cause = "cause at " + std::to_string(step.at_seconds);
    const MarketDataNotice notice = step.ok ? watch.Succeeded(now) : watch.Failed(cause, now);
    EXPECT_EQ(step.told, notice.kind);
    EXPECT_EQ(step.outage_seconds, notice.outageSeconds);
    const bool failing = step.told == MarketDataNotice::kFailing ||
                         step.told == MarketDataNotice::kStillFailing;
    EXPECT_EQ(failing ? cause : std::string(), notice.cause);
    EXPECT_EQ(!step.ok, watch.failing());
  }
}

// A new outage after a return starts over: told at once, first repeat a
// minute later.
TEST(MarketDataWatchTest, AnOutageAfterAReturnStartsOver) {
  CMarketDataWatch watch;
  EXPECT_EQ(MarketDataNotice::kFailing, watch.Failed("a", 0).kind);
  EXPECT_EQ(MarketDataNotice::kStillFailing, watch.Failed("a", 60 * kSecond).kind);
  EXPECT_EQ(MarketDataNotice::kBack, watch.Succeeded(100 * kSecond).kind);
  EXPECT_EQ(MarketDataNotice::kFailing, watch.Failed("b", 101 * kSecond).kind);
  EXPECT_EQ(MarketDataNotice::kNone, watch.Failed("b", 160 * kSecond).kind);
  const MarketDataNotice repeat = watch.Failed("b", 161 * kSecond);
  EXPECT_EQ(MarketDataNotice::kStillFailing, repeat.kind);
  EXPECT_EQ(60u, repeat.outageSeconds);
}

// Failing already told (a join that failed at the start): no second
// "started failing", but the repetitions and the return.
TEST(MarketDataWatchTest, AMarkedOutageIsRepeatedAndEndedButNotToldAgain) {
  CMarketDataWatch watch;
  watch.MarkFailing(5 * kSecond);
  EXPECT_TRUE(watch.failing());
  EXPECT_EQ(MarketDataNotice::kNone, watch.Failed("x", 6 * kSecond).kind);
  EXPECT_EQ(MarketDataNotice::kStillFailing, watch.Failed("x", 65 * kSecond).kind);
  const MarketDataNotice back = watch.Succeeded(70 * kSecond);
  EXPECT_EQ(MarketDataNotice::kBack, back.kind);
  EXPECT_EQ(65u, back.outageSeconds);
}

class MarketDataReportTest : public StrategyFixture {
 protected:
  void SetUp() override {
    StrategyFixture::SetUp();
    AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.01));
    param_.szSchemaId = "17";
  }
  // The entries of the event log as "type title / message".
  std::vector<std::string> Entries() const {
    std::vector<std::string> lines;
    for (const HostEntry& entry : capture_.entries()) {
      EXPECT_EQ(kHostHandle, entry.handle);
      lines.push_back(std::string(1, entry.type) + " " + entry.title + " / " + entry.message);
    }
    return lines;
  }
  platform::ManualClock clock_;
  platform::ScopedClock clock_guard_{&clock_};
};

const char kCause[] =
    "调用服务 HQTRAN_BATCH 失败, tpErrNo=[12], tpErrMsg=[TPESYSTEM - internal system error]";
const char kLaterCause[] = "Tuxedo初始化失败！错误号:8=TPEPERM - bad permissions";

// A healthy feed tells nothing; an outage of 200 s seen at every one-second
// cycle tells its start, two repetitions (the second with the cause of the
// moment) and its end, each with the scheme's id.
TEST_F(MarketDataReportTest, AnOutageSeenEveryCycleIsToldAtItsStartTwiceMoreAndAtItsEnd) {
  for (int cycle = 0; cycle < 5; ++cycle) {
    EXPECT_EQ(0, strategy_.LoadMarketData());
    clock_.AdvanceSeconds(1);
  }
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(0, capture_.RecordsWith("行情读取"));

  quotes_.refresh_result = -1;
  quotes_.failure_cause = kCause;
  for (int cycle = 0; cycle < 200; ++cycle) {
    if (cycle == 100) quotes_.failure_cause = kLaterCause;
    EXPECT_EQ(-1, strategy_.LoadMarketData());
    clock_.AdvanceSeconds(1);
  }
  quotes_.refresh_result = 0;
  EXPECT_EQ(0, strategy_.LoadMarketData());
  EXPECT_EQ(0, strategy_.LoadMarketData());

  const std::vector<std::string> expected = {
      std::string("3 行情读取失败 / 方案序号：17，行情读取失败，失败原因：") + kCause,
      std::string("3 行情读取失败 / 方案序号：17，行情读取仍然失败，已持续60秒，失败原因：") +
          kCause,
      std::string("3 行情读取失败 / 方案序号：17，行情读取仍然失败，已持续180秒，失败原因：") +
          kLaterCause,
      "1 行情读取恢复 / 方案序号：17，行情读取恢复正常，中断200秒",
  };
  EXPECT_EQ(expected, Entries());
  // The failure entries are mirrored as ERROR records.
  EXPECT_EQ(3, capture_.RecordsWith("ERROR"));
}

// The join of the scheme's start failed and was told: the first failing
// refreshes tell nothing new, the first good one tells the return.
TEST_F(MarketDataReportTest, AnOutageMarkedAtTheStartIsNotToldAgainButItsEndIs) {
  strategy_.MarkMarketDataFailing();
  quotes_.refresh_result = -1;
  quotes_.failure_cause = kCause;
  for (int cycle = 0; cycle < 10; ++cycle) {
    EXPECT_EQ(-1, strategy_.LoadMarketData());
    clock_.AdvanceSeconds(1);
  }
  EXPECT_TRUE(Entries().empty());
  quotes_.refresh_result = 0;
  EXPECT_EQ(0, strategy_.LoadMarketData());
  EXPECT_EQ(std::vector<std::string>{"1 行情读取恢复 / 方案序号：17，行情读取恢复正常，中断10秒"},
            Entries());
}

// A scheme without options to quote (no pending quote request) asks for
// no quote: whatever that refresh gives, it neither starts nor ends an
// outage.
TEST_F(MarketDataReportTest, ARefreshOfNoOptionIsNotWatched) {
  strategy_.option_info().clear();
  strategy_.report_market().clear();
  quotes_.refresh_result = -1;
  EXPECT_EQ(-1, strategy_.LoadMarketData());
  EXPECT_TRUE(Entries().empty());

  AddOption(MakeOption("O1", "(", "1", "1", 2.5, 3.0, 0.01));
  EXPECT_EQ(-1, strategy_.LoadMarketData());
  ASSERT_EQ(1u, Entries().size());
  strategy_.report_market().clear();
  quotes_.refresh_result = 0;
  EXPECT_EQ(0, strategy_.LoadMarketData());
  EXPECT_EQ(1u, Entries().size());
}

}  // namespace
}  // namespace strategytest
