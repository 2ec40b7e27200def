/*
 * Gives a test its own folder and makes it the current directory, then undoes both on destruction.
 * Relative names passed to the file helpers go through Path, which resolves them against the
 * entered directory. The current directory belongs to the whole process, so instances must be
 * nested and not used from parallel threads.
 */
#include "ScratchDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

// Parameterized tests have slashes in their names, which would otherwise create nested folders.
std::string TestName() {
  const ::testing::TestInfo* info =
      ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "scratch";
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

ScratchDirectory::ScratchDirectory(const std::string& subdirectory) {
  // Tells apart several folders made by one test, for example one per loop case; the process id
  // separates test programs running at the same time.
  static int counter = 0;
  const char* base = std::getenv("VEXA_TEST_TMPDIR");
  fs::path root = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) /
                  (TestName() + "." + std::to_string(::getpid()) + "." +
                   std::to_string(++counter));
  fs::remove_all(root);
  fs::create_directories(root);
  root_ = root.string();
  fs::path current = subdirectory.empty() ? root : root / subdirectory;
  fs::create_directories(current);
  current_ = current.string();
  previous_ = platform::GetCurrentDirectoryPath();
  if (!platform::SetCurrentDirectoryPath(current_)) {
    ADD_FAILURE() << "cannot enter " << current_;
  }
}

ScratchDirectory::~ScratchDirectory() {
  // Leaves the folder before deleting it. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  platform::SetCurrentDirectoryPath(previous_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string ScratchDirectory::Path(const std::string& relative) const {
  // Resolves ".." in the text alone: with ".../run" entered, "../bin/x" becomes ".../bin/x", even
  // if nothing exists there yet.
  return (fs::path(current_) / relative).lexically_normal().string();
}

void ScratchDirectory::WriteFile(const std::string& relative,
                                 const std::string& content) const {
  fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ScratchDirectory::ReadFile(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ScratchDirectory::Exists(const std::string& relative) const {
  return fs::exists(Path(relative));
}
