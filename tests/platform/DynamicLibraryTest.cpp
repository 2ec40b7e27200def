#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using platform::FindLibrarySymbol;
using platform::FindLoadedLibrary;
using platform::LastLibraryError;
using platform::LibraryHandle;
using platform::LoadLibraryFile;
using platform::UnloadLibrary;

const char kLibrary[] = PLATFORM_TEST_LIBRARY;
const char kLibraryWithoutSoname[] = PLATFORM_TEST_LIBRARY_NOSONAME;
const char kSymbol[] = "platform_test_answer";

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

using AnswerFunction = int (*)();

TEST(PlatformDynamicLibrary, FileNameOfThisTarget) {
  EXPECT_EQ("libqrydll.so", platform::SharedLibraryFileName("qrydll"));
  EXPECT_EQ("libwtuxws32.so", platform::SharedLibraryFileName("wtuxws32"));
}

TEST(PlatformDynamicLibrary, LoadsByPathAndCallsSymbol) {
  LibraryHandle library = LoadLibraryFile(kLibrary);
  ASSERT_NE(nullptr, library) << LastLibraryError();
  auto answer = reinterpret_cast<AnswerFunction>(FindLibrarySymbol(library, kSymbol));
  ASSERT_NE(nullptr, answer) << LastLibraryError();
  EXPECT_EQ(42, answer());
  UnloadLibrary(library);
}

TEST(PlatformDynamicLibrary, MissingSymbolGivesNullAndReason) {
  LibraryHandle library = LoadLibraryFile(kLibrary);
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_EQ(nullptr, FindLibrarySymbol(library, "platform_no_such_symbol"));
  EXPECT_NE(std::string::npos, LastLibraryError().find("platform_no_such_symbol"))
      << LastLibraryError();
  EXPECT_EQ(nullptr, FindLibrarySymbol(library, nullptr));
  EXPECT_EQ(nullptr, FindLibrarySymbol(nullptr, kSymbol));
  EXPECT_FALSE(LastLibraryError().empty());
  UnloadLibrary(library);
}

TEST(PlatformDynamicLibrary, MissingLibraryGivesNullAndReason) {
  const std::string missing = std::string(kLibrary) + ".missing";
  EXPECT_EQ(nullptr, LoadLibraryFile(missing));
  EXPECT_NE(std::string::npos, LastLibraryError().find(missing)) << LastLibraryError();
  EXPECT_EQ(nullptr, LoadLibraryFile("libplatform_no_such_library.so"));
  EXPECT_FALSE(LastLibraryError().empty());
}

TEST(PlatformDynamicLibrary, EmptyNameIsNotTheMainProgram) {
  EXPECT_EQ(nullptr, LoadLibraryFile(""));
  EXPECT_FALSE(LastLibraryError().empty());
  EXPECT_EQ(nullptr, FindLoadedLibrary(""));
}

TEST(PlatformDynamicLibrary, BareNameSearchesTheLibraryPath) {
  // zlib is on every Debian system's search path and not used by this test.
  const char kSystemLibrary[] = "libz.so.1";
  ASSERT_EQ(nullptr, FindLoadedLibrary(kSystemLibrary));
  LibraryHandle library = LoadLibraryFile(kSystemLibrary);
  ASSERT_NE(nullptr, library) << LastLibraryError();
  EXPECT_NE(nullptr, FindLibrarySymbol(library, "zlibVersion"));
  UnloadLibrary(library);
}

struct LibraryCase {
  const char* label;
  const char* path;
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.label; }

// Each library is found by its path and by its file name once loaded, and
// not before; looking for it never loads it.
class PlatformFindLoadedLibrary : public testing::TestWithParam<LibraryCase> {};

TEST_P(PlatformFindLoadedLibrary, OnlyWhileLoaded) {
  const std::string path = GetParam().path;
  const std::string base = BaseName(path);
  ASSERT_EQ(nullptr, FindLoadedLibrary(path));
  ASSERT_EQ(nullptr, FindLoadedLibrary(base));
  // Still not loaded: the look-ups above did not load it.
  EXPECT_EQ(nullptr, FindLoadedLibrary(path));

  LibraryHandle loaded = LoadLibraryFile(path);
  ASSERT_NE(nullptr, loaded) << LastLibraryError();
  LibraryHandle by_path = FindLoadedLibrary(path);
  LibraryHandle by_name = FindLoadedLibrary(base);
  EXPECT_EQ(loaded, by_path);
  EXPECT_EQ(loaded, by_name) << LastLibraryError();
  EXPECT_NE(nullptr, FindLibrarySymbol(by_name, kSymbol));

  // Each handle holds a reference of its own.
  UnloadLibrary(loaded);
  EXPECT_NE(nullptr, FindLibrarySymbol(by_path, kSymbol));
  UnloadLibrary(by_path);
  UnloadLibrary(by_name);
  EXPECT_EQ(nullptr, FindLoadedLibrary(path));
  EXPECT_EQ(nullptr, FindLoadedLibrary(base));
}

INSTANTIATE_TEST_SUITE_P(Libraries, PlatformFindLoadedLibrary,
                         testing::Values(LibraryCase{"with_soname", kLibrary},
                                         LibraryCase{"without_soname", kLibraryWithoutSoname}));

}  // namespace
