// What the tests of the Windows target need from the machine: the folder
// of the i686 cross build, and programs found on PATH (wine, the mingw
// objdump).  When a part is missing a test is skipped with the reason, or
// fails when VEXA_REQUIRE_WINE=1 (continuous integration), so that a
// machine without Wine never passes these tests by not running them.
#ifndef TESTS_WINDOWS_WINDOWSTESTENVIRONMENT_H_
#define TESTS_WINDOWS_WINDOWSTESTENVIRONMENT_H_

#include <gtest/gtest.h>

#include <string>

namespace wintest {

// The variable that turns a missing part into a failure.
extern const char kRequireWineVariable[];
// The mingw objdump that reads the Windows images.
extern const char kObjdumpProgram[];

// The folder of the Windows cross build (build-win32 unless the build was
// configured with another VEXA_WIN32_BUILD_DIR).
std::string Win32BuildDir();

// The file `relative` of the Windows build, e.g.
// "strategyplugins/marketmaker/vexaautomarketserver.dll".
std::string Win32BuildFile(const std::string& relative);

// A new empty folder for one test's runs (under VEXA_TEST_TMPDIR, else
// /tmp), or "" when none could be made.
std::string NewScratchFolder(const std::string& label);

// True when VEXA_REQUIRE_WINE is "1".
bool PartsRequired();

// True when `path` is an existing regular file.
bool IsRegularFile(const std::string& path);

}  // namespace wintest

// Ends the test when `present` is false: skipped with `why`, or failed with
// `why` when the parts are required.  For TEST bodies and SetUp.
#define WINTEST_NEED(present, why)                                                   \
  do {                                                                               \
    if (!(present)) {                                                                \
      if (::wintest::PartsRequired()) {                                              \
        FAIL() << (why) << " (" << ::wintest::kRequireWineVariable << "=1)";         \
      } else {                                                                       \
        GTEST_SKIP() << (why) << "; set " << ::wintest::kRequireWineVariable         \
                     << "=1 to fail instead";                                         \
      }                                                                              \
    }                                                                                \
  } while (false)

#endif  // TESTS_WINDOWS_WINDOWSTESTENVIRONMENT_H_
