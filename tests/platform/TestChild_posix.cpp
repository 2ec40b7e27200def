/*
 * Does the child's input and output with bare read and write calls, so that no buffer in the
 * process can reorder what goes to the two outputs. It also runs the modes that only POSIX has.
 */
#include "TestChild.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform_test {
namespace {

void Write(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text; `done` marks where the next call goes on.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::exit(3);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void WriteStandardOutput(const std::string& text) { Write(STDOUT_FILENO, text); }

void WriteStandardError(const std::string& text) { Write(STDERR_FILENO, text); }

std::size_t ReadStandardInputToEnd() {
  char buffer[256];
  std::size_t total = 0;
  ssize_t n;
  while ((n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0) {
    // An interrupted read is not the end of the input.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

int RunSystemMode(int argc, char** argv) {
  std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "kill") {
    ::kill(::getpid(), SIGKILL);
    return 0;
  }
  if (mode == "fds") {
    // F_GETFD fails on a closed number, so the ones written, from 3 to 1023, are open.
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
      if (::fcntl(fd, F_GETFD) != -1) WriteStandardOutput(std::to_string(fd) + "\n");
    }
    return 0;
  }
  return 2;
}

}  // namespace platform_test
