// Where the platform tests find their helper programs and scratch space.
#ifndef TESTS_PLATFORM_TEST_PATHS_H_
#define TESTS_PLATFORM_TEST_PATHS_H_

#include <string>

#include "platform/file_system.h"

namespace platform_test {

// The directory of the running test program, without a trailing separator.
// The test child and the test library are built beside it.
std::string ProgramDirectory();

// The system's directory for temporary files, without a trailing separator.
std::string SystemTempDirectory();

// The helper file `file_name` built beside the test program.
inline std::string HelperPath(const std::string& file_name) {
  return platform::JoinPath(ProgramDirectory(), file_name);
}

}  // namespace platform_test

#endif  // TESTS_PLATFORM_TEST_PATHS_H_
