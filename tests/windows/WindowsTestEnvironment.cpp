/*
 * Locates the Windows build and its files, makes scratch folders, and reads from the environment
 * whether missing parts must fail a test.
 */
#include "WindowsTestEnvironment.h"

#include <sys/stat.h>

#include <cstdlib>

namespace wintest {

const char kRequireWineVariable[] = "VEXA_REQUIRE_WINE";
const char kObjdumpProgram[] = "i686-w64-mingw32-objdump";

std::string Win32BuildDir() { return VEXA_WIN32_BUILD_DIR; }

std::string Win32BuildFile(const std::string& relative) {
  return Win32BuildDir() + "/" + relative;
}

std::string NewScratchFolder(const std::string& label) {
  const char* base = std::getenv("VEXA_TEST_TMPDIR");
  // A variable that is set but empty counts as unset.
  std::string pattern =
      std::string(base != nullptr && *base ? base : "/tmp") + "/wine-" + label + "-XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
  const char* made = ::mkdtemp(&pattern[0]);
  return made != nullptr ? std::string(made) : std::string();
}

bool PartsRequired() {
  const char* value = std::getenv(kRequireWineVariable);
  return value != nullptr && std::string(value) == "1";
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to a regular file passes.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace wintest
