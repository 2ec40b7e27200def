/*
 * Checks the text of log records, the threshold that suppresses them, and the hooks that receive
 * them. A record gathers its message through a stream and gains its closing, the source name and
 * line, when the statement ends; the captured output is then compared with the expected text. The
 * fixture fixes the time zone and clock, so only the thread id has to be worked out at run time.
 * Tests of the threshold set it themselves, because it is shared by the whole process.
 */
#include "log/Logging.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "log/LogThreadId.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process_info.h"

// A caller with the shape of the plug-in's own classes.
class CLogTestProcess {
 public:
  // The fixed number 77 appears in the record in place of the real line, so the expected text
  // survives edits to this file.
  int ParseSchemaInParam(const char* text) {
    LOG_DEBUG_AT(77) << "text=" << text;
    return 0;
  }
  // Two operations over one shared body, each named in its records.
  int DoEntrust() { return SharedStep(__PRETTY_FUNCTION__); }
  // The macro expands here, in the caller, so the text passed on names this operation and not the
  // shared body.
  int DoRevoke() { return SharedStep(__PRETTY_FUNCTION__); }

 private:
  // The full signature arrives here and is cut down in the record: "int
  // CLogTestProcess::DoEntrust()" becomes "CLogTestProcess::DoEntrust".
  int SharedStep(const char* function) {
    LOG_DEBUG_FOR(function) << "step";
    return 0;
  }
};

namespace {

using logtest::CapturedRecords;
using logtest::ScopedTimeZone;
using logtest::ThreadIdField;

// Seconds of 2017-06-30 01:30:15 UTC, 09:30:15 in "CST-8".
const int64_t kOnLoadTime = 1498786215;
const char kTraceVariable[] = "strbase_LOG_TRACE";

class LoggingTest : public testing::Test {
 protected:
  LoggingTest() : zone_("CST-8"), clock_(kOnLoadTime), use_clock_(&clock_) {}

