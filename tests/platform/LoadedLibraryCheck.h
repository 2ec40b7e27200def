// The check, shared by the targets' library tests, that a library is found
// among the loaded ones by its path and by its file name while loaded, and
// not before or after.
#ifndef TESTS_PLATFORM_LOADED_LIBRARY_CHECK_H_
#define TESTS_PLATFORM_LOADED_LIBRARY_CHECK_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/dynamic_library.h"

namespace platform_test {

// The exported function of the test library; it returns 42.
inline const char* TestLibrarySymbol() { return "platform_test_answer"; }

// Looking for the library never loads it; each handle holds a reference of
// its own.  `name` is how the library is known by file name alone.
inline void ExpectFoundOnlyWhileLoaded(const std::string& path, const std::string& name) {
  using platform::FindLibrarySymbol;
  using platform::FindLoadedLibrary;
  using platform::LibraryHandle;
  ASSERT_EQ(nullptr, FindLoadedLibrary(path));
  ASSERT_EQ(nullptr, FindLoadedLibrary(name));
  // Still not loaded: the look-ups above did not load it.
  EXPECT_EQ(nullptr, FindLoadedLibrary(path));

  LibraryHandle loaded = platform::LoadLibraryFile(path);
  ASSERT_NE(nullptr, loaded) << platform::LastLibraryError();
  LibraryHandle by_path = FindLoadedLibrary(path);
  LibraryHandle by_name = FindLoadedLibrary(name);
  EXPECT_EQ(loaded, by_path);
  EXPECT_EQ(loaded, by_name) << platform::LastLibraryError();
  EXPECT_NE(nullptr, FindLibrarySymbol(by_name, TestLibrarySymbol()));

  platform::UnloadLibrary(loaded);
  EXPECT_NE(nullptr, FindLibrarySymbol(by_path, TestLibrarySymbol()));
  platform::UnloadLibrary(by_path);
  platform::UnloadLibrary(by_name);
  EXPECT_EQ(nullptr, FindLoadedLibrary(path));
  EXPECT_EQ(nullptr, FindLoadedLibrary(name));
}

}  // namespace platform_test

#endif  // TESTS_PLATFORM_LOADED_LIBRARY_CHECK_H_
