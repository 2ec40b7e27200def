// The openapi library as a plug-in calls it, and the host's event log that
// receives its entries.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScopedWriteLimit.h"
#include "eventlog/EventLog.h"
#include "hostapi/openapi.h"
#include "openapi/OpenApiHost.h"
#include "platform/clock.h"
#include "tasks/TaskTable.h"
#include "HostTestFiles.h"

namespace {

constexpr int kKnownHandle = 1001;
// An array and not a pointer, so that sizeof gives its size; one is taken off for the closing zero
// byte.
const char kDocument[] = "<r><ErrorMsg code=\"0\" msg=\"成功\"/></r>";

struct EventCall {
  int handle;
  char type;
  std::string title;
  std::string message;
};

// The host side of the test: answers for one handle, records entries.
struct FakeHost {
  int parameter_result = 0;
  std::vector<EventCall> events;

  // The callbacks are plain function pointers, so this is static and finds its object through
  // `context`.
  static int Parameter(void* context, int handle, const char** document, std::size_t* length) {
    auto* self = static_cast<FakeHost*>(context);
    if (handle != kKnownHandle) {
      *document = nullptr;
      // For an unknown handle the document is null and `length` is left unset, so the length may
      // not be used on this path.
      return kPvUnknownTask;
    }
    *document = kDocument;
    *length = sizeof kDocument - 1;
    // The document is handed over even when the result is a failure, which lets a test check that
    // the text still reaches the plug-in.
    return self->parameter_result;
  }

  static int Event(void* context, int handle, char type, const char* title,
                   const char* message) {
    // Building a std::string from a null pointer is undefined, so this relies on the library
    // replacing null texts before it calls the host.
    static_cast<FakeHost*>(context)->events.push_back({handle, type, title, message});
    return 0;
  }
};

class HostOpenApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This struct is gone when SetUp returns, so the tests depend on the library not holding on to
    // its address.
    PvHostCallbacks callbacks{&host_, &FakeHost::Parameter, &FakeHost::Event};
    ASSERT_EQ(0, PvHostAttach(&callbacks));
  }
  // Only one host can be attached at a time. Without the detach the next SetUp would fail, and the
  // library would keep a pointer to a destroyed host_.
  void TearDown() override { PvHostDetach(); }

  FakeHost host_;
};

TEST_F(HostOpenApiTest, HandsOutACopyOfTheDocumentAndFreesIt) {
  char* text = nullptr;
  ASSERT_EQ(0, PvGetSchemaParameter(kKnownHandle, &text));
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ(kDocument, text);
  // The casts make this compare addresses and not characters: the caller must get memory of its
  // own, which PvFree can release.
  EXPECT_NE(static_cast<const void*>(kDocument), static_cast<const void*>(text));
  PvFree(&text);
  EXPECT_EQ(nullptr, text);
  PvFree(&text);  // a second release of the nulled pointer does nothing
  PvFree(nullptr);
}

TEST_F(HostOpenApiTest, PassesTheHostsFailureWithItsText) {
  host_.parameter_result = 5;
  char* text = nullptr;
  EXPECT_EQ(5, PvGetSchemaParameter(kKnownHandle, &text));
  EXPECT_STREQ(kDocument, text);
  PvFree(&text);

  // PvFree has set `text` to null before this call, and a failure without a document must leave it
  // null.
  EXPECT_EQ(kPvUnknownTask, PvGetSchemaParameter(99, &text));
  EXPECT_EQ(nullptr, text);
  PvFree(&text);
  EXPECT_EQ(kPvBadArgument, PvGetSchemaParameter(kKnownHandle, nullptr));
}

TEST_F(HostOpenApiTest, EventLogEntriesReachTheHostWithNullTextsAsEmpty) {
  EXPECT_EQ(0, PvWriteEventLog(kKnownHandle, '1', "撤单成功", "方案序号：12，撤单成功"));
  EXPECT_EQ(0, PvWriteEventLog(kKnownHandle, '3', nullptr, nullptr));
  ASSERT_EQ(2u, host_.events.size());
  EXPECT_EQ(kKnownHandle, host_.events[0].handle);
  // 49 is the character code of '1': the type arrives as the character itself, not as the number
  // 1.
  EXPECT_EQ(49, host_.events[0].type);
  EXPECT_EQ("撤单成功", host_.events[0].title);
  EXPECT_EQ("方案序号：12，撤单成功", host_.events[0].message);
  EXPECT_EQ("", host_.events[1].title);
  EXPECT_EQ("", host_.events[1].message);
}

TEST_F(HostOpenApiTest, OnlyOneHostAttachesAtATime) {
  PvHostCallbacks callbacks{nullptr, &FakeHost::Parameter, &FakeHost::Event};
  EXPECT_EQ(kPvAlreadyAttached, PvHostAttach(&callbacks));
}

TEST(HostOpenApiDetached, EveryCallFailsWithoutAHost) {
  // Starts as a non-null value that points to nothing usable, so the null afterwards proves that
  // the failing call set it. PvFree would otherwise be given this value.
  char* text = reinterpret_cast<char*>(1);
  EXPECT_EQ(kPvNoHost, PvGetSchemaParameter(kKnownHandle, &text));
  EXPECT_EQ(nullptr, text);
  PvFree(&text);
  EXPECT_EQ(kPvNoHost, PvWriteEventLog(kKnownHandle, '1', "t", "m"));
  // A host that lacks one of the two callbacks is refused, so it never becomes attached.
  PvHostCallbacks missing{nullptr, nullptr, &FakeHost::Event};
  EXPECT_EQ(kPvBadArgument, PvHostAttach(&missing));
  EXPECT_EQ(kPvBadArgument, PvHostAttach(nullptr));
}

