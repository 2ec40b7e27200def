// Folders and private files of a run.
#ifndef SIMULATOR_OS_RUNFILES_H_
#define SIMULATOR_OS_RUNFILES_H_

#include <string>
#include <vector>

namespace sim {

// Creates `path` and its missing parents.  `private_folder` makes the last
// folder readable by its owner only.  Returns false with a message.
bool MakeFolders(const std::string& path, bool private_folder, std::string* error);

// True when `path` is an existing folder.
bool IsFolder(const std::string& path);

// True when `path` is an existing folder with no entries.
bool IsEmptyFolder(const std::string& path);

// Writes `content` to a new file (an existing one is replaced) that only
// its owner can read.  Returns false with a message naming the file.
bool WritePrivateFile(const std::string& path, const std::string& content,
                      std::string* error);

// As WritePrivateFile, and the file may be run by its owner (a script).
bool WritePrivateProgram(const std::string& path, const std::string& content,
                         std::string* error);

// The names of the entries of the folder `path` (no "." and ".."), sorted.
std::vector<std::string> ListFolder(const std::string& path);

// `path` made absolute against the current directory.
std::string AbsolutePath(const std::string& path);

// The full path of the executable `program` in a folder of PATH, or ""
// when there is none (an empty entry, the current directory, is skipped).
std::string FindOnPath(const std::string& program);

}  // namespace sim

#endif  // SIMULATOR_OS_RUNFILES_H_
