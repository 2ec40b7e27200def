// The host's session in this process, on the injected clock: the period
// between cycles and the stop check, without sleeping.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/HostConfig.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "program/BuiltInServices.h"
#include "program/CycleRecord.h"
#include "program/HostExitCodes.h"
#include "program/HostSession.h"
#include "HostTestFiles.h"

namespace {

class HostSessionTest : public ::testing::Test {
 protected:
  HostSessionTest() : scoped_clock_(&clock_) {}

  void SetUp() override {
    previous_dir_ = platform::GetCurrentDirectoryPath();
    // The fixture plug-in writes its trace into the current directory.
    ASSERT_TRUE(platform::SetCurrentDirectoryPath(host_test::MakeScratchDir()));
    config_.file = "session.ini";
    config_.plugin_path = HOST_FIXTURE_PATH;
    config_.threads = host::ThreadMode::kSingle;
    host::SchemeConfig scheme;
    scheme.task_name = "T1";
    scheme.handle = 7;
    scheme.scheme_id = 70;
    scheme.parameter_document = "<r/>";
    config_.schemes.push_back(scheme);
  }

  // The working directory belongs to the whole process, so it is put back for whatever test runs
  // next.
  void TearDown() override { platform::SetCurrentDirectoryPath(previous_dir_); }

  int RunSession(std::function<bool()> stop_check = nullptr,
                 host::CycleRecord* record = nullptr) {
    host::HostSession session(config_, "UTF-8",
                              [this](const std::string& line) { terminal_ += line; });
    host::RegisterBuiltInServices(config_, session.tasks(), session.services());
    if (stop_check) session.SetStopCheck(stop_check);
    session.SetCycleRecord(record);
    std::string error;
    int status = session.Run(&error);
    EXPECT_EQ("", error);
    return status;
  }

  // The leading newline ties a match to the start of a line, and the trailing space keeps
  // handle=70 from counting as handle=7. A missing trace file reads as empty and gives 0.
  std::size_t RunCount() {
    std::string trace = host_test::ReadFile("fixture-trace.txt");
    std::size_t count = 0;
    for (std::size_t at = trace.find("\nRun handle=7 "); at != std::string::npos;
         at = trace.find("\nRun handle=7 ", at + 1)) {
      ++count;
    }
    return count;
  }

  // Declared before scoped_clock_, which holds its address and so must be destroyed first.
  platform::ManualClock clock_;
  platform::ScopedClock scoped_clock_;
  std::string previous_dir_;
  host::HostConfig config_;
  std::string terminal_;
};

TEST_F(HostSessionTest, WaitsOnePeriodBetweenTwoCycles) {
  config_.cycles = 3;
  config_.period_ms = 250;
  uint32_t start = clock_.TickCount();
  EXPECT_EQ(host::kExitOk, RunSession());
  EXPECT_EQ(3u, RunCount());
  // Three cycles have two gaps between them: 2 * 250 = 500.
  EXPECT_EQ(500u, clock_.TickCount() - start);  // none after the last cycle
}

TEST_F(HostSessionTest, StopCheckEndsARunWithoutACycleLimit) {
  config_.cycles = 0;
  config_.period_ms = 1000;
  uint32_t start = clock_.TickCount();
  // Unsigned subtraction gives the right elapsed time even if the tick count wraps.
  auto stop_after = [this, start] { return clock_.TickCount() - start >= 2500; };
  EXPECT_EQ(host::kExitOk, RunSession(stop_after));
  // Cycles start at 0, 1000 and 2000 ms; the check turns true at 2500, during the third wait.
  EXPECT_EQ(3u, RunCount());
  // The stop is seen within one sleep slice of the host.
  EXPECT_EQ(2500u, clock_.TickCount() - start);
  EXPECT_NE(std::string::npos, terminal_.find("task T1 (handle 7) stopped")) << terminal_;
}

TEST_F(HostSessionTest, SecondSessionInOneProcessAttachesAgain) {
  config_.cycles = 1;
  config_.period_ms = 0;
  EXPECT_EQ(host::kExitOk, RunSession());
  EXPECT_EQ(host::kExitOk, RunSession());
  // Both sessions run in the same scratch folder, so one trace holds a cycle from each.
  EXPECT_EQ(2u, RunCount());
}

TEST_F(HostSessionTest, CycleRecordHasOneLinePerCycleOnTheHostsClock) {
  config_.cycles = 3;
  config_.period_ms = 250;
  const int64_t start = clock_.NowMicros();
  host::CycleRecord record;
  std::string error;
  ASSERT_TRUE(record.Open("cycles.txt", &error)) << error;
  EXPECT_EQ(host::kExitOk, RunSession(nullptr, &record));
  // The manual clock stands still during Run: each cycle starts and ends at
  // the same instant, one period after the one before.
  EXPECT_EQ(host::CycleRecord::Line(7, 1, start, start) +
                host::CycleRecord::Line(7, 2, start + 250000, start + 250000) +
                host::CycleRecord::Line(7, 3, start + 500000, start + 500000),
            host_test::ReadFile("cycles.txt"));
  EXPECT_EQ("7 2 " + std::to_string(start + 250000) + " " + std::to_string(start + 250000) + "\n",
            host::CycleRecord::Line(7, 2, start + 250000, start + 250000));
}

TEST(CycleRecordTest, FolderThatDoesNotExistIsRefusedWithItsName) {
  host::CycleRecord record;
  std::string error;
  EXPECT_FALSE(record.Open("/nonexistent-folder/cycles.txt", &error));
  EXPECT_NE(std::string::npos, error.find("/nonexistent-folder/cycles.txt")) << error;
  EXPECT_FALSE(record.is_open());
}

}  // namespace
