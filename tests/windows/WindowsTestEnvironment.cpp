/*
 * Finds what a Windows-target test depends on and tells whether a missing part is an error. Build
 * paths are joined from one configured folder, while the program search and the required switch
 * read the environment anew on each call.
 */
#include "WindowsTestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace wintest {

const char kRequireWineVariable[] = "VEXA_REQUIRE_WINE";
const char kObjdumpProgram[] = "i686-w64-mingw32-objdump";

std::string Win32BuildDir() { return VEXA_WIN32_BUILD_DIR; }

std::string Win32BuildFile(const std::string& relative) {
  return Win32BuildDir() + "/" + relative;
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::string();
  const std::string folders = path;
  std::size_t start = 0;
  // With <=, a start equal to the length still gives one last, empty entry; for "a" the next start
  // is 2 and the loop ends.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    // An empty entry is the current directory, which a test never means.
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + program;
      // A folder can pass X_OK too, so the file type is checked first.
      if (IsRegularFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return std::string();
}

bool PartsRequired() {
  const char* value = std::getenv(kRequireWineVariable);
  return value != nullptr && std::string(value) == "1";
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace wintest
