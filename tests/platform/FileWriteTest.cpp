/*
 * Exercises appending to a file, replacing one whole, and creating, listing and removing files,
 * each test in a scratch directory of its own and mostly judged by reading the bytes back. A disk
 * that fills up is imitated by a ScopedWriteLimit, which is given a file name and a byte count and
 * counts for the block it is declared in. The rule behind the write tests is that a failed call
 * leaves the file as it was before that call.
 */
#include "platform/file_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScopedWriteLimit.h"
#include "ScratchDirectory.h"
#include "platform/file_system.h"

namespace {

using platform_test::ReadFile;
using platform_test::ScratchDirectory;
using platform_test::WriteFile;
using testsupport::ScopedWriteLimit;

// The first AppendFile is gone before the second opens the same path, so opening must keep "one\n"
// and write after it. The text is read while the second is still open: an entry has to be in the
// file as soon as AppendWhole returns.
TEST(PlatformFileWrite, AppendsWholeEntriesAndKeepsThemAcrossOpens) {
  ScratchDirectory dir;
  const std::string path = dir.File("events.log");
  {
    platform::AppendFile file;
    ASSERT_TRUE(file.Open(path)) << file.last_error_text();
    EXPECT_TRUE(file.AppendWhole("one\n", 4));
  }
  platform::AppendFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_TRUE(file.AppendWhole("two\n", 4));
  EXPECT_EQ("one\ntwo\n", ReadFile(path));
}

// With 5 bytes allowed, "cut e" could reach the file before the write fails; it must be taken off
// again, leaving the 12 bytes of the first entry. With 0 there is nothing to take off. One
// AppendFile serves both rounds and the append after them, so a failure must leave it usable.
TEST(PlatformFileWrite, ShortWriteIsCutBackToTheLastWholeEntry) {
  ScratchDirectory dir;
  const std::string path = dir.File("events.log");
  platform::AppendFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.AppendWhole("whole entry\n", 12));
  for (std::size_t allowed : {std::size_t{0}, std::size_t{5}}) {
    ScopedWriteLimit limit("events.log", allowed);
    EXPECT_FALSE(file.AppendWhole("cut entry\n", 10)) << allowed;
    EXPECT_NE(0, file.last_error());
    EXPECT_FALSE(file.last_error_text().empty());
    EXPECT_EQ("whole entry\n", ReadFile(path)) << allowed;
  }
  // Once the disk takes writes again, entries follow the last whole one.
  EXPECT_TRUE(file.AppendWhole("next\n", 5));
  EXPECT_EQ("whole entry\nnext\n", ReadFile(path));
}

TEST(PlatformFileWrite, AppendWithoutAnOpenFileFails) {
  platform::AppendFile file;
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(file.AppendWhole("x", 1));
  ScratchDirectory dir;
  EXPECT_FALSE(file.Open(dir.File("missing-folder/x.log")));
  EXPECT_FALSE(file.last_error_text().empty());
}

// The texts go from 5 bytes to 14 to none, so remains of a longer old text would show.
TEST(PlatformFileWrite, ReplacesTheWholeFileInOneStep) {
  ScratchDirectory dir;
  const std::string path = dir.File("if-config.xml");
  std::string error;
  ASSERT_TRUE(platform::ReplaceFileContents(path, "first", &error)) << error;
  EXPECT_EQ("first", ReadFile(path));
  ASSERT_TRUE(platform::ReplaceFileContents(path, "second, longer", &error)) << error;
  EXPECT_EQ("second, longer", ReadFile(path));
  ASSERT_TRUE(platform::ReplaceFileContents(path, "", &error)) << error;
  EXPECT_EQ("", ReadFile(path));
  EXPECT_FALSE(platform::FileExists(path + ".new"));
}

// Only 7 of the 31 new bytes, "<if-con", fit into the file beside the target. The target must not
// be touched until that file is complete, and the partial one must be removed.
TEST(PlatformFileWrite, FailedReplacementKeepsTheOldFile) {
  ScratchDirectory dir;
  const std::string path = dir.File("if-config.xml");
  WriteFile(path, "<if-config>old</if-config>");
  {
    // The file beside it fills the disk half-way through.
    ScopedWriteLimit limit("if-config.xml.new", 7);
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents(path, "<if-config>new text</if-config>", &error));
    EXPECT_NE(std::string::npos, error.find(path)) << error;
  }
  EXPECT_EQ("<if-config>old</if-config>", ReadFile(path));
  EXPECT_FALSE(platform::FileExists(path + ".new"));

  // A folder that is gone: nothing is created, the error names the file.
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileContents(dir.File("gone/if-config.xml"), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(PlatformFileWrite, PrivateFileAndFolder) {
  ScratchDirectory dir;
  const std::string file = dir.File("trading.db");
  EXPECT_TRUE(platform::CreatePrivateFile(file));
  EXPECT_EQ("", ReadFile(file));
  EXPECT_FALSE(platform::CreatePrivateFile(file)) << "an existing file is never taken over";

  const std::string folder = dir.File("log");
  EXPECT_TRUE(platform::MakePrivateFolder(folder));
  EXPECT_TRUE(platform::MakePrivateFolder(folder)) << "an existing folder is fine";
  EXPECT_FALSE(platform::MakePrivateFolder(file)) << "a file is not a folder";
  EXPECT_FALSE(platform::MakePrivateFolder(dir.File("missing/log")));
}

TEST(PlatformFileWrite, ListsAndRemovesTheFilesOfAFolder) {
  ScratchDirectory dir;
  WriteFile(dir.File("a.log"), "12345");
  WriteFile(dir.File("b.log"), "");
  ASSERT_TRUE(platform::MakePrivateFolder(dir.File("sub")));
  std::vector<platform::FolderFile> files = platform::ListFolderFiles(dir.path());
  // The listing promises no order, so it is sorted before entries are picked by index.
  std::sort(files.begin(), files.end(),
            [](const platform::FolderFile& x, const platform::FolderFile& y) { return x.name < y.name; });
  ASSERT_EQ(2u, files.size()) << "folders are not listed";
  EXPECT_EQ("a.log", files[0].name);
  EXPECT_EQ(5u, files[0].size);
  // Counted from 1970 this is September 2001, so a time left at zero fails.
  EXPECT_GT(files[0].modified_seconds, 1000000000);
  EXPECT_EQ("b.log", files[1].name);

  EXPECT_TRUE(platform::RemoveFile(dir.File("a.log")));
  EXPECT_FALSE(platform::RemoveFile(dir.File("a.log")));
  EXPECT_EQ(1u, platform::ListFolderFiles(dir.path()).size());
  // A missing folder gives an empty list, the same answer as a folder without files.
  EXPECT_TRUE(platform::ListFolderFiles(dir.File("missing")).empty());
}

}  // namespace
