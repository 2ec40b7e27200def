// Path helpers shared by both targets.
#include "platform/file_system.h"

namespace platform {

// An empty directory yields the bare name, not a path at the root; a trailing native separator is
// not doubled, so "/" and "a" give "/a" on POSIX.
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == kPathSeparator) return directory + name;
  return directory + kPathSeparator + name;
}

std::string NativePath(const std::string& windows_path) {
  std::string path = windows_path;
  for (char& c : path) {
    if (c == '\\') c = kPathSeparator;
  }
  return path;
}

}  // namespace platform
