// The process-wide log file behind the output hooks, as OnLoad sets it up.
#include "log/ProcessLogFile.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LogFile.h"
#include "log/Logging.h"
#include "platform/file_system.h"

namespace {

using logtest::ReadFile;
using logtest::ScratchDir;

// What is under test is state of the whole process, so each test has to leave it closed for the
// next one; the fixture does that instead of trusting every test body to reach its end.
class LogProcessFileTest : public testing::Test {
 protected:
  // Runs before dir_ is destroyed, so the file is closed while its scratch folder object still
  // exists. It also runs after an ASSERT has left a test early, and a test that closed the file
  // itself closes it a second time here.
  ~LogProcessFileTest() override { CloseProcessLogFile(); }

  // All records of the folder's files, in file-name order.
  std::string ReadAll() const {
    std::string all;
    for (const std::string& name : dir_.Files()) all += ReadFile(name);
    return all;
  }

  ScratchDir dir_;
};

TEST_F(LogProcessFileTest, RecordsGoToTheFileAtOnce) {
  ASSERT_TRUE(OpenProcessLogFile(dir_.Join("CVexaMakeMarket")));
  ASSERT_NE(nullptr, ProcessLogFile());
  LOG_WARN << "first";
  // Written through without closing: the hook flushes every record.
  std::string text = ReadFile(ProcessLogFile()->current_file_name());
  // The two blanks after WARN are part of the layout: level names fill a field of six characters.
  EXPECT_NE(std::string::npos, text.find("WARN  first - "));
  EXPECT_EQ('\n', text.back());
  FlushLog();
  CloseProcessLogFile();
  EXPECT_EQ(nullptr, ProcessLogFile());
  // Back on standard output: nothing more reaches the file.
  testing::internal::CaptureStdout();
  LOG_WARN << "after close";
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("after close"));
  // Compared with the text read before the close, so neither the close nor the later record may
  // add a byte, in this file or in another one of the folder.
  EXPECT_EQ(text, ReadAll());
}

TEST_F(LogProcessFileTest, ChineseMessageIsWrittenInGbk) {
  ASSERT_TRUE(OpenProcessLogFile(dir_.Join("CVexaMakeMarket")));
  LOG_ERROR << "委托失败：资金不足，" << 300 << "张";
  CloseProcessLogFile();
  std::string utf8 = logtest::GbkToUtf8(ReadAll());
  const std::string expected =
      u8"ERROR 委托失败：资金不足，300张 - ProcessLogFileTest.cpp:";
  EXPECT_NE(std::string::npos, utf8.find(expected)) << utf8;
}

TEST_F(LogProcessFileTest, InvalidBasenameChangesNothing) {
  EXPECT_FALSE(OpenProcessLogFile(dir_.Join("log\\CVexaMakeMarket")));
  // A rejected name leaves no log file object at all. A missing folder, tested below, leaves an
  // object that is not open.
  EXPECT_EQ(nullptr, ProcessLogFile());
  EXPECT_TRUE(dir_.Files().empty());
}

TEST_F(LogProcessFileTest, MissingFolderDoesNotDisturbTheCaller) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenProcessLogFile(dir_.Join("log/CVexaMakeMarket")));
  LOG_ERROR << "dropped";
  LOG_DEBUG << "dropped";
  FlushLog();
  testing::internal::GetCapturedStderr();
  // The pointer alone does not tell whether records are kept: after a failed open it is set, and
  // only is_open() shows the failure.
  ASSERT_NE(nullptr, ProcessLogFile());
  EXPECT_FALSE(ProcessLogFile()->is_open());
  EXPECT_TRUE(dir_.Files().empty());
}

TEST_F(LogProcessFileTest, OnLoadBasenameInNativeForm) {
  EXPECT_STREQ(".\\log\\CVexaMakeMarket", kProcessLogBasename);
  // With '/' as the separator this gives "./log/CVexaMakeMarket"; with a backslash the text stays
  // as it is.
  std::string native = platform::NativePath(kProcessLogBasename);
  EXPECT_EQ(std::string(".") + platform::kPathSeparator + "log" +
                platform::kPathSeparator + "CVexaMakeMarket",
            native);
  EXPECT_TRUE(LogFile::IsValidBasename(native));
}

TEST_F(LogProcessFileTest, ThreadsWriteWholeLines) {
  ASSERT_TRUE(OpenProcessLogFile(dir_.Join("CVexaMakeMarket")));
  const int kThreads = 8;
  const int kRecordsPerThread = 400;
  const std::string padding(60, 'p');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run. padding can be a reference
    // since it outlives the joins below.
    threads.emplace_back([t, &padding] {
      for (int i = 0; i < kRecordsPerThread; ++i) {
        LOG_WARN << "thread=" << t << " seq=" << i << ' ' << padding;
      }
    });
  }
  // All threads must end before the close, because a record logged after it goes to standard
  // output and would be missing from the count.
  for (std::thread& thread : threads) thread.join();
  CloseProcessLogFile();

  std::istringstream lines(ReadAll());
  std::string line;
  std::map<int, int> next_seq;
  int count = 0;
  while (std::getline(lines, line)) {
    int t = -1;
    int seq = -1;
    // Searching for the level skips the time stamp and thread id in front of it, whose values vary
    // from run to run.
    size_t at = line.find("WARN  thread=");
    ASSERT_NE(std::string::npos, at) << line;
    ASSERT_EQ(2, std::sscanf(line.c_str() + at, "WARN  thread=%d seq=%d", &t,
                             &seq))
        << line;
    // The full padding right before the separator shows that no other thread's record cut into
    // this line.
    ASSERT_NE(std::string::npos, line.find(" " + padding + " - "));
    ASSERT_NE(std::string::npos, line.find("ProcessLogFileTest.cpp:"));
    // A thread's first line meets the map's default of 0. Lines of different threads may mix
    // freely, but within one thread the numbers must run 0, 1, 2 up to 399.
    EXPECT_EQ(next_seq[t], seq) << line;
    next_seq[t] = seq + 1;
    ++count;
  }
  EXPECT_EQ(kThreads * kRecordsPerThread, count);
  // The total of 3200 could still hold if one thread lost a record and another wrote one twice, so
  // each thread's end value is checked too.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(kRecordsPerThread, next_seq[t]);
}

}  // namespace
