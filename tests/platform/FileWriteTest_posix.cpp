/*
 * Covers what POSIX adds to file writing: permission bits, symbolic links and the system's own
 * error for a full disk. Modes are read back after each way of creating or replacing a file, and
 * the full disk is a small file system mounted inside the scratch directory, not an imitated
 * limit.
 */
#include "platform/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FileModes.h"
#include "ScratchDirectory.h"
#include "SmallFileSystem.h"
#include "platform/file_system.h"

namespace {

using platform_test::ReadFile;
using platform_test::ScratchDirectory;
using platform_test::WriteFile;
using testsupport::PermissionBits;

TEST(PlatformFileWritePosix, WhatIsCreatedIsTheOwnersOnly) {
  ScratchDirectory dir;
  platform::AppendFile file;
  ASSERT_TRUE(file.Open(dir.File("events.log")));
  EXPECT_EQ(0600, PermissionBits(dir.File("events.log")));
  ASSERT_TRUE(platform::CreatePrivateFile(dir.File("trading.db")));
  EXPECT_EQ(0600, PermissionBits(dir.File("trading.db")));
  ASSERT_TRUE(platform::MakePrivateFolder(dir.File("log")));
  EXPECT_EQ(0700, PermissionBits(dir.File("log")));
  std::string error;
  // The target does not exist yet, so replacing also creates, and then the owner-only mode
  // applies.
  ASSERT_TRUE(platform::ReplaceFileContents(dir.File("if-config.xml"), "x", &error));
  EXPECT_EQ(0600, PermissionBits(dir.File("if-config.xml")));
}

// What the installation set stays: the mode of an existing file, and of
// a file replaced by its new text.
TEST(PlatformFileWritePosix, ExistingFilesKeepTheirMode) {
  ScratchDirectory dir;
  const std::string events = dir.File("events.log");
  WriteFile(events, "");
  // 0640 here and 0604 below both differ from the 0600 of new files, so a mode reset to that
  // default would be noticed.
  ASSERT_EQ(0, ::chmod(events.c_str(), 0640));
  platform::AppendFile file;
  ASSERT_TRUE(file.Open(events));
  EXPECT_EQ(0640, PermissionBits(events));

  const std::string config = dir.File("if-config.xml");
  WriteFile(config, "old");
  ASSERT_EQ(0, ::chmod(config.c_str(), 0604));
  std::string error;
  ASSERT_TRUE(platform::ReplaceFileContents(config, "new", &error)) << error;
  EXPECT_EQ(0604, PermissionBits(config));
}

// Renaming a new file onto the link's own name would turn the link into a plain file and leave
// "old" in shared-config.xml. The link has to be followed first.
TEST(PlatformFileWritePosix, ALinkedFileIsReplacedAndTheLinkStays) {
  ScratchDirectory dir;
  WriteFile(dir.File("shared-config.xml"), "old");
  ASSERT_EQ(0, ::symlink(dir.File("shared-config.xml").c_str(), dir.File("if-config.xml").c_str()));
  std::string error;
  ASSERT_TRUE(platform::ReplaceFileContents(dir.File("if-config.xml"), "new", &error)) << error;
  struct stat link;
  // lstat looks at the link itself; stat would follow it and report a regular file.
  ASSERT_EQ(0, ::lstat(dir.File("if-config.xml").c_str(), &link));
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ("new", ReadFile(dir.File("shared-config.xml")));
}

// A real full disk: a small tmpfs filled up.  The file that is appended to
// keeps whole entries only; the file that is replaced keeps its old text.
TEST(PlatformFileWritePosix, FullFileSystemLeavesWholeFiles) {
  ScratchDirectory dir;
  // Declared after the scratch directory, so it is destroyed first, while the folder it lies in
  // still exists.
  testsupport::SmallFileSystem disk(dir.File("disk"), 256);
  if (!disk.available()) GTEST_SKIP() << "no small file system: " << disk.why();
  const std::string events = disk.path() + "/events.log";
  const std::string config = disk.path() + "/if-config.xml";
  WriteFile(config, "<if-config>old</if-config>");
  platform::AppendFile file;
  ASSERT_TRUE(file.Open(events));
  // Both files exist before the space is used up. If exactly 4096 bytes stay free, 40 lines of 101
  // bytes fit (4040) and the 41st finds room for 56, a partial entry that must be cut off.
  ASSERT_TRUE(disk.FillLeaving("filler", 4096));

  const std::string entry(100, 'e');
  std::string line = entry + "\n";
  int whole = 0;
  while (file.AppendWhole(line.data(), line.size())) ++whole;
  EXPECT_EQ("No space left on device", file.last_error_text());
  EXPECT_GT(whole, 0);
  const std::string text = ReadFile(events);
  EXPECT_EQ(static_cast<std::size_t>(whole) * line.size(), text.size());
  EXPECT_EQ('\n', text.back());

  std::string error;
  // 8192 bytes are more than was left even before the entries were appended, so this write has to
  // fail.
  EXPECT_FALSE(platform::ReplaceFileContents(config, std::string(8192, 'n'), &error));
  EXPECT_NE(std::string::npos, error.find("No space left on device")) << error;
  EXPECT_EQ("<if-config>old</if-config>", ReadFile(config));
  EXPECT_FALSE(platform::FileExists(config + ".new"));
}

}  // namespace
