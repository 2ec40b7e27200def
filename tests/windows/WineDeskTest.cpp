// The real Windows target end to end: vexa-host.exe under Wine loads
// vexaautomarketserver.dll, which binds qrydll.dll and wtuxws32.dll beside
// the .exe, reads ORACLE_HOME from the registry, asks sqlplus for the
// client's version through cmd.exe, and trades one scheme per exchange
// against a seeded trading database and the market-data server on
// loopback.  The same session runs with the Linux host and plug-in; what
// does not depend on the clock must come out the same, and what does
// (the cancels after the cancel interval) must be there on both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DeskConfig.h"
#include "DeskRun.h"
#include "EventLogTitles.h"
#include "RunSecrets.h"
#include "SqliteFile.h"
#include "TradingRecords.h"
#include "WinePrefix.h"
#include "WindowsTestEnvironment.h"
#include "dbclient/DbClientMessages.h"
#include "eventlog/EventLogMessages.h"
#include "log/ProcessLogFile.h"
#include "os/RunFiles.h"

namespace {

constexpr std::uint64_t kMarketSeed = 20240611;
constexpr int kHostTimeoutMs = 90000;
// The test's own run of itself, for the environment checks.
constexpr int kSelfRunTimeoutMs = 60000;

const char kSelfRunFilter[] = "--gtest_filter=WineDeskTest.*";
const char kEventLogFileName[] = "host-events.log";
// The quote-request flag of an answered request.
const char kAnswered[] = " 1";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file name the plug-in's log files start with ("CVexaMakeMarket").
std::string PluginLogPrefix() {
  const std::string basename = kProcessLogBasename;
  return basename.substr(basename.find_last_of("\\/") + 1) + ".";
}

std::string Printf(const char* format, const std::string& value) {
  char text[1024];
  std::snprintf(text, sizeof text, format, value.c_str());
  return text;
}

// The secrets that no log or output of a run may show: the run's passwords
// and key, and the enciphered passwords (the one the plug-in wrote back to
// if-config.xml, the privileged one of the database).
std::vector<std::string> SecretsOfRun(const sim::RunSecrets& secrets,
                                      const wintest::DeskFiles& files) {
  std::vector<std::string> found = {secrets.limited_password, secrets.privileged_password,
                                    secrets.tuxedo_password, secrets.cipher_key};
  std::smatch cipher;
  const std::string installation = ReadFile(files.installation);
  if (std::regex_search(installation, cipher, std::regex("<password>([0-9A-F]{32})</password>"))) {
    found.push_back(cipher[1].str());
  }
  sim::SqliteFile db;
  std::string error;
  if (db.Open(files.database, false, &error)) {
    db.Run("select vc_password from pvuserpassword", {},
           [&](sqlite3_stmt* row) { found.push_back(sim::SqliteFile::Text(row, 0)); }, &error);
  }
  return found;
}

class WineDeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = sim::WindowsPartsOfBuild(wintest::Win32BuildDir());
    WINTEST_NEED(!windows_.wine.empty() && !windows_.wineserver.empty(),
                 "no wine and wineserver on PATH (scripts/install-windows-deps.sh installs them)");
    for (const std::string* file : {&windows_.host_exe, &windows_.openapi, &windows_.qrydll,
                                    &windows_.wtuxws32, &windows_.plugin}) {
      WINTEST_NEED(wintest::IsRegularFile(*file),
                   "no " + *file + " (build it with scripts/build-windows.sh)");
    }
    linux_.host = VEXA_HOST_PROGRAM;
    linux_.plugin = VEXA_PLUGIN_LIBRARY;
    linux_.qrydll_dir = VEXA_QRYDLL_DIR;
    linux_.wtuxws32_dir = VEXA_WTUXWS32_DIR;
    linux_.mdserver = VEXA_MDSERVER_PROGRAM;
    // Windows programs run headless here, as on a build machine.  Both
    // systems take the time zone from the machine: a TZ of Linux's form
    // would mean something else to the Windows C runtime.
    ::unsetenv("DISPLAY");
    ::unsetenv("TZ");
  }

  wintest::LinuxParts linux_;
  sim::WindowsParts windows_;
};

