/*
 * Checks the legacy logger on a manual clock and a recording log service: how the threshold is
 * read and reread from if-config.xml, how text is formatted and cut, and how a failed write is
 * passed on. That last path goes from the service to a level 4 report, then to a fallback file,
 * then to standard output. The fixture takes over the process-wide factory, auxiliary service and
 * logger and hands them back at the end. A test calls StartLog, attaches a service if it needs
 * one, moves the clock and writes, then inspects the recorded messages.
 */
#include "pvlog/PVLog.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "platform/clock.h"
#include "pvlog/LogService.h"
#include "pvlog/PVLogFallback.h"
#include "pvlog/RecordingLogService.h"

namespace {

std::string LogConfig(const std::string& log_section) {
  return "<if-config><log>" + log_section + "</log></if-config>";
}

// Each test gets its own current directory, its own legacy logger in place
// of the process-wide one, a manual clock and no log service attached.
class PVLogTest : public ::testing::Test {
 protected:
  PVLogTest()
      : clock_guard_(&clock_),
        previous_factory_(SetLogServiceFactory(nullptr)),
        previous_auxiliary_(SetLogAuxiliaryService(nullptr)),
        previous_log_(SetPVLogForTesting(nullptr)) {}
  ~PVLogTest() override {
    // Runs before log_ and service_ are destroyed, so the process-wide pointers stop referring to
    // them first.
    SetPVLogForTesting(previous_log_);
    SetLogAuxiliaryService(previous_auxiliary_);
    SetLogServiceFactory(previous_factory_);
  }

  // Creates the test's logger on the configuration file of the scratch
  // directory (written first when `content` is given).
  CPVLog* StartLog(const char* content) {
    // The file has to be in place before the constructor runs, because tests expect threshold() to
    // hold the configured level right after this call. With null content, whatever file is there,
    // or none, is used.
    if (content != nullptr) scratch_.WriteFile("if-config.xml", content);
    log_.reset(new CPVLog());
    SetPVLogForTesting(log_.get());
    return log_.get();
  }

  // One message per level in rising order, so the recorded levels can be compared directly with a
  // case's list.
  void WriteAllLevels() {
    pvWriteDebug("debug %d", 1);
    pvWriteWarn("warn %s", "two");
    pvWriteError("error %c", '3');
  }

  ScratchDirectory scratch_;
  platform::ManualClock clock_;
  platform::ScopedClock clock_guard_;
  RecordingLogService service_;
  std::unique_ptr<CPVLog> log_;

 private:
  ILogServiceFactory* previous_factory_;
  ILogAuxiliaryService* previous_auxiliary_;
  CPVLog* previous_log_;
};

// Having no service counts as a failed call but not as a failed write: the caller gets -1 and no
// line goes to the fallback file.
TEST_F(PVLogTest, WithoutAServiceEveryWriteFailsAndNothingIsWritten) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  EXPECT_EQ(-1, pvWriteDebug("debug %d", 1));
  EXPECT_EQ(-1, pvWriteWarn("warn"));
  EXPECT_EQ(-1, pvWriteError("error"));
  EXPECT_FALSE(scratch_.Exists(PVLogFallbackFilePath()));
  EXPECT_EQ(0, service_.logger_requests());
}

TEST_F(PVLogTest, AFactoryWithoutTheLoggerOrRecordsFailsTheWrite) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  service_.SetGivesLogger(false);
  EXPECT_EQ(-1, pvWriteError("no logger"));
  service_.SetGivesLogger(true);
  service_.SetGivesRecords(false);
  EXPECT_EQ(-1, pvWriteError("no record"));
  service_.SetGivesRecords(true);
  EXPECT_EQ(0, pvWriteError("written"));
  ASSERT_EQ(1u, service_.messages().size());
  EXPECT_EQ("written", service_.messages()[0].text);
  // The logger is asked for until one is given, then kept.
  EXPECT_EQ(0, pvWriteError("again"));
  // The first write asks and gets nothing, the second asks and gets a logger, which is kept
  // although that write then fails for want of a record. The last two reuse it, which makes 2
  // requests.
  EXPECT_EQ(2, service_.logger_requests());
}

