/*
 * Covers what is particular to Windows libraries: the .dll file name, the search for a bare name,
 * and module names that ignore case. Handles from FindLoadedLibrary are unloaded just like those
 * from LoadLibraryFile, so loads and finds must stay balanced for a module to leave the process.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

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

std::string UpperCase(std::string text) {
  // toupper takes an unsigned char value or EOF; a negative char passed directly would be
  // undefined behaviour.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(PlatformDynamicLibraryWindows, FileNameOfThisTarget) {
  EXPECT_EQ("qrydll.dll", platform::SharedLibraryFileName("qrydll"));
  EXPECT_EQ("wtuxws32.dll", platform::SharedLibraryFileName("wtuxws32"));
}

TEST(PlatformDynamicLibraryWindows, BareNameSearchesTheSystemDirectory) {
  // A system library that this program does not import.
  const char kSystemLibrary[] = "version.dll";
  // If the library were already loaded, the load below would succeed without proving that the
  // search works.
  ASSERT_EQ(nullptr, FindLoadedLibrary(kSystemLibrary));
  LibraryHandle library = LoadLibraryFile(kSystemLibrary);
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_NE(nullptr, FindLibrarySymbol(library, "GetFileVersionInfoSizeA"));
  LibraryHandle found = FindLoadedLibrary(kSystemLibrary);
  EXPECT_EQ(library, found);
  UnloadLibrary(found);
  UnloadLibrary(library);
}

// Windows' module names ignore case; the handle is the loaded module's.
TEST(PlatformDynamicLibraryWindows, LoadedLibraryFoundInAnyCase) {
  const std::string path = HelperPath(kLibraryName);
  ASSERT_EQ(nullptr, FindLoadedLibrary(UpperCase(kLibraryName)));
  LibraryHandle loaded = LoadLibraryFile(path);
  ASSERT_NE(nullptr, loaded) << LastLibraryError();
  LibraryHandle by_name = FindLoadedLibrary(UpperCase(kLibraryName));
  LibraryHandle by_path = FindLoadedLibrary(UpperCase(path));
  EXPECT_EQ(loaded, by_name) << LastLibraryError();
  EXPECT_EQ(loaded, by_path) << LastLibraryError();
  // One load and two finds need three unloads. With one missing, the module would stay loaded and
  // the last check would fail.
  UnloadLibrary(by_path);
  UnloadLibrary(by_name);
  UnloadLibrary(loaded);
  EXPECT_EQ(nullptr, FindLoadedLibrary(kLibraryName));
}

}  // namespace
