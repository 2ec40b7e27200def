/*
 * Creates, writes and looks up the folders and files of a run through POSIX calls. The functions
 * keep no state between calls. Those that create or write return false with a message, which for a
 * failed system call holds the path and the system's reason; those that only look give false or an
 * empty result instead.
 */
#include "os/RunFiles.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"

namespace sim {

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsEmptyFolder(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  // A folder that cannot be opened counts as not empty, the same answer as for a path that is
  // missing.
  if (folder == nullptr) return false;
  bool empty = true;
  while (struct dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  ::closedir(folder);
  return empty;
}

bool MakeFolders(const std::string& path, bool private_folder, std::string* error) {
  if (path.empty()) {
    *error = "empty folder name";
    return false;
  }
  // Starting at 1 passes over the leading slash of an absolute path: "/a/b" is handled as "/a" and
  // then "/a/b".
  std::size_t start = 1;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(0, slash);
    const bool last = slash == std::string::npos;
    if (!part.empty() && !IsFolder(part)) {
      const mode_t mode = last && private_folder ? 0700 : 0777;
      // Another process may create the folder between the check and mkdir; that is no failure as
      // long as a folder is what stands there.
      if (::mkdir(part.c_str(), mode) != 0 && !(errno == EEXIST && IsFolder(part))) {
        *error = "cannot create the folder " + part + ": " + std::strerror(errno);
        return false;
      }
    }
    if (last) return true;
    start = slash + 1;
  }
}

bool WritePrivateFile(const std::string& path, const std::string& content, std::string* error) {
  // The mode given to open applies only to a file it creates, so fchmod below narrows the rights
  // of one that was there before.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);
  std::size_t done = 0;
  while (done < content.size()) {
    // write may take fewer bytes than asked; the loop goes on from `done` with the rest.
    const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      *error = "cannot write " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Some file systems report a failed write only at close, so its result decides too.
  if (::close(fd) != 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WritePrivateProgram(const std::string& path, const std::string& content,
                         std::string* error) {
  if (!WritePrivateFile(path, content, error)) return false;
  // The right to execute comes last, once the whole content is written.
  if (::chmod(path.c_str(), 0700) != 0) {
    *error = "cannot make " + path + " executable: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(path.c_str());
  // A folder that cannot be read gives the same empty list as one without entries.
  if (folder == nullptr) return names;
  while (struct dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.push_back(entry->d_name);
    }
  }
  ::closedir(folder);
  // readdir promises no order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return platform::JoinPath(platform::GetCurrentDirectoryPath(), path);
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::string();
  const std::string folders = path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    // The last entry has no colon after it and runs to the end: in "/a:/b" the entries are [0, 2)
    // and [3, 5), and `start` then becomes 6, which ends the loop.
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + program;
      struct stat info;
      // Folders can pass the X_OK test as well, hence the check for a regular file.
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return std::string();
}

}  // namespace sim
