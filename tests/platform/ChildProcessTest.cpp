#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ostream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using platform::RunAndCaptureOutput;

const char kChild[] = PLATFORM_TEST_CHILD;
const int kNotRun = 127;

std::vector<std::string> Child(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kChild);
  return arguments;
}

// The descriptors open in this process.
std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  for (int fd = 0; fd < 1024; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) fds.push_back(fd);
  }
  return fds;
}

struct RunCase {
  const char* label;
  std::vector<std::string> arguments;
  std::size_t max_bytes;
  std::string expected_output;
  int expected_exit;
};

// Names the case in test names and failure messages.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

class PlatformChildProcess : public testing::TestWithParam<RunCase> {};

TEST_P(PlatformChildProcess, CapturesOutputAndStatus) {
  const RunCase& c = GetParam();
  std::string output = "stale";
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput(Child(c.arguments), c.max_bytes, &output, &exit_code));
  EXPECT_EQ(c.expected_output, output);
  EXPECT_EQ(c.expected_exit, exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformChildProcess,
    testing::Values(
        // No shell: blanks, quotes and shell characters stay inside one argument.
        RunCase{"arguments", {"args", "two words", "'quoted'", "$HOME;|*", ""}, 255,
                "[two words]\n['quoted']\n[$HOME;|*]\n[]\n", 0},
        // Standard output and error share one pipe, in the order written.
        RunCase{"interleaved", {"interleave"}, 255, "out1\nerr1\nout2\n", 0},
        RunCase{"capped", {"interleave"}, 7, "out1\ner", 0},
        RunCase{"nothing_kept", {"interleave"}, 0, "", 0},
        // Far more than the pipe holds: the rest is read and dropped, so the
        // child is not blocked and ends normally.
        RunCase{"flood", {"flood", "1000000"}, 255, std::string(255, 'x'), 0},
        RunCase{"exit_status", {"exit", "3"}, 255, "", 3},
        RunCase{"signal", {"kill"}, 255, "", 128 + SIGKILL},
        // Input is the null device: a child reading it sees the end at once.
        RunCase{"null_input", {"stdin"}, 255, "0\n", 0},
        // Nothing of this process's descriptors reaches the child.
        RunCase{"no_inherited_descriptors", {"fds"}, 255, "", 0}));

TEST(PlatformChildProcessRun, MissingProgramFailsCleanly) {
  for (const char* program : {"/nonexistent/platform-program", "platform-no-such-program"}) {
    SCOPED_TRACE(program);
    std::string output = "stale";
    int exit_code = 0;
    EXPECT_FALSE(RunAndCaptureOutput({program, "-v"}, 255, &output, &exit_code));
    EXPECT_EQ("", output);
    EXPECT_EQ(kNotRun, exit_code);
  }
  std::string output = "stale";
  int exit_code = 0;
  EXPECT_FALSE(RunAndCaptureOutput({}, 255, &output, &exit_code));
  EXPECT_EQ("", output);
  EXPECT_EQ(kNotRun, exit_code);
}

TEST(PlatformChildProcessRun, ProgramIsLookedUpInPath) {
  std::string output;
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput({"echo", "a  b", "c"}, 255, &output, &exit_code));
  EXPECT_EQ("a  b c\n", output);
  EXPECT_EQ(0, exit_code);
}

TEST(PlatformChildProcessRun, LeavesNoDescriptorAndNoChildBehind) {
  // A descriptor that other code opened without close-on-exec.
  int inheritable = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(inheritable, 0);
  const std::vector<int> before = OpenDescriptors();

  std::string output;
  ASSERT_TRUE(RunAndCaptureOutput(Child({"fds"}), 255, &output, nullptr));
  EXPECT_EQ("", output) << "descriptors seen by the child";
  EXPECT_FALSE(RunAndCaptureOutput({"/nonexistent/platform-program"}, 255, &output));

  EXPECT_EQ(before, OpenDescriptors());
  // The child was reaped: no child of this process is left to wait for.
  int status = 0;
  EXPECT_EQ(-1, ::waitpid(-1, &status, WNOHANG));
  EXPECT_EQ(ECHILD, errno);
  ::close(inheritable);
}

TEST(PlatformChildProcessRun, OutputMayBeDiscarded) {
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput(Child({"interleave"}), 255, nullptr, &exit_code));
  EXPECT_EQ(0, exit_code);
}

TEST(PlatformChildProcessRun, StatusLostWhenTheHostIgnoresChildren) {
  // With SIGCHLD ignored the system reaps the child itself; its status is
  // gone and must not read as success.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous = {};
  ASSERT_EQ(0, ::sigaction(SIGCHLD, &ignore, &previous));
  std::string output;
  int exit_code = -2;
  bool ran = RunAndCaptureOutput(Child({"interleave"}), 255, &output, &exit_code);
  ::sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_TRUE(ran);
  EXPECT_EQ("out1\nerr1\nout2\n", output);
  EXPECT_EQ(-1, exit_code);
}

}  // namespace
