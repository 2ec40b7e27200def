// The host program registers service 5016 with the pricing.ini of its
// working directory and tells the operator when it cannot use it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "program/HostExitCodes.h"
#include "tradingdb/DemoDay.h"
#include "tradingdb/TradingSchema.h"

namespace {

constexpr std::size_t kMaxOutput = 1 << 20;
const char kOneCycle[] =
    "[host]\ncycles = 1\n[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\n";

class HostPricingProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("VEXA_TEST_TMPDIR");
    dir_ = (std::filesystem::path(root != nullptr ? root : "/tmp") / "pricing-program" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name())
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ + "/host.ini") << kOneCycle;
  }

  // Runs the host on host.ini with the fixture plug-in; returns its output.
  std::string RunHost() {
    std::vector<std::string> argv = {HOST_PROGRAM_PATH, "--force",
                                     "--terminal-encoding", "UTF-8",
                                     "--period-ms", "0", "--plugin", HOST_FIXTURE_PATH,
                                     dir_ + "/host.ini"};
    std::string output;
    int exit_code = -1;
    EXPECT_TRUE(platform::RunAndCaptureOutput(argv, kMaxOutput, &output, &exit_code));
    EXPECT_EQ(host::kExitOk, exit_code) << output;
    return output;
  }

  // Writes a demo trading day into a new SQLite file at `path`.
  static void SeedDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    EXPECT_TRUE(tradingdb::CreateTradingSchema(db).ok());
    EXPECT_TRUE(tradingdb::WriteDemoDay(db, 20251201).ok());
    sqlite3_close(db);
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string dir_;
};

// A desk names the trading database once, in host.ini: the pricing
// service uses it too.  The configuration is named by a relative path and
// the working directory lies elsewhere, so every path in it must still
// lead where it did when the host started.
TEST_F(HostPricingProgramTest, PricesFromTheHostsDatabaseWithoutPricingSettings) {
  std::filesystem::create_directories(dir_ + "/cfg");
  std::filesystem::create_directories(dir_ + "/desk");
  SeedDatabase(dir_ + "/cfg/trading.db");
  std::ofstream(dir_ + "/cfg/host.ini")
      << "[host]\ncycles = 1\nworkdir = ../desk\ndatabase = trading.db\n"
         "[scheme]\ntask = T1\nhandle = 1\nscheme_id = 12\nstart_params = price-call\n";

  const std::string started_in = platform::GetCurrentDirectoryPath();
  ASSERT_TRUE(platform::SetCurrentDirectoryPath(dir_));
  std::vector<std::string> argv = {HOST_PROGRAM_PATH, "--force",
                                   "--terminal-encoding", "UTF-8", "--period-ms", "0",
                                   "--plugin", HOST_FIXTURE_PATH, "cfg/host.ini"};
  std::string output;
  int exit_code = -1;
  const bool ran = platform::RunAndCaptureOutput(argv, kMaxOutput, &output, &exit_code);
  ASSERT_TRUE(platform::SetCurrentDirectoryPath(started_in));
  ASSERT_TRUE(ran);
  EXPECT_EQ(host::kExitOk, exit_code) << output;

  EXPECT_EQ(std::string::npos, output.find("pricing service")) << output;
  EXPECT_NE(std::string::npos, ReadFile(dir_ + "/desk/fixture-trace.txt").find("price result=0\n"))
      << ReadFile(dir_ + "/desk/fixture-trace.txt") << output;
}

TEST_F(HostPricingProgramTest, SaysWhenThereAreNoPricingSettings) {
  std::string output = RunHost();
  EXPECT_NE(std::string::npos,
            output.find("vexa-host: pricing service 5016: " + dir_ +
                        "/pricing.ini: does not exist; every call is refused (result -932)\n"))
      << output;
}

TEST_F(HostPricingProgramTest, SaysWhatIsWrongWithThePricingSettings) {
  std::ofstream(dir_ + "/pricing.ini") << "[pricing]\ndatabase = trading.db\nrate = 3%\n";
  std::string output = RunHost();
  EXPECT_NE(std::string::npos,
            output.find("vexa-host: pricing service 5016: " + dir_ +
                        "/pricing.ini:3: 'rate' must be a fraction per year"))
      << output;
}

TEST_F(HostPricingProgramTest, IsQuietWithUsableSettings) {
  std::ofstream(dir_ + "/pricing.ini") << "[pricing]\ndatabase = trading.db\n";
  std::string output = RunHost();
  EXPECT_EQ(std::string::npos, output.find("pricing service")) << output;
}

}  // namespace
