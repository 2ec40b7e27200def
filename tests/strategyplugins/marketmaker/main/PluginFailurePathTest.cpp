// The real plug-in through the failure paths of a trading day: the host
// stand-in's parts with its own order and cancel back end and pricing
// service, the query library stand-in over the seeded demo day, and the real
// market-data server.  An order request the host refuses is reported and
// stores nothing; a time-out query the database cannot answer fails the
// cycle and switches the scheme's options off, on every such cycle; an order
// service that is down for a few cycles is reported each time, and once it
// is back every cycle places its orders exactly once.
//
// The plug-in's timers run on the wall clock (its copy of the platform clock
// cannot be replaced), so a due cancel pass waits for a one-second interval.
#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PluginHost.h"
#include "DayPluginTest.h"
#include "PluginTestFixture.h"
#include "TradingDay.h"
#include "eventlog/EventLogMessages.h"
#include "hostapi/HostFunctions.h"
#include "platform/dynamic_library.h"

namespace plugintest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const char kDayStartText[] =
    "5,0|0.05|0.06|0.07|0.08;1|0.04|0.05|0.06|0.07;2|0.03|0.04|0.05|0.06;"
    "3|0.02|0.03|0.04|0.05;4|0.01|0.02|0.03|0.04;5|0.01|0.01|0.02|0.03";

// Quotes at the best bid and ask, always opening, no guards.
const char kModifierText[] =
    "<BuyRefrence>1</BuyRefrence><BuyModify>0</BuyModify><BuyAmount>2</BuyAmount>"
    "<BuyDir>1</BuyDir><SaleRefrence>1</SaleRefrence><SaleModify>0</SaleModify>"
    "<SaleAmount>3</SaleAmount><SaleDir>1</SaleDir><PreventArbitrage>0</PreventArbitrage>"
    "<PreventExec>0</PreventExec>";

// The query library's fault hook and its kinds.
using SetFaultFn = int (*)(int kind, int count, int code);
constexpr int kFaultFetch = 1;
constexpr int kFaultRelink = 3;
// A lost connection, and a listener that is gone when the client relinks.
constexpr int kConnectionLost = -3113;
constexpr int kNoListener = -12541;
// What the host answers for a refused service call.
constexpr int kRefused = -1;

// A price-modifier scheme (run strategy 2) of the demo day.
struct Scheme {
  int id;
  const char* market;
  const char* stockholder;
  const char* seat;
  const char* tick;
  int combi;
};
const Scheme kShanghai{102, "1", "A100000001", "10001", "0.0001", 1001};
const Scheme kFutures{702, "7", "00100001", "0001", "0.2", 1007};

TaskSpec SchemeTask(const Scheme& s, int entrustInterval, int revokeInterval) {
  const std::string basic = "2|" + std::to_string(entrustInterval) + "|" +
                            std::to_string(revokeInterval) + "|1|" + s.stockholder + "|" +
                            s.seat + "|" + s.market + "|" + s.tick + "|" + s.tick + "|1|11|" +
                            std::to_string(s.combi);
  TaskSpec task;
  task.handle = 6000 + s.id;
  task.scheme_id = s.id;
  task.task_name = "F" + std::to_string(s.id);
  task.document = ParameterDocument(std::to_string(s.id), std::to_string(s.combi), basic,
                                    {{"PriceModify", kModifierText}});
  return task;
}

int SetQueryFault(int kind, int count, int code) {
  static platform::LibraryHandle qrydll = platform::LoadLibraryFile(QRYDLL_LIBRARY_PATH);
  if (qrydll == nullptr) return -1;
  auto setFault =
      reinterpret_cast<SetFaultFn>(platform::FindLibrarySymbol(qrydll, "qrydllSetFault"));
  return setFault == nullptr ? -1 : setFault(kind, count, code);
}

