// The order interval and the revoke timer of the process base, on a
// manual clock.
#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ProcessTestSupport.h"
#include "platform/clock.h"
#include "process/ProcessBase.h"

namespace {

constexpr int64_t kStart = 1700000000;

// The base with its request operations unused; the clocks are reached
// through the base's own operations.
class TimedProcess final : public CProcessBase {
 public:
  int GetSzCombiEntrustInParam(std::list<hostapi::IMessage*>*) override { return 0; }
  int GetSiCombiEntrustInParam(hostapi::IMessage*) override { return 0; }
  int GetEntrustInParam(hostapi::IMessage*) override { return 0; }
  int InitStrategy() override { return 0; }

  void RecordOrderCall() { AppendRevokeTime(); }
  // Sets the time that JudgeEntrustTimeOut measures from; it leaves the revoke timer to
  // RecordOrderCall.
  void RecordOrderStep() { StampLastEntrustTime(); }
};

class ProcessTimerTest : public ::testing::Test {
 protected:
  // The manual clock is in place before a test body runs, so a process built later takes kStart as
  // its construction time.
  ProcessTimerTest() : clock_(kStart), scoped_(&clock_) {}

  // A process built now and linked to `param_`.
  void Build() {
    // Built on demand rather than in the constructor, so that a test can fill param_ first and
    // choose the clock time at which the revoke timer starts.
    process_.reset(new TimedProcess());
    process_->SetHostObjects(nullptr, 7, &param_);
  }