// A message passes when its level is at or above the threshold: 2 lets warn and error through, 4
// lets nothing through. The number is kept without clamping, so -1 stays -1. Text that is no
// number reads as 0 and passes everything, while a missing entry or file gives 3.
TEST_F(PVLogTest, ThresholdIsTheRawConfiguredLevel) {
  struct Case {
    const char* config;  // nullptr: no file
    int threshold;
    std::vector<int> passed;
  } cases[] = {
      {"<loglevel>2</loglevel>", 2, {kPVLogLevelWarn, kPVLogLevelError}},
      {"<loglevel>0</loglevel>", 0,
       {kPVLogLevelDebug, kPVLogLevelWarn, kPVLogLevelError}},
      {"<loglevel>3</loglevel>", 3, {kPVLogLevelError}},
      {"<loglevel>4</loglevel>", 4, {}},
      {"<loglevel>-1</loglevel>", -1,
       {kPVLogLevelDebug, kPVLogLevelWarn, kPVLogLevelError}},
      {"<loglevel>abc</loglevel>", 0,
       {kPVLogLevelDebug, kPVLogLevelWarn, kPVLogLevelError}},
      {"<peropen>0</peropen>", 3, {kPVLogLevelError}},
      {nullptr, 3, {kPVLogLevelError}},
  };
  for (const Case& c : cases) {
    RecordingLogService service;
    SetLogServiceFactory(&service);
    // Removes the file of the case before; otherwise the "no file" case would read that one. The
    // string built in the next statement lives until StartLog returns, so passing its c_str() is
    // valid.
    std::remove("if-config.xml");
    StartLog(c.config != nullptr ? LogConfig(c.config).c_str() : nullptr);
    EXPECT_EQ(c.threshold, log_->threshold()) << (c.config ? c.config : "no file");
    WriteAllLevels();
    std::vector<int> levels;
    for (const RecordedLogMessage& message : service.messages()) {
      levels.push_back(message.level);
    }
    EXPECT_EQ(c.passed, levels) << (c.config ? c.config : "no file");
    // The service is local to this round and must be detached before it goes out of scope.
    SetLogServiceFactory(nullptr);
  }
}