class PluginFailurePathTest : public DayPluginTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(0, SetQueryFault(kFaultFetch, 0, kConnectionLost));
    EXPECT_EQ(0, SetQueryFault(kFaultRelink, 0, kNoListener));
    DayPluginTest::TearDown();
  }

  void* Start(const Scheme& s, int entrustInterval, int revokeInterval) {
    return StartDayScheme(SchemeTask(s, entrustInterval, revokeInterval), kDayStartText);
  }

  // Report code, direction and status of the legs of `market` after `after`.
  Rows LegsAfter(int after, const char* market) const {
    return day_->Rows(
        "select vc_report_code, c_entrust_direction, c_entrust_status from tentrusts "
        "where l_entrust_serial_no > " + std::to_string(after) + " and c_market_no = '" +
        market + "' order by l_entrust_serial_no");
  }

  // The scheme's options open to quoting, by inner code.
  std::vector<std::string> OpenOptions(const Scheme& s) const {
    std::vector<std::string> codes;
    for (const auto& row : day_->Rows("select vc_inter_code from tcl_optstkschemadetail where "
                                      "l_schema_id = " + std::to_string(s.id) +
                                      " and c_open_flag = '1' order by 1")) {
      codes.push_back(row[0]);
    }
    return codes;
  }
  std::vector<std::string> OpenFlags(const Scheme& s) const {
    std::vector<std::string> flags;
    for (const auto& row : day_->Rows("select c_open_flag from tcl_optstkschemadetail where "
                                      "l_schema_id = " + std::to_string(s.id) + " order by 1")) {
      flags.push_back(row[0]);
    }
    return flags;
  }
  void Reopen(const Scheme& s, const std::vector<std::string>& codes) const {
    for (const std::string& code : codes) {
      day_->Exec("update tcl_optstkschemadetail set c_open_flag = '1' where l_schema_id = " +
                 std::to_string(s.id) + " and vc_inter_code = '" + code + "'");
    }
  }

  int Entries(int handle, const std::string& title, const std::string& text) const {
    int count = 0;
    for (const EventEntry& entry : host_->events()) {
      if (entry.handle == handle && entry.title == title && entry.message == text) ++count;
    }
    return count;
  }

  // Returns just after the wall clock turned to `seconds` past `since` (or
  // later), so that what follows runs early in a second of its own.
  static void WaitPast(std::time_t since, int seconds) {
    const std::time_t now = std::time(nullptr);
    const std::time_t until = now < since + seconds ? since + seconds : now + 1;
    while (std::time(nullptr) < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

};

// An entry as PluginHost::failures lists it; the plug-in's scheme messages start
// with the scheme's id.
std::string Line(const char* title, const char* text) {
  return std::string(title) + " / " + text;
}
std::string SchemeText(const Scheme& s, const char* text) {
  return "方案序号：" + std::to_string(s.id) + "，" + text;
}
std::string SchemeLine(const Scheme& s, const char* title, const char* text) {
  return std::string(title) + " / " + SchemeText(s, text);
}

// The host refuses the one Shanghai order request of a cycle: the operator
// is told, nothing is stored, the cycle itself is not failed (the order
// step's result is not the cycle's), and the next cycle orders as usual.
TEST_F(PluginFailurePathTest, RefusedOrderRequestIsReportedAndStoresNothing) {
  TradingDay::SetDatabaseTime(kOpeningSeconds + 300);
  void* handle = Start(kShanghai, 0, 3600);
  ASSERT_NE(nullptr, handle);
  const int hostHandle = 6000 + kShanghai.id;
  const std::size_t options = OpenOptions(kShanghai).size();
  ASSERT_GT(options, 0u);
  ASSERT_TRUE(host_->registry()->Has(hostapi::kFunctionShanghaiOrder));
  ASSERT_TRUE(host_->registry()->InjectFault(hostapi::kFunctionShanghaiOrder, 1, kRefused));

  const int before = day_->LastEntrustSerial();
  EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
  EXPECT_EQ(std::vector<std::string>(
                {SchemeLine(kShanghai, kTitleEntrustInfo, kTextShanghaiEntrustServiceFailed)}),
            host_->failures(hostHandle));
  const std::string succeeded = SchemeText(kShanghai, kTextEntrustSucceeded);
  EXPECT_EQ(0, Entries(hostHandle, kTitleEntrustInfo, succeeded));
  EXPECT_EQ(before, day_->LastEntrustSerial());
  EXPECT_TRUE(LegsAfter(before, kShanghai.market).empty());

  // The second request reaches the back end.
  EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
  EXPECT_EQ(1u, host_->failures(hostHandle).size());
  EXPECT_EQ(1, Entries(hostHandle, kTitleEntrustInfo, succeeded));
  EXPECT_EQ(2 * options, LegsAfter(before, kShanghai.market).size());
}

// The cancel pass is due while the database cannot be reached (the fetch
// loses its connection and the relink finds no listener): the cycle returns
// -1, the operator is told, nothing is cancelled, and the scheme's options
// are switched off.  A cycle that does not fail leaves reopened options
// alone; the next failing one switches them off again.
TEST_F(PluginFailurePathTest, FailedTimeOutQueryFailsTheCycleAndSwitchesTheSchemeOff) {
  TradingDay::SetDatabaseTime(kOpeningSeconds + 400);
  const std::vector<std::string> open = OpenOptions(kShanghai);
  ASSERT_FALSE(open.empty());
  const std::vector<std::string> allOn(open.size(), "1");
  const std::vector<std::string> allOff(open.size(), "0");
  ASSERT_EQ(allOn, OpenFlags(kShanghai));
  void* handle = Start(kShanghai, 3600, 1);
  ASSERT_NE(nullptr, handle);
  const int hostHandle = 6000 + kShanghai.id;
  // Per failed query: the query runner's entry, then the cancel pass's.
  const std::vector<std::string> queryFailed = {
      Line(kTitleQueryError, kTextQueryWrapperError),
      SchemeLine(kShanghai, kTitleQueryFailed, kTextTimeoutQueryFailed)};

  const int before = day_->LastEntrustSerial();
  EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
  const Rows placed = LegsAfter(before, kShanghai.market);
  ASSERT_EQ(2 * open.size(), placed.size());
  std::time_t ordered = std::time(nullptr);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(0, SetQueryFault(kFaultFetch, 1, kConnectionLost));
    ASSERT_EQ(0, SetQueryFault(kFaultRelink, 1, kNoListener));
    WaitPast(ordered, 1);
    EXPECT_EQ(-1, host_->plugin().run(0, 0, handle));
    std::vector<std::string> expected;
    for (int i = 0; i < round; ++i) {
      expected.insert(expected.end(), queryFailed.begin(), queryFailed.end());
    }
    EXPECT_EQ(expected, host_->failures(hostHandle));
    EXPECT_EQ(allOff, OpenFlags(kShanghai));
    for (const auto& leg : LegsAfter(before, kShanghai.market)) EXPECT_EQ("4", leg[2]);

    // Reopened; the next cycle is not due for the cancel pass and succeeds.
    Reopen(kShanghai, open);
    ordered = std::time(nullptr);
    EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    EXPECT_EQ(allOn, OpenFlags(kShanghai));
    EXPECT_EQ(expected, host_->failures(hostHandle));
  }
  EXPECT_EQ(placed, LegsAfter(before, kShanghai.market));
  Reopen(kShanghai, open);
}

