#include "platform/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

const int kNotRunExitCode = 127;

// Frees the spawn's file actions on every path.
class SpawnActions {
 public:
  SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnActions() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

// The child gets the pipe as standard output and error, the null device as
// input, and no other descriptor of this process.
bool PrepareChildDescriptors(SpawnActions* actions, int write_end) {
  posix_spawn_file_actions_t* a = actions->get();
  if (::posix_spawn_file_actions_adddup2(a, write_end, STDOUT_FILENO) != 0) return false;
  if (::posix_spawn_file_actions_adddup2(a, write_end, STDERR_FILENO) != 0) return false;
  if (::posix_spawn_file_actions_addopen(a, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0) {
    return false;
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors that other code opened without close-on-exec stay here.
  if (::posix_spawn_file_actions_addclosefrom_np(a, STDERR_FILENO + 1) != 0) return false;
#endif
  return true;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool RunAndCaptureOutput(const std::vector<std::string>& argv,
                         std::size_t max_bytes, std::string* output,
                         int* exit_code) {
  std::string discarded;
  if (output == nullptr) output = &discarded;
  output->clear();
  if (exit_code != nullptr) *exit_code = kNotRunExitCode;
  if (argv.empty() || argv[0].empty()) return false;

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  // The write end is duplicated onto 1 and 2 in the child.  Were it one of
  // those numbers already, dup2 would leave its close-on-exec flag set.
  if (fds[1] <= STDERR_FILENO) {
    int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fds[1]);
    if (moved < 0) {
      ::close(fds[0]);
      return false;
    }
    fds[1] = moved;
  }

  SpawnActions actions;
  if (!actions.ok() || !PrepareChildDescriptors(&actions, fds[1])) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and runs it without a shell;
  // it fails here, and no child is left, when the program cannot be run.
  int rc = ::posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return false;
  }

  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::size_t room = max_bytes > output->size() ? max_bytes - output->size() : 0;
    std::size_t got = static_cast<std::size_t>(n);
    output->append(buffer, got < room ? got : room);  // The rest is read and dropped.
  }
  ::close(fds[0]);

  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (exit_code != nullptr) {
    // -1: the status is lost (the host may have set SIGCHLD to be ignored).
    *exit_code = waited == pid ? ExitCodeOf(status) : -1;
  }
  return true;
}

}  // namespace platform