TEST_F(PVLogTest, PassedMessagesCarryTextLevelAndSecondField) {
  StartLog(LogConfig("<loglevel>2</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  EXPECT_EQ(0, pvWriteDebug("dropped %d", 0));
  EXPECT_EQ(0, pvWriteWarn("[CQrySQL::Connect]%s=%d", "code", -3113));
  struct Auxiliary : ILogAuxiliaryService {
    const char* Value() override { return "node-7"; }
  } auxiliary;
  // Installed between the two writes: the running logger picks it up for the next message, while
  // the one already written keeps its empty context.
  SetLogAuxiliaryService(&auxiliary);
  EXPECT_EQ(0, pvWriteError("%s", "连接数据库失败"));

  const auto messages = service_.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ(kPVLogLevelWarn, messages[0].level);
  EXPECT_EQ("[CQrySQL::Connect]code=-3113", messages[0].text);
  EXPECT_EQ("", messages[0].context);
  EXPECT_EQ(kPVLogLevelError, messages[1].level);
  EXPECT_EQ("连接数据库失败", messages[1].text);
  EXPECT_EQ("node-7", messages[1].context);
  // Each record taken from the service has been given back; the failure tests check the same after
  // their errors.
  EXPECT_EQ(0, service_.open_records());
}

TEST_F(PVLogTest, LevelChangeTakesEffectOnlyAfterMoreThanTenSeconds) {
  StartLog(LogConfig("<loglevel>3</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  scratch_.WriteFile("if-config.xml", LogConfig("<loglevel>0</loglevel>"));

  // A gap of 9999 ms keeps the old threshold, so this debug message is dropped at 3. One
  // millisecond later the write rereads the file first and is itself judged by the new threshold
  // 0, so it passes.
  clock_.AdvanceMilliseconds(9999);
  pvWriteDebug("at 9999 ms");
  EXPECT_EQ(3, log_->threshold());
  clock_.AdvanceMilliseconds(1);
  pvWriteDebug("at 10000 ms");
  EXPECT_EQ(0, log_->threshold());

  // The next read is counted from this one.
  scratch_.WriteFile("if-config.xml", LogConfig("<loglevel>2</loglevel>"));
  // Only 9000 ms have gone by since the read at 10000, so the threshold is still 0 and this
  // message passes although the file already says 2. The write at 20000 rereads and is dropped.
  clock_.AdvanceMilliseconds(9000);
  pvWriteDebug("at 19000 ms");
  clock_.AdvanceMilliseconds(1000);
  pvWriteDebug("at 20000 ms");
  EXPECT_EQ(2, log_->threshold());

  const auto messages = service_.messages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("at 10000 ms", messages[0].text);
  EXPECT_EQ("at 19000 ms", messages[1].text);
}

// Rereading is driven by writes alone: without one, an hour on the clock changes nothing, and
// threshold() just returns the stored value.
TEST_F(PVLogTest, WithoutActivityTheLevelIsNotReread) {
  StartLog(LogConfig("<loglevel>3</loglevel>").c_str());
  scratch_.WriteFile("if-config.xml", LogConfig("<loglevel>0</loglevel>"));
  clock_.AdvanceSeconds(3600);
  EXPECT_EQ(3, log_->threshold());
}

TEST_F(PVLogTest, TickCountWrapStillCountsTenSeconds) {
  clock_.SetTickCount(0xFFFFFFFFu - 5000);
  StartLog(LogConfig("<loglevel>3</loglevel>").c_str());
  scratch_.WriteFile("if-config.xml", LogConfig("<loglevel>1</loglevel>"));
  // The 32-bit counter starts 5000 below its maximum and now stands at 3999, lower than at the
  // start. Unsigned subtraction still gives 9000 elapsed, and 10001 after the next step.
  clock_.AdvanceMilliseconds(9000);  // wraps past zero
  pvWriteWarn("x");
  EXPECT_EQ(3, log_->threshold());
  clock_.AdvanceMilliseconds(1001);
  pvWriteWarn("x");
  EXPECT_EQ(1, log_->threshold());
}

// A reread that finds no file goes back to the default of 3; the last configured level is not
// kept.
TEST_F(PVLogTest, RemovedFileFallsBackToThreshold3) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  EXPECT_EQ(0, log_->threshold());
  std::remove("if-config.xml");
  clock_.AdvanceSeconds(11);
  pvWriteWarn("x");
  EXPECT_EQ(3, log_->threshold());
}

// The performance log is on only when peropen is exactly "1" and a file name is given; " 1" with a
// leading blank does not count. While it is off, a configured file name is not stored.
TEST_F(PVLogTest, StoresThePerformanceLogSettings) {
  struct Case {
    const char* section;
    bool on;
    const char* file;
    const char* test_path;
  } cases[] = {
      {"<peropen>1</peropen><perfile>perf.log</perfile><testpath>t</testpath>",
       true, "perf.log", "t"},
      {"<peropen>1</peropen><perfile></perfile>", false, "", ""},
      {"<peropen>0</peropen><perfile>perf.log</perfile>", false, "", ""},
      {"<peropen> 1</peropen><perfile>perf.log</perfile>", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    StartLog(LogConfig(c.section).c_str());
    EXPECT_EQ(c.on, log_->performance_log_on()) << c.section;
    EXPECT_EQ(c.file, log_->performance_log_file()) << c.section;
    EXPECT_EQ(c.test_path, log_->test_path()) << c.section;
  }
}

TEST_F(PVLogTest, LongOutputIsCutToTheBufferSize) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  // One byte of the buffer belongs to the final NUL, so this text just fits. The longer one loses
  // its last 101 bytes and the call still returns 0.
  const std::string exact(CPVLog::kMaxMessageBytes - 1, 'x');
  const std::string longer(CPVLog::kMaxMessageBytes + 100, 'y');
  EXPECT_EQ(0, pvWriteError("%s", exact.c_str()));
  EXPECT_EQ(0, pvWriteError("%s", longer.c_str()));
  // This makes 1025 characters, so a limit of 1024 anywhere on the way would show.
  EXPECT_EQ(0, pvWriteError("%s|%s", std::string(1023, 'a').c_str(), "b"));
  const auto messages = service_.messages();
  ASSERT_EQ(3u, messages.size());
  EXPECT_EQ(exact, messages[0].text);
  EXPECT_EQ(longer.substr(0, CPVLog::kMaxMessageBytes - 1), messages[1].text);
  EXPECT_EQ(std::string(1023, 'a') + "|b", messages[2].text);
}

TEST_F(PVLogTest, FailedWriteIsReportedAtLevel4) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  struct Case {
    int (*write)(const char*, ...);
    const char* tag;
  } cases[] = {
      {pvWriteDebug, "[pvWriteDebug]发生错误！"},
      {pvWriteWarn, "[pvWriteWarn]发生错误！"},
      {pvWriteError, "[pvWriteError]发生错误！"},
  };
  for (const Case& c : cases) {
    // Only the message itself fails; the report that follows succeeds and is recorded in its
    // place. The caller still gets -1, and the three reports are all the service ever holds.
    service_.FailWrites(1);
    EXPECT_EQ(-1, c.write("lost"));
    const auto messages = service_.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(kPVLogLevelFailure, messages.back().level);
    EXPECT_EQ(c.tag, messages.back().text);
  }
  EXPECT_EQ(3u, service_.messages().size());
  EXPECT_EQ(0, service_.open_records());
  EXPECT_FALSE(scratch_.Exists(PVLogFallbackFilePath()));
}

TEST_F(PVLogTest, FailedReportLeavesALineInTheFallbackFile) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  EXPECT_EQ(scratch_.current() + "/ZephError.log", PVLogFallbackFilePath());
  clock_.SetSeconds(1700000000);
  const std::string line = PVLogFallbackLine(1700000000);
  // Two failures cover the message and its report, which leaves the file as the next resort. The
  // second round must append, hence two equal lines.
  service_.FailWrites(2);
  EXPECT_EQ(-1, pvWriteWarn("lost"));
  service_.FailWrites(2);
  EXPECT_EQ(-1, pvWriteError("lost"));
  EXPECT_EQ(line + line, scratch_.ReadFile("ZephError.log"));
  EXPECT_EQ(0, service_.open_records());
}

TEST_F(PVLogTest, FallbackLineLayout) {
  std::tm local = {};
  ASSERT_TRUE(platform::ToLocalTime(1700000000, &local));
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  const std::string line = PVLogFallbackLine(1700000000);
  EXPECT_EQ(std::string(stamp) + "   写日志异常！\n", line);
  EXPECT_EQ(' ', line[19]);
  // The stamp takes 19 characters and three blanks follow: 20 counts the stamp with the first
  // blank, 2 the other blanks, and 1 the newline.
  EXPECT_EQ(20u + 2u + std::string("写日志异常！").size() + 1u, line.size());
}

TEST_F(PVLogTest, UnwritableFallbackFileGoesToStandardOutput) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  // A folder in place of the file cannot be appended to.
  scratch_.WriteFile("ZephError.log/inside", "");
  // With the service failing twice and the file impossible to open, standard output is the last
  // resort; the caller still gets just -1.
  service_.FailWrites(2);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(-1, pvWriteDebug("lost"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ("[CPVLog::WriteFile]出现严重异常！\n", out);
  EXPECT_EQ(0, service_.open_records());
}

TEST_F(PVLogTest, ConcurrentWritesKeepEveryMessageWhole) {
  StartLog(LogConfig("<loglevel>0</loglevel>").c_str());
  SetLogServiceFactory(&service_);
  constexpr int kThreads = 4;
  constexpr int kWrites = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Each thread has its own letter and length (1500, 2200, 2900 and 3600), so text mixed
      // between threads shows up as a wrong letter or a wrong size.
      const std::string filler(1500 + t * 700, static_cast<char>('a' + t));
      for (int i = 0; i < kWrites; ++i) {
        pvWriteWarn("%d:%d:%s", t, i, filler.c_str());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const auto messages = service_.messages();
  ASSERT_EQ(static_cast<std::size_t>(kThreads * kWrites), messages.size());
  std::vector<int> counts(kThreads, 0);
  for (const RecordedLogMessage& message : messages) {
    int t = message.text[0] - '0';
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    const std::string filler(1500 + t * 700, static_cast<char>('a' + t));
    const std::string prefix = std::to_string(t) + ":";
    // Searching from 2 skips the first colon, which works while the thread number is a single
    // digit. In "2:17:ccc" the second colon is at 4 and the filler starts at 5.
    const std::string::size_type second = message.text.find(':', 2);
    ASSERT_NE(std::string::npos, second);
    EXPECT_EQ(prefix, message.text.substr(0, 2));
    EXPECT_EQ(filler, message.text.substr(second + 1));
    ++counts[t];
  }
  for (int count : counts) EXPECT_EQ(kWrites, count);
}

}  // namespace
