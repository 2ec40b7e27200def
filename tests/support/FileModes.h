// The permission bits of files and folders, for the tests that check what
// is readable by its owner only (POSIX).
#ifndef TESTS_SUPPORT_FILEMODES_H_
#define TESTS_SUPPORT_FILEMODES_H_

#include <sys/stat.h>

#include <string>

namespace testsupport {

// The permission bits of `path` (0600, 0755 ...); -1 when it is missing.
inline int PermissionBits(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

}  // namespace testsupport

#endif  // TESTS_SUPPORT_FILEMODES_H_
