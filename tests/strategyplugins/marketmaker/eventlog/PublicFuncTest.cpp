// The event-log writers through the real openapi library: what the host
// receives, and the records mirrored into the log file.
#include "eventlog/PublicFunc.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "EventLogTestSupport.h"
#include "LogRecordCapture.h"
#include "eventlog/EventLogMessages.h"

namespace {

using eventlogtest::HostEventLog;
using logtest::LogRecordCapture;
using logtest::LogRecordFields;

// At this threshold the DEBUG records are captured as well; at the next one a success or a warning
// leaves no record.
const int kDebugThreshold = 1;
const int kInfoThreshold = 2;
const int kHostHandle = 7001;
// The source name the mirrored records carry, whichever writer made them; the backslash belongs to
// the expected text.
const char kSource[] = ".\\PublicFunc.cpp";

// One call of WriteLogEx with both of its results: `message` goes to the host, `level` and `body`
// to the log file.
struct WriteCase {
  const char* name;
  char type;
  std::string title;
  std::string text;
  std::string schemaId;
  std::string message;  // as the host must receive it
  const char* level;    // of the mirrored record
  std::string body;     // of the mirrored record
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class EventLogWriteLogEx : public testing::TestWithParam<WriteCase> {};

TEST_P(EventLogWriteLogEx, HostReceivesComposedMessageAndLogMirrorsIt) {
  const WriteCase& c = GetParam();
  HostEventLog host;
  ASSERT_TRUE(host.attached());
  // Has to exist before the write, like the host above, or there would be nothing to compare.
  LogRecordCapture log(kDebugThreshold);

  EXPECT_EQ(0, WriteLogEx(kHostHandle, c.type, c.title, c.text, c.schemaId));

  // Fatal, because the lines below index the first entry.
  ASSERT_EQ(1u, host.entries().size());
  EXPECT_EQ(kHostHandle, host.entries()[0].handle);
  EXPECT_EQ(c.type, host.entries()[0].type);
  EXPECT_EQ(c.title, host.entries()[0].title);
  EXPECT_EQ(c.message, host.entries()[0].message);
  const std::vector<LogRecordFields> records = log.parsed();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(c.level, records[0].level);
  EXPECT_EQ(c.body, records[0].body);
  EXPECT_EQ(kSource, records[0].source);
}

// Types 49, 50 and 51 are the characters '1', '2' and '3': success, warning and failure. A failure
// is mirrored as ERROR with the message alone; the others become DEBUG with "WriteLogEx " in
// front. An empty scheme id drops the whole prefix, comma included.
const WriteCase kWriteCases[] = {
    {"SuccessWithSchemeId", 49, "撤单成功", "撤单成功", "12",
     "方案序号：12，撤单成功", "DEBUG", "WriteLogEx 方案序号：12，撤单成功"},
    {"WarningWithSchemeId", 50, "委托信息", "期权：10000001委托价格不符，无法下达委托", "12",
     "方案序号：12，期权：10000001委托价格不符，无法下达委托", "DEBUG",
     "WriteLogEx 方案序号：12，期权：10000001委托价格不符，无法下达委托"},
    {"FailureWithSchemeId", 51, "撤单失败", "调用深交所撤单服务失败", "3",
     "方案序号：3，调用深交所撤单服务失败", "ERROR", "方案序号：3，调用深交所撤单服务失败"},
    {"FailureWithoutSchemeId", 51, "载入参数失败", "载入参数失败", "", "载入参数失败", "ERROR",
     "载入参数失败"},
    {"SuccessWithoutSchemeId", 49, "委托下达", "超出委托设置间隔，搜索需要报单的期权", "",
     "超出委托设置间隔，搜索需要报单的期权", "DEBUG",
     "WriteLogEx 超出委托设置间隔，搜索需要报单的期权"},
    // A type outside the three is handed on unchanged and traced like a
    // success.
    {"OtherType", '9', "T", "x", "5", "方案序号：5，x", "DEBUG", "WriteLogEx 方案序号：5，x"},
};

// The case name is used as the test name, so it may hold letters and digits but no spaces, and no
// two may be alike.
INSTANTIATE_TEST_SUITE_P(Cases, EventLogWriteLogEx, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return std::string(info.param.name);
                         });

// Spelling the bytes out as escapes makes the check independent of the encoding in which this
// source is stored.
TEST(EventLogPublicFunc, PrefixesAreFullWidthInCodePage936) {
  HostEventLog host;
  LogRecordCapture log(kDebugThreshold);
  WriteLogEx(kHostHandle, '1', "t", "x", "8");
  WriteSecurityLog(kHostHandle, "t", "y", "9");
  ASSERT_EQ(2u, host.entries().size());
  // 方案序号： 8 ， x  and  证券代码： 9 ， y, byte for byte.
  EXPECT_EQ("\xb7\xbd\xb0\xb8\xd0\xf2\xba\xc5\xa3\xba" "8" "\xa3\xac" "x",
            host.entries()[0].message);
  // The literal is split around the digit because "\xba9" would be read as a single, longer
  // escape.
  EXPECT_EQ("\xd6\xa4\xc8\xaf\xb4\xfa\xc2\xeb\xa3\xba" "9" "\xa3\xac" "y",
            host.entries()[1].message);
}

// The threshold affects the mirror alone; what the host receives does not depend on it.
TEST(EventLogPublicFunc, AboveDebugOnlyFailuresAreMirrored) {
  HostEventLog host;
  LogRecordCapture log(kInfoThreshold);
  WriteLogEx(kHostHandle, '1', "撤单成功", "撤单成功", "12");
  WriteLogEx(kHostHandle, '2', "委托返回信息:", "w", "12");
  WriteLogEx(kHostHandle, '3', "撤单失败", "f", "12");

  // The host gets all three; the log file only the failure.
  ASSERT_EQ(3u, host.entries().size());
  const std::vector<LogRecordFields> records = log.parsed();
  // The success and the warning would have been DEBUG records, which this threshold holds back.
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("ERROR", records[0].level);
  EXPECT_EQ("方案序号：12，f", records[0].body);
}

TEST(EventLogPublicFunc, SecurityLogIsAFailureWithTheSecurityPrefix) {
  HostEventLog host;
  LogRecordCapture log(kInfoThreshold);
  EXPECT_EQ(0, WriteSecurityLog(kHostHandle, kTitleMarketDataFailed, kTextMarketDataFailed,
                                "10000031"));

  ASSERT_EQ(1u, host.entries().size());
  EXPECT_EQ(kHostHandle, host.entries()[0].handle);
  // 51 is the character '3', the failure type. The caller passes no type, since WriteSecurityLog
  // sets it itself.
  EXPECT_EQ(51, host.entries()[0].type);
  EXPECT_EQ("行情读取失败", host.entries()[0].title);
  EXPECT_EQ("证券代码：10000031，行情读取失败", host.entries()[0].message);
  const std::vector<LogRecordFields> records = log.parsed();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("ERROR", records[0].level);
  EXPECT_EQ("证券代码：10000031，行情读取失败", records[0].body);
  EXPECT_EQ(kSource, records[0].source);
}

TEST(EventLogPublicFunc, SecurityLogWithoutCodeShowsTheTextAlone) {
  HostEventLog host;
  LogRecordCapture log(kInfoThreshold);
  // An empty security code drops the prefix, just as an empty scheme id does in WriteLogEx.
  WriteSecurityLog(kHostHandle, "行情读取失败", "行情读取失败", "");
  ASSERT_EQ(1u, host.entries().size());
  EXPECT_EQ("行情读取失败", host.entries()[0].message);
  EXPECT_EQ('3', host.entries()[0].type);
}

TEST(EventLogPublicFunc, EntryTheHostCannotTakeIsLostQuietly) {
  // No host attached: the openapi library refuses the entry; the writers
  // still mirror it and report success.
  LogRecordCapture log(kDebugThreshold);
  // A result of 0 therefore does not tell a caller that the host took the entry; the log file is
  // where a refused one can still be found.
  EXPECT_EQ(0, WriteLogEx(kHostHandle, '3', "撤单失败", "f", "1"));
  EXPECT_EQ(0, WriteSecurityLog(kHostHandle, "t", "g", "2"));
  const std::vector<LogRecordFields> records = log.parsed();
  // Both are failures, so their bodies carry no "WriteLogEx " and stand in the order of the calls.
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("方案序号：1，f", records[0].body);
  EXPECT_EQ("证券代码：2，g", records[1].body);
}

}  // namespace
