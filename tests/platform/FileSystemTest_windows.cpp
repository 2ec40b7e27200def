#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "SavedCurrentDirectory.h"
#include "ScratchDirectory.h"

namespace {

using platform::GetCurrentDirectoryPath;
using platform::SetCurrentDirectoryPath;
using platform_test::SavedCurrentDirectory;
using platform_test::ScratchDirectory;

TEST(PlatformFileSystemWindows, SeparatorsOfThisTarget) {
  EXPECT_EQ('\\', platform::kPathSeparator);
  EXPECT_EQ('/', platform::kForeignPathSeparator);
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  } joins[] = {
      {"a", "b", "a\\b"},
      {"a\\", "b", "a\\b"},
      {"", "b", "b"},
      {"C:", "ZephError.log", "C:\\ZephError.log"},
      {"C:\\", "if-config.xml", "C:\\if-config.xml"},
  };
  for (const Case& c : joins) {
    EXPECT_EQ(c.joined, platform::JoinPath(c.directory, c.name));
  }
  // Paths written with "\" are this target's already.
  EXPECT_EQ("C:\\oracle\\BIN\\orasql10.dll", platform::NativePath("C:\\oracle\\BIN\\orasql10.dll"));
  EXPECT_EQ(".\\log\\", platform::NativePath(".\\log\\"));
}

// The current directory reads back as a full path written with "\",
// without a trailing one; a drive's root reads "C:", so that joining a name
// gives "C:\name".
TEST(PlatformFileSystemWindows, CurrentDirectoryWithBackslashes) {
  ScratchDirectory dir;
  SavedCurrentDirectory saved;
  ASSERT_NE(std::string::npos, dir.path().find('\\')) << dir.path();
  ASSERT_TRUE(SetCurrentDirectoryPath(dir.path() + "\\"));
  EXPECT_EQ(dir.path(), GetCurrentDirectoryPath());
  ASSERT_TRUE(SetCurrentDirectoryPath(dir.File("..")));
  EXPECT_EQ(dir.path().substr(0, dir.path().rfind('\\')), GetCurrentDirectoryPath());

  ASSERT_TRUE(SetCurrentDirectoryPath("C:\\"));
  EXPECT_EQ("C:", GetCurrentDirectoryPath());
  EXPECT_EQ("C:\\if-config.xml", platform::JoinPath(GetCurrentDirectoryPath(), "if-config.xml"));
}

// The legacy logger's last resort lies at the root of drive C:, wherever
// the current directory is.
TEST(PlatformFileSystemWindows, SystemDriveFileLivesAtTheRootOfC) {
  ScratchDirectory dir;
  SavedCurrentDirectory saved;
  EXPECT_EQ("C:\\ZephError.log", platform::SystemDriveFilePath("ZephError.log"));
  ASSERT_TRUE(SetCurrentDirectoryPath(dir.path()));
  EXPECT_EQ("C:\\ZephError.log", platform::SystemDriveFilePath("ZephError.log"));
}

}  // namespace
