// The child program of the child-process tests.  The first argument selects
// what it does:
//   args A B ...     writes each further argument as "[A]" on its own line
//   interleave       writes "out1", "err1", "out2" alternately to stdout and stderr
//   flood N          writes N bytes "x" to stdout
//   exit N           ends with exit status N
//   stdin            reads its input to the end and writes how many bytes came
// and on POSIX only:
//   kill             ends itself with SIGKILL
//   fds              writes the numbers of its open descriptors above 2
// and on Windows only:
//   write-handle N   writes "leaked" through the handle numbered N, if it
//                    has that handle open on a file, and then "inherited"
#include <cstdlib>
#include <cstring>
#include <string>

#include "TestChild.h"

using platform_test::WriteStandardError;
using platform_test::WriteStandardOutput;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) WriteStandardOutput("[" + std::string(argv[i]) + "]\n");
    return 0;
  }
  if (mode == "interleave") {
    WriteStandardOutput("out1\n");
    WriteStandardError("err1\n");
    WriteStandardOutput("out2\n");
    return 0;
  }
  if (mode == "flood" && argc == 3) {
    std::size_t left = std::strtoul(argv[2], nullptr, 10);
    std::string block(4096, 'x');
    while (left > 0) {
      std::size_t n = left < block.size() ? left : block.size();
      WriteStandardOutput(block.substr(0, n));
      left -= n;
    }
    return 0;
  }
  if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
  if (mode == "stdin") {
    WriteStandardOutput(std::to_string(platform_test::ReadStandardInputToEnd()) + "\n");
    return 0;
  }
  return platform_test::RunSystemMode(argc, argv);
}