// The event log: GBK bytes in the file as received, the terminal's encoding
// on the terminal.
class HostEventLogTest : public ::testing::Test {
 protected:
  HostEventLogTest() : clock_(1700000000), scoped_(&clock_) {
    // The 42 milliseconds show up as ".042" in the file's time stamps; the terminal's time has no
    // fraction.
    clock_.AdvanceMilliseconds(42);
    host::TaskRecord record;
    record.handle = kKnownHandle;
    record.task_name = "做市T1";
    tasks_.Start(record);
  }

  // Formats the same instant through the platform's own conversion, so the expected texts hold in
  // whatever time zone the test runs.
  std::string LocalTime(const char* format) {
    std::tm local{};
    platform::ToLocalTime(1700000000, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
  }

  platform::ManualClock clock_;
  platform::ScopedClock scoped_;
  host::TaskTable tasks_;
};

TEST_F(HostEventLogTest, FileKeepsGbkAndTerminalShowsUtf8) {
  std::string dir = host_test::MakeScratchDir();
  std::string terminal;
  host::EventLog log("UTF-8", [&](const std::string& line) { terminal += line; }, &tasks_);
  std::string error;
  ASSERT_TRUE(log.OpenFile(dir + "/events.log", &error)) << error;

  log.Write(kKnownHandle, '1', "委托信息", "委托成功");
  log.Write(kKnownHandle, '2', "委托信息", "期权：10000001委托价格不符");
  // The byte \xff is not valid GBK. The file must keep it as it came, while the terminal, which
  // needs a conversion, shows a question mark.
  log.Write(kKnownHandle, '3', "撤单失败", "bad \xff byte");
  // No task was started under 77, so its name appears as "?". Type 9 has no label of its own and
  // is shown as unknown, yet the entry is still written.
  log.Write(77, '9', "t", "m");

  std::string day = LocalTime("%Y-%m-%d %H:%M:%S") + ".042";
  EXPECT_EQ(day + "\t1001\t做市T1\t1\t委托信息\t委托成功\n" +
                day + "\t1001\t做市T1\t2\t委托信息\t期权：10000001委托价格不符\n" +
                day + "\t1001\t做市T1\t3\t撤单失败\tbad \xff byte\n" +
                day + "\t77\t?\t9\tt\tm\n",
            host_test::ReadFile(dir + "/events.log"));
  std::string time = LocalTime("%H:%M:%S");
  EXPECT_EQ(time + u8" [1 成功] 做市T1(1001) 委托信息: 委托成功\n" +
                time + u8" [2 警告] 做市T1(1001) 委托信息: 期权：10000001委托价格不符\n" +
                time + u8" [3 失败] 做市T1(1001) 撤单失败: bad ? byte\n" +
                time + u8" [9 未知类型] ?(77) t: m\n",
            terminal);
  EXPECT_EQ(4, log.count());
}

// A full disk: the entry that does not fit is cut back off the file, the
// operator is told once on standard error, the terminal still shows every
// entry, and the entries the file missed are counted.
TEST_F(HostEventLogTest, FailedWritesLeaveWholeEntriesAndAreToldOnce) {
  std::string dir = host_test::MakeScratchDir();
  int shown = 0;
  host::EventLog log("UTF-8", [&](const std::string&) { ++shown; }, &tasks_);
  std::string error;
  ASSERT_TRUE(log.OpenFile(dir + "/events.log", &error)) << error;
  log.Write(kKnownHandle, '1', "t", "kept");
  const std::string kept = host_test::ReadFile(dir + "/events.log");

  testing::internal::CaptureStderr();
  {
    testsupport::ScopedWriteLimit limit("/events.log", 10);
    log.Write(kKnownHandle, '1', "t", "lost one");
  }
  // Written between the two limits, so it must reach the file: one failed write does not stop the
  // log from using the file again.
  log.Write(kKnownHandle, '1', "t", "again");
  {
    testsupport::ScopedWriteLimit limit("/events.log", 0);
    log.Write(kKnownHandle, '3', "t", "lost two");
  }
  const std::string told = testing::internal::GetCapturedStderr();
  // The whole of standard error is compared, so a second message for the second lost entry would
  // fail the test.
  EXPECT_EQ("vexa-host: cannot write the event-log file '" + dir +
                "/events.log': No space left on device; entries that do not fit are shown on "
                "the terminal only\n",
            told);
  const std::string text = host_test::ReadFile(dir + "/events.log");
  EXPECT_EQ(kept, text.substr(0, kept.size()));
  // "\tagain\n" is 7 characters long, so finding it at size minus 7 means that the file ends with
  // it and nothing of "lost two" follows.
  EXPECT_EQ(text.size() - 7, text.find("\tagain\n", kept.size()));
  EXPECT_EQ(2, std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(4, shown);
  EXPECT_EQ(4, log.count());
  // The numbers add up: four entries written and shown, two of them in the file and two lost.
  EXPECT_EQ(2, log.lost_entries());
}

TEST_F(HostEventLogTest, UnwritableFileIsNamed) {
  // No terminal function is given, which is enough here because the test writes no entry.
  host::EventLog log("UTF-8", nullptr, &tasks_);
  std::string error;
  EXPECT_FALSE(log.OpenFile("/no/such/dir/events.log", &error));
  EXPECT_NE(std::string::npos, error.find("'/no/such/dir/events.log'")) << error;
}

}  // namespace
