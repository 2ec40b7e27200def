// The simulator's rehearsal of both targets, compared: the same seeded
// day, the same schemes and the same market, once with vexa-host and the
// plug-in library on Linux and once with vexa-host.exe and the DLL under
// Wine (the real vexa-simulator program both times).  Scheme by scheme,
// the orders placed must be the same, order by order: instrument,
// direction, price (to six decimals), amount and account.
//
// Why they are the same and not merely close: the rehearsal runs one
// cycle per scheme, so each scheme orders exactly once, however fast or
// slow either host runs on a loaded machine.  The host runs the schemes on
// one thread in a fixed order, so the
// market-data server, which moves one step per request it serves from the
// same seed, answers the same requests in the same order with the same
// quotes.  Everything else the pricing reads is the seeded day: the
// options, positions (fills come only after the orders), theoretical
// prices, and the quote requests, which all stand at the first cycle (the
// seeded ones count at once, the market's first one is raised before the
// host starts).  What the market side does by the clock afterwards (fill
// passes every second, which fill what and when) may differ between the
// targets, and is not compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "BoundedRun.h"
#include "SchemeInfo.h"
#include "ShippedSchemes.h"
#include "TradingRecords.h"
#include "WindowsDesk.h"
#include "WindowsTestEnvironment.h"
#include "HostLaunch.h"
#include "config/HostConfig.h"
#include "eventlog/EventLogMessages.h"
#include "os/RunFiles.h"
#include "text/TextEncoding.h"

namespace {

constexpr int kRunTimeoutMs = 240000;
const char kCycles[] = "1";
const char kPeriodMs[] = "500";

// The shipped schemes, taking turns on one thread.
std::string SingleThreadConfig() {
  std::string text = "[host]\nthreads = single\n";
  for (const sim::ShippedScheme& scheme : sim::ShippedSchemes()) {
    text += std::string("\n") + scheme.text + "\n";
  }
  return text;
}

class WineRehearsalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const sim::WindowsParts parts = sim::WindowsPartsOfBuild(wintest::Win32BuildDir());
    std::string missing;
    WINTEST_NEED(!sim::MissingWindowsPart(parts, &missing), missing);
    // Headless, and the machine's time zone on both systems.
    ::unsetenv("DISPLAY");
    ::unsetenv("TZ");
  }

  sim::RunResult Rehearse(const std::string& target, const std::string& host_config,
                          const std::string& workdir) {
    sim::RunRequest request;
    request.argv = {VEXA_SIMULATOR_PROGRAM, "--target",  target,   "--host-config", host_config,
                    "--cycles",             kCycles,     "--period-ms", kPeriodMs,  "--workdir",
                    workdir};
    request.timeout_ms = kRunTimeoutMs;
    return sim::RunBounded(request);
  }
};

TEST_F(WineRehearsalTest, BothTargetsPlaceTheSameOrdersAtTheSamePrices) {
  const std::string scratch = wintest::NewScratchFolder("rehearsal");
  ASSERT_FALSE(scratch.empty());
  const std::string config_path = scratch + "/host.ini";
  std::string error;
  ASSERT_TRUE(sim::WritePrivateFile(config_path, SingleThreadConfig(), &error)) << error;
  host::HostConfig config;
  host::ConfigError config_error;
  ASSERT_TRUE(host::LoadHostConfig(config_path, &config, &config_error)) << config_error.ToString();
  const std::vector<sim::SchemeInfo> schemes = sim::SchemesOfHostConfig(config);
  ASSERT_EQ(4u, schemes.size());

  const sim::RunResult on_linux = Rehearse("linux", config_path, scratch + "/linux");
  ASSERT_TRUE(on_linux.ok()) << "the Linux rehearsal: " << on_linux.Describe();
  const sim::RunResult on_windows = Rehearse("windows", config_path, scratch + "/windows");
  ASSERT_TRUE(on_windows.ok()) << "the Windows rehearsal: " << on_windows.Describe();
  for (const sim::RunResult* run : {&on_linux, &on_windows}) {
    EXPECT_NE(std::string::npos, run->output.find("ended with status 0: the run completed"))
        << run->output;
  }
  EXPECT_NE(std::string::npos, on_windows.output.find("vexa-host.exe")) << on_windows.output;
  EXPECT_FALSE(sim::IsFolder(scratch + "/windows/wine")) << "the Wine prefix was left behind";
  // Each host's console shows the plug-in's Chinese titles in the encoding
  // the simulator reads (under Wine, without being told, they would be
  // "?" outside a Chinese locale).
  const std::string terminal = host::TerminalEncoding();
  const struct {
    sim::RunTarget target;
    const char* folder;
  } consoles[] = {{sim::RunTarget::kLinux, "/linux"}, {sim::RunTarget::kWindows, "/windows"}};
  for (const auto& console : consoles) {
    const std::string title = host::ConvertTextForDisplay(
        kTitleEntrustReply, host::kGbkEncoding, sim::HostConsoleEncoding(console.target, terminal));
    std::ifstream file(scratch + console.folder + "/host-console.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find(title)) << console.folder << ":\n" << text;
  }

  wintest::TradingRecords linux_records, windows_records;
  ASSERT_TRUE(wintest::ReadTradingRecords(scratch + "/linux/trading.db", &linux_records, &error))
      << error;
  ASSERT_TRUE(
      wintest::ReadTradingRecords(scratch + "/windows/trading.db", &windows_records, &error))
      << error;
  for (const sim::SchemeInfo& scheme : schemes) {
    const long long combi = std::stoll(scheme.combi);
    const std::vector<wintest::OrderRow>& linux_orders = linux_records.orders[combi];
    EXPECT_FALSE(linux_orders.empty()) << "scheme " << scheme.scheme_id << " ordered nothing";
    EXPECT_EQ(linux_orders, windows_records.orders[combi])
        << "scheme " << scheme.scheme_id << " (market " << scheme.market << ", combination "
        << scheme.combi << ")";
  }
  // The same quote requests were answered.
  EXPECT_EQ(linux_records.reply_flags, windows_records.reply_flags);
  EXPECT_TRUE(linux_records.problems.empty()) << linux_records.problems.front();
  EXPECT_TRUE(windows_records.problems.empty()) << windows_records.problems.front();
  // Kept for inspection after a failure only.
  if (!HasFailure()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
}

}  // namespace
