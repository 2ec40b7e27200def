// The plug-in's entry points driven by the host stand-in: load and unload
// with the log file, starts that succeed and starts that fail, messages,
// stops and the run cycle's choice of process.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FileModes.h"
#include "PluginHost.h"
#include "PluginTestFixture.h"
#include "eventlog/EventLogMessages.h"

namespace plugintest {
namespace {

// Source names as the log records carry them, with a backslash. The dispatch test's search for
// ":168" shows that a record ends with the name, a colon, a number and a line break.
const char kMain[] = ".\\fbase_main.cpp";
const char kMainProcess[] = ".\\MainProcess.cpp";
const char kContinueProcess[] = ".\\ContinueProcess.cpp";

const char kOnLoadRecord[] = "OnLoad OnLoad成功： 已初始化日志基础类!";
const char kOnStartDoneRecord[] = "OnStart OnStart成功： 已经初始化策略方案对象!";
const char kResetFailedText[] = "批量重置期权状态出错，出错信息：";
const char kUnknownMarketText[] = "JudgeDoEntrust 传入的市场编号错误，市场编号：";

// BasicParam of a scheme: run strategy, order interval 0 (every cycle), the
// revoke interval (1: due a second after the start and after each cancel
// step, see RunWhenRevokeDue), and the market.
std::string BasicParam(int runStrategy, const std::string& market,
                       const std::string& revokeInterval = "1") {
  return std::to_string(runStrategy) + "|0|" + revokeInterval + "|1|A123456789|12345|" + market +
         "|0.0001|0.0001|1|11|1001";
}

// A Shanghai price-modifier scheme whose cancel step is not due during a
// test (an hour), so a cycle's result is the order step's alone.
TaskSpec GoodTask() {
  TaskSpec task;
  task.document = ParameterDocument("101", BasicParam(2, "1", "3600"));
  return task;
}

// The ERROR record of the strategy's option query (SQL_GetOptionInfo), which
// fails without a database: the order step reached the scheme's strategy.
const char kOptionQueryFailed[] = "ERROR 查询出错，sql = with v as";

TEST_F(PluginTest, OnLoadOpensTheLogFileAndWritesItsRecord) {
  host_->OnLoad();
  // TearDown calls on_unload only when this flag is set, so a test that calls OnLoad itself has to
  // set it too.
  loaded_ = true;
  ASSERT_EQ(1u, PluginLogFiles().size());
  EXPECT_EQ(1, CountOf(PluginLogText(), RecordTail("DEBUG", kOnLoadRecord, kMain, 40)));
}

// The plug-in's log files are the owner's only; without a retention
// setting every old log file stays, with one OnLoad keeps log/ within it.
TEST_F(PluginTest, OnLoadKeepsLogFilesOwnerOnlyAndAppliesTheRetention) {
  const std::string old_log = "log/CVexaMakeMarket.20200101-093000.1.log";
  const std::string other = "log/notes.txt";
  for (const std::string& file : {old_log, other}) {
    scratch_.WriteFile(file, "old\n");
    // Last written three days ago.
    const auto three_days_ago =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(72);
    std::filesystem::last_write_time(file, three_days_ago);
  }
  const struct {
    const char* log_settings;
    bool old_kept;
  } cases[] = {{"", true}, {"<keepdays>2</keepdays>", false}};
  for (const auto& c : cases) {
    scratch_.WriteFile("if-config.xml", std::string("<if-config><log><loglevel>0</loglevel>") +
                                            c.log_settings + "</log></if-config>");
    host_->OnLoad();
    const std::vector<std::string> files = PluginLogFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(0600, testsupport::PermissionBits(files.back()));
    EXPECT_EQ(c.old_kept, std::filesystem::exists(old_log)) << c.log_settings;
    EXPECT_TRUE(std::filesystem::exists(other)) << "only log files of the plug-in are removed";
    host_->plugin().on_unload();
  }
}

// The flag loaded_ stays false here because the test unloads by itself, which keeps TearDown from
// unloading a second time.
TEST_F(PluginTest, OnUnLoadClosesTheLogFile) {
  host_->OnLoad();
  host_->plugin().on_unload();
  const std::string closed = PluginLogText();
  // Without this check the comparison at the end would also hold for two empty texts and prove
  // nothing.
  ASSERT_NE(std::string::npos, closed.find(kOnLoadRecord));
  // A record written after the unload does not reach the file.
  EXPECT_EQ(0, host_->plugin().on_receive(0, "T1", "after unload", 0));
  EXPECT_EQ(closed, PluginLogText());
}

TEST_F(PluginTest, OnLoadAgainAfterOnUnLoadStartsAFreshLog) {
  host_->OnLoad();
  host_->plugin().on_unload();
  host_->OnLoad();
  loaded_ = true;
  // Two records mean that the second load was carried out in full and that the first load's record
  // was not lost.
  EXPECT_EQ(2, CountOf(PluginLogText(), RecordTail("DEBUG", kOnLoadRecord, kMain, 40)));
}

// Unlike the test above there is no unload in between, so the second call must leave one warning
// instead of a second load record, and must not open another file.
TEST_F(PluginTest, SecondOnLoadKeepsTheSetUpOfTheFirst) {
  host_->OnLoad();
  loaded_ = true;
  host_->OnLoad();
  ASSERT_EQ(1u, PluginLogFiles().size());
  const std::string log = PluginLogText();
  EXPECT_EQ(1, CountOf(log, RecordTail("DEBUG", kOnLoadRecord, kMain, 40)));
  EXPECT_EQ(1, CountOf(log, "WARN  OnLoad："));
}

TEST_F(PluginTest, StartWithAGoodDocumentReturnsAHandleAndTracesTheIdentity) {
  TaskSpec task = GoodTask();
  void* handle = StartScheme(task);
  ASSERT_NE(nullptr, handle);

  const std::string log = PluginLogText();
  EXPECT_EQ(1, CountOf(log, RecordTail("DEBUG",
                                       std::string("OnStart taskName=T1;;;;;Inparam=") +
                                           kStartText,
                                       kMain, 52)));
  EXPECT_EQ(1, CountOf(log, RecordTail("DEBUG",
                                       std::string("OnStart ip = ") + kHostIp + ",mac = " +
                                           kHostMac + ",diskno = " + kHostDisk,
                                       kMain, 58)));
  EXPECT_EQ(1, CountOf(log, RecordTail("DEBUG", kOnStartDoneRecord, kMain, 76)));
  // The parameters reached the scheme.
  EXPECT_NE(std::string::npos, log.find("m_baseParam->szSchemaId101"));
  EXPECT_NE(std::string::npos, log.find("m_baseParam->iRespMinAmount = 10"));
  // The Tuxedo client library is not to be found here: the failed join of
  // the start is the one entry, with the scheme's id and the cause.
  const std::vector<EventEntry> events = host_->events();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(task.handle, events[0].handle);
  EXPECT_EQ('3', events[0].type);
  EXPECT_EQ("行情读取失败", events[0].title);
  EXPECT_EQ("方案序号：101，方案启动时连接行情服务失败，失败原因：无法加载Tuxedo客户端wtuxws32",
            events[0].message);

  // The identity call's request and reply holder, both given back.
  EXPECT_EQ(2, host_->created_messages());
  EXPECT_TRUE(host_->leftover_messages().empty());

  host_->plugin().on_stop(0, 0, handle);
  EXPECT_TRUE(host_->leftover_messages().empty());
}

TEST_F(PluginTest, RefusedIdentityCallLeavesTheIdentityEmptyAndTheStartGoesOn) {
  // Injected before StartScheme, so the fault is already in place when OnStart makes its identity
  // call.
  host_->InjectFault(3303, 1, -77);
  void* handle = StartScheme(GoodTask());
  EXPECT_EQ(1, CountOf(PluginLogText(),
                       RecordTail("DEBUG", "OnStart ip = ,mac = ,diskno = ", kMain, 58)));
  // The same count as for a start whose identity call succeeds: a refused call must give back its
  // request and reply holder as well.
  EXPECT_EQ(2, host_->created_messages());
  EXPECT_TRUE(host_->leftover_messages().empty());
  host_->plugin().on_stop(0, 0, handle);
}

// One failing start: what the host passes in, then the single event and the log record it must
// lead to.
struct StartFailure {
  const char* name;
  // True passes a null pointer and ignores start_text, which keeps a missing text apart from an
  // empty one.
  bool null_start_text;
  const char* start_text;
  const char* document;
  // Goes into TaskSpec::parameter_result. In the row with -5 the document holds the refusal text,
  // which the ERROR record then repeats.
  int parameter_result;
  const char* event_title;
  const char* event_text;
  const char* error_record;  // a part of an ERROR record of the log
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// StartFailure; a failing case is then shown by its name.
void PrintTo(const StartFailure& c, std::ostream* out) { *out << c.name; }

const char kGoodDocument[] = "";  // ParameterDocument() is used instead

// Deriving from PluginTest gives each case its own scratch folder and freshly created host, so no
// event or message carries over from one row to the next.
class PluginStartFailureTest : public PluginTest,
                               public ::testing::WithParamInterface<StartFailure> {};

TEST_P(PluginStartFailureTest, FailsLeavesTheHandleAndReleasesEverything) {
  const StartFailure& c = GetParam();
  host_->OnLoad();
  loaded_ = true;
  TaskSpec task;
  // A row whose document has no text runs with a valid one built here, so its failure can come
  // only from the start text.
  task.document = *c.document != '\0' ? c.document : ParameterDocument("101", BasicParam(2, "1"));
  task.parameter_result = c.parameter_result;
  // The marker shows whether OnStart wrote to the handle at all; starting from null would hide a
  // failing start that writes null.
  void* handle = kUnwrittenHandle;
  // Calls the host directly because StartScheme expects success and would itself record a failure.
  EXPECT_EQ(-1, host_->Start(task, c.null_start_text ? nullptr : c.start_text, &handle));
  EXPECT_EQ(kUnwrittenHandle, handle);

  std::vector<EventEntry> events = host_->events();
  // Has to be an ASSERT, since the next lines read events[0].
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(task.handle, events[0].handle);
  EXPECT_EQ('3', events[0].type);
  EXPECT_EQ(c.event_title, events[0].title);
  EXPECT_EQ(c.event_text, events[0].message);

  const std::string log = PluginLogText();
  // The event's text must also be in the log as an ERROR record. Rows with an error_record expect
  // the detailed cause there too, which the host's event does not contain.
  EXPECT_NE(std::string::npos, log.find(std::string("ERROR ") + c.event_text));
  if (*c.error_record != '\0') {
    EXPECT_NE(std::string::npos, log.find(std::string("ERROR ") + c.error_record)) << log;
  }
  EXPECT_EQ(std::string::npos, log.find(kOnStartDoneRecord));
  EXPECT_EQ(2, host_->created_messages());
  EXPECT_TRUE(host_->leftover_messages().empty());
}

// The code 0 lets the document pass the ErrorMsg check, so the missing GENERAL_PARAM is what stops
// the start.
const char kNoGeneralParam[] =
    "<SchemaParameter><ErrorMsg code=\"0\" msg=\"\"/>"
    "<STRATEGY_PARAM BasicParam=\"2|0|0\"/></SchemaParameter>";
const char kNoStrategyParam[] =
    "<SchemaParameter><ErrorMsg code=\"0\" msg=\"\"/>"
    "<GENERAL_PARAM L_SCHEMA_ID=\"101\"/></SchemaParameter>";
// Both parameter nodes are present, so the error code alone must make the start fail.
const char kErrorCode5[] =
    "<SchemaParameter><ErrorMsg code=\"5\" msg=\"方案不存在\"/>"
    "<GENERAL_PARAM L_SCHEMA_ID=\"101\"/><STRATEGY_PARAM/></SchemaParameter>";

// The first two rows fail on the start text. The others pass kStartText and fail on the
// parameters, from the host's refusal through to the last missing node, so each row has one cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginStartFailureTest,
    ::testing::Values(
        StartFailure{"missing start text", true, "", kGoodDocument, 0, "传入策略参数",
                     "传入策略参数失败", ""},
        StartFailure{"empty start text", false, "", kGoodDocument, 0, "传入策略参数",
                     "传入策略参数为空", ""},
        StartFailure{"host refuses the parameters", false, kStartText, "no such scheme", -5,
                     "载入参数失败", "载入参数失败",
                     "调用接口PvGetSchemaParameter获取方案参数失败！no such scheme"},
        StartFailure{"document is not XML", false, kStartText, "<<not xml", 0, "载入参数失败",
                     "载入参数失败", "策略参数返回结果有错误，没有节点ErrorMsg:<<not xml"},
        StartFailure{"ErrorMsg code 5", false, kStartText, kErrorCode5, 0, "载入参数失败",
                     "载入参数失败", "解析方案参数失败！"},
        StartFailure{"no GENERAL_PARAM", false, kStartText, kNoGeneralParam, 0,
                     "载入参数失败", "载入参数失败",
                     "策略参数返回结果有错误，没有节点GENERAL_PARAM"},
        StartFailure{"no STRATEGY_PARAM", false, kStartText, kNoStrategyParam, 0,
                     "载入参数失败", "载入参数失败",
                     "策略参数返回结果有错误，没有节点STRATEGY_PARAM"}));

// A number the scheme's parameters cannot mean refuses that scheme: one
// failure entry (also an ERROR record) names the parameter and the number
// as written, and no scheme is made.
struct RangeRefusal {
  const char* name;
  const char* start_text;
  const char* basic_param;
  const char* strategy;
  const char* strategy_text;
  const char* event_text;
};

void PrintTo(const RangeRefusal& c, std::ostream* out) { *out << c.name; }

class PluginRangeRefusalTest : public PluginTest,
                               public ::testing::WithParamInterface<RangeRefusal> {};

TEST_P(PluginRangeRefusalTest, RefusesTheSchemeAndNamesTheValue) {
  const RangeRefusal& c = GetParam();
  host_->OnLoad();
  loaded_ = true;
  TaskSpec task;
  task.document = ParameterDocument("101", "1001", c.basic_param, {{c.strategy, c.strategy_text}});
  void* handle = kUnwrittenHandle;
  EXPECT_EQ(-1, host_->Start(task, c.start_text, &handle));
  EXPECT_EQ(kUnwrittenHandle, handle);
  std::vector<EventEntry> events = host_->events();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ('3', events[0].type);
  EXPECT_EQ("参数超出范围", events[0].title);
  EXPECT_EQ(c.event_text, events[0].message);
  const std::string log = PluginLogText();
  EXPECT_EQ(1, CountOf(log, std::string("ERROR ") + c.event_text)) << log;
  EXPECT_EQ(std::string::npos, log.find(kOnStartDoneRecord));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PluginRangeRefusalTest,
    ::testing::Values(
        RangeRefusal{"SaleAmountPastTwoToTheThirtySecond", kStartText,
                     "2|0|3600|1|A123456789|12345|1|0.0001|0.0001|1|11|1001", "PriceModify",
                     "<BuyRefrence>1</BuyRefrence><BuyAmount>10</BuyAmount>"
                     "<SaleRefrence>1</SaleRefrence><SaleAmount>99999999999</SaleAmount>",
                     "方案序号：101，方案参数超出取值范围，方案不启动：PriceModify "
                     "SaleAmount=99999999999，取值范围0至50"},
        RangeRefusal{"NegativeRevokeInterval", kStartText,
                     "3|0|-1|1|A123456789|12345|2|0.0001|0.0001|1|11|1001", "RatioModify",
                     "<BuyAmount>10</BuyAmount><SaleAmount>10</SaleAmount>",
                     "方案序号：101，方案参数超出取值范围，方案不启动：BasicParam "
                     "iRevokeInterval=-1，取值范围0至86400"},
        RangeRefusal{"AnswerAmountAboveTheLargestFuturesOrder", "21,",
                     "4|2|8|1|00100001|0001|7|0.2|0.2|1|11|1007", "RespRatioModify",
                     "<BuyAmount>1</BuyAmount><SaleAmount>1</SaleAmount>",
                     "方案序号：101，方案参数超出取值范围，方案不启动：传入策略参数 "
                     "iRespMinAmount=21，取值范围0至20"}),
    [](const ::testing::TestParamInfo<RangeRefusal>& info) {
      return std::string(info.param.name);
    });

// Task and start text are both good, which leaves the null handle pointer as the only reason for
// the failure.
TEST_F(PluginTest, StartWithoutAPlaceForTheHandleFailsAndKeepsNoScheme) {
  host_->OnLoad();
  loaded_ = true;
  EXPECT_EQ(-1, host_->Start(GoodTask(), kStartText, nullptr));
  const std::string log = PluginLogText();
  EXPECT_NE(std::string::npos, log.find("ERROR OnStart："));
  EXPECT_EQ(std::string::npos, log.find(kOnStartDoneRecord));
}

TEST_F(PluginTest, OnReceiveReturnsZeroAndWritesItsRecord) {
  void* handle = StartScheme(GoodTask());
  EXPECT_EQ(0, host_->plugin().on_receive(0, "T1", "<msg>行情恢复</msg>", 0));
  // The record joins the task name and "Inparam=" without a separator, so the expected text has
  // none either.
  EXPECT_EQ(1, CountOf(PluginLogText(),
                       RecordTail("DEBUG", "OnReceive taskName=T1Inparam=<msg>行情恢复</msg>",
                                  kMain, 98)));
  // The message changes nothing: the next cycle runs as usual.
  EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
  host_->plugin().on_stop(0, 0, handle);
}

TEST_F(PluginTest, OnStopWithANullHandleDoesNothing) {
  // The log is opened first, so that a record written by on_stop would show up in the comparison.
  host_->OnLoad();
  loaded_ = true;
  const std::string before = PluginLogText();
  host_->plugin().on_stop(0, 0, nullptr);
  EXPECT_EQ(before, PluginLogText());
  EXPECT_TRUE(host_->events().empty());
}

// A null handle is an error for a cycle, while on_stop accepts it silently.
TEST_F(PluginTest, RunWithANullHandleFailsWithAnErrorRecord) {
  host_->OnLoad();
  loaded_ = true;
  EXPECT_EQ(-1, host_->plugin().run(0, 0, nullptr));
  EXPECT_NE(std::string::npos, PluginLogText().find("ERROR Run："));
}

TEST_F(PluginTest, DueCancelStepWithoutADatabaseFailsTheCycleAndResetsTheScheme) {
  TaskSpec task;
  task.document = ParameterDocument("101", BasicParam(2, "1"));  // cancel step due
  void* handle = StartScheme(task);
  ASSERT_NE(nullptr, handle);
  // The order step's price modifier cannot read its options (no database)
  // and sends nothing; the due cancel step's time-out query fails too,
  // so the cycle fails and the scheme's options are switched off (which
  // fails too, and says so).
  EXPECT_EQ(-1, RunWhenRevokeDue(handle));
  const std::string log = PluginLogText();
  EXPECT_EQ(1, CountOf(log, kOptionQueryFailed));
  EXPECT_EQ(1, CountOf(log, std::string("ERROR ") + kResetFailedText));
  bool queryFailureShown = false;
  for (const EventEntry& event : host_->events()) {
    if (event.type == '3' && event.title == kTitleQueryError) queryFailureShown = true;
  }
  EXPECT_TRUE(queryFailureShown);
  host_->plugin().on_stop(0, 0, handle);
  EXPECT_TRUE(host_->leftover_messages().empty());
}

TEST_F(PluginTest, TasksOnTwoThreadsStartRunAndStopSideBySide) {
  // Loaded once on the main thread. The threads call host_->Start instead of StartScheme, so
  // neither touches loaded_.
  host_->OnLoad();
  loaded_ = true;
  constexpr int kCycles = 20;
  struct Outcome {
    // Starts at -1 so that a thread which never stores its result counts as a failed start.
    int start = -1;
    int failed_cycles = 0;
  };
  Outcome outcomes[2];
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value because the loop goes on changing it. The array can be
    // captured by reference because it outlives the joins below, and each thread writes only its
    // own element.
    threads[i] = std::thread([this, i, &outcomes] {
      TaskSpec task = GoodTask();
      // Each task has an identity of its own: handle 2001, scheme 201 and T0 on the first thread,
      // 2002, 202 and T1 on the second.
      task.handle = 2001 + i;
      task.scheme_id = 201 + i;
      task.task_name = "T" + std::to_string(i);
      void* handle = nullptr;
      outcomes[i].start = host_->Start(task, kStartText, &handle);
      // After a failed start the handle stays null and no cycle runs; the start result then
      // reports the failure, and on_stop does nothing with null.
      for (int cycle = 0; cycle < kCycles && handle != nullptr; ++cycle) {
        if (host_->plugin().run(0, 0, handle) != 0) ++outcomes[i].failed_cycles;
      }
      host_->plugin().on_stop(0, 0, handle);
    });
  }
  // Both joins must come before the outcomes and the log are read, as nothing else orders these
  // reads after the threads' writes.
  for (std::thread& thread : threads) thread.join();
  for (const Outcome& outcome : outcomes) {
    EXPECT_EQ(0, outcome.start);
    EXPECT_EQ(0, outcome.failed_cycles);
  }
  const std::string log = PluginLogText();
  EXPECT_EQ(2, CountOf(log, RecordTail("DEBUG", kOnStartDoneRecord, kMain, 76)));
  // With order interval 0 every cycle reaches the option query, so 2 threads of 20 cycles leave 40
  // records; fewer would mean lost records or skipped order steps.
  EXPECT_EQ(2 * kCycles, CountOf(log, kOptionQueryFailed));
  EXPECT_TRUE(host_->leftover_messages().empty());
}

// A run strategy and whether the gather process is expected to handle it.
struct DispatchCase {
  int run_strategy;
  bool gather;
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
  *out << "run strategy " << c.run_strategy;
}

class PluginRunDispatchTest : public PluginTest,
                              public ::testing::WithParamInterface<DispatchCase> {};

// With market "9" the two processes part ways: the continue process's
// order step logs the unknown market and its revoke step succeeds; the
// gather process's due revoke step fails, and the scheme's options are
// reset after each such cycle (the reset fails here: no database).
TEST_P(PluginRunDispatchTest, RunStrategyOneRunsTheGatherProcessAnyOtherTheContinueProcess) {
  const DispatchCase& c = GetParam();
  TaskSpec task;
  task.document = ParameterDocument("101", BasicParam(c.run_strategy, "9"));
  void* handle = StartScheme(task);
  ASSERT_NE(nullptr, handle);
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_EQ(c.gather ? -1 : 0, RunWhenRevokeDue(handle));
  }
  const std::string log = PluginLogText();
  const std::string unknownMarket =
      RecordTail("DEBUG", std::string("CContinueProcess::JudgeDoEntrust ") + kUnknownMarketText + "9",
                 kContinueProcess, 71);
  EXPECT_EQ(c.gather ? 0 : 2, CountOf(log, unknownMarket));
  EXPECT_EQ(c.gather ? 2 : 0, CountOf(log, std::string("ERROR ") + kResetFailedText));
  if (c.gather) {
    EXPECT_NE(std::string::npos, log.find(kMainProcess + std::string(":168\n")));
  }
  host_->plugin().on_stop(0, 0, handle);
}

