/*
 * Exercises the platform layer's file functions against real files: existence, whole-file copies,
 * failed copies and changes of the current directory. Each test builds its own ScratchDirectory,
 * sets up files with WriteFile and reads copies back with ReadFile, so a copy is judged by the
 * bytes on disk as well as by what CopyFileTo returns. The current directory is shared by the
 * whole process, so the test that changes it also holds a SavedCurrentDirectory.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SavedCurrentDirectory.h"
#include "ScratchDirectory.h"

namespace {

using platform::CopyFileTo;
using platform::FileExists;
using platform::GetCurrentDirectoryPath;
using platform::SetCurrentDirectoryPath;
using platform_test::ReadFile;
using platform_test::SavedCurrentDirectory;
using platform_test::ScratchDirectory;
using platform_test::WriteFile;

TEST(PlatformFileSystem, FileExists) {
  ScratchDirectory dir;
  WriteFile(dir.File("present.txt"), "x");
  EXPECT_TRUE(FileExists(dir.File("present.txt")));
  EXPECT_TRUE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir.File("missing.txt")));
  EXPECT_FALSE(FileExists(""));
}

TEST(PlatformFileSystem, CopyCreatesAndReplacesTarget) {
  ScratchDirectory dir;
  // The length is given because the literal holds a zero byte: 7 + 1 + 6 + 1 = 15 bytes, where a
  // plain C string would end after 7.
  const std::string contents("orasql9\0binary\xff", 15);
  WriteFile(dir.File("orasql9.dll"), contents);
  ASSERT_TRUE(CopyFileTo(dir.File("orasql9.dll"), dir.File("new.dll")));
  EXPECT_EQ(contents, ReadFile(dir.File("new.dll")));

  // A longer target is replaced, not overwritten in part.
  WriteFile(dir.File("orasql10.dll"), std::string(100000, 'o'));
  // 100000 bytes give way to 15; a copy that did not truncate would leave 99985 old ones behind.
  ASSERT_TRUE(CopyFileTo(dir.File("orasql9.dll"), dir.File("orasql10.dll")));
  EXPECT_EQ(contents, ReadFile(dir.File("orasql10.dll")));
  EXPECT_EQ(contents, ReadFile(dir.File("orasql9.dll")));
}

TEST(PlatformFileSystem, CopyOfLargeFileIsExact) {
  ScratchDirectory dir;
  std::string contents;
  // 7 is odd, so the low byte runs through all 256 values before the pattern repeats; i * 7 stays
  // below 1400000.
  for (int i = 0; i < 200000; ++i) contents += static_cast<char>(i * 7);
  WriteFile(dir.File("big"), contents);
  ASSERT_TRUE(CopyFileTo(dir.File("big"), dir.File("copy")));
  EXPECT_EQ(contents, ReadFile(dir.File("copy")));
}

TEST(PlatformFileSystem, FailedCopyLeavesFilesAlone) {
  ScratchDirectory dir;
  WriteFile(dir.File("target"), "keep");
  WriteFile(dir.File("source"), "data");
  // A missing source: the target is not touched.
  EXPECT_FALSE(CopyFileTo(dir.File("missing"), dir.File("target")));
  EXPECT_EQ("keep", ReadFile(dir.File("target")));
  EXPECT_FALSE(CopyFileTo(dir.File("missing"), dir.File("created")));
  EXPECT_FALSE(FileExists(dir.File("created")));
  // A directory is no file to copy.
  EXPECT_FALSE(CopyFileTo(dir.path(), dir.File("target")));
  EXPECT_EQ("keep", ReadFile(dir.File("target")));
  // A target in a missing directory.
  EXPECT_FALSE(CopyFileTo(dir.File("source"), platform::JoinPath(dir.File("no"), "dir")));
  // A file copied onto itself, also under another name, keeps its contents.
  EXPECT_FALSE(CopyFileTo(dir.File("source"), dir.File("source")));
  // Same file, different spelling: comparing the two path strings would not catch it.
  EXPECT_FALSE(CopyFileTo(dir.File("source"), platform::JoinPath(dir.File("."), "source")));
  EXPECT_EQ("data", ReadFile(dir.File("source")));
}

TEST(PlatformFileSystem, CurrentDirectoryRoundTrip) {
  ScratchDirectory dir;
  // Declared after dir and so destroyed first: the process leaves the scratch directory before it
  // is removed.
  SavedCurrentDirectory saved;
  const std::string original = GetCurrentDirectoryPath();
  ASSERT_FALSE(original.empty());
  EXPECT_NE(platform::kPathSeparator, original.back());

  ASSERT_TRUE(SetCurrentDirectoryPath(dir.path() + platform::kPathSeparator));
  const std::string current = GetCurrentDirectoryPath();
  ASSERT_FALSE(current.empty());
  EXPECT_NE(platform::kPathSeparator, current.back());
  // Compares the directories themselves, as the text may differ where a link lies in the path.
  EXPECT_TRUE(std::filesystem::equivalent(dir.path(), current)) << current;
  // Relative names now resolve in the new directory.
  WriteFile(dir.File("if-config.xml"), "<if-config/>");
  EXPECT_TRUE(FileExists(platform::JoinPath(current, "if-config.xml")));
  EXPECT_TRUE(FileExists("if-config.xml"));

  EXPECT_FALSE(SetCurrentDirectoryPath(dir.File("missing")));
  EXPECT_EQ(current, GetCurrentDirectoryPath());

  ASSERT_TRUE(SetCurrentDirectoryPath(original));
  EXPECT_EQ(original, GetCurrentDirectoryPath());
}

}  // namespace