// Each scheme of the run ordered, was answered and cancelled without an
// operator message of failure; the book is sound.
void ExpectSoundSession(const char* target, const wintest::DeskOutcome& run,
                        const wintest::TradingRecords& records,
                        const std::vector<sim::SchemeInfo>& schemes) {
  EXPECT_TRUE(records.problems.empty())
      << target << ": " << records.problems.size() << " problems, the first: "
      << (records.problems.empty() ? std::string() : records.problems.front());
  const wintest::EventTitles titles = wintest::ReadEventTitles(run.files.event_log);
  for (const sim::SchemeInfo& scheme : schemes) {
    const auto found = records.by_market.find(scheme.market);
    const wintest::MarketOrders market =
        found != records.by_market.end() ? found->second : wintest::MarketOrders();
    EXPECT_GT(market.cancelled, 0) << target << ": no cancelled order on market " << scheme.market;
    EXPECT_EQ(market.total, market.live + market.filled + market.cancelled) << target;
    EXPECT_GT(wintest::CountOf(titles, scheme.handle, kTitleRevokeSucceeded), 0)
        << target << ": scheme " << scheme.scheme_id << " reports no cancel";
    for (const char* failure : {kTitleRevokeFailed, kTitleEntrustFailed, kTitleQueryError,
                                kTitleQueryFailed, kTitleMarketDataFailed,
                                kTitlePricingServiceFailed, kTitleLoadParamFailed}) {
      EXPECT_EQ(0, wintest::CountOf(titles, scheme.handle, failure))
          << target << ": scheme " << scheme.scheme_id << " reports a failure";
    }
  }
}

// The plug-in found its Oracle client (the home, the copied library, the
// version through sqlplus) and kept every secret out of its logs.
void ExpectOracleClientAndQuietLogs(const char* target, const wintest::DeskOutcome& run,
                                    const std::string& oracle_home,
                                    const std::vector<std::string>& secrets) {
  const std::string bin = run.files.oracle_bin + "/";
  EXPECT_EQ(ReadFile(bin + wintest::kOrasqlSourceFile), ReadFile(bin + wintest::kOrasqlCopyFile))
      << target << ": " << wintest::kOrasqlCopyFile << " was not copied";
  std::string plugin_logs;
  int log_files = 0;
  for (const std::string& name : sim::ListFolder(run.files.log_folder)) {
    if (name.compare(0, PluginLogPrefix().size(), PluginLogPrefix()) == 0) ++log_files;
    if (name != kEventLogFileName) plugin_logs += ReadFile(run.files.log_folder + "/" + name);
  }
  EXPECT_GT(log_files, 0) << target << ": no " << PluginLogPrefix() << "* in "
                          << run.files.log_folder;
  EXPECT_NE(std::string::npos, plugin_logs.find(Printf(kMsgOracleHome, oracle_home)))
      << target << ": the plug-in did not log ORACLE_HOME " << oracle_home;
  EXPECT_NE(std::string::npos, plugin_logs.find(kMsgVersionsMatch))
      << target << ": the client's version (sqlplus -v) was not read";
  const std::string everything =
      plugin_logs + ReadFile(run.files.event_log) + run.host.output + run.mdserver_console;
  for (const std::string& secret : secrets) {
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(std::string::npos, everything.find(secret)) << target << ": a secret was written";
  }
}