  // The declaration order matters: scoped_ points to clock_ and process_ is given the address of
  // param_, so each user is destroyed before what it refers to.
  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  BaseParam param_;
  std::unique_ptr<TimedProcess> process_;
};

TEST_F(ProcessTimerTest, ConstructionStartsTheRevokeTimerAndNoOrderTime) {
  Build();
  EXPECT_EQ(std::list<int64_t>({kStart}), process_->revoke_timer());
  EXPECT_EQ(0, process_->last_entrust_time());
  EXPECT_TRUE(process_->reply_keys().empty());
}

struct IntervalCase {
  int interval;
  // The revoke cases reuse this field for the seconds since construction.
  int64_t seconds_since_last_order;
  bool due;
};

void PrintTo(const IntervalCase& c, std::ostream* out) {
  *out << "interval " << c.interval << ", " << c.seconds_since_last_order << " s";
}

class ProcessEntrustIntervalTest : public ProcessTimerTest,
                                   public ::testing::WithParamInterface<IntervalCase> {};

// The interval is inclusive: with 10 seconds set, a difference of 9 is not due, while 10 and 11
// are. Interval 0 is due at once, and so is -5, because a difference of 0 already exceeds it.
TEST_P(ProcessEntrustIntervalTest, DueFromTheIntervalOn) {
  const IntervalCase& c = GetParam();
  param_.iEntrustInterval = c.interval;
  Build();
  process_->RecordOrderStep();
  clock_.AdvanceSeconds(c.seconds_since_last_order);
  EXPECT_EQ(c.due, process_->JudgeEntrustTimeOut());
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ProcessEntrustIntervalTest,
                         ::testing::Values(IntervalCase{0, 0, true},
                                           IntervalCase{10, 10, true},
                                           IntervalCase{10, 9, false},
                                           IntervalCase{10, 11, true},
                                           IntervalCase{10, 0, false},
                                           IntervalCase{-5, 0, true}));

// No order has stamped a time yet, so the last order time is 0 and the difference is the whole
// clock value, 1700000000 seconds, far beyond the 3600 of the interval.
TEST_F(ProcessTimerTest, FirstOrderStepIsDueAtOnce) {
  param_.iEntrustInterval = 3600;
  Build();
  EXPECT_TRUE(process_->JudgeEntrustTimeOut());
}

// Two calls in a row are both due although no time passes between them, and neither leaves a
// record.
TEST_F(ProcessTimerTest, ZeroOrderIntervalWritesNoRecord) {
  param_.iEntrustInterval = 0;
  Build();
  processtest::CapturedLog log;
  EXPECT_TRUE(process_->JudgeEntrustTimeOut());
  EXPECT_TRUE(process_->JudgeEntrustTimeOut());
  EXPECT_TRUE(log.records().empty());
}

TEST_F(ProcessTimerTest, OrderIntervalRecordShowsTheDifference) {
  param_.iEntrustInterval = 10;
  Build();
  process_->RecordOrderStep();
  clock_.AdvanceSeconds(4);
  // The capture starts after the setup, so the single record counted below comes from the
  // judgement alone.
  processtest::CapturedLog log;
  EXPECT_FALSE(process_->JudgeEntrustTimeOut());
  std::vector<processtest::Record> records = log.records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("DEBUG", records[0].level);
  EXPECT_EQ("CProcessBase::JudgeEntrustTimeOut  entrust interval = 10;last time = " +
                std::to_string(kStart) + ";difftime=4",
            records[0].body);
  EXPECT_EQ(".\\ProcessBase.cpp", records[0].source);
}

class ProcessRevokeIntervalTest : public ProcessTimerTest,
                                  public ::testing::WithParamInterface<IntervalCase> {};

// seconds_since_last_order: here the seconds since construction, without
// any order.
TEST_P(ProcessRevokeIntervalTest, DueFromTheIntervalAfterConstruction) {
  const IntervalCase& c = GetParam();
  param_.iRevokeInterval = c.interval;
  Build();
  clock_.AdvanceSeconds(c.seconds_since_last_order);
  EXPECT_EQ(c.due, process_->JudgeRevokeTimeOut());
}

// Zero behaves differently here than for the order interval: it switches the time-out off, even
// after 100000 seconds. A negative interval is not zero, so -1 is due at once with a difference of
// 0.
INSTANTIATE_TEST_SUITE_P(Boundaries, ProcessRevokeIntervalTest,
                         ::testing::Values(IntervalCase{30, 29, false},
                                           IntervalCase{30, 30, true},
                                           IntervalCase{30, 31, true},
                                           IntervalCase{0, 0, false},
                                           IntervalCase{0, 100000, false},
                                           IntervalCase{-1, 0, true}));

// With interval 0 the judgement stops after its first record; the second one, with the first time
// and the difference, appears only for a non-zero interval.
TEST_F(ProcessTimerTest, ZeroRevokeIntervalStillWritesItsFirstRecord) {
  param_.iRevokeInterval = 0;
  Build();
  clock_.AdvanceSeconds(1000);
  processtest::CapturedLog log;
  EXPECT_FALSE(process_->JudgeRevokeTimeOut());
  std::vector<processtest::Record> records = log.records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("CProcessBase::JudgeRevokeTimeOut m_baseParam->iRevokeInterval = 0",
            records[0].body);
}

// Both records are written in a fixed order: the interval first, then the result with the oldest
// entry and the difference, here 1700000030 - 1700000000 = 30.
TEST_F(ProcessTimerTest, RevokeRecordsShowTheOldestEntry) {
  param_.iRevokeInterval = 30;
  Build();
  clock_.AdvanceSeconds(30);
  processtest::CapturedLog log;
  EXPECT_TRUE(process_->JudgeRevokeTimeOut());
  std::vector<processtest::Record> records = log.records();
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("CProcessBase::JudgeRevokeTimeOut m_baseParam->iRevokeInterval = 30",
            records[0].body);
  EXPECT_EQ("CProcessBase::JudgeRevokeTimeOut  isTimeOut = 1;first time = " +
                std::to_string(kStart) + ";difftime=30",
            records[1].body);
}

TEST_F(ProcessTimerTest, RevokeTimerMeasuresFromTheOldestEntry) {
  param_.iRevokeInterval = 30;
  Build();  // [kStart]
  clock_.AdvanceSeconds(20);
  process_->RecordOrderCall();  // [kStart, kStart + 20]
  clock_.AdvanceSeconds(10);    // kStart + 30
  EXPECT_TRUE(process_->JudgeRevokeTimeOut());
  process_->AdvanceRevokeTimer();  // [kStart + 20]
  // The order's entry is now the oldest and only 10 seconds old, so the same clock time that was
  // due before the advance is no longer due.
  EXPECT_FALSE(process_->JudgeRevokeTimeOut());
  clock_.AdvanceSeconds(19);  // 29 seconds after the order
  EXPECT_FALSE(process_->JudgeRevokeTimeOut());
  clock_.AdvanceSeconds(1);
  EXPECT_TRUE(process_->JudgeRevokeTimeOut());
}

TEST_F(ProcessTimerTest, AdvanceRemovesTheOldestAndNeverEmptiesTheTimer) {
  Build();  // [kStart]
  clock_.AdvanceSeconds(5);
  process_->RecordOrderCall();  // [kStart, kStart + 5]
  clock_.AdvanceSeconds(5);
  process_->RecordOrderCall();  // [kStart, kStart + 5, kStart + 10]

  struct Step {
    int64_t advance;
    std::list<int64_t> after;
  };
  const Step steps[] = {
      {0, {kStart + 5, kStart + 10}},
      {1, {kStart + 10}},
      {7, {kStart + 18}},  // would be empty: refilled with the current time
      {3, {kStart + 21}},
  };
  // The steps build on each other. The clock stands at kStart + 10 before the first; the advances
  // 0, 1, 7 and 3 take it to 10, 11, 18 and 21, and the last two steps each replace the only entry
  // with the current time.
  for (const Step& step : steps) {
    clock_.AdvanceSeconds(step.advance);
    process_->AdvanceRevokeTimer();
    EXPECT_EQ(step.after, process_->revoke_timer()) << "at " << clock_.NowSeconds();
  }
}

}  // namespace
