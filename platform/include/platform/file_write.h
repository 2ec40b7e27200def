// Writing files so that a failed write (a full disk, a broken device) never
// leaves a damaged file behind: entries appended whole or not at all, and
// files rewritten whole replaced in one step.  Files created here hold logs
// and settings, so on POSIX they are readable by their owner only (0600);
// on Windows they take the defaults of their folder.
#ifndef PLATFORM_FILE_WRITE_H_
#define PLATFORM_FILE_WRITE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// A file opened for appending whole entries.
class AppendFile {
 public:
  AppendFile();
  ~AppendFile();  // Closes the file.
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens `path` for appending, creating it owner-only when it is missing
  // (an existing file keeps its mode).  Closes an earlier file first.
  // Returns false when it cannot be opened (last_error() tells why).
  bool Open(const std::string& path);
  bool is_open() const;
  void Close();

  // Appends the `size` bytes at the end of the file as one entry.  When the
  // write fails or falls short, the file is cut back to its length before
  // the entry, so no part of it stays, and false is returned with
  // last_error() set.
  bool AppendWhole(const char* data, std::size_t size);

  // The system's error code of the last failure (errno on POSIX, the
  // Windows error code on Windows) and its text.
  int last_error() const { return last_error_; }
  std::string last_error_text() const;

 private:
  std::intptr_t handle_;
  std::string path_;
  int last_error_;
};

// Replaces the file `path` by one holding exactly `contents`: the text is
// written to a file beside it ("<path>.new"), brought to the disk, and put
// in the place of `path` in one step (rename on POSIX, MoveFileEx on
// Windows).  When anything fails the old file stays as it was, the file
// beside it is removed, and false is returned with the reason in `*error`.
// The new file keeps the old one's mode on POSIX; a new one is owner-only.
// When `path` is a symbolic link (POSIX), the file it names is replaced and
// the link stays.
bool ReplaceFileContents(const std::string& path, const std::string& contents,
                         std::string* error);

// Creates the empty file `path`, readable by its owner only on POSIX
// (0600), with its folder's defaults on Windows; for a file that will hold
// secrets (a database opened on it next).  Fails when `path` exists.
bool CreatePrivateFile(const std::string& path);

// Creates the folder `path` unless it exists, readable by its owner only
// on POSIX (0700), with its folder's defaults on Windows.  An existing
// folder is left as it is.  Returns true when `path` is a folder
// afterwards.
bool MakePrivateFolder(const std::string& path);

// The text of the system's error code `code` (as last_error() gives it).
std::string SystemErrorText(int code);

// For tests: a limit on what the writes above take.  Before each write of
// `requested` bytes to `path`, the limit says how many it takes; fewer than
// asked makes the write short by the rest and then fail as on a full disk.
// An empty function (the default) lifts the limit.  Process-wide; set it
// while no other thread writes through this layer.
using WriteLimit =
    std::function<std::size_t(const std::string& path, std::size_t requested)>;
void SetWriteLimitForTesting(WriteLimit limit);

}  // namespace platform

#endif  // PLATFORM_FILE_WRITE_H_
