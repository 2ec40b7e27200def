#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildRun.h"

namespace {

using platform::RunAndCaptureOutput;
using platform_test::Child;
using platform_test::RunCase;

const int kNotRun = 127;

class PlatformChildProcess : public testing::TestWithParam<RunCase> {};

TEST_P(PlatformChildProcess, CapturesOutputAndStatus) {
  const RunCase& c = GetParam();
  std::string output = "stale";
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput(c.argv, c.max_bytes, &output, &exit_code));
  EXPECT_EQ(c.expected_output, output);
  EXPECT_EQ(c.expected_exit, exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformChildProcess,
    testing::Values(
        RunCase{"arguments", Child({"args", "one", "two"}), 255, "[one]\n[two]\n", 0},
        // Standard output and error share one pipe, in the order written.
        RunCase{"interleaved", Child({"interleave"}), 255, "out1\nerr1\nout2\n", 0},
        RunCase{"capped", Child({"interleave"}), 7, "out1\ner", 0},
        RunCase{"nothing_kept", Child({"interleave"}), 0, "", 0},
        // Far more than the pipe holds: the rest is read and dropped, so the
        // child is not blocked and ends normally.
        RunCase{"flood", Child({"flood", "1000000"}), 255, std::string(255, 'x'), 0},
        RunCase{"exit_status", Child({"exit", "3"}), 255, "", 3},
        // Input is the null device: a child reading it sees the end at once.
        RunCase{"null_input", Child({"stdin"}), 255, "0\n", 0}));

INSTANTIATE_TEST_SUITE_P(ThisSystem, PlatformChildProcess,
                         testing::ValuesIn(platform_test::SystemRunCases()));

TEST(PlatformChildProcessRun, OutputMayBeDiscarded) {
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput(Child({"interleave"}), 255, nullptr, &exit_code));
  EXPECT_EQ(0, exit_code);
}

TEST(PlatformChildProcessRun, EmptyCommandIsRefused) {
  std::string output = "stale";
  int exit_code = 0;
  EXPECT_FALSE(RunAndCaptureOutput({}, 255, &output, &exit_code));
  EXPECT_EQ("", output);
  EXPECT_EQ(kNotRun, exit_code);
}

}  // namespace