  ScopedTimeZone zone_;
  platform::ManualClock clock_;
  platform::ScopedClock use_clock_;
  // Declared last and so destroyed first: capturing ends while the manual clock and the time zone
  // are still in place.
  CapturedRecords captured_;
};

TEST_F(LoggingTest, DebugRecordLayout) {
  // The temporary ends with this statement, which completes the record before Single() reads it.
  // The signature shrinks to "OnLoad", while the path stays whole because a backslash does not
  // count as a separator.
  LogRecord(".\\fbase_main.cpp", 40, "void OnLoad(void*)").stream()
      << "OnLoad成功： 已初始化日志基础类!";
  EXPECT_EQ("2017-06-30 09:30:15 " + ThreadIdField() +
                "DEBUG OnLoad OnLoad成功： 已初始化日志基础类! - "
                ".\\fbase_main.cpp:40\n",
            captured_.Single());
}

TEST_F(LoggingTest, DebugStatementNamesItsClassAndFunction) {
  SetLogThreshold(1);
  CLogTestProcess().ParseSchemaInParam("abc");
  EXPECT_EQ("2017-06-30 09:30:15 " + ThreadIdField() +
                "DEBUG CLogTestProcess::ParseSchemaInParam text=abc - "
                "LoggingTest.cpp:77\n",
            captured_.Single());
}

TEST_F(LoggingTest, SharedBodyNamesTheFunctionThatRunsIt) {
  SetLogThreshold(1);
  CLogTestProcess process;
  process.DoEntrust();
  process.DoRevoke();
  ASSERT_EQ(2u, captured_.records().size());
  const std::string opening = "2017-06-30 09:30:15 " + ThreadIdField();
  // Position 0 means the record starts with this text. The line number is left out of the
  // comparison because it moves whenever the file is edited.
  EXPECT_EQ(0u, captured_.records()[0].find(opening + "DEBUG CLogTestProcess::DoEntrust step - "
                                                      "LoggingTest.cpp:"))
      << captured_.records()[0];
  EXPECT_EQ(0u, captured_.records()[1].find(opening + "DEBUG CLogTestProcess::DoRevoke step - "
                                                      "LoggingTest.cpp:"))
      << captured_.records()[1];
  // Above the DEBUG threshold the shared body writes nothing.
  SetLogThreshold(2);
  process.DoEntrust();
  EXPECT_EQ(2u, captured_.records().size());
}

TEST_F(LoggingTest, WarnAndErrorRecordLayout) {
  LogRecord("..\\public\\CommParamDef.cpp", 123, LogLevel::kWarn).stream()
      << "retry " << 3;
  LogRecord("/src/dir/SQLDefine.cpp", 9, LogLevel::kError).stream() << "x";
  ASSERT_EQ(2u, captured_.records().size());
  EXPECT_EQ("2017-06-30 09:30:15 " + ThreadIdField() +
                "WARN  retry 3 - ..\\public\\CommParamDef.cpp:123\n",
            captured_.records()[0]);
  // Only the text after the last '/' names the source.
  EXPECT_EQ("2017-06-30 09:30:15 " + ThreadIdField() +
                "ERROR x - SQLDefine.cpp:9\n",
            captured_.records()[1]);
}

TEST_F(LoggingTest, LevelNamesAreSixCharacters) {
  EXPECT_STREQ("TRACE ", LogLevelName(LogLevel::kTrace));
  EXPECT_STREQ("DEBUG ", LogLevelName(LogLevel::kDebug));
  EXPECT_STREQ("INFO  ", LogLevelName(LogLevel::kInfo));
  EXPECT_STREQ("WARN  ", LogLevelName(LogLevel::kWarn));
  EXPECT_STREQ("ERROR ", LogLevelName(LogLevel::kError));
  EXPECT_STREQ("FATAL ", LogLevelName(LogLevel::kFatal));
  // A value outside the enumeration gives six blanks, so the columns after it stay aligned.
  EXPECT_STREQ("      ", LogLevelName(static_cast<LogLevel>(9)));
}

TEST(LogThreadIdTest, RightAlignedInFiveColumnsLongerIdsInFull) {
  const struct {
    int id;
    const char* field;
  } cases[] = {
      {1234, " 1234 "}, {7, "    7 "},        {12345, "12345 "},
      {123456, "123456 "}, {1234567, "1234567 "}, {-12, "  -12 "},
  };
  for (const auto& c : cases) {
    LogStream stream;
    AppendLogThreadId(stream, c.id);
    EXPECT_EQ(c.field, std::string(stream.data(), stream.length())) << c.id;
  }
}

TEST(LogThreadIdTest, TheSystemsIdOfEachThread) {
  EXPECT_EQ(platform::CurrentThreadId(), LogThreadId());
  EXPECT_EQ(platform::CurrentThreadId(), LogThreadId());
  int other = 0;
  int other_system = 0;
  // Both ids are taken inside the new thread, and join() makes them visible here before they are
  // compared. The calling thread is still alive, so the two threads cannot share an id.
  std::thread([&] {
    other = LogThreadId();
    other_system = platform::CurrentThreadId();
  }).join();
  EXPECT_EQ(other_system, other);
  EXPECT_NE(LogThreadId(), other);
}

TEST_F(LoggingTest, ClosingDroppedPieceByPieceWhenMessageFillsBuffer) {
  // Opening of a WARN record: 20 + 6 + 6 bytes.
  const int header = 20 + static_cast<int>(ThreadIdField().size()) + 6;
  // Each piece of the closing needs its length plus one byte and is tried on its own, so a piece
  // that does not fit does not stop a shorter one after it. With 5 left, " - " leaves 2, the name
  // needs 6 and is skipped, and ':' still fits. With 41, the pieces before the line number take 9
  // and leave exactly the 32 it needs; with 40 it is dropped, but the line feed is written.
  const int space = LogStream::kBufferSize - header;
  const struct {
    int left;  // bytes available after the message
    const char* tail;
  } cases[] = {
      {1, ""},            // nothing of the closing fits
      {2, ":"},           // " - " needs 4, the name 6, ':' 2, line 32
      {4, " - "},         // then 1 left: nothing more
      {5, " - :"},
      {9, " - x.cpp"},    // the name of 5 fits with 6; 1 left for ':'
      {10, " - x.cpp:"},  // 1 left after ':'
      {40, " - x.cpp:\n"},  // 31 left after ':': the line is dropped
      {41, " - x.cpp:12\n"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case hides the fixture's, so Single() sees just this case's record.
    CapturedRecords captured;
    std::string message(static_cast<size_t>(space - c.left), 'm');
    LogRecord("x.cpp", 12, LogLevel::kWarn).stream() << message;
    std::string record = captured.Single();
    // Must stop the test here, since substr() throws when its start lies beyond the end of the
    // record.
    ASSERT_GE(record.size(), header + message.size()) << c.left;
    EXPECT_EQ(c.tail, record.substr(header + message.size())) << c.left;
    EXPECT_LE(record.size(), static_cast<size_t>(LogStream::kBufferSize - 1));
  }
}

int g_evaluations = 0;
// The side effect shows whether a streamed operand was evaluated at all, which the record text
// alone could not tell.
int CountedPiece() { return ++g_evaluations; }

TEST_F(LoggingTest, SuppressedDebugEvaluatesNoPiece) {
  // DEBUG is formed up to threshold 1, negative values included. WARN and ERROR are formed even at
  // 4, so two evaluations remain in each suppressed case.
  const struct {
    int threshold;
    bool debug_formed;
  } cases[] = {{0, true}, {1, true}, {2, false}, {4, false}, {-1, true}};
  for (const auto& c : cases) {
    CapturedRecords captured;
    SetLogThreshold(c.threshold);
    g_evaluations = 0;
    LOG_DEBUG << "d" << CountedPiece();
    LOG_WARN << "w" << CountedPiece();
    LOG_ERROR << "e" << CountedPiece();
    EXPECT_EQ(c.debug_formed ? 3 : 2, g_evaluations) << c.threshold;
    ASSERT_EQ(c.debug_formed ? 3u : 2u, captured.records().size());
    EXPECT_NE(std::string::npos,
              captured.records().back().find("ERROR e"));
  }
}

TEST_F(LoggingTest, CallersElseBindsToCallersIf) {
  // The missing braces are the point of this test. If the macro expanded to a bare if, the else
  // would attach to it, and at threshold 4, where DEBUG is suppressed, the else branch would run
  // although the condition is true.
  for (int threshold : {1, 4}) {
    SetLogThreshold(threshold);
    bool else_ran = false;
    bool condition = true;
    if (condition)
      LOG_DEBUG << "taken";
    else
      else_ran = true;
    EXPECT_FALSE(else_ran) << threshold;
    condition = false;
    if (condition)
      LOG_DEBUG << "not taken";
    else
      else_ran = true;
    EXPECT_TRUE(else_ran) << threshold;
  }
  // Of the four passes over a LOG_DEBUG statement's condition, only the true one at threshold 1
  // writes a record.
  ASSERT_EQ(1u, captured_.records().size());
  EXPECT_NE(std::string::npos, captured_.records()[0].find("taken - "));
}

TEST(LogThresholdTest, LoadValueFollowsTraceVariable) {
  std::string value;
  bool present = platform::ReadEnvironmentVariable(kTraceVariable, &value);
  // This process has not changed the threshold before this test runs on
  // its own (CTest runs each test in a fresh process).
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(present ? 0 : 1, GetLogThreshold());
  }
  // Presence alone counts: an empty value still lowers the initial threshold to 0, and only
  // removing the variable gives 1.
  ASSERT_TRUE(platform::WriteEnvironmentVariable(kTraceVariable, ""));
  EXPECT_EQ(0, InitialLogThreshold());
  ASSERT_TRUE(platform::RemoveEnvironmentVariable(kTraceVariable));
  EXPECT_EQ(1, InitialLogThreshold());
  // Puts the caller's setting back for later tests in this process. If the variable was absent at
  // the start, the removal above has already restored that.
  if (present) platform::WriteEnvironmentVariable(kTraceVariable, value);
}

TEST(LogThresholdTest, SetAndGet) {
  int saved = GetLogThreshold();
  SetLogThreshold(4);
  EXPECT_EQ(4, GetLogThreshold());
  // The getter and the global must agree, as both are ways to read the same threshold.
  EXPECT_EQ(4, g_logThreshold);
  SetLogThreshold(saved);
}

TEST_F(LoggingTest, FlushLogCallsTheFlushHook) {
  FlushLog();
  FlushLog();
  // No record is written here, so the hook must run once for each call even with nothing to flush.
  EXPECT_EQ(2, captured_.flush_count());
}

TEST_F(LoggingTest, TimeStampFollowsTheClock) {
  // An hour after the sample time is 02:30:15 UTC, shown as 10:30:15 in CST-8. The date also moves
  // on from the fixture's 2017 start.
  clock_.SetSeconds(logtest::kSampleTime + 3600);
  LOG_WARN << "later";
  EXPECT_EQ(0u, captured_.Single().find("2024-01-05 10:30:15 "));
}

}  // namespace