// Besides 1 to 4, the values 0 and -1 check that a run strategy below the usual range also goes to
// the continue process.
INSTANTIATE_TEST_SUITE_P(Strategies, PluginRunDispatchTest,
                         ::testing::Values(DispatchCase{1, true}, DispatchCase{2, false},
                                           DispatchCase{3, false}, DispatchCase{4, false},
                                           DispatchCase{0, false}, DispatchCase{-1, false}));

TEST_F(PluginTest, ThresholdAboveDebugWritesNoneOfTheEntryPointRecords) {
  // Replaces the level 0 file from SetUp. It has to come before StartScheme, which makes the first
  // OnLoad call.
  WriteConfig(3);  // ERROR and above only
  void* handle = StartScheme(GoodTask());
  EXPECT_EQ(0, host_->plugin().on_receive(0, "T1", "quiet", 0));
  EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
  host_->plugin().on_stop(0, 0, handle);
  const std::string log = PluginLogText();
  EXPECT_EQ(std::string::npos, log.find("DEBUG "));
  EXPECT_EQ(std::string::npos, log.find(kOnStartDoneRecord));
  // ERROR records still come through.
  EXPECT_NE(std::string::npos, log.find(kOptionQueryFailed));
}

// The check each plug-in test makes after its run: it names every bad use
// the host recorded and every message object left alive.
TEST(PluginBadUseCheckTest, NamesEachBadUseAndEachMessageLeftAlive) {
  host::ServiceRegistry registry;
  host::MisuseReport misuse;
  host::HostServiceInterface service(&registry, &misuse);
  EXPECT_EQ("", BadUseReport(misuse, service));
  hostapi::IMessage* destroyedAlone = service.NewMessage(hostapi::kPluginMessageKind);
  destroyedAlone->Destroy();
  hostapi::IMessage* kept = service.NewMessage(hostapi::kPluginMessageKind);
  int foreign = 0;
  kept->ReleaseBuffer(&foreign);
  EXPECT_EQ(
      "message 1 Destroy: destroyed without its buffer taken and released (TakeBuffer, "
      "ReleaseBuffer)\n"
      "message 2 ReleaseBuffer: ReleaseBuffer with a pointer TakeBuffer did not hand out\n"
      "message 2 was never destroyed\n",
      BadUseReport(misuse, service));
  kept->ReleaseBuffer(kept->TakeBuffer());
  kept->Destroy();
}

}  // namespace
}  // namespace plugintest
