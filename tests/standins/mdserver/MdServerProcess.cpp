/*
 * Runs the server as a child process, with its input and its joined output and error on pipes.
 * Start spawns it and reads output until the port is announced; Stop and CloseInputAndWait end it
 * through WaitForExit, which polls for the exit and keeps draining the output. A pid_ above 0
 * means a child that has not been reaped, and each method that signals or waits goes by it.
 */
#include "MdServerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

const char MdServerProcess::kPassword[] = "md-Test-0517";

namespace {

const char kPasswordVariable[] = "VEXA_TEST_MDSERVER_PASSWORD";
const char kListening[] = "listening on ";
const int kStartWaitMs = 10000;
const int kStopWaitMs = 10000;

// Monotonic time, so that a change of the system clock neither stretches nor cuts a deadline.
long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

MdServerProcess::~MdServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  if (output_fd_ >= 0) ::close(output_fd_);
}

bool MdServerProcess::Start(const std::vector<std::string>& extra, int port) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited in[1],
  // closing stdin_fd_ would never give it end of file. The dup2 copies on 0, 1 and 2 stay open.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);

  std::vector<std::string> args = {VEXA_MDSERVER_PATH, "--port", std::to_string(port),
                                   "--password-env", kPasswordVariable};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must be complete before this loop; a later
  // insert could move them.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) env_text.push_back(*e);
  env_text.push_back(std::string(kPasswordVariable) + "=" + kPassword);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  stdin_fd_ = in[1];
  output_fd_ = out[0];
  if (spawned != 0) {
    // pid_ is unspecified after a failed spawn, and the destructor would signal whatever it held.
    pid_ = -1;
    return false;
  }
  const long long deadline = NowMs() + kStartWaitMs;
  while (NowMs() < deadline) {
    const std::size_t at = output_.find(kListening);
    const std::size_t colon = at == std::string::npos ? at : output_.find(':', at);
    if (colon != std::string::npos && output_.find('\n', colon) != std::string::npos) {
      port_ = std::atoi(output_.c_str() + colon + 1);
      return port_ > 0;
    }
    const std::size_t before = output_.size();
    ReadOutput(static_cast<int>(deadline - NowMs()));
    if (output_.size() == before && WaitForExit(0) != -2) return false;
  }
  return false;
}

void MdServerProcess::ReadOutput(int wait_ms) {
  if (output_fd_ < 0) return;
  pollfd p{output_fd_, POLLIN, 0};
  // poll takes a negative timeout as endless, so a deadline that has just passed becomes 0.
  if (::poll(&p, 1, wait_ms < 0 ? 0 : wait_ms) <= 0) return;
  char buffer[4096];
  const ssize_t got = ::read(output_fd_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
}

// The exit code, -2 when the server still runs after `wait_ms`.
int MdServerProcess::WaitForExit(int wait_ms) {
  if (pid_ <= 0) return -1;
  const long long deadline = NowMs() + wait_ms;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Once reaped, the number may belong to another process, so it must not be signalled again.
      pid_ = -1;
      ReadOutput(0);
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // As shells report it: SIGKILL, signal 9, gives 137.
      return 128 + WTERMSIG(status);
    }
    if (NowMs() >= deadline) return -2;
    // Draining while waiting keeps the child from blocking on a full pipe before it can exit.
    ReadOutput(10);
  }
}

int MdServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  const int code = WaitForExit(kStopWaitMs);
  if (code != -2) return code;
  ::kill(pid_, SIGKILL);
  WaitForExit(kStopWaitMs);
  return -1;
}

int MdServerProcess::CloseInputAndWait() {
  if (stdin_fd_ >= 0) {
    ::close(stdin_fd_);
    stdin_fd_ = -1;
  }
  const int code = WaitForExit(kStopWaitMs);
  // A server that ignores the closed input is handed to Stop, which makes 30 s the longest wait in
  // all.
  return code == -2 ? Stop() : code;
}

std::string MdServerProcess::address() const { return "//127.0.0.1:" + std::to_string(port_); }
