/*
 * Exercises LogFile and its inner File on real files in a scratch folder, with time moved by hand
 * so that names, retries and flushes fall on known seconds. A record passed to Append waits in a
 * buffer until a flush, a time check or destruction writes it out, so tests compare the size on
 * disk with the count of bytes taken. The failure tests take away the folder, the space or a
 * usable base name, then check which records survive and what standard error is told. Standard
 * error is captured before the step that fails and read back after it.
 */
#include "log/LogFile.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FileModes.h"
#include "LogTestSupport.h"
#include "ScopedWriteLimit.h"
#include "platform/clock.h"

namespace {

using logtest::FileSize;
using logtest::ReadFile;
using logtest::ScratchDir;
using logtest::ScopedTimeZone;

class LogFileTest : public testing::Test {
 protected:
  LogFileTest()
      : zone_("CST-8"), clock_(logtest::kSampleTime), use_clock_(&clock_) {}

  std::string Pid() const { return std::to_string(::getpid()); }

  ScopedTimeZone zone_;
  platform::ManualClock clock_;
  // Holds the address of clock_, so it must stay declared after it: members are built in this
  // order and destroyed in reverse, which ends the use of the clock before the clock goes.
  platform::ScopedClock use_clock_;
  ScratchDir dir_;
};

TEST_F(LogFileTest, FileNameCarriesLocalTimeAndProcessId) {
  EXPECT_EQ("./log/CVexaMakeMarket.20240105-093015." + Pid() + ".log",
            LogFile::MakeFileName("./log/CVexaMakeMarket",
                                  logtest::kSampleTime));
  // 57599 seconds is 15:59:59 UTC, which is 23:59:59 in CST-8, the last second of the local day.
  // One second more would put 20240106 in the name.
  EXPECT_EQ("x.20240105-235959." + Pid() + ".log",
            LogFile::MakeFileName("x", logtest::kSampleDayStart + 57599));
}

TEST_F(LogFileTest, ConstructionOpensTheFirstFile) {
  std::string base = dir_.Join("app");
  LogFile file(base);
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(LogFile::MakeFileName(base, logtest::kSampleTime),
            file.current_file_name());
  ASSERT_EQ(1u, dir_.Files().size());
  EXPECT_EQ(file.current_file_name(), dir_.Files()[0]);
  EXPECT_EQ(0, file.lock_owner());
}

TEST_F(LogFileTest, AppendsAreBufferedUntilFlushed) {
  LogFile file(dir_.Join("app"));
  file.Append("one\n", 4);
  file.Append("two\n", 4);
  // The count of written bytes covers what Append accepted, not what is on disk: 8 bytes are
  // counted while the file is still empty.
  EXPECT_EQ(0, FileSize(file.current_file_name()));
  EXPECT_EQ(8u, file.written_bytes());
  file.Flush();
  EXPECT_EQ("one\ntwo\n", ReadFile(file.current_file_name()));
}

TEST_F(LogFileTest, ExistingFileIsAppendedTo) {
  std::string base = dir_.Join("app");
  {
    // Nothing flushes this record explicitly, so the end of the scope must write it out before the
    // second object opens the file. The clock stands still, which gives both objects the same
    // name; truncating on open would lose "a\n".
    LogFile first(base);
    first.Append("a\n", 2);
  }
  LogFile second(base);
  second.Append("b\n", 2);
  second.Flush();
  EXPECT_EQ("a\nb\n", ReadFile(second.current_file_name()));
}

TEST_F(LogFileTest, FlushIntervalCheckedAtTheTimeCheck) {
  // Three seconds after opening is too early for a flush, four is enough.
  const struct {
    int advance_seconds;
    bool flushed;
  } cases[] = {{3, false}, {4, true}};
  for (const auto& c : cases) {
    ScratchDir dir;
    // The clock carries over from the case before. Moving it ahead of the construction makes the
    // elapsed time at the check exactly advance_seconds.
    clock_.AdvanceSeconds(10);
    LogFile file(dir.Join("app"));
    // 1025 appends raise the counter to 1025 without any time check.
    for (int i = 0; i <= LogFile::kCheckEveryAppends; ++i) {
      file.Append("0123456789", 10);
    }
    clock_.AdvanceSeconds(c.advance_seconds);
    // Passing time alone flushes nothing; only an Append that reaches the time check looks at the
    // clock.
    EXPECT_EQ(0, FileSize(file.current_file_name()));
    file.Append("0123456789", 10);  // the time check
    // 10260 is 1026 appends of 10 bytes: the 1025 of the loop and the one that made the check, so
    // the flush includes the record that triggered it.
    EXPECT_EQ(c.flushed ? 10260 : 0, FileSize(file.current_file_name()))
        << c.advance_seconds;
  }
}

TEST_F(LogFileTest, MissingFolderDropsRecordsAndRetriesLater) {
  std::string folder = dir_.Join("log");
  std::string base = folder + "/app";
  testing::internal::CaptureStderr();
  LogFile file(base);
  file.Append("lost\n", 5);
  // A new second permits another try to open the file. It fails as well, yet must not add a second
  // line to standard error.
  clock_.AdvanceSeconds(1);
  file.Append("lost\n", 5);
  file.Flush();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ("", file.current_file_name());
  // Reported once, not once per record.
  EXPECT_EQ(1u, std::count(errors.begin(), errors.end(), '\n')) << errors;
  EXPECT_NE(std::string::npos, errors.find("No such file or directory"));

  std::filesystem::create_directory(folder);
  file.Append("still lost\n", 11);  // the same second: no new try
  EXPECT_FALSE(file.is_open());
  clock_.AdvanceSeconds(1);
  file.Append("kept\n", 5);
  ASSERT_TRUE(file.is_open());
  file.Flush();
  // Records dropped while no file was open are not replayed. Only the record whose Append opened
  // the file, at sample time + 2, is in it.
  EXPECT_EQ("kept\n", ReadFile(file.current_file_name()));
  EXPECT_EQ(LogFile::MakeFileName(base, logtest::kSampleTime + 2),
            file.current_file_name());
}

TEST_F(LogFileTest, FailedRollKeepsWritingTheOpenFile) {
  std::string folder = dir_.Join("log");
  std::filesystem::create_directory(folder);
  LogFile file(folder + "/app");
  std::string name = file.current_file_name();
  file.Append("before\n", 7);
  // The open file moves away with its folder; new names cannot be opened.
  std::string moved = dir_.Join("moved");
  // On POSIX a rename leaves open descriptors valid, so the log file goes on writing to the same
  // file under its new path.
  std::filesystem::rename(folder, moved);
  // Without a new second the roll would come to the same file name, and the failing open would not
  // be reached.
  clock_.AdvanceSeconds(1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(file.RollFile());
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, errors.find("cannot open"));
  EXPECT_EQ(name, file.current_file_name());
  file.Append("after\n", 6);
  file.Flush();
  // Cutting the old folder off the name leaves "/app...log", which is then looked up in the new
  // folder.
  std::string moved_name = moved + name.substr(folder.size());
  EXPECT_EQ("before\nafter\n", ReadFile(moved_name));
}

TEST_F(LogFileTest, BasenameWithForeignSeparatorOpensNothing) {
  EXPECT_TRUE(LogFile::IsValidBasename("./log/app"));
  EXPECT_FALSE(LogFile::IsValidBasename(""));
  // A backslash is an ordinary character in a POSIX file name, so the system itself would accept
  // this path. The empty folder below therefore shows that the base name check stops it.
  std::string bad = dir_.path() + "/log\\app";
  EXPECT_FALSE(LogFile::IsValidBasename(bad));
  testing::internal::CaptureStderr();
  LogFile file(bad);
  file.Append("x\n", 2);
  // Rules out a later retry: unlike a missing folder, a refused base name does not recover with
  // time.
  clock_.AdvanceSeconds(5);
  file.Append("x\n", 2);
  file.Flush();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(file.is_open());
  EXPECT_TRUE(dir_.Files().empty());
  EXPECT_NE(std::string::npos, errors.find("log\\app"));
}

TEST(LogFileFileTest, FailedWriteDropsTheRecordWholeAndCountsIt) {
  // On Linux this device opens normally and fails each write with "No space left on device".
  LogFile::File file("/dev/full");
  ASSERT_TRUE(file.is_open());
  // Larger than the buffer, so the write reaches the device at once.
  std::string record(LogFile::kFileBufferSize + 100, 'r');
  EXPECT_FALSE(file.Append(record.data(), static_cast<int>(record.size())));
  // The bytes of a lost record still count as written, so this number can exceed the size on disk.
  EXPECT_EQ(record.size(), file.written_bytes());
  EXPECT_EQ(1u, file.lost_records());
  EXPECT_EQ(LogFile::File::WriteState::kFailed, file.last_write_state());
  EXPECT_EQ("No space left on device", file.last_error_text());
}

// The disk fills while records arrive: the file keeps whole records only,
// standard error is told once, and the records the file missed are
// counted when the log file is destroyed.
TEST_F(LogFileTest, FullDiskLeavesOnlyWholeRecordsAndIsToldOnce) {
  const std::string base = dir_.Join("app");
  testing::internal::CaptureStderr();
  std::string name;
  {
    LogFile file(base);
    name = file.current_file_name();
    auto record = [&file](const std::string& text) {
      file.Append(text.data(), static_cast<int>(text.size()));
      // Flushing after each record makes each one fail or succeed on its own. Left in the buffer,
      // they would share the fate of a single write.
      file.Flush();  // as the process log file's hook does
    };
    record("first record\n");
    {
      // Each write takes 4 bytes, then the disk is full.
      testsupport::ScopedWriteLimit limit(name, 4);
      // Four bytes, "seco", get into the file before the failure, and they must be taken out again
      // or the fourth record would follow a fragment.
      record("second record\n");
      record("third record\n");
    }
    record("fourth record\n");
    {
      // Here the write fails before a single byte is taken, so the loss must be counted without
      // any fragment to remove.
      testsupport::ScopedWriteLimit limit(name, 0);
      record("fifth record\n");
    }
    record("sixth record\n");
    EXPECT_EQ(3u, file.lost_records());
    EXPECT_EQ("first record\nfourth record\nsixth record\n", ReadFile(name));
  }
  // Read after the inner scope because the total is printed on destruction. The second, third and
  // fifth records make 3; the success of the fourth does not cause the fifth to be reported anew.
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ("LogFile::File::append() failed No space left on device\n"
            "LogFile: records lost to failed writes: 3 (" + base + "*)\n",
            errors);
}

// Records gathered in the buffer go out together: a failed flush drops
// them all and leaves none of them in part.
TEST_F(LogFileTest, FailedFlushOfBufferedRecordsDropsThemWhole) {
  LogFile file(dir_.Join("app"));
  const std::string name = file.current_file_name();
  file.Append("kept\n", 5);
  file.Flush();
  file.Append("one\n", 4);
  file.Append("two\n", 4);
  testing::internal::CaptureStderr();
  {
    // Six bytes take all of "one\n" and half of "two\n". The first record would fit, but it is
    // dropped too, because the flush is undone as a unit.
    testsupport::ScopedWriteLimit limit(name, 6);
    file.Flush();
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("kept\n", ReadFile(name));
  // Counts records, not failed flushes: one flush lost two.
  EXPECT_EQ(2u, file.lost_records());
}

TEST_F(LogFileTest, LogFilesAreTheOwnersOnly) {
  LogFile file(dir_.Join("app"));
  EXPECT_EQ(0600, testsupport::PermissionBits(file.current_file_name()));
}

TEST(LogFileFileTest, MissingFileIsNotOpen) {
  LogFile::File file("/nonexistent-folder-of-log-tests/x.log");
  EXPECT_FALSE(file.is_open());
}

}  // namespace
