#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <string>

#include "LoadedLibraryCheck.h"
#include "TestPaths.h"

namespace {

using platform::FindLibrarySymbol;
using platform::FindLoadedLibrary;
using platform::LastLibraryError;
using platform::LibraryHandle;
using platform::LoadLibraryFile;
using platform::UnloadLibrary;
using platform_test::HelperPath;

const char kLibraryName[] = PLATFORM_TEST_LIBRARY_NAME;
const char kLibraryWithoutSonameName[] = PLATFORM_TEST_LIBRARY_NOSONAME_NAME;

TEST(PlatformDynamicLibraryPosix, FileNameOfThisTarget) {
  EXPECT_EQ("libqrydll.so", platform::SharedLibraryFileName("qrydll"));
  EXPECT_EQ("libwtuxws32.so", platform::SharedLibraryFileName("wtuxws32"));
}

TEST(PlatformDynamicLibraryPosix, ReasonsNameWhatIsMissing) {
  LibraryHandle library = LoadLibraryFile(HelperPath(kLibraryName));
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_EQ(nullptr, FindLibrarySymbol(library, "platform_no_such_symbol"));
  EXPECT_NE(std::string::npos, LastLibraryError().find("platform_no_such_symbol"))
      << LastLibraryError();
  UnloadLibrary(library);

  const std::string missing = HelperPath(kLibraryName) + ".missing";
  EXPECT_EQ(nullptr, LoadLibraryFile(missing));
  EXPECT_NE(std::string::npos, LastLibraryError().find(missing)) << LastLibraryError();
}

TEST(PlatformDynamicLibraryPosix, BareNameSearchesTheLibraryPath) {
  // zlib is on every Debian system's search path and not used by this test.
  const char kSystemLibrary[] = "libz.so.1";
  ASSERT_EQ(nullptr, FindLoadedLibrary(kSystemLibrary));
  LibraryHandle library = LoadLibraryFile(kSystemLibrary);
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_NE(nullptr, FindLibrarySymbol(library, "zlibVersion"));
  UnloadLibrary(library);
}

// The loader knows a library without a soname only by its path; it is
// found by its file name all the same, as on Windows.
TEST(PlatformDynamicLibraryPosix, LibraryWithoutSonameFoundByFileName) {
  platform_test::ExpectFoundOnlyWhileLoaded(HelperPath(kLibraryWithoutSonameName),
                                            kLibraryWithoutSonameName);
}

}  // namespace
