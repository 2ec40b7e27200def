// vexa-password run at a terminal, as an operator runs it: a pseudo-
// terminal is its standard input, output and error, and what it shows is
// read back from the terminal's other side.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "crypto/PasswordCipher.h"

namespace {

const char kToolPath[] = VEXA_PASSWORD_TOOL_PATH;
const char kPassword[] = "desk7Secret";
// Nothing the tool does takes this long; a hang fails the test instead.
constexpr std::chrono::seconds kReadLimit(10);

class TerminalRun {
 public:
  // Starts the tool with `command` on a new pseudo-terminal with the
  // terminal's usual echo on.
  explicit TerminalRun(const char* command) {
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      ::execl(kToolPath, kToolPath, command, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  ~TerminalRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Reads what the terminal shows until `text` appears, the tool closes
  // the terminal or the limit passes.  Returns all that was read so far.
  std::string ReadUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    while (shown_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      struct pollfd ready = {master_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;  // the tool closed the terminal (EIO)
      shown_.append(buffer, static_cast<std::size_t>(n));
    }
    return shown_;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(static_cast<ssize_t>(keys.size()), ::write(master_, keys.data(), keys.size()));
  }

  // Waits for the tool to end; returns its exit status, or -1.
  int Wait() {
    const int status = WaitStatus();
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Waits for the tool to end; returns its wait status, or -1.
  int WaitStatus() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    return status;
  }

  // The terminal's local modes as the tool's side has them, or -1.
  long LocalModes() const {
    struct termios mode;
    if (::tcgetattr(master_, &mode) != 0) return -1;
    return static_cast<long>(mode.c_lflag);
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string shown_;
};

TEST(PasswordToolTerminalTest, TypedPasswordIsNotShownAndItsCipherIs) {
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kPassword, DefaultPasswordKey(), &cipher));

  TerminalRun run("encrypt");
  ASSERT_TRUE(run.started());
  const std::string prompt = "Password (not shown): ";
  ASSERT_NE(std::string::npos, run.ReadUntil(prompt).find(prompt));
  run.Type(std::string(kPassword) + "\n");
  const std::string shown = run.ReadUntil(cipher);
  EXPECT_EQ(0, run.Wait());

  EXPECT_NE(std::string::npos, shown.find(cipher)) << shown;
  EXPECT_EQ(std::string::npos, shown.find(kPassword)) << shown;
  // The result starts on a line of its own after the prompt.
  EXPECT_NE(std::string::npos, shown.find(prompt + "\r\n" + cipher)) << shown;
}

TEST(PasswordToolTerminalTest, TypedCipherTextIsNotShownEither) {
  std::string cipher;
  ASSERT_TRUE(EncryptPassword(kPassword, DefaultPasswordKey(), &cipher));

  TerminalRun run("decrypt");
  ASSERT_TRUE(run.started());
  const std::string prompt = "Cipher text (not shown): ";
  ASSERT_NE(std::string::npos, run.ReadUntil(prompt).find(prompt));
  run.Type(cipher + "\n");
  const std::string shown = run.ReadUntil(kPassword);
  EXPECT_EQ(0, run.Wait());

  EXPECT_EQ(std::string::npos, shown.find(cipher)) << shown;
  EXPECT_NE(std::string::npos, shown.find(kPassword)) << shown;
}

TEST(PasswordToolTerminalTest, EndOfInputAtThePromptIsReportedOnItsOwnLine) {
  TerminalRun run("encrypt");
  ASSERT_TRUE(run.started());
  const std::string prompt = "Password (not shown): ";
  ASSERT_NE(std::string::npos, run.ReadUntil(prompt).find(prompt));
  run.Type("\x04");  // Ctrl-D: the end of input at the start of a line
  const std::string shown = run.ReadUntil("no input");
  EXPECT_EQ(1, run.Wait());
  EXPECT_NE(std::string::npos, shown.find(prompt + "\r\nvexa-password: no input")) << shown;
}

TEST(PasswordToolTerminalTest, AnInterruptAtThePromptGivesTheTerminalItsEchoBack) {
  TerminalRun run("encrypt");
  ASSERT_TRUE(run.started());
  const long before = run.LocalModes();
  ASSERT_NE(-1, before);
  ASSERT_NE(0, before & ECHO);
  const std::string prompt = "Password (not shown): ";
  ASSERT_NE(std::string::npos, run.ReadUntil(prompt).find(prompt));
  EXPECT_EQ(0, run.LocalModes() & ECHO);  // off while the secret is typed
  run.Type("desk");
  run.Type("\x03");  // Ctrl-C: the terminal interrupts the tool
  const int status = run.WaitStatus();
  ASSERT_NE(-1, status);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  // The terminal has the modes it had before, echo included.
  EXPECT_EQ(before, run.LocalModes());
}

}  // namespace
