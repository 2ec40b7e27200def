// Helpers of the simulator's tests: a fresh folder per test under the
// build's test folder, and whole-file reads.
#ifndef TESTS_SIMULATOR_SIMTESTSUPPORT_H_
#define TESTS_SIMULATOR_SIMTESTSUPPORT_H_

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace simtest {

// A new empty folder; left behind for inspection after a failure.
inline std::string NewTempFolder(const std::string& label) {
  const char* base = std::getenv("VEXA_TEST_TMPDIR");
  std::string pattern = std::string(base != nullptr && *base ? base : "/tmp") + "/sim-" + label +
                        "-XXXXXX";
  char* made = ::mkdtemp(&pattern[0]);
  return made != nullptr ? std::string(made) : std::string();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace simtest

#endif  // TESTS_SIMULATOR_SIMTESTSUPPORT_H_
