// The cases of the child-process tests: a command line, the bytes kept of
// its output, and what comes back.
#ifndef TESTS_PLATFORM_CHILD_RUN_H_
#define TESTS_PLATFORM_CHILD_RUN_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace platform_test {

// The test child (TestChild.cpp) with the given arguments.
inline std::vector<std::string> Child(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), HelperPath(PLATFORM_TEST_CHILD_NAME));
  return arguments;
}

struct RunCase {
  const char* label;
  std::vector<std::string> argv;
  std::size_t max_bytes;
  std::string expected_output;
  int expected_exit;
};

// Names the case in test names and failure messages.
inline void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

// The cases that hold on this system only (ChildProcessTest_<system>.cpp).
std::vector<RunCase> SystemRunCases();

}  // namespace platform_test

#endif  // TESTS_PLATFORM_CHILD_RUN_H_
