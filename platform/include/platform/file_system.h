// Files, paths and the current directory.
#ifndef PLATFORM_FILE_SYSTEM_H_
#define PLATFORM_FILE_SYSTEM_H_

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The separator of this target's paths: '\\' on Windows, '/' on POSIX.  A
// path that the system's documents write with "\" is built with this one.
extern const char kPathSeparator;
// The separator that never appears in a path of this target: '/' on
// Windows, '\\' on POSIX.
extern const char kForeignPathSeparator;

// Joins two path pieces with kPathSeparator ("a" + "b" = "a\b" or "a/b").
std::string JoinPath(const std::string& directory, const std::string& name);

// Turns a path written with "\" into this target's form (no change on
// Windows).
std::string NativePath(const std::string& windows_path);

// True when `path` names an existing file or directory.
bool FileExists(const std::string& path);

// Copies the file `from` to `to`, replacing `to`.  A plain copy through the
// file system.  Returns true on success.
bool CopyFileTo(const std::string& from, const std::string& to);

// One regular file of a folder.
struct FolderFile {
  std::string name;           // without the folder
  uint64_t size = 0;          // bytes
  int64_t modified_seconds = 0;  // last change, seconds since the epoch
};

// The regular files of the folder `path` (no folders, no links), in no
// particular order; empty when the folder cannot be read.
std::vector<FolderFile> ListFolderFiles(const std::string& path);

// Removes the file `path`.  Returns true on success.
bool RemoveFile(const std::string& path);

// Where a file that the system keeps at the root of the system drive lives:
// "C:\<name>" on Windows; on POSIX, which has no drive, the current
// directory joined with `name`.
std::string SystemDriveFilePath(const std::string& name);

// The current directory of the process, without a trailing separator
// (empty when it cannot be read).
std::string GetCurrentDirectoryPath();

// Changes the current directory.  Returns true on success.
bool SetCurrentDirectoryPath(const std::string& path);

}  // namespace platform

#endif  // PLATFORM_FILE_SYSTEM_H_
