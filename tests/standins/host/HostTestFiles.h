// Scratch folders and whole-file reads and writes for the host's tests.
#ifndef TESTS_STANDINS_HOST_HOSTTESTFILES_H_
#define TESTS_STANDINS_HOST_HOSTTESTFILES_H_

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace host_test {

// A fresh, empty folder under VEXA_TEST_TMPDIR named after the running
// test and the process.
inline std::string MakeScratchDir() {
  const char* root = std::getenv("VEXA_TEST_TMPDIR");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                     std::to_string(::getpid());
  std::filesystem::path dir =
      std::filesystem::path(root != nullptr ? root : "/tmp") / "host-scratch" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace host_test

#endif  // TESTS_STANDINS_HOST_HOSTTESTFILES_H_
