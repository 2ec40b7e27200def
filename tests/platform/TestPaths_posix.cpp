/*
 * Finds the program's directory through Linux's /proc and the temporary one through TMPDIR.
 */
#include "TestPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform_test {

std::string ProgramDirectory() {
  std::vector<char> buffer(4096);
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a full buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return ".";
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  std::string::size_type slash = path.rfind('/');
  // "/test" gives "/", not an empty string.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemTempDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace platform_test
