// Rolling of the log file by size and by day, driven by a manual clock.
#include "log/LogFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "platform/clock.h"

namespace {

using logtest::FileSize;
using logtest::ReadFile;
using logtest::ScratchDir;
using logtest::ScopedTimeZone;

// 1000-byte records, each ending in a line feed.
const int kRecordSize = 1000;
// Records that bring a file to 262000 bytes; the next one crosses 262144.
const int kRecordsBelowRollSize = 262;

class LogFileRollTest : public testing::Test {
 protected:
  LogFileRollTest()
      : zone_("CST-8"),
        clock_(logtest::kSampleTime),
        use_clock_(&clock_),
        record_(kRecordSize - 1, 'r') {
    record_ += '\n';
  }

  void AppendRecords(LogFile* file, int count) {
    for (int i = 0; i < count; ++i) file->Append(record_.data(), kRecordSize);
  }

  ScopedTimeZone zone_;
  platform::ManualClock clock_;
  platform::ScopedClock use_clock_;
  ScratchDir dir_;
  std::string record_;
};

TEST_F(LogFileRollTest, CrossingRecordStaysWholeInOldFile) {
  LogFile file(dir_.Join("app"));
  std::string first = file.current_file_name();
  AppendRecords(&file, kRecordsBelowRollSize);
  clock_.AdvanceSeconds(1);
  AppendRecords(&file, 1);  // crosses 262144 and rolls
  std::string second = file.current_file_name();
  ASSERT_NE(first, second);
  EXPECT_EQ(LogFile::MakeFileName(dir_.Join("app"), logtest::kSampleTime + 1),
            second);
  EXPECT_EQ(263000, FileSize(first));
  file.Append("next\n", 5);
  file.Flush();
  EXPECT_EQ("next\n", ReadFile(second));
  EXPECT_EQ(2u, dir_.Files().size());
}

TEST_F(LogFileRollTest, RollInTheSameSecondKeepsTheCurrentFile) {
  LogFile file(dir_.Join("app"));
  std::string first = file.current_file_name();
  AppendRecords(&file, kRecordsBelowRollSize + 1);  // crosses, same second
  AppendRecords(&file, 2);                          // tried again, in vain
  EXPECT_EQ(first, file.current_file_name());
  EXPECT_EQ(265000u, file.written_bytes());
  clock_.AdvanceSeconds(1);
  AppendRecords(&file, 1);  // still written here, then the roll succeeds
  EXPECT_EQ(266000, FileSize(first));
  EXPECT_NE(first, file.current_file_name());
  EXPECT_EQ(0u, file.written_bytes());
}

TEST_F(LogFileRollTest, DayRollsOnlyAtTheTimeCheckAfterUtcMidnight) {
  // 23:59:00 UTC of the sample day.
  const int64_t before_midnight = logtest::kSampleDayStart + 86400 - 60;
  clock_.SetSeconds(before_midnight);
  LogFile file(dir_.Join("app"));
  std::string first = file.current_file_name();
  file.Append("a\n", 2);
  clock_.SetSeconds(before_midnight + 120);  // 00:01:00 UTC, the next day
  // Appends 2 to 1025 raise the counter to 1025 and do not look at time.
  for (int i = 1; i <= LogFile::kCheckEveryAppends; ++i) file.Append("b\n", 2);
  EXPECT_EQ(first, file.current_file_name());
  EXPECT_EQ(1u, dir_.Files().size());
  file.Append("c\n", 2);  // the time check: new day
  EXPECT_NE(first, file.current_file_name());
  EXPECT_EQ(2 * (LogFile::kCheckEveryAppends + 2), FileSize(first));
  EXPECT_EQ(2u, dir_.Files().size());
}

TEST_F(LogFileRollTest, LocalMidnightDoesNotRoll) {
  // In CST-8 local midnight is 16:00 UTC, within one UTC day.
  const int64_t local_evening = logtest::kSampleDayStart + 16 * 3600 - 60;
  clock_.SetSeconds(local_evening);
  LogFile file(dir_.Join("app"));
  std::string first = file.current_file_name();
  clock_.SetSeconds(local_evening + 120);
  for (int i = 0; i < 3 * (LogFile::kCheckEveryAppends + 1); ++i) {
    file.Append("x\n", 2);
  }
  EXPECT_EQ(first, file.current_file_name());
  EXPECT_EQ(1u, dir_.Files().size());
}

}  // namespace
