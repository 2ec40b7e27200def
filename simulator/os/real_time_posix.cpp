#include "os/RealTime.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace sim {

int64_t RealMicros() {
  struct timespec now = {0, 0};
  ::syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::string SelfProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return std::string();
  return std::string(path, static_cast<std::size_t>(length));
}

std::string ExecWithVariable(const std::vector<std::string>& command, const std::string& name,
                             const std::string& value) {
  if (command.empty()) return "no command";
  if (::setenv(name.c_str(), value.c_str(), 1) != 0) return std::strerror(errno);
  // faketime ends at a Ctrl-C and leaves the program it started running
  // behind it: ignored, the signal reaches that program alone, which stops
  // the run and prints its summary, and faketime then ends with its status.
  // An ignored signal stays ignored through exec; the simulator installs its
  // own handlers, so the host and the server start with the default ones.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  const std::string reason = std::strerror(errno);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  ::unsetenv(name.c_str());
  return "cannot run " + command[0] + ": " + reason;
}

}  // namespace sim
