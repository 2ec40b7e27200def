#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ChildRun.h"

namespace platform_test {

std::vector<RunCase> SystemRunCases() {
  return {
      // No shell: blanks, quotes and shell characters stay inside one argument.
      RunCase{"arguments_unchanged", Child({"args", "two words", "'quoted'", "$HOME;|*", ""}),
              255, "[two words]\n['quoted']\n[$HOME;|*]\n[]\n", 0},
      RunCase{"signal", Child({"kill"}), 255, "", 128 + SIGKILL},
      // Nothing of this process's descriptors reaches the child.
      RunCase{"no_inherited_descriptors", Child({"fds"}), 255, "", 0},
  };
}

}  // namespace platform_test

namespace {

using platform::RunAndCaptureOutput;
using platform_test::Child;

const int kNotRun = 127;

// The descriptors open in this process.
std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  for (int fd = 0; fd < 1024; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) fds.push_back(fd);
  }
  return fds;
}

TEST(PlatformChildProcessPosixRun, MissingProgramFailsCleanly) {
  for (const char* program : {"/nonexistent/platform-program", "platform-no-such-program"}) {
    SCOPED_TRACE(program);
    std::string output = "stale";
    int exit_code = 0;
    EXPECT_FALSE(RunAndCaptureOutput({program, "-v"}, 255, &output, &exit_code));
    EXPECT_EQ("", output);
    EXPECT_EQ(kNotRun, exit_code);
  }
}

TEST(PlatformChildProcessPosixRun, ProgramIsLookedUpInPath) {
  std::string output;
  int exit_code = -2;
  ASSERT_TRUE(RunAndCaptureOutput({"echo", "a  b", "c"}, 255, &output, &exit_code));
  EXPECT_EQ("a  b c\n", output);
  EXPECT_EQ(0, exit_code);
}

TEST(PlatformChildProcessPosixRun, LeavesNoDescriptorAndNoChildBehind) {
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

TEST(PlatformChildProcessPosixRun, StatusLostWhenTheHostIgnoresChildren) {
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
