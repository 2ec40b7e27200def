/*
 * Asks Win32 for the program's path and the temporary directory, and drops a trailing separator
 * from either except at a drive's root.
 */
#include "TestPaths.h"

#include <vector>

#include <windows.h>

namespace platform_test {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
  // "C:\" keeps its separator: "C:" alone is the drive's current directory.
  if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

std::string ProgramDirectory() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return ".";
    if (length < buffer.size()) {
      std::string path(buffer.data(), length);
      std::string::size_type separator = path.find_last_of("\\/");
      if (separator == std::string::npos) return ".";
      // The separator is passed along so that "C:\test.exe" gives "C:\" and not "C:".
      return WithoutTrailingSeparator(path.substr(0, separator + 1));
    }
    // MAX_PATH is 260, so doubling from 261 ends at 33408.
    if (buffer.size() > 32768) return ".";
    buffer.resize(buffer.size() * 2);  // Cut short: try a larger buffer.
  }
}

std::string SystemTempDirectory() {
  char buffer[MAX_PATH + 1];
  DWORD length = ::GetTempPathA(sizeof buffer, buffer);
  // A length of the buffer's size or more means that the path did not fit.
  if (length == 0 || length >= sizeof buffer) return "C:\\";
  return WithoutTrailingSeparator(std::string(buffer, length));
}

}  // namespace platform_test