// The financial futures order service is down for three cycles: each is
// reported once and stores nothing.  When it is back, every cycle stores
// one leg per option and side: nothing held back from the failed cycles,
// nothing twice.
TEST_F(PluginFailurePathTest, StoppedOrderServiceIsReportedEachCycleAndOrdersOnceWhenBack) {
  TradingDay::SetDatabaseTime(kOpeningSeconds + 500);
  void* handle = Start(kFutures, 0, 3600);
  ASSERT_NE(nullptr, handle);
  const int hostHandle = 6000 + kFutures.id;
  const std::size_t options = OpenOptions(kFutures).size();
  ASSERT_GT(options, 0u);
  constexpr int kDownCycles = 3;
  for (int call = 1; call <= kDownCycles; ++call) {
    ASSERT_TRUE(host_->registry()->InjectFault(hostapi::kFunctionFuturesOrder, call, kRefused));
  }
  const std::string serviceFailed =
      SchemeLine(kFutures, kTitleEntrustInfo, kTextFuturesEntrustServiceFailed);

  const int start = day_->LastEntrustSerial();
  for (int cycle = 1; cycle <= kDownCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    EXPECT_EQ(std::vector<std::string>(cycle, serviceFailed), host_->failures(hostHandle));
    EXPECT_EQ(start, day_->LastEntrustSerial());
  }
  for (int cycle = 1; cycle <= 2; ++cycle) {
    SCOPED_TRACE(cycle);
    const int before = day_->LastEntrustSerial();
    EXPECT_EQ(0, host_->plugin().run(0, 0, handle));
    const Rows legs = LegsAfter(before, kFutures.market);
    EXPECT_EQ(2 * options, legs.size());
    std::set<std::pair<std::string, std::string>> sides;
    for (const auto& leg : legs) {
      sides.insert({leg[0], leg[1]});
      EXPECT_EQ("4", leg[2]);
    }
    EXPECT_EQ(legs.size(), sides.size());
    EXPECT_EQ(static_cast<std::size_t>(kDownCycles), host_->failures(hostHandle).size());
  }
  EXPECT_EQ(4 * options, LegsAfter(start, kFutures.market).size());
}

}  // namespace
}  // namespace plugintest
