#include "platform/file_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "write_limit.h"

namespace platform {
namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;
const char kReplacementSuffix[] = ".new";

// Writes all `size` bytes, as far as the test limit lets it, and counts in
// `*done` what reached the file.  Returns 0 or the errno of the failure.
int WriteAll(int fd, const std::string& path, const char* data, std::size_t size,
             std::size_t* done) {
  const std::size_t allowed = internal::WriteAllowance(path, size);
  *done = 0;
  while (*done < allowed) {
    ssize_t n = ::write(fd, data + *done, allowed - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    *done += static_cast<std::size_t>(n);
  }
  return allowed < size ? ENOSPC : 0;
}

}  // namespace

AppendFile::AppendFile() : handle_(-1), last_error_(0) {}

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path) {
  Close();
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnlyFile);
  if (fd < 0) {
    last_error_ = errno;
    return false;
  }
  handle_ = fd;
  path_ = path;
  last_error_ = 0;
  return true;
}

bool AppendFile::is_open() const { return handle_ >= 0; }

void AppendFile::Close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

bool AppendFile::AppendWhole(const char* data, std::size_t size) {
  if (handle_ < 0) {
    last_error_ = EBADF;
    return false;
  }
  const int fd = static_cast<int>(handle_);
  std::size_t done = 0;
  const int error = WriteAll(fd, path_, data, size, &done);
  if (error == 0) return true;
  last_error_ = error;
  // What reached the file of this entry is cut off again (the file is this
  // process's own: nobody else appended meanwhile).
  struct stat now;
  if (done > 0 && ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) &&
      now.st_size >= static_cast<off_t>(done)) {
    while (::ftruncate(fd, now.st_size - static_cast<off_t>(done)) != 0 && errno == EINTR) {
    }
  }
  return false;
}

std::string AppendFile::last_error_text() const { return SystemErrorText(last_error_); }

bool ReplaceFileContents(const std::string& path, const std::string& contents,
                         std::string* error) {
  // A link stays a link: the file it names is the one replaced.
  std::string target = path;
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
      target = resolved;
      std::free(resolved);
    }
  }
  const std::string replacement = target + kReplacementSuffix;
  struct stat old_file;
  const mode_t mode = ::stat(target.c_str(), &old_file) == 0 ? (old_file.st_mode & 07777)
                                                             : kOwnerOnlyFile;
  int fd = ::open(replacement.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile);
  if (fd < 0) {
    *error = "cannot create " + replacement + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  int failure = WriteAll(fd, replacement, contents.data(), contents.size(), &done);
  if (failure == 0 && ::fchmod(fd, mode) != 0) failure = errno;
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(replacement.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(replacement.c_str());
    *error = "cannot write " + path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

bool CreatePrivateFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), kOwnerOnlyFolder) == 0) return true;
  struct stat info;
  return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string SystemErrorText(int code) { return std::strerror(code); }

}  // namespace platform
