/*
 * Sends messages through the pvWrite functions, a real CPVLog and the attached sink into a process
 * log file on disk, then reads that file back to see what arrived. The fixture detaches the
 * process-wide factory and legacy logger while a test runs and restores them afterwards. A test
 * calls Start, attaches the sink if it needs one, writes, and finally calls Lines, which closes
 * the file before reading it. Two plain tests check the GBK cutting helper and the factory without
 * a log file.
 */
#include "pvlog/PVLogMainSink.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchDirectory.h"
#include "log/Logging.h"
#include "log/ProcessLogFile.h"
#include "platform/file_system.h"
#include "pvlog/LogService.h"
#include "pvlog/PVLog.h"

namespace {

namespace fs = std::filesystem;

// The lines of the only file in `directory`.
std::vector<std::string> LogFileLines(const std::string& directory) {
  std::vector<std::string> lines;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    files.push_back(entry.path());
  }
  EXPECT_EQ(1u, files.size());
  // The EXPECT above only records a failure and runs on, so this check is what keeps files[0] from
  // being read in an empty folder.
  if (files.size() != 1) return lines;
  std::ifstream in(files[0], std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class PVLogMainSinkTest : public ::testing::Test {
 protected:
  PVLogMainSinkTest()
      : saved_threshold_(GetLogThreshold()),
        previous_factory_(SetLogServiceFactory(nullptr)),
        previous_log_(SetPVLogForTesting(nullptr)) {}
  // The body runs before the members are destroyed: the file is closed while the scratch directory
  // still exists, and log_ is no longer the registered logger when it is deleted.
  ~PVLogMainSinkTest() override {
    CloseProcessLogFile();
    SetPVLogForTesting(previous_log_);
    SetLogServiceFactory(previous_factory_);
    SetLogThreshold(saved_threshold_);
  }

  // A legacy logger with `legacy_level` and the main log file open.
  void Start(int legacy_level) {
    StartLegacyLog(legacy_level);
    fs::create_directories(scratch_.Path("log"));
    ASSERT_TRUE(OpenProcessLogFile(platform::NativePath(".\\log\\PVLogSink")));
  }

  void StartLegacyLog(int legacy_level) {
    // Unregisters the previous logger before reset() below deletes it; this matters when a test
    // calls the function twice to change the level.
    SetPVLogForTesting(nullptr);
    scratch_.WriteFile("if-config.xml",
                       "<if-config><log><loglevel>" +
                           std::to_string(legacy_level) +
                           "</loglevel></log></if-config>");
    log_.reset(new CPVLog());
    SetPVLogForTesting(log_.get());
  }

  std::vector<std::string> Lines() {
    // Closing ends the capture, so call this once, after the last write.
    CloseProcessLogFile();
    return LogFileLines(scratch_.Path("log"));
  }

  ScratchDirectory scratch_;
  std::unique_ptr<CPVLog> log_;

 private:
  int saved_threshold_;
  ILogServiceFactory* previous_factory_;
  CPVLog* previous_log_;
};

// A record without its time stamp (20 characters) and thread id field
// (blanks, digits, one blank): it starts with the level name.
std::string FromLevel(const std::string& line) {
  // A malformed line gives an empty string, which fails the caller's comparison instead of making
  // substr throw. Example: a 20-character stamp followed by "  1234 WARN  x" gives "WARN  x".
  if (line.size() < 20) return std::string();
  std::string::size_type at = line.find_first_not_of(' ', 20);
  if (at == std::string::npos) return std::string();
  at = line.find_first_not_of("0123456789", at);
  if (at == std::string::npos || line[at] != ' ') return std::string();
  return line.substr(at + 1);
}

TEST_F(PVLogMainSinkTest, BeforeAttachingNothingReachesTheMainLog) {
  Start(0);
  EXPECT_EQ(-1, pvWriteError("not attached"));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PVLogMainSinkTest, MessagesLandInTheMainLogAtTheirLevels) {
  SetLogThreshold(static_cast<int>(LogLevel::kDebug));
  Start(0);
  AttachMainLogSink();
  EXPECT_EQ(0, pvWriteDebug("[CQrySQL::Connect]%s", "开始连接数据库!"));
  EXPECT_EQ(0, pvWriteWarn("warn %d", 2));
  EXPECT_EQ(0, pvWriteError("error %d", 3));

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(3u, lines.size());
  const char* expected[] = {
      "DEBUG pvWriteDebug [CQrySQL::Connect]开始连接数据库! - ",
      "WARN  warn 2 - ",
      "ERROR error 3 - ",
  };
  // The comparison stops at the colon, so the source line number after it may change freely.
  const std::string source = "..\\public\\PVLogMainSink.cpp:";
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string record = FromLevel(lines[i]);
    EXPECT_EQ(expected[i] + source,
              record.substr(0, std::string(expected[i]).size() + source.size()))
        << lines[i];
  }
}

TEST_F(PVLogMainSinkTest, BothThresholdsApply) {
  // The legacy threshold drops debug and warn; the main one drops DEBUG.
  SetLogThreshold(static_cast<int>(LogLevel::kInfo));
  Start(3);
  AttachMainLogSink();
  // A dropped message still returns 0, so only the file can show whether it was written.
  EXPECT_EQ(0, pvWriteWarn("dropped by the legacy level"));
  EXPECT_EQ(0, pvWriteError("kept"));
  // Only the legacy logger is replaced; the sink and the open file stay, so both kept records end
  // up in one file.
  StartLegacyLog(0);
  EXPECT_EQ(0, pvWriteDebug("dropped by the main level"));
  EXPECT_EQ(0, pvWriteWarn("kept too"));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("ERROR kept - ", FromLevel(lines[0]).substr(0, 13));
  EXPECT_EQ("WARN  kept too - ", FromLevel(lines[1]).substr(0, 17));
}

TEST_F(PVLogMainSinkTest, LongMessageIsCutToFitTheRecord) {
  SetLogThreshold(static_cast<int>(LogLevel::kDebug));
  Start(0);
  AttachMainLogSink();
  // After the one-byte "x" the double-byte characters end at odd lengths. An even limit would
  // split one, so the cut gives up one more byte.
  std::string text = "x";
  while (text.size() < 5000) text += "中文";
  EXPECT_EQ(0, pvWriteError("%s", text.c_str()));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(1u, lines.size());
  const std::string record = FromLevel(lines[0]);
  ASSERT_EQ("ERROR ", record.substr(0, 6));
  const std::string::size_type end = record.find(" - ..\\public\\");
  ASSERT_NE(std::string::npos, end);
  const std::string written = record.substr(6, end - 6);
  // "x" then whole double-byte characters, as many as fit.
  EXPECT_EQ(kPVLogMainSinkMaxText - 1, written.size());
  EXPECT_EQ(text.substr(0, written.size()), written);
}

TEST(PVLogMainSinkGbkTest, PrefixEndsOnACharacterBoundary) {
  const std::string text = "ab中文c";  // a b [2] [2] c
  struct Case {
    std::size_t limit;
    std::size_t length;
  } cases[] = {{100, 7}, {7, 7}, {6, 6}, {5, 4}, {4, 4}, {3, 2}, {2, 2},
               {0, 0}};
  // The two characters fill bytes 2-3 and 4-5. A limit of 5 would split the second and falls back
  // to 4, a limit of 3 falls back to 2, and a limit of 100 is capped at the text's own 7 bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(c.length, GbkPrefixLength(text.data(), text.size(), c.limit))
        << c.limit;
  }
}

TEST(PVLogMainSinkFactoryTest, GivesOnlyTheLegacyLogger) {
  ILogServiceFactory* factory = MainLogSinkFactory();
  ASSERT_NE(nullptr, factory);
  EXPECT_EQ(factory, MainLogSinkFactory());
  EXPECT_NE(nullptr, factory->GetLogger("cloud.dlog"));
  EXPECT_EQ(nullptr, factory->GetLogger("cloud.other"));
  EXPECT_EQ(nullptr, factory->GetLogger(nullptr));
}

}  // namespace
