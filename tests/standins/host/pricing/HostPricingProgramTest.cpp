// The host program registers service 5016 with the pricing.ini of its
// working directory and tells the operator when it cannot use it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "program/HostExitCodes.h"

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
    std::vector<std::string> argv = {HOST_PROGRAM_PATH, "--terminal-encoding", "UTF-8",
                                     "--period-ms", "0", "--plugin", HOST_FIXTURE_PATH,
                                     dir_ + "/host.ini"};
    std::string output;
    int exit_code = -1;
    EXPECT_TRUE(platform::RunAndCaptureOutput(argv, kMaxOutput, &output, &exit_code));
    EXPECT_EQ(host::kExitOk, exit_code) << output;
    return output;
  }

  std::string dir_;
};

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
