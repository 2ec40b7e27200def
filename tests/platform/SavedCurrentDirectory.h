// Puts the current directory back as it was when the test began, also when
// an assertion ends the test early.
#ifndef TESTS_PLATFORM_SAVED_CURRENT_DIRECTORY_H_
#define TESTS_PLATFORM_SAVED_CURRENT_DIRECTORY_H_

#include <string>

#include "platform/file_system.h"

namespace platform_test {

class SavedCurrentDirectory {
 public:
  SavedCurrentDirectory() : path_(platform::GetCurrentDirectoryPath()) {}
  ~SavedCurrentDirectory() {
    if (!path_.empty()) platform::SetCurrentDirectoryPath(path_);
  }
  SavedCurrentDirectory(const SavedCurrentDirectory&) = delete;
  SavedCurrentDirectory& operator=(const SavedCurrentDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform_test

#endif  // TESTS_PLATFORM_SAVED_CURRENT_DIRECTORY_H_
