/*
 * Checks what holds for this target alone: "/" as the separator, the joined and converted forms of
 * paths, the current directory as it reads back, and where SystemDriveFilePath puts a file. The
 * tests that move the current directory restore it through SavedCurrentDirectory.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SavedCurrentDirectory.h"
#include "ScratchDirectory.h"

namespace {

using platform::GetCurrentDirectoryPath;
using platform::SetCurrentDirectoryPath;
using platform_test::SavedCurrentDirectory;
using platform_test::ScratchDirectory;

TEST(PlatformFileSystemPosix, SeparatorsOfThisTarget) {
  EXPECT_EQ('/', platform::kPathSeparator);
  EXPECT_EQ('\\', platform::kForeignPathSeparator);
  // A separator is added only where the directory is not empty and does not already end in one.
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  } joins[] = {
      {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"", "b", "b"}, {"/", "if-config.xml", "/if-config.xml"},
  };
  for (const Case& c : joins) {
    EXPECT_EQ(c.joined, platform::JoinPath(c.directory, c.name));
  }
  EXPECT_EQ("/opt/oracle/BIN/orasql10.dll", platform::NativePath("/opt/oracle\\BIN\\orasql10.dll"));
  EXPECT_EQ("./log/", platform::NativePath(".\\log\\"));
}

// getcwd's form: links resolved; the root keeps its one "/".
TEST(PlatformFileSystemPosix, CurrentDirectoryIsTheResolvedPath) {
  ScratchDirectory dir;
  SavedCurrentDirectory saved;
  ASSERT_TRUE(SetCurrentDirectoryPath(dir.path() + "/"));
  EXPECT_EQ(std::filesystem::canonical(dir.path()).string(), GetCurrentDirectoryPath());

  ASSERT_TRUE(SetCurrentDirectoryPath("/"));
  EXPECT_EQ("/", GetCurrentDirectoryPath());
}

TEST(PlatformFileSystemPosix, SystemDriveFileLivesInTheCurrentDirectory) {
  ScratchDirectory dir;
  SavedCurrentDirectory saved;
  ASSERT_TRUE(SetCurrentDirectoryPath(dir.path()));
  // Read back rather than taken from dir.path(), which may still contain links that the current
  // directory has resolved.
  const std::string current = GetCurrentDirectoryPath();
  EXPECT_EQ(current + "/ZephError.log", platform::SystemDriveFilePath("ZephError.log"));
}

}  // namespace