TEST_F(WineDeskTest, TheWindowsHostTradesEachExchangeAsTheLinuxHostDoes) {
  wintest::DeskConfig config;
  std::string error;
  ASSERT_TRUE(wintest::MakeDeskConfig(wintest::DeskTiming(), &config, &error)) << error;
  ASSERT_EQ(3u, config.schemes.size());
  wintest::DeskScenario scenario;
  ASSERT_TRUE(sim::MakeRunSecrets(&scenario.secrets, &error)) << error;
  scenario.host_config = config.text;
  for (const sim::SchemeInfo& scheme : config.schemes) scenario.scheme_ids.push_back(scheme.scheme_id);
  scenario.market_seed = kMarketSeed;
  scenario.host_timeout_ms = kHostTimeoutMs;
  const std::string scratch = wintest::NewScratchFolder("desk");
  ASSERT_FALSE(scratch.empty());

  wintest::DeskOutcome on_linux;
  ASSERT_TRUE(wintest::RunDesk(scenario, wintest::DeskTarget::kLinux, linux_, windows_,
                               scratch + "/linux", &on_linux, &error))
      << error;
  ASSERT_TRUE(on_linux.host.ok()) << "the Linux host: " << on_linux.host.Describe();
  wintest::DeskOutcome on_windows;
  ASSERT_TRUE(wintest::RunDesk(scenario, wintest::DeskTarget::kWindows, linux_, windows_,
                               scratch + "/windows", &on_windows, &error))
      << error;
  ASSERT_TRUE(on_windows.host.ok()) << "vexa-host.exe under Wine: " << on_windows.host.Describe();

  wintest::TradingRecords linux_records, windows_records;
  ASSERT_TRUE(wintest::ReadTradingRecords(on_linux.files.database, &linux_records, &error)) << error;
  ASSERT_TRUE(wintest::ReadTradingRecords(on_windows.files.database, &windows_records, &error))
      << error;

  // The first order request of each scheme, order by order.
  for (const sim::SchemeInfo& scheme : config.schemes) {
    const long long combi = std::stoll(scheme.combi);
    ASSERT_FALSE(linux_records.first_orders[combi].empty())
        << "scheme " << scheme.scheme_id << " ordered nothing on Linux";
    EXPECT_EQ(linux_records.first_orders[combi], windows_records.first_orders[combi])
        << "scheme " << scheme.scheme_id << " (market " << scheme.market << ")";
  }
  // The quote requests the financial futures scheme answered.
  EXPECT_EQ(linux_records.reply_flags, windows_records.reply_flags);
  int answered = 0;
  for (const auto& request : linux_records.reply_flags) {
    const std::string& flag = request.second;
    answered += flag.size() > 2 && flag.compare(flag.size() - 2, 2, kAnswered) == 0;
  }
  EXPECT_GT(answered, 0) << "no quote request was answered";

  ExpectSoundSession("Linux", on_linux, linux_records, config.schemes);
  ExpectSoundSession("Windows", on_windows, windows_records, config.schemes);
  ExpectOracleClientAndQuietLogs("Linux", on_linux, on_linux.files.root + "/oracle",
                                 SecretsOfRun(scenario.secrets, on_linux.files));
  ExpectOracleClientAndQuietLogs("Windows", on_windows,
                                 sim::WindowsPathOf(on_windows.files.root + "/oracle"),
                                 SecretsOfRun(scenario.secrets, on_windows.files));
}

// Without Wine the end-to-end test never passes silently: it is skipped
// with its reason, and fails when the parts are required.
TEST(WineDeskEnvironment, AMachineWithoutWineSkipsOrFailsWhenRequired) {
  const struct {
    const char* required;
    int exit_code;
    const char* shows;
  } cases[] = {{"0", 0, "[  SKIPPED ]"}, {"1", 1, "[  FAILED  ]"}};
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  const std::string empty_path = wintest::NewScratchFolder("nopath");
  for (const auto& c : cases) {
    sim::RunRequest request;
    request.argv = {std::string(self, static_cast<std::size_t>(length)), kSelfRunFilter};
    request.environment = {{"PATH", empty_path}, {wintest::kRequireWineVariable, c.required}};
    request.timeout_ms = kSelfRunTimeoutMs;
    const sim::RunResult run = sim::RunBounded(request);
    ASSERT_TRUE(run.started && !run.timed_out) << run.Describe();
    EXPECT_EQ(c.exit_code, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(c.shows)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("no wine and wineserver on PATH")) << run.output;
  }
}

}  // namespace
