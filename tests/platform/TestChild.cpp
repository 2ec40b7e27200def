// The child program of the child-process tests.  The first argument selects
// what it does:
//   args A B ...     writes each further argument as "[A]" on its own line
//   interleave       writes "out1", "err1", "out2" alternately to stdout and stderr
//   flood N          writes N bytes "x" to stdout
//   exit N           ends with exit status N
//   kill             ends itself with SIGKILL
//   fds              writes the numbers of its open descriptors above 2
//   stdin            reads its input to the end and writes how many bytes came
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Write(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) std::exit(3);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) Write(STDOUT_FILENO, "[" + std::string(argv[i]) + "]\n");
    return 0;
  }
  if (mode == "interleave") {
    Write(STDOUT_FILENO, "out1\n");
    Write(STDERR_FILENO, "err1\n");
    Write(STDOUT_FILENO, "out2\n");
    return 0;
  }
  if (mode == "flood" && argc == 3) {
    std::size_t left = std::strtoul(argv[2], nullptr, 10);
    std::string block(4096, 'x');
    while (left > 0) {
      std::size_t n = left < block.size() ? left : block.size();
      Write(STDOUT_FILENO, block.substr(0, n));
      left -= n;
    }
    return 0;
  }
  if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
  if (mode == "kill") {
    ::kill(::getpid(), SIGKILL);
    return 0;
  }
  if (mode == "fds") {
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) {
      if (::fcntl(fd, F_GETFD) != -1) Write(STDOUT_FILENO, std::to_string(fd) + "\n");
    }
    return 0;
  }
  if (mode == "stdin") {
    char buffer[256];
    std::size_t total = 0;
    ssize_t n;
    while ((n = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0) total += static_cast<std::size_t>(n);
    Write(STDOUT_FILENO, std::to_string(total) + "\n");
    return 0;
  }
  return 2;
}
