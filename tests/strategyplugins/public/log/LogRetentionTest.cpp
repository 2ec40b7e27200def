/*
 * Checks which old log files are removed by age and by total size, first through PruneLogFiles
 * directly and then through a LogFile that applies its retention itself. Each test builds a folder
 * of files with chosen sizes and modification times, prunes it against a fixed present time, and
 * compares the names that remain. The file passed as the open one stays, as do files that do not
 * match the base name's pattern.
 */
#include "log/LogRetention.h"

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LogFile.h"
#include "platform/clock.h"

namespace {

using logtest::ScratchDir;

constexpr int64_t kNow = logtest::kSampleTime;
constexpr int64_t kDay = 86400;
constexpr std::size_t kMib = 1024 * 1024;

// A log file (or another file) of `size` bytes last written at `modified`.
void MakeFile(const std::string& path, std::size_t size, int64_t modified) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // A fatal assertion leaves only this helper, not the test that called it, and compiles only in a
  // function returning void.
  ASSERT_NE(nullptr, file);
  // Writing one byte at the last position sets the size without filling the file. Size 0 must skip
  // this, as size - 1 would wrap around.
  if (size > 0) {
    std::fseek(file, static_cast<long>(size - 1), SEEK_SET);
    std::fputc('x', file);
  }
  std::fclose(file);
  // The times are set after closing, since the buffered byte is written on close and would renew
  // the modification time.
  struct utimbuf times;
  times.actime = static_cast<time_t>(modified);
  times.modtime = static_cast<time_t>(modified);
  ASSERT_EQ(0, ::utime(path.c_str(), &times));
}

std::vector<std::string> Names(const ScratchDir& dir) {
  std::vector<std::string> names;
  // The extra 1 drops the slash after the folder. Files() is sorted, so the result can be compared
  // directly with a sorted list.
  for (const std::string& file : dir.Files()) names.push_back(file.substr(dir.path().size() + 1));
  return names;
}

TEST(LogRetentionTest, OffKeepsEveryFile) {
  ScratchDir dir;
  MakeFile(dir.Join("app.20200101-000000.1.log"), 10, kNow - 400 * kDay);
  EXPECT_FALSE(LogRetention().enabled());
  EXPECT_EQ(0, PruneLogFiles(dir.Join("app"), "", LogRetention(), kNow));
  EXPECT_EQ(1u, dir.Files().size());
}

// Which files each setting keeps, the open one always, and never a file
// that is not one of this base name's log files.
TEST(LogRetentionTest, KeepsTheNewestFilesWithinDaysAndSize) {
  // A setting of 0 turns that limit off. With 2 MiB, the open half and the next file make 1.5; a
  // third would make 2.5, so it goes, and so does the older 10-byte file although it would fit.
  // With both limits the stricter decides: 1.5 MiB exceeds 1, so the day-old file goes despite 3
  // days being allowed.
  struct Case {
    const char* name;
    int keep_days;
    int keep_mib;
    std::vector<std::string> kept;
  } cases[] = {
      {"days", 2, 0,
       {"app.20240103-000000.7.log", "app.20240104-000000.7.log", "app.20240105-000000.7.log",
        "app.log.txt", "other.20230101-000000.7.log"}},
      {"size", 0, 2,
       {"app.20240104-000000.7.log", "app.20240105-000000.7.log", "app.log.txt",
        "other.20230101-000000.7.log"}},
      {"both", 3, 1,
       {"app.20240105-000000.7.log", "app.log.txt", "other.20230101-000000.7.log"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // One file a day, the newest (open) one first; each 1 MiB but the
    // open one, which is half of that.
    MakeFile(dir.Join("app.20240105-000000.7.log"), kMib / 2, kNow);
    MakeFile(dir.Join("app.20240104-000000.7.log"), kMib, kNow - 1 * kDay);
    // Sixty seconds inside the two-day limit, so the "days" case keeps it and removes the next
    // one, three days old.
    MakeFile(dir.Join("app.20240103-000000.7.log"), kMib, kNow - 2 * kDay + 60);
    MakeFile(dir.Join("app.20240102-000000.7.log"), kMib, kNow - 3 * kDay);
    MakeFile(dir.Join("app.20240101-000000.7.log"), 10, kNow - 4 * kDay);
    MakeFile(dir.Join("other.20230101-000000.7.log"), kMib, kNow - 400 * kDay);
    MakeFile(dir.Join("app.log.txt"), kMib, kNow - 400 * kDay);
    LogRetention retention;
    retention.keep_days = c.keep_days;
    retention.keep_mib = c.keep_mib;
    PruneLogFiles(dir.Join("app"), dir.Join("app.20240105-000000.7.log"), retention, kNow);
    EXPECT_EQ(c.kept, Names(dir)) << c.name;
  }
}

// The log file applies its retention at once and after every roll.
TEST(LogRetentionTest, LogFileRemovesOldFilesWhenItRolls) {
  logtest::ScopedTimeZone zone("CST-8");
  platform::ManualClock clock(kNow);
  platform::ScopedClock use_clock(&clock);
  ScratchDir dir;
  const std::string base = dir.Join("app");
  MakeFile(dir.Join("app.20231201-000000.7.log"), 10, kNow - 35 * kDay);
  LogFile file(base);
  LogRetention retention;
  retention.keep_days = 30;
  file.SetRetention(retention);
  ASSERT_EQ(1u, dir.Files().size());
  EXPECT_EQ(file.current_file_name(), dir.Files()[0]);

  // Created after SetRetention has already pruned, so this file can only disappear through the
  // roll below.
  MakeFile(dir.Join("app.20231202-000000.7.log"), 10, kNow - 31 * kDay);
  // The name has a resolution of one second; without this step the roll would have no new name to
  // move to.
  clock.AdvanceSeconds(1);
  ASSERT_TRUE(file.RollFile());
  std::vector<std::string> files = dir.Files();
  ASSERT_EQ(2u, files.size()) << "the file before is kept, the month-old one removed";
  // The names sort by their time stamps, so the file opened by the roll comes last.
  EXPECT_EQ(file.current_file_name(), files[1]);
}

}  // namespace
