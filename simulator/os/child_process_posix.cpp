/*
 * Runs one program as a child in a process group of its own and reads its output line by line.
 * Start forks, and a close-on-exec pipe tells the parent whether the exec worked, so a program
 * that cannot be run is a failed Start and not an early exit. After that, Exited reaps the child
 * and keeps its exit code; Wait polls through it, and Stop uses both while it steps up from
 * closing the input to SIGKILL. ReadLine works on its own buffer and descriptor, so lines can
 * still be read after the child has ended.
 */
#include "os/ChildProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>

extern char** environ;

namespace sim {
namespace {

// Also how long Stop waits for the child to be reaped after SIGKILL, whatever grace its caller
// gave.
constexpr int kStopGraceOnDestructionMs = 2000;
constexpr int kPollSliceMs = 20;

// Time-outs are counted on the monotonic clock, so that setting the wall clock neither stretches
// nor cuts them.
long long NowMs() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A death by signal is told as shells do, 128 plus the signal's number: SIGKILL (9) gives 137.
int StatusToExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The -1 left behind makes a second call harmless, so error paths and the destructor need not know
// which descriptors are open.
void CloseFd(int* fd) {
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
}

// The child's environment: the simulator's, with the ChildSpec's variables
// added or replaced and its removed ones left out.
std::vector<std::string> ChildEnvironment(const ChildSpec& launch) {
  std::map<std::string, std::string> overrides(launch.environment.begin(), launch.environment.end());
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    const bool removed = std::find(launch.removed_environment.begin(),
                                   launch.removed_environment.end(),
                                   name) != launch.removed_environment.end();
    // A name that is both overridden and removed is still set, since the overrides are appended
    // below without looking at the removed names.
    if (overrides.count(name) == 0 && !removed) entries.push_back(text);
  }
  for (const auto& variable : overrides) entries.push_back(variable.first + "=" + variable.second);
  return entries;
}

// The pointers lead into the strings of `texts`, which must outlive them and stay unchanged until
// the exec. The null at the end is how execve finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>* texts) {
  std::vector<char*> pointers;
  for (std::string& text : *texts) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, after fork: only async-signal-safe calls.  Reports a
// failure through `report_fd` as the errno value and ends.
[[noreturn]] void ExecChild(const ChildSpec& launch, char* const* argv, char* const* envp,
                            int stdin_fd, int output_fd, int report_fd) {
  ::setpgid(0, 0);
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  // Ignored signals and the signal mask pass through exec. The simulator may ignore SIGPIPE itself
  // (InstallStopSignals), and the program must not inherit that.
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGPIPE, &action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  int error = 0;
  // The copies made by dup2 do not carry close-on-exec, so they stay open in the program while the
  // pipe ends they came from close at the exec.
  if (::dup2(stdin_fd, 0) < 0 || ::dup2(output_fd, 1) < 0 || ::dup2(output_fd, 2) < 0) {
    error = errno;
  } else if (!launch.working_directory.empty() && ::chdir(launch.working_directory.c_str()) != 0) {
    error = errno;
  } else {
    ::execve(argv[0], argv, envp);
    error = errno;
  }
  // Reached only when a step failed: a successful execve does not return, and it closes
  // `report_fd` with nothing written.
  ssize_t ignored = ::write(report_fd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() {
  if (running()) Stop(kStopGraceOnDestructionMs);
  CloseFd(&output_fd_);
  CloseFd(&stdin_fd_);
}

bool ChildProcess::Start(const ChildSpec& launch, std::string* error) {
  if (launch.argv.empty()) {
    *error = "no program to start";
    return false;
  }
  const std::string& program = launch.argv[0];
  // Whatever allocates memory is built here, before the fork, because the child may make only
  // async-signal-safe calls.
  std::vector<std::string> arguments = launch.argv;
  std::vector<std::string> environment = ChildEnvironment(launch);
  std::vector<char*> argv = Pointers(&arguments);
  std::vector<char*> envp = Pointers(&environment);

  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int report[2] = {-1, -1};
  int file_fd = -1;  // the output file, when output is not captured
  // Closes whatever is open so far; descriptors still at -1 are passed over. The message is built
  // before the call, so its errno is read before any close can change it.
  auto fail = [&](const std::string& message) {
    for (int* fd : {&input[0], &input[1], &output[0], &output[1], &report[0], &report[1],
                    &file_fd}) {
      CloseFd(fd);
    }
    *error = message;
    return false;
  };
  if (launch.stdin_pipe) {
    if (::pipe2(input, O_CLOEXEC) != 0) return fail("cannot create a pipe: " + std::string(std::strerror(errno)));
  } else {
    input[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  if (launch.capture_output) {
    if (::pipe2(output, O_CLOEXEC) != 0) return fail("cannot create a pipe: " + std::string(std::strerror(errno)));
  } else {
    const char* target = launch.output_file.empty() ? "/dev/null" : launch.output_file.c_str();
    // Opened for appending: an existing file keeps its content, and a new one is for its owner
    // only.
    file_fd = ::open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file_fd < 0) {
      return fail("cannot open " + std::string(target) + ": " + std::strerror(errno));
    }
  }
  if (input[0] < 0) return fail("cannot open /dev/null");
  if (::pipe2(report, O_CLOEXEC) != 0) return fail("cannot create a pipe: " + std::string(std::strerror(errno)));

  const pid_t pid = ::fork();
  if (pid < 0) return fail("cannot start " + program + ": " + std::strerror(errno));
  if (pid == 0) {
    ExecChild(launch, argv.data(), envp.data(), input[0],
              launch.capture_output ? output[1] : file_fd, report[1]);
  }

  // The parent: also sets the group, so that it is in place before any
  // signal is sent to it.
  ::setpgid(pid, pid);
  // The parent's copy of the write end has to go first, or the read below would never see the end
  // of the pipe.
  CloseFd(&report[1]);
  CloseFd(&input[0]);
  CloseFd(&output[1]);
  CloseFd(&file_fd);
  int child_error = 0;
  ssize_t got;
  // Blocks until the exec closes the child's end (0 bytes, success) or the child sends its errno
  // (a whole int).
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  CloseFd(&report[0]);
  if (got == static_cast<ssize_t>(sizeof child_error)) {
    // The child is ending by itself with 127; it is reaped here so that no zombie is left.
    int status = 0;
    ::waitpid(pid, &status, 0);
    CloseFd(&input[1]);
    CloseFd(&output[0]);
    *error = "cannot run " + program + ": " + std::strerror(child_error);
    return false;
  }
  // The members change only once the program runs. Without a stdin pipe or captured output the
  // descriptor stored is -1, which CloseStdin and ReadLine both accept.
  pid_ = pid;
  reaped_ = false;
  exit_code_ = -1;
  peak_resident_kib_ = -1;
  stdin_fd_ = input[1];
  output_fd_ = output[0];
  pending_.clear();
  return true;
}

bool ChildProcess::ReadLine(int timeout_ms, std::string* line) {
  const long long deadline = NowMs() + timeout_ms;
  for (;;) {
    // Lines already buffered are handed out first, even past the deadline or after the output was
    // closed.
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      *line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (output_fd_ < 0) return false;
    // A time-out of 0 still takes what is there already.
    const long long left = std::max(0LL, deadline - NowMs());
    struct pollfd watch = {output_fd_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(output_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of output or a read error: the next pass finds no descriptor and returns false.
    if (got <= 0) {
      CloseFd(&output_fd_);
      continue;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

bool ChildProcess::Exited(int* exit_code) {
  if (pid_ <= 0) return false;
  // The child is asked for only until it is reaped; after that its pid may belong to another
  // process, and the stored code answers.
  if (!reaped_) {
    int status = 0;
    // wait4 reaps like waitpid and also gives the child's resource usage;
    // on Linux ru_maxrss is its peak resident set in KiB.
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      reaped_ = true;
      exit_code_ = StatusToExitCode(status);
      if (usage.ru_maxrss > 0) peak_resident_kib_ = static_cast<long long>(usage.ru_maxrss);
    } else if (done < 0 && errno == ECHILD) {
      reaped_ = true;
    }
  }
  if (reaped_ && exit_code != nullptr) *exit_code = exit_code_;
  return reaped_;
}

bool ChildProcess::Wait(int timeout_ms, int* exit_code) {
  const long long deadline = NowMs() + timeout_ms;
  for (;;) {
    // Checked before the deadline, so a time-out of 0 still makes one check.
    if (Exited(exit_code)) return true;
    if (NowMs() >= deadline) return false;
    struct timespec slice = {0, kPollSliceMs * 1000000L};
    ::nanosleep(&slice, nullptr);
  }
}

void ChildProcess::CloseStdin() { CloseFd(&stdin_fd_); }

int ChildProcess::Stop(int grace_ms) {
  if (pid_ <= 0) return -1;
  CloseStdin();
  int code = -1;
  // A child that has already exited gets no signal. Otherwise the negative pid addresses its whole
  // group, so processes it started there are reached too. The result stays -1 when even SIGKILL is
  // not followed by an exit in time.
  if (!Exited(&code)) {
    ::kill(-pid_, SIGINT);
    if (!Wait(grace_ms, &code)) {
      ::kill(-pid_, SIGKILL);
      Wait(kStopGraceOnDestructionMs, &code);
    }
  }
  return code;
}

}  // namespace sim
