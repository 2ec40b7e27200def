// A fresh directory per test under VEXA_TEST_TMPDIR (the system's directory
// for temporary files when that is not set), removed afterwards.
#ifndef TESTS_PLATFORM_SCRATCH_DIRECTORY_H_
#define TESTS_PLATFORM_SCRATCH_DIRECTORY_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestPaths.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process_info.h"

namespace platform_test {

// Needs a running test, whose suite and name go into the path. Two objects alive in one test would
// share a directory, and the second would empty the first's.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string root;
    if (!platform::ReadEnvironmentVariable("VEXA_TEST_TMPDIR", &root) || root.empty()) {
      root = SystemTempDirectory();
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // For example PlatformFileSystem.FileExists.1234; the process id keeps test programs that run
    // side by side apart.
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                       std::to_string(platform::CurrentProcessId());
    path_ = platform::JoinPath(root, name);
    // An earlier process with the same id may have left files here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    // With an error code, a failed removal is not thrown; an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // In this target's form, without a trailing separator.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return platform::JoinPath(path_, name); }

 private:
  std::string path_;
};

// Binary mode keeps "\n" as one byte on each target.
inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

// A file that cannot be opened reads as "", just like an empty one.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace platform_test

#endif  // TESTS_PLATFORM_SCRATCH_DIRECTORY_H_
