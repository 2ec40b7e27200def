/*
 * Takes a small test library through loading, symbol lookup, a call and unloading, then tries the
 * ways each step can fail. Failures are expected to give a null handle or address, and the tests
 * then ask LastLibraryError for a non-empty reason. Each test unloads what it loaded, because a
 * library left behind would still be found by later tests in this process.
 */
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
using platform_test::TestLibrarySymbol;

const char kLibraryName[] = PLATFORM_TEST_LIBRARY_NAME;

using AnswerFunction = int (*)();

TEST(PlatformDynamicLibrary, LoadsByPathAndCallsSymbol) {
  LibraryHandle library = LoadLibraryFile(HelperPath(kLibraryName));
  ASSERT_NE(nullptr, library) << LastLibraryError();
  // The lookup gives an untyped address, so the cast must match the library's function exactly: no
  // arguments, int result. The pointer must not be called after UnloadLibrary.
  auto answer = reinterpret_cast<AnswerFunction>(FindLibrarySymbol(library, TestLibrarySymbol()));
  ASSERT_NE(nullptr, answer) << LastLibraryError();
  EXPECT_EQ(42, answer());
  UnloadLibrary(library);
}

TEST(PlatformDynamicLibrary, MissingSymbolGivesNullAndReason) {
  LibraryHandle library = LoadLibraryFile(HelperPath(kLibraryName));
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_EQ(nullptr, FindLibrarySymbol(library, "platform_no_such_symbol"));
  EXPECT_FALSE(LastLibraryError().empty());
  EXPECT_EQ(nullptr, FindLibrarySymbol(library, nullptr));
  EXPECT_EQ(nullptr, FindLibrarySymbol(nullptr, TestLibrarySymbol()));
  EXPECT_FALSE(LastLibraryError().empty());
  UnloadLibrary(library);
}

TEST(PlatformDynamicLibrary, MissingLibraryGivesNullAndReason) {
  EXPECT_EQ(nullptr, LoadLibraryFile(HelperPath(kLibraryName) + ".missing"));
  EXPECT_FALSE(LastLibraryError().empty());
  // A bare file name goes through the system's search, unlike the full path above, and must fail
  // the same way.
  EXPECT_EQ(nullptr, LoadLibraryFile(platform::SharedLibraryFileName("platform_no_such_library")));
  EXPECT_FALSE(LastLibraryError().empty());
}

TEST(PlatformDynamicLibrary, EmptyNameIsNotTheMainProgram) {
  EXPECT_EQ(nullptr, LoadLibraryFile(""));
  EXPECT_FALSE(LastLibraryError().empty());
  EXPECT_EQ(nullptr, FindLoadedLibrary(""));
}

TEST(PlatformDynamicLibrary, FoundByPathAndFileNameOnlyWhileLoaded) {
  platform_test::ExpectFoundOnlyWhileLoaded(HelperPath(kLibraryName), kLibraryName);
}

}  // namespace
